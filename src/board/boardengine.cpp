/*
 * Plays the board's side of the protocol over a BoardStore. handleLine sends each received line to
 * the download collector while a download is open. Otherwise it tries the store commands, then the
 * settings commands, then stop and ignored lines, and last servo moves. Replies leave only through
 * send(), which emits reply with an optional delay. m_downloading diverts all lines, m_formatting
 * makes store commands be swallowed until m_formatTimer fires, and m_runner plays stored groups
 * back through applyMove. m_offline is read from the store's settings at construction and changed
 * only after enable, disable or format succeed.
 */
#include "board/boardengine.h"

#include "board/boardlog.h"
#include "board/boardreplies.h"
#include "board/boardstore.h"

using namespace BoardCommands;

namespace {
// The settings key of the offline run. "#Disable" writes an empty value under it.
const QString offlineKey = QStringLiteral("Offline");
// Every channel holds this width until a move sets it.
constexpr int centrePulse = 1500;
} // namespace

BoardEngine::BoardEngine(BoardStore *store, const BoardEngineConfig &config, QObject *parent)
    : QObject(parent), m_store(store), m_config(config), m_pulses(channelCount, centrePulse) {
    m_formatTimer.setSingleShot(true);
    connect(&m_formatTimer, &QTimer::timeout, this, &BoardEngine::finishFormat);
    // The period is at least 1 ms, so a setting of 0 or less does not make the timer fire on every
    // idle pass of the event loop.
    m_tiltTimer.setInterval(qMax(1, m_config.tiltPeriodMs));
    // The values are read at each tick, so setTiltValues shows on the next tick.
    connect(&m_tiltTimer, &QTimer::timeout, this, [this] { send(BoardReplies::tiltValues(m_pitch, m_roll, m_yaw)); });
    connect(&m_runner, &GroupRunner::move, this, &BoardEngine::applyMove);
    connect(&m_runner, &GroupRunner::finished, this, [this] { send(BoardReplies::groupFinished()); });
    m_offline = m_store->settings().value(offlineKey);
}

int BoardEngine::pulse(int channel) const {
    // A channel outside 1..32 answers 0 instead of indexing out of range.
    return channel >= 1 && channel <= channelCount ? m_pulses.at(channel - 1) : 0;
}

QList<int> BoardEngine::pulses() const {
    return m_pulses;
}

void BoardEngine::sendKeyEvent(const QString &key, bool down) {
    send(BoardReplies::keyEvent(key, down));
}

void BoardEngine::sendLoneAck() {
    send(BoardReplies::ack());
}

void BoardEngine::sendLine(const QByteArray &text) {
    send(text + "\r\n");
}

void BoardEngine::setTiltValues(int pitch, int roll, int yaw) {
    m_pitch = pitch;
    m_roll = roll;
    m_yaw = yaw;
}

void BoardEngine::handleLine(const QByteArray &line) {
    // Every line is announced before it is handled, download rows included.
    emit lineReceived(line);
    // This check comes first, so during a download even "#Down" and "#Stop" are read as download
    // control and never as store commands.
    if (m_downloading) {
        handleDownloadLine(line);
        return;
    }
    if (handleStoreCommand(line) || handleSettingsCommand(line))
        return;
    // Comparisons are case-sensitive. "#STOP" stops group playback, while "#Stop" outside a
    // download is ignored below.
    if (line == "#STOP") {
        m_runner.stop();
        return;
    }
    if (line == "#Stop") // ends a download the board no longer runs: nothing to do
        return;
    if (line.startsWith("#MP3") || line.startsWith("#LED"))
        return; // no player and no LEDs on the virtual board
    if (const std::optional<Move> move = parseMove(line)) {
        applyMove(*move);
        return;
    }
    // Empty lines are dropped without a log entry.
    if (!line.isEmpty())
        qCInfo(lcBoard) << "ignored line" << line.left(80);
}

void BoardEngine::applyMove(const Move &move) {
    // parseMove only accepts channels 1..32, so target.first - 1 is inside m_pulses. The move time
    // is not used: pulses change at once.
    for (const auto &target : move.targets)
        m_pulses[target.first - 1] = target.second;
}

// ---- download ----

void BoardEngine::startDownload() {
    m_downloading = true;
    // A new id makes a late-ack timer left from an earlier download find a different id and stay
    // silent.
    ++m_downloadId;
    m_lateAckPending = false;
    m_rows.clear();
    m_rowBytes = 0;
    m_runner.stop(); // its "AGF" would pass for an acknowledgement
    // This acknowledgement answers "#Down" itself, before any row.
    send(BoardReplies::ack(), m_config.ackDelayMs);
}

void BoardEngine::handleDownloadLine(const QByteArray &line) {
    if (line == "#Stop") {
        finishDownload();
        return;
    }
    // A repeated "#Down" drops the rows collected so far and starts again with a new id.
    if (line == "#Down") {
        qCInfo(lcBoard) << "download restarted, dropping" << m_rows.size() << "rows";
        startDownload();
        return;
    }
    // A row over either cap is neither stored nor acknowledged. The byte check adds the new row
    // before comparing, so a download can reach maxDownloadBytes exactly but never pass it.
    if (m_rows.size() >= m_config.maxRows || m_rowBytes + line.size() > m_config.maxDownloadBytes) {
        qCWarning(lcBoard) << "download larger than" << m_config.maxRows << "rows or" << m_config.maxDownloadBytes
                           << "bytes, row not taken";
        return;
    }
    m_rows.append(line);
    m_rowBytes += line.size();
    acknowledgeRow();
}

void BoardEngine::acknowledgeRow() {
    // With noAckAfter 2, rows 1 and 2 get a delayed "A" each. Row 3 schedules one lone "A" after
    // lateAckMs. Rows 4 and later get nothing, because m_lateAckPending stays set until the next
    // startDownload. With -1, every row is acknowledged.
    if (m_config.noAckAfter < 0 || m_rows.size() <= m_config.noAckAfter) {
        send(BoardReplies::ack(), m_config.ackDelayMs);
        return;
    }
    if (m_config.lateAckMs < 0 || m_lateAckPending)
        return;
    // The board still waits for rows and says so later with a lone "A".
    m_lateAckPending = true;
    const int id = m_downloadId;
    // The lone "A" ignores ackDelayMs. It is sent only if the same download is still open when the
    // timer fires.
    QTimer::singleShot(m_config.lateAckMs, this, [this, id] {
        if (m_downloading && m_downloadId == id)
            send(BoardReplies::ack());
    });
}

// A row as a faulty store keeps it: its last digit changed, or an "X" added when it has none.
QByteArray BoardEngine::alteredRow(const QByteArray &row) {
    // "#5P1629" becomes "#5P1620" and "abc" becomes "abcX". Scanning from the end changes only the
    // last digit, and 9 wraps to 0, so the length stays the same.
    QByteArray out = row;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (out.at(i) >= '0' && out.at(i) <= '9') {
            out[i] = out.at(i) == '9' ? '0' : char(out.at(i) + 1);
            return out;
        }
    }
    return out + 'X';
}

void BoardEngine::finishDownload() {
    m_downloading = false;
    QList<QByteArray> rows = m_rows;
    m_rows.clear();
    // A wrongRow past the last row leaves every row as received.
    if (m_config.wrongRow > 0 && m_config.wrongRow <= rows.size())
        rows[m_config.wrongRow - 1] = alteredRow(rows.at(m_config.wrongRow - 1));
    m_rowBytes = 0;
    if (rows.isEmpty()) {
        // Nothing arrived: no group is stored, the number it would have had is reported.
        send(BoardReplies::downloadDone(m_store->nextFreeGroup()));
        return;
    }
    // If the store fails, no reply is sent and the collected rows are gone.
    if (const std::optional<int> group = m_store->storeGroup(rows))
        send(BoardReplies::downloadDone(*group));
    else
        qCWarning(lcBoard) << "the downloaded group could not be stored";
}

// ---- file store ----

bool BoardEngine::handleStoreCommand(const QByteArray &line) {
    // Recognising a command is kept apart from dispatching it, so while formatting every store
    // command is swallowed and never falls through to move parsing.
    const bool isStoreCommand = line == "#Down" || line == "#Flist" || line == "#Format" || line == "#Disable" ||
                                line.startsWith("#FRead-") || line.startsWith("#FDel-") || line.startsWith("#Enable") ||
                                parseRun(line).has_value();
    if (!isStoreCommand)
        return false;
    if (m_formatting) {
        qCInfo(lcBoard) << "formatting, ignored" << line.left(80);
        return true;
    }
    if (line == "#Down")
        startDownload();
    else if (line == "#Flist")
        fileList();
    else if (line == "#Format")
        startFormat();
    else if (line == "#Disable") {
        // The settings are copied, changed and saved. m_offline is cleared and the reply sent only
        // when the save succeeds, so memory and file agree.
        BoardSettingsFile settings = m_store->settings();
        settings.setValue(offlineKey, QString());
        if (m_store->saveSettings(settings)) {
            m_offline.clear();
            send(BoardReplies::offlineDisabled());
        }
    } else if (const std::optional<QString> name = fileArgument(line, "#FRead-"))
        readFile(*name);
    else if (const std::optional<QString> name = fileArgument(line, "#FDel-"))
        deleteFile(*name);
    else if (const std::optional<Run> run = parseEnable(line))
        enableOffline(*run);
    else if (const std::optional<Run> run = parseRun(line))
        runGroup(*run);
    else
        qCInfo(lcBoard) << "malformed command" << line.left(80);
    // Malformed store commands also answer true, so they are not tried as moves.
    return true;
}

void BoardEngine::fileList() {
    m_store->open();
    send(BoardReplies::fileList(m_store->files()));
}

void BoardEngine::readFile(const QString &name) {
    // Only a read of the settings file calls open() on the store first.
    if (name == BoardStore::settingsFileName)
        m_store->open();
    const std::optional<QList<QByteArray>> rows = m_store->readRows(name);
    if (!rows) {
        // The protocol has no error reply; an empty read ends the workbench's read mode.
        qCWarning(lcBoard) << "read of a missing or foreign file" << name.left(80);
        send(BoardReplies::fileContent({}));
        return;
    }
    send(BoardReplies::fileContent(*rows));
}

void BoardEngine::deleteFile(const QString &name) {
    if (m_store->remove(name))
        send(BoardReplies::fileDeleted());
    else
        qCWarning(lcBoard) << "cannot delete" << name.left(80);
}

void BoardEngine::startFormat() {
    m_runner.stop();
    m_formatting = true;
    send(BoardReplies::formatStarted());
    // Until the timer fires, only store commands are swallowed. Settings commands and moves are
    // still handled. A negative formatMs is clamped to 0.
    m_formatTimer.start(qMax(0, m_config.formatMs));
}

void BoardEngine::finishFormat() {
    m_formatting = false;
    QString error;
    // On failure nothing is sent, and m_offline and the store's settings are left unchanged.
    if (m_store->format(&error)) {
        m_offline.clear();
        send(BoardReplies::formatDone());
    } else {
        qCWarning(lcBoard) << "format failed:" << error;
    }
}

void BoardEngine::runGroup(const Run &run) {
    // Group n is played from "n.txt", and run.count goes to the runner as given.
    const QString name = QString::number(run.group) + QStringLiteral(".txt");
    const std::optional<QList<QByteArray>> rows = m_store->readRows(name);
    if (!rows) {
        qCWarning(lcBoard) << "no action group" << run.group;
        return;
    }
    m_runner.start(*rows, run.count);
}

void BoardEngine::enableOffline(const Run &run) {
    // The group file must be readable before the offline run is saved.
    if (!m_store->readRows(QString::number(run.group) + QStringLiteral(".txt"))) {
        qCWarning(lcBoard) << "offline run of a missing action group" << run.group;
        return;
    }
    // The value is built again from the parsed numbers, so "#Enable#3GC2" saves "#3GC2".
    const QString value = QStringLiteral("#%1GC%2").arg(run.group).arg(run.count);
    BoardSettingsFile settings = m_store->settings();
    settings.setValue(offlineKey, value);
    if (m_store->saveSettings(settings)) {
        m_offline = value;
        send(BoardReplies::offlineEnabled());
    }
}

// ---- settings ----

bool BoardEngine::handleSettingsCommand(const QByteArray &line) {
    // Once a prefix matches, its branch answers true even on malformed input, so a bad "#Baud",
    // "#PS2", "#Nrf" or "#Mpu." line is never taken as a move.
    if (line == "#SMPU6050") {
        m_tiltTimer.start();
        return true;
    }
    if (line == "#NMPU6050") {
        m_tiltTimer.stop();
        return true;
    }
    if (line.startsWith("#Baud")) {
        const std::optional<Baud> baud = parseBaud(line);
        if (!baud) {
            qCWarning(lcBoard) << "unsupported baud command" << line.left(80);
            return true;
        }
        BoardSettingsFile settings = m_store->settings();
        // The value is saved under "Baud1" or "Baud2", after the port.
        settings.setValue(QStringLiteral("Baud%1").arg(baud->port), QString::number(baud->rate));
        if (m_store->saveSettings(settings))
            send(BoardReplies::baudSet(baud->port, baud->rate));
        return true;
    }
    if (line.startsWith("#PS2")) {
        if (const std::optional<QStringList> commands = parseKeyMap(line, "#PS2")) {
            if (storeKeyMap(BoardSettingsFile::gamepadKeys(), *commands))
                send(BoardReplies::gamepadMapStored());
        } else {
            qCWarning(lcBoard) << "malformed gamepad map" << line.left(80);
        }
        return true;
    }
    if (line.startsWith("#Nrf")) {
        if (const std::optional<QStringList> commands = parseKeyMap(line, "#Nrf")) {
            if (storeKeyMap(BoardSettingsFile::remoteKeys(), *commands))
                send(BoardReplies::remoteMapStored());
        } else {
            qCWarning(lcBoard) << "malformed remote map" << line.left(80);
        }
        return true;
    }
    if (line.startsWith("#Mpu.")) {
        const std::optional<TiltSettings> tilt = parseTilt(line);
        if (!tilt) {
            qCWarning(lcBoard) << "malformed tilt settings" << line.left(80);
            return true;
        }
        BoardSettingsFile settings = m_store->settings();
        settings.setValue(QStringLiteral("MPU_Pitch"), tilt->pitch);
        settings.setValue(QStringLiteral("MPU_Roll"), tilt->roll);
        settings.setValue(QStringLiteral("MPU_Error"), tilt->error);
        settings.setValue(QStringLiteral("MPU_Command"), tilt->command);
        if (m_store->saveSettings(settings))
            send(BoardReplies::tiltStored());
        return true;
    }
    return false;
}

bool BoardEngine::storeKeyMap(const QStringList &keys, const QStringList &commands) {
    BoardSettingsFile settings = m_store->settings();
    // Keys are paired with commands up to the shorter list. parseKeyMap always gives twelve
    // commands.
    for (int i = 0; i < keys.size() && i < commands.size(); ++i)
        settings.setValue(keys.at(i), commands.at(i));
    return m_store->saveSettings(settings);
}
