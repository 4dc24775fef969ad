#include "link/receivedispatcher.h"

#include "link/actiondownload.h"
#include "link/commandrows.h"
#include "link/commandsink.h"
#include "link/dispatcherview.h"
#include "link/linklog.h"
#include "link/protocol.h"
#include "link/receivesource.h"
#include "posing/servochannels.h"
#include "shell/apppaths.h"
#include "shell/messages.h"

#include <QSaveFile>
#include <QScopedValueRollback>

namespace {
// Stands in when the caller shows nothing (the CLI's quiet mode, fuzzing).
DispatcherView &silentView() {
    static DispatcherView view;
    return view;
}

QTimer *makeTimer(QObject *parent, const char *name, int ms, bool singleShot) {
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    t->setSingleShot(singleShot);
    return t;
}
} // namespace

ReceiveDispatcher::ReceiveDispatcher(ReceiveSource *source, CommandSink *sink, ServoChannels *servos, CommandRows *rows,
                                     DispatcherView *view, const Messages *messages, QObject *parent)
    : QObject(parent), m_source(source), m_sink(sink), m_servos(servos), m_rows(rows),
      m_view(view ? view : &silentView()), m_messages(messages) {
    m_download = new ActionDownload(sink, rows, m_view, messages, this);
    m_timer2 = makeTimer(this, "Timer2", 150, false);
    m_delaysend = makeTimer(this, "delaysend", 10, true);
    m_timerMessage = makeTimer(this, "TimerMessage", 200, true);
    m_timergridbug = makeTimer(this, "timergridbug", 150, true);
    m_delayreadset = makeTimer(this, "delayreadset", 1000, true);
    connect(m_timer2, &QTimer::timeout, this, &ReceiveDispatcher::Timer2Timer);
    connect(m_delaysend, &QTimer::timeout, this, &ReceiveDispatcher::delaysendTimer);
    connect(m_timerMessage, &QTimer::timeout, this, &ReceiveDispatcher::TimerMessageTimer);
    connect(m_timergridbug, &QTimer::timeout, this, &ReceiveDispatcher::timergridbugTimer);
    connect(m_delayreadset, &QTimer::timeout, this, &ReceiveDispatcher::delayreadsetTimer);
}

ReceiveDispatcher::~ReceiveDispatcher() = default;

void ReceiveDispatcher::setIntervals(const DispatcherIntervals &iv) {
    m_timer2->setInterval(iv.poll);
    m_delaysend->setInterval(iv.delaySend);
    m_timerMessage->setInterval(iv.masterSend);
    m_timergridbug->setInterval(iv.rowSend);
    m_delayreadset->setInterval(iv.applySettings);
    m_download->setTimeoutInterval(iv.downloadTimeout);
}

QString ReceiveDispatcher::settingsPath() const {
    return m_setIniPath.isEmpty() ? AppPaths::setIni() : m_setIniPath;
}

void ReceiveDispatcher::start() {
    m_timer2->start();
}
void ReceiveDispatcher::stop() {
    m_timer2->stop();
}

QTimer *ReceiveDispatcher::timer(const char *objectName) const {
    const QLatin1String name(objectName);
    for (QTimer *t : {m_timer2, m_delaysend, m_timerMessage, m_timergridbug, m_delayreadset}) {
        if (t->objectName() == name)
            return t;
    }
    if (m_download->downchaoshi()->objectName() == name)
        return m_download->downchaoshi();
    return nullptr;
}

void ReceiveDispatcher::prompt(const char *key) {
    const QString k = QLatin1String(key);
    m_view->showTip(1, m_messages ? m_messages->GetText(k) : k);
}

bool ReceiveDispatcher::readFile(const QString &name) {
    if (!m_sink->isOpen())
        return false;
    if (!m_sink->sendData(Protocol::fileRead(name)))
        return false;
    m_freadbtn = true;
    return true;
}

bool ReceiveDispatcher::readSettings() {
    m_readsetfilestr.clear();
    m_readsetChars = 0;
    if (!m_sink->isOpen())
        return false;
    m_readsetbtn = true;
    if (!m_sink->sendData(Protocol::settingsRead())) {
        m_readsetbtn = false;
        return false;
    }
    return true;
}

// ---- The poll ----

void ReceiveDispatcher::poll() {
    // A view that runs an event loop inside a prompt must not start a second poll over the same buffer.
    if (m_polling)
        return;
    const QScopedValueRollback<bool> guard(m_polling, true);
    QString chunk;
    if (m_source && !m_source->takeReceived(&chunk))
        return; // a serial read failure ends this poll; the next one tries again
    processChunk(chunk);
    Q_EMIT polled();
}

void ReceiveDispatcher::append(const QString &chunk) {
    m_usbrxdata += chunk;
    if (m_usbrxdata.size() > MaxBuffer)
        m_usbrxdata.remove(0, m_usbrxdata.size() - MaxBuffer);
}

// Removes the buffer up to end, and at least every complete line: what follows the last CR LF is the start
// of a reply still arriving and waits for the next poll.
void ReceiveDispatcher::consumeThrough(int end) {
    const int lastLine = m_usbrxdata.lastIndexOf(Protocol::crlf());
    const int cut = qMax(end, lastLine < 0 ? 0 : lastLine + 2);
    m_usbrxdata.remove(0, qMin(cut, int(m_usbrxdata.size())));
}

void ReceiveDispatcher::processChunk(const QString &chunk) {
    // 2. A lone "A" while no download runs: the board still waits for download lines.
    bool take = true;
    if (chunk == QLatin1String(Protocol::Reply::Ack) && !m_download->DownStart() && !m_freadbtn) {
        // Right after the last row the board's own last "A" may come alone before "Down+OK+": not stray.
        if (!m_download->awaitingResult())
            m_download->strayAck();
        // Kept out of the buffer so that it cannot pass for the first "A" of the next download.
        take = false;
    }
    // 3. Append.
    if (take)
        append(chunk);
    if (!chunk.isEmpty() && m_view->debugMode())
        m_view->appendReceived(chunk);
    // 4, 5. File read and settings read.
    if (m_freadbtn)
        stepFileRead();
    if (m_readsetbtn)
        stepSettingsRead();
    // 6. A read still running keeps the rest of the buffer for the next poll.
    if (m_freadbtn || m_readsetbtn)
        return;
    stepReplies();
}

bool ReceiveDispatcher::stepFileRead() {
    QString &b = m_usbrxdata;
    const int start = b.indexOf(QLatin1String(Protocol::Reply::ReadStart));
    if (start >= 0) {
        const int nl = b.indexOf(Protocol::crlf(), start);
        if (nl < 0)
            return false; // the marker line is still arriving
        m_view->clearReadBack();
        b.remove(0, nl + 2); // the content begins after the "#Start" line
    }
    for (;;) {
        const int nl = b.indexOf(Protocol::crlf());
        if (nl < 0)
            break;
        const QString line = b.left(nl);
        b.remove(0, nl + 2);
        if (line.contains(QLatin1String(Protocol::Reply::ReadEnd))) {
            m_freadbtn = false; // the end line itself is not shown
            Q_EMIT fileReadFinished();
            return true;
        }
        if (line.isEmpty())
            return false; // an empty line ends this poll's share; the rest comes with the next poll
        m_view->appendReadBackRow(Protocol::rowNumber(m_view->readBackRowCount() + 1), line);
        Q_EMIT readBackRow(line);
    }
    // The end marker without its CR LF still ends the read.
    const int end = b.indexOf(QLatin1String(Protocol::Reply::ReadEndLine));
    if (end >= 0) {
        m_freadbtn = false;
        b.remove(0, end + 4);
        Q_EMIT fileReadFinished();
        return true;
    }
    return false;
}

bool ReceiveDispatcher::stepSettingsRead() {
    QString &b = m_usbrxdata;
    const int start = b.indexOf(QLatin1String(Protocol::Reply::ReadStart));
    if (start >= 0) {
        const int nl = b.indexOf(Protocol::crlf(), start);
        if (nl < 0)
            return false;
        b.remove(0, nl + 2);
        m_readsetfilestr << QStringLiteral("[Config]");
        m_readsetChars += 10;
    }
    for (;;) {
        const int nl = b.indexOf(Protocol::crlf());
        if (nl < 0)
            break;
        const QString line = b.left(nl);
        b.remove(0, nl + 2);
        if (line.isEmpty())
            break;
        m_readsetfilestr << line; // the board's end line is kept as the file's last line
        m_readsetChars += line.size() + 2;
        if (m_readsetChars > MaxBuffer) {
            // No settings file is this long: the end line was lost. Give up rather than grow.
            qCWarning(lcLink) << "settings read abandoned after" << m_readsetChars << "characters without its end";
            m_readsetbtn = false;
            m_readsetfilestr.clear();
            m_readsetChars = 0;
            return false;
        }
        if (line.contains(QLatin1String(Protocol::Reply::ReadEnd)))
            return finishSettingsRead();
    }
    return false;
}

bool ReceiveDispatcher::finishSettingsRead() {
    m_readsetbtn = false;
    const QString path = settingsPath();
    QSaveFile file(path);
    // The board's bytes as they came (the receive side decodes them one byte per character).
    const QByteArray data = (m_readsetfilestr.join(Protocol::crlf()) + Protocol::crlf()).toLatin1();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcLink) << "cannot write" << path << file.errorString();
        m_view->showTip(1, path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    qCDebug(lcLink) << "settings read saved to" << path;
    m_savedSetIni = path;
    Q_EMIT settingsSaved(path);
    m_delayreadset->start();
    return true;
}

void ReceiveDispatcher::delayreadsetTimer() {
    m_delayreadset->stop();
    m_view->applyBoardSettingsFile(m_savedSetIni.isEmpty() ? settingsPath() : m_savedSetIni);
}

bool ReceiveDispatcher::stepReplies() {
    using namespace Protocol;
    QString &b = m_usbrxdata;
    const QString &nl = crlf();
    const auto at = [&b](const char *pattern) { return b.indexOf(QLatin1String(pattern)); };
    // A confirmation without fields: found, it is taken out of the buffer up to its end.
    const auto take = [&](const char *pattern) {
        const int p = at(pattern);
        if (p >= 0)
            consumeThrough(p + int(qstrlen(pattern)));
        return p >= 0;
    };

    // 7. Download: the board asks for the next row.
    if (m_download->DownStart() && b.contains(QLatin1Char('A'))) {
        consumeThrough(b.lastIndexOf(QLatin1Char('A')) + 1);
        if (!m_download->ack())
            return false;
    }
    // 8. Download stored. Its number ends at the CR LF, so the reply waits until that has arrived.
    if (int p = at(Reply::DownOk); p >= 0) {
        if (!downOkComplete(b))
            return false;
        const QString reply = b;
        consumeThrough(b.indexOf(nl, p) + 2);
        const bool goOn = m_download->downOk(reply);
        Q_EMIT replyRecognised(ReplyKind::DownOk);
        if (!goOn)
            return false;
    }
    // 9.
    if (take(Reply::FileDeleted)) {
        prompt("FileDelOK");
        Q_EMIT replyRecognised(ReplyKind::FileDeleted);
    }
    // 10, 11. Board baud rate confirmed: "Baud1+" rate "+OK".
    for (int port = 1; port <= 2; ++port) {
        const int p = at(port == 1 ? Reply::Baud1 : Reply::Baud2);
        if (p < 0)
            continue;
        const QString rate = baudReplyRate(b, port);
        if (rate.isNull()) {
            const int lineEnd = b.indexOf(nl, p);
            if (lineEnd < 0)
                return false;            // still arriving
            consumeThrough(lineEnd + 2); // a line that is no confirmation changes nothing
            continue;
        }
        consumeThrough(b.indexOf(QLatin1String("+OK"), p) + 3);
        for (const QString &r : boardBaudRates()) {
            if (rate.contains(r))
                m_view->checkBoardBaud(port, r);
        }
        m_view->writeConfig(QStringLiteral("Baud%1").arg(port), rate);
        Q_EMIT replyRecognised(port == 1 ? ReplyKind::Baud1 : ReplyKind::Baud2);
    }
    // 12.
    if (take(Reply::GamepadOk)) {
        m_view->hideGamepadPanel();
        prompt("PS2SetOK");
        Q_EMIT replyRecognised(ReplyKind::GamepadOk);
    }
    // 13. Gamepad key event, taken once its line has ended.
    if (int p = at(Reply::Key); p >= 0) {
        if (!keyReportComplete(b))
            return false;
        m_view->setGamepadKey(keyReport(b));
        Q_EMIT replyRecognised(ReplyKind::Key);
        m_view->setLogText(b);
        consumeThrough(b.indexOf(nl, p) + 2);
    }
    // 14.
    if (take(Reply::FormatStart)) {
        prompt("StartFormat");
        Q_EMIT replyRecognised(ReplyKind::FormatStart);
    }
    // 15.
    if (take(Reply::GroupFinished)) {
        if (!m_view->agfPromptSuppressed())
            prompt("AGF");
        Q_EMIT replyRecognised(ReplyKind::GroupFinished);
    }
    // 16.
    if (take(Reply::RemoteOk)) {
        m_view->hideRemotePanel();
        prompt("Nrf24L01OK");
        Q_EMIT replyRecognised(ReplyKind::RemoteOk);
    }
    // 17.
    if (take(Reply::TiltOk)) {
        prompt("MPU6050OK");
        Q_EMIT replyRecognised(ReplyKind::TiltOk);
    }
    // 18. Tilt-sensor values, taken once the line has ended.
    if (int p = at(Reply::TiltValues); p >= 0) {
        if (!tiltReadingComplete(b))
            return false;
        m_view->setTiltReading(tiltReading(b));
        Q_EMIT replyRecognised(ReplyKind::TiltValues);
        consumeThrough(b.indexOf(nl, p) + 2);
    }
    // 19 to 21.
    if (take(Reply::EnableOk)) {
        prompt("EnableOK");
        Q_EMIT replyRecognised(ReplyKind::EnableOk);
    }
    if (take(Reply::FormatOk)) {
        prompt("FormatOK");
        Q_EMIT replyRecognised(ReplyKind::FormatOk);
    }
    if (take(Reply::DisableOk)) {
        prompt("DisableOK");
        Q_EMIT replyRecognised(ReplyKind::DisableOk);
    }
    // 22. The file list.
    if (b.contains(QLatin1String(Reply::FileEntry)) && b.contains(nl)) {
        bool ok = false;
        const QList<BoardFile> files = readfilename(b, &ok);
        if (ok) {
            m_view->setFileList(files);
            Q_EMIT fileListReceived(files);
        }
        consumeThrough(0);
    }
    // 23. Complete lines that matched nothing are dropped.
    if (b.contains(nl))
        consumeThrough(0);
    return true;
}

// ---- The one-shot senders ----

void ReceiveDispatcher::ServoChang(const QString &num) {
    m_servonum = num;
    if (!m_donotsend && !m_delaysend->isActive())
        m_delaysend->start();
}

void ReceiveDispatcher::delaysendTimer() {
    m_delaysend->stop();
    if (m_donotsend || !m_servos)
        return;
    bool ok = false;
    const int ch = m_servonum.toInt(&ok);
    if (!ok || ch < 1 || ch > 32)
        return;
    m_sink->sendData(Protocol::servoMove(ch, m_servos->pulse(ch)));
}

void ReceiveDispatcher::startMasterSend() {
    m_timerMessage->start();
}

void ReceiveDispatcher::TimerMessageTimer() {
    m_timerMessage->stop();
    if (!m_servos)
        return;
    m_donotsend = true;
    QList<QPair<int, int>> moves;
    for (int ch = 1; ch <= 32; ++ch) {
        if (m_servos->isVisible(ch))
            moves.append({ch, m_servos->pulse(ch)});
    }
    const QString ms = m_rows ? m_rows->moveTime() : QStringLiteral("1000");
    m_donotsend = false;
    m_sink->sendData(Protocol::moveLine(moves, ms));
}

void ReceiveDispatcher::startRowSend() {
    m_timergridbug->start();
}

void ReceiveDispatcher::timergridbugTimer() {
    m_timergridbug->stop();
    if (!m_rows)
        return;
    const int r = m_rows->selectedRow();
    if (r < 0 || r > m_rows->rowCount() - 1)
        return;
    if (m_view->debugMode())
        m_view->setCaption(QString::number(r));
    const QString text = m_rows->rowText(r);
    m_donotsend = true;
    m_rows->applyRowToServos(text);
    m_donotsend = false;
    m_sink->sendData(text + Protocol::crlf());
}
