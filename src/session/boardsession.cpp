#include "session/boardsession.h"

#include "link/actiondownload.h"
#include "session/appsettings.h"

#include <QTimer>

#include <utility>

BoardSession::BoardSession(const Messages &messages, QObject *parent)
    : QObject(parent), m_editor(m_servos, m_model, m_sink), m_downloadRows(m_editor), m_playback(m_editor),
      m_files(m_servos, m_model, m_servocankao, &messages),
      m_dispatcher(&m_transport, m_sink, &m_editor, nullptr, &messages),
      m_senders(m_sink, &m_servos, &m_editor, nullptr), m_boardFiles(m_sink, m_dispatcher),
      m_verifier(*m_dispatcher.download(), m_dispatcher, [this] { return sentDownloadLines(); }) {
    // The user's changes of the pose go to the board; the senders look at the origin.
    connect(&m_servos, &ServoModel::channelChanged, &m_senders, &DelayedSenders::ServoChang);
    // A download sends the list with its eased rows expanded.
    m_dispatcher.download()->setRows(&m_downloadRows);
    m_verifier.setSourceRows([this] { return m_downloadRows.sourceRows(); });
    // What reaches the wire is what the robot holds.
    m_profiled.setWritten([this](const QString &text) { m_sentPose.wireSent(text); });
    // A read cannot end once the link is gone: the walk abandons it. A new or closed link holds no pose this
    // program sent; the file store's offline mark is the open link's.
    const auto linkChanged = [this] {
        m_sentPose.forgetAll();
        if (!m_transport.isOpen()) {
            m_dispatcher.linkClosed();
            m_refreshDue = false;
            return;
        }
        m_boardFiles.setLink(linkName());
    };
    connect(&m_transport, &Transport::serialStateChanged, &m_dispatcher, linkChanged);
    connect(&m_transport, &Transport::tcpStateChanged, &m_dispatcher, linkChanged);
    // Rows refused on their way into the list are worded in the catalogue's language.
    m_editor.setMessages(&messages);
    // The user learns which rows go held at the robot's limits when they start to go.
    const auto tellClamped = [this] {
        const QList<ProfileWire::RowClamp> rows = rowsBeyondLimits();
        if (!rows.isEmpty())
            Q_EMIT clampedRows(rows);
    };
    connect(&m_playback, &Playback::runningChanged, this, [tellClamped](bool running) {
        if (running)
            tellClamped();
    });
    connect(m_dispatcher.download(), &ActionDownload::starting, this, tellClamped);
    // A group the board ran by itself (its gamepad, its remote) left the servos where its rows ended.
    connect(&m_dispatcher, &ReceiveDispatcher::replyRecognised, &m_sentPose, [this](Protocol::ReplyKind kind) {
        if (kind == Protocol::ReplyKind::GroupFinished)
            m_sentPose.forgetAll();
    });
    // A group this program's download stored shows in the file list; a "Down+OK" the board sends on its own
    // names no download of ours. The verification's read, queued by the same answer, goes first.
    connect(m_dispatcher.download(), &ActionDownload::progressChanged, this, [this](int percent) {
        if (percent == 0 && m_dispatcher.download()->DownStart())
            m_downloadArmed = true;
    });
    connect(m_dispatcher.download(), &ActionDownload::finished, this, [this](bool success, const QString &number) {
        const bool ours = std::exchange(m_downloadArmed, false);
        if (!success || !ours)
            return;
        Q_EMIT groupStored(number);
        if (!m_refreshAfterDownload)
            return;
        m_refreshDue = true;
        QTimer::singleShot(0, this, &BoardSession::refreshWhenIdle);
    });
    // A download ended by STOP may have left a partial group: the list shows it.
    connect(m_dispatcher.download(), &ActionDownload::stopped, this, [this](const QString &, int rowsSent) {
        if (!m_refreshAfterDownload || rowsSent == 0)
            return;
        m_refreshDue = true;
        QTimer::singleShot(0, this, &BoardSession::refreshWhenIdle);
    });
    const auto retry = [this] { QTimer::singleShot(0, this, &BoardSession::refreshWhenIdle); };
    connect(&m_dispatcher, &ReceiveDispatcher::fileReadFinished, this, retry);
    connect(&m_dispatcher, &ReceiveDispatcher::readAbandoned, this, retry);
    connect(&m_dispatcher, &ReceiveDispatcher::settingsSaved, this, retry);
    connect(&m_verifier, &DownloadVerifier::finished, this, retry);
    // STOP stops everything: no delayed send, no waiting move and no download row follows the board's stop
    // command; a download is ended first, so that the board does not store the stop command as a row.
    connect(&m_playback, &Playback::stopPressed, this, [this] {
        m_dispatcher.download()->stop();
        m_senders.cancelPending();
        m_transport.dropWaitingMove();
    });
}

BoardSession::~BoardSession() {
    // Nothing may reach the walk while its parts go.
    m_dispatcher.detach();
}

QString BoardSession::linkName() const {
    if (m_transport.isSerialOpen())
        return m_transport.serialPortName();
    if (m_transport.tcpConnected())
        return m_transport.tcpHost() + QLatin1Char(':') + m_transport.tcpPortText();
    return QString();
}

bool BoardSession::exchangeRunning() const {
    return m_dispatcher.download()->state() != ActionDownload::State::Idle || m_dispatcher.Freadbtn() ||
           m_dispatcher.readsetbtn() || m_verifier.isRunning();
}

void BoardSession::refreshWhenIdle() {
    if (!m_refreshDue || exchangeRunning())
        return; // tried again when the running exchange ends
    m_refreshDue = false;
    m_boardFiles.list();
}

void BoardSession::applyLinkSettings(const AppSettings &settings) {
    m_transport.setBaudRate(settings.baudRate());
    m_transport.setTcpAddress(settings.tcpHost(), QString::number(settings.tcpPort()));
    m_transport.setTextEncoding(settings.boardEncoding());
    m_transport.setConnectTimeout(settings.tcpConnectTimeoutMs());
    m_dispatcher.setReadTimeout(settings.readTimeoutMs());
    m_senders.setDelaySendMs(settings.delaySendMs());
    m_settings = &settings;
    connect(&settings, &AppSettings::changed, this, &BoardSession::settingChanged, Qt::UniqueConnection);
}

void BoardSession::settingChanged(const QString &key) {
    if (m_settings && key == AppSettings::Keys::DelaySendTime)
        m_senders.setDelaySendMs(m_settings->delaySendMs());
}

void BoardSession::setView(DispatcherView *view) {
    m_dispatcher.setView(view);
    m_senders.setView(view);
    m_boardFiles.setView(view);
}

void BoardSession::setCommandSink(CommandSink *sink) {
    // Every part keeps sending through the profile; only what lies behind it changes.
    m_profiled.setInner(sink ? sink : &m_transport);
}

QList<ProfileWire::RowClamp> BoardSession::rowsBeyondLimits() const {
    return ProfileWire::check(m_model.texts(), m_servos.profile(),
                              [this](int channel) { return m_servos.reference(channel); });
}

QStringList BoardSession::sentDownloadLines() const {
    // The board stores the lines as they went out: through the profile.
    QStringList lines = m_downloadRows.lines();
    for (QString &line : lines)
        line = m_servos.toWire(line);
    return lines;
}

void BoardSession::setEaseStep(int ms) {
    m_playback.setEaseStep(ms);
    m_downloadRows.setEaseStep(ms);
    m_speedWatch.setEaseStep(ms);
}
