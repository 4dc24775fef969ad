#include "link/receivedispatcher.h"

#include "link/actiondownload.h"
#include "link/boardsettingsstore.h"
#include "link/dispatcherview.h"
#include "link/linklog.h"
#include "link/namedtimer.h"
#include "link/protocol.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "seams/receivesource.h"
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
} // namespace

ReceiveDispatcher::ReceiveDispatcher(ReceiveSource *source, CommandSink *sink, CommandRows *rows, DispatcherView *view,
                                     const Messages *messages, QObject *parent)
    : QObject(parent), m_source(source), m_sink(sink), m_view(view ? view : &silentView()), m_messages(messages) {
    m_download = new ActionDownload(sink, rows, messages, this);
    connect(m_download, &ActionDownload::prompt, this, &ReceiveDispatcher::prompt);
    // An "A" left waiting before "#Down" goes out is no answer to it.
    connect(m_download, &ActionDownload::starting, this, [this] {
        if (m_usbrxdata == QLatin1String(Protocol::Reply::Ack))
            m_usbrxdata.clear();
    });
    m_delayreadset = makeTimer(this, "delayreadset", 1000);
    m_readchaoshi = makeTimer(this, "readchaoshi", DefaultReadTimeoutMs);
    if (m_source)
        m_source->setReceiver([this](const QString &chunk) { processChunk(chunk); });
    connect(m_delayreadset, &QTimer::timeout, this, &ReceiveDispatcher::delayreadsetTimer);
    connect(m_readchaoshi, &QTimer::timeout, this, &ReceiveDispatcher::readchaoshiTimer);
}

ReceiveDispatcher::~ReceiveDispatcher() {
    detach();
}

void ReceiveDispatcher::detach() {
    if (m_source)
        m_source->setReceiver({});
    m_source = nullptr;
}

void ReceiveDispatcher::setSink(CommandSink *sink) {
    m_sink = sink;
    m_download->setSink(sink);
}

void ReceiveDispatcher::setView(DispatcherView *view) {
    m_view = view ? view : &silentView();
}

bool ReceiveDispatcher::storeSettings(bool stored) {
    if (stored)
        return true;
    // Not shown as done when it was not.
    qCWarning(lcLink) << "board settings could not be kept:" << m_settings->errorString();
    Q_EMIT prompt(PromptKind::Message, m_settings->errorString());
    return false;
}

void ReceiveDispatcher::setIntervals(const DispatcherIntervals &iv) {
    m_delayreadset->setInterval(iv.applySettings);
    m_download->setTimeoutInterval(iv.downloadTimeout);
}

void ReceiveDispatcher::setReadTimeout(int ms) {
    m_readchaoshi->setInterval(ms > 0 ? ms : DefaultReadTimeoutMs);
}

int ReceiveDispatcher::readTimeout() const {
    return m_readchaoshi->interval();
}

QString ReceiveDispatcher::settingsPath() const {
    return m_setIniPath.isEmpty() ? AppPaths::setIni() : m_setIniPath;
}

QTimer *ReceiveDispatcher::timer(const char *objectName) const {
    const QLatin1String name(objectName);
    for (QTimer *t : {m_delayreadset, m_readchaoshi}) {
        if (t->objectName() == name)
            return t;
    }
    if (m_download->downchaoshi()->objectName() == name)
        return m_download->downchaoshi();
    return nullptr;
}

QString ReceiveDispatcher::text(const char *key, const QStringList &args) const {
    const QString k = QLatin1String(key);
    if (!m_messages)
        return args.isEmpty() ? k : k + QStringLiteral(": ") + args.join(QLatin1Char(' '));
    const QString out = m_messages->GetText(k);
    // One pass: a board's text holding "%1" is not filled in again.
    switch (args.size()) {
    case 0:
        return out;
    case 1:
        return out.arg(args.at(0));
    default:
        return out.arg(args.at(0), args.at(1));
    }
}

void ReceiveDispatcher::promptKey(const char *key, PromptKind kind) {
    Q_EMIT prompt(kind, text(key));
}

bool ReceiveDispatcher::exchangeRunning() const {
    return m_freadbtn || m_readsetbtn || m_download->state() == ActionDownload::State::Sending ||
           m_download->state() == ActionDownload::State::AwaitingResult;
}

bool ReceiveDispatcher::readFile(const QString &name) {
    if (!m_sink->isOpen())
        return false;
    if (!m_sink->sendData(Protocol::fileRead(name)))
        return false;
    m_freadbtn = true;
    m_readsetbtn = false;
    m_readStarted = false;
    m_readFailed = false;
    m_readchaoshi->start();
    return true;
}

bool ReceiveDispatcher::readSettings() {
    m_readsetfilestr.clear();
    if (!m_sink->isOpen())
        return false;
    m_readsetbtn = true;
    m_freadbtn = false;
    m_readStarted = false;
    m_readFailed = false;
    if (!m_sink->sendData(Protocol::settingsRead())) {
        m_readsetbtn = false;
        return false;
    }
    m_readchaoshi->start();
    return true;
}

// ---- The reply table ----

// One row per board reply, in the order a line is tested: the first row whose pattern the line is (or, for
// replies that carry fields, begins with) takes the line. Replies are whole lines: a file name in the list or
// a row of a read that looks like a reply is none. This is the only list of the replies the workbench acts on.
struct ReceiveDispatcher::ReplyRule {
    Protocol::ReplyKind kind;
    const char *pattern;
    Protocol::ReplyMatch match;
    const char *message; // prompt shown once the action is done (nullptr: none, or the action shows its own)
    Acted (ReceiveDispatcher::*act)(const QString &line); // nullptr: nothing beyond the prompt
};

const ReceiveDispatcher::ReplyRule *ReceiveDispatcher::replyTable(int *count) {
    using K = Protocol::ReplyKind;
    using M = Protocol::ReplyMatch;
    namespace R = Protocol::Reply;
    static const ReplyRule table[] = {
        {K::DownOk, R::DownOk, M::Head, nullptr, &ReceiveDispatcher::onDownOk},
        {K::FileDeleted, R::FileDeleted, M::Line, "FileDelOK", nullptr},
        {K::Baud1, R::Baud1, M::Head, nullptr, &ReceiveDispatcher::onBaud1},
        {K::Baud2, R::Baud2, M::Head, nullptr, &ReceiveDispatcher::onBaud2},
        {K::GamepadOk, R::GamepadOk, M::Line, "PS2SetOK", &ReceiveDispatcher::onGamepadOk},
        {K::Key, R::Key, M::Head, nullptr, &ReceiveDispatcher::onKey},
        {K::FormatStart, R::FormatStart, M::Line, "StartFormat", nullptr},
        {K::GroupFinished, R::GroupFinished, M::Line, "AGF", &ReceiveDispatcher::onGroupFinished},
        {K::RemoteOk, R::RemoteOk, M::Line, "Nrf24L01OK", &ReceiveDispatcher::onRemoteOk},
        {K::TiltOk, R::TiltOk, M::Line, "MPU6050OK", nullptr},
        {K::TiltValues, R::TiltValues, M::Head, nullptr, &ReceiveDispatcher::onTiltValues},
        {K::EnableOk, R::EnableOk, M::Line, "EnableOK", nullptr},
        {K::FormatOk, R::FormatOk, M::Line, "FormatOK", nullptr},
        {K::DisableOk, R::DisableOk, M::Line, "DisableOK", nullptr},
        {K::FileList, R::FileEntry, M::Head, nullptr, &ReceiveDispatcher::onFileList},
        {K::Accepted, R::Accepted, M::Head, nullptr, nullptr},
    };
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

// ---- Receiving ----

void ReceiveDispatcher::processChunk(const QString &chunk) {
    m_usbrxdata += chunk;
    if (!chunk.isEmpty() && m_view->debugMode())
        Q_EMIT rawReceived(chunk);
    // Text that arrives while a view runs an event loop inside an action joins the walk already running.
    if (m_walking)
        return;
    {
        const QScopedValueRollback<bool> guard(m_walking, true);
        walk();
    }
    // What is left is one unfinished line; only a line that never ends is cut.
    if (m_usbrxdata.size() > MaxBuffer) {
        if (m_freadbtn || m_readsetbtn) {
            failRead("line without end", text("ReadTooLong"));
            return;
        }
        qCDebug(lcLink) << "dropping" << m_usbrxdata.size() - MaxBuffer << "characters of a line without end";
        m_usbrxdata.remove(0, m_usbrxdata.size() - MaxBuffer);
    }
    Q_EMIT walked();
}

// Acts on every complete line in arrival order; stops at an unfinished line, which waits for more text.
void ReceiveDispatcher::walk() {
    QString &b = m_usbrxdata;
    const QString &nl = Protocol::crlf();
    while (!b.isEmpty()) {
        // Empty lines and a CR LF left over from an earlier reply hold nothing.
        if (b.at(0) == QLatin1Char('\r') || b.at(0) == QLatin1Char('\n')) {
            b.remove(0, 1);
            continue;
        }
        if (b.at(0) == QLatin1Char('A') && !(m_readStarted && (m_freadbtn || m_readsetbtn))) {
            if (takeLeadingAck())
                continue;
            if (b.size() == 1)
                return; // a lone "A" waits: an acknowledgement, or the start of "AGF"
        }
        // A line ends only with its CR LF: the end marker too, which could be the start of a longer row.
        const int end = b.indexOf(nl);
        if (end < 0)
            return;
        const QString line = b.left(end);
        b.remove(0, end + 2);
        if (m_freadbtn || m_readsetbtn)
            m_readchaoshi->start(); // the board is still sending
        if ((m_freadbtn || m_readsetbtn) && belongsToRead(line))
            readLine(line);
        else
            replyLine(line);
    }
}

// An "A" at the head of the buffer: the board's request for the next download row, or its acknowledgement of
// the last row before the result. True when it was taken. A lone "A" outside a download is never answered:
// it may be the start of "AGF" that comes a byte at a time.
bool ReceiveDispatcher::takeLeadingAck() {
    QString &b = m_usbrxdata;
    const bool alone = b.size() == 1;
    const QChar next = alone ? QChar() : b.at(1);
    const bool lineStart = !alone && (next == QLatin1Char('\r') || next == QLatin1Char('\n'));
    const bool maybeAgf = !alone && next == QLatin1Char('G') && (b.size() == 2 || b.at(2) == QLatin1Char('F'));
    if (maybeAgf || lineStart)
        return false; // "AGF", or a line "A": handled as lines
    if (m_download->DownStart()) {
        b.remove(0, 1);
        m_download->ack();
        return true;
    }
    if (alone)
        return false; // decided by the text that follows
    if (m_download->awaitingResult()) {
        b.remove(0, 1);
        m_download->ack();
        return true;
    }
    if (m_freadbtn || m_readsetbtn) {
        b.remove(0, 1); // the board's own last "A" before its result: nothing to answer
        return true;
    }
    // An acknowledgement glued to the next reply by a board still in download mode: the only reply that begins
    // with "A" is "AGF", so the line starts after it. Nothing answers it.
    b.remove(0, 1);
    return true;
}

// Once a read's start line has come, every line up to its end line is the file's: a stored row that reads like
// a reply ("AGF", "Key=L_UD") is a row, never acted on. Before the start line, lines are the board's unasked
// traffic.
bool ReceiveDispatcher::belongsToRead(const QString &line) const {
    return m_readStarted || Protocol::replyMatches(line, Protocol::Reply::ReadStart, Protocol::ReplyMatch::Line);
}

void ReceiveDispatcher::readLine(const QString &line) {
    if (!m_readStarted) {
        // The "#Start" line opens the content.
        m_readStarted = true;
        m_readChars = 0;
        if (m_freadbtn) {
            m_readBackRows = 0;
            Q_EMIT readBackCleared();
        } else {
            m_readsetfilestr << QStringLiteral("[Config]");
        }
        return;
    }
    m_readChars += line.size() + 2;
    if (m_readChars > m_readLimit) {
        failRead("too long", text("ReadTooLong"));
        return;
    }
    const bool end = Protocol::replyMatches(line, Protocol::Reply::ReadEndLine, Protocol::ReplyMatch::Line);
    if (m_freadbtn) {
        if (end) {
            endRead(); // the end line itself is not shown
            Q_EMIT fileReadFinished();
            return;
        }
        Q_EMIT readBackRow(Protocol::rowNumber(++m_readBackRows), line);
        return;
    }
    m_readsetfilestr << line; // the board's end line is kept as the file's last line
    if (end)
        finishSettingsRead();
}

void ReceiveDispatcher::endRead() {
    m_freadbtn = false;
    m_readsetbtn = false;
    m_readStarted = false;
    m_readchaoshi->stop();
}

// The read ends without its end line: nothing of it is saved, and rows already shown are marked incomplete.
void ReceiveDispatcher::failRead(const char *why, const QString &message) {
    qCWarning(lcLink) << (m_freadbtn ? "file read" : "settings read") << "abandoned:" << why << "after" << m_readChars
                      << "characters";
    const bool fileRead = m_freadbtn;
    const bool rowsShown = fileRead && m_readStarted;
    endRead();
    m_readFailed = true;
    m_readsetfilestr.clear();
    m_usbrxdata.clear();
    if (rowsShown)
        Q_EMIT readBackIncomplete();
    Q_EMIT readAbandoned();
    Q_EMIT prompt(PromptKind::Message, message);
    if (fileRead)
        Q_EMIT fileReadFinished();
}

void ReceiveDispatcher::readchaoshiTimer() {
    m_readchaoshi->stop();
    if (!m_freadbtn && !m_readsetbtn)
        return;
    const int seconds = qMax(1, (m_readchaoshi->interval() + 500) / 1000);
    failRead("no line for the time-out", text("ReadStalled", {QString::number(seconds)}));
}

void ReceiveDispatcher::linkClosed() {
    if (m_freadbtn || m_readsetbtn)
        failRead("link closed", text("ReadLinkLost"));
    m_usbrxdata.clear();
}

bool ReceiveDispatcher::finishSettingsRead() {
    endRead();
    const QString path = settingsPath();
    QSaveFile file(path);
    // UTF-8, as the profile files are read: board text in another encoding is already decoded.
    const QByteArray data = (m_readsetfilestr.join(Protocol::crlf()) + Protocol::crlf()).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcLink) << "cannot write" << path << file.errorString();
        Q_EMIT prompt(PromptKind::Message, path + QStringLiteral(": ") + file.errorString());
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
    // ApplyBoardSettingsFile: the panels show the board's settings and config.ini keeps them.
    const SetIniSnapshot settings = SetIniSnapshot::read(m_savedSetIni.isEmpty() ? settingsPath() : m_savedSetIni);
    Q_EMIT boardSettingsLoaded(settings);
    if (!m_settings)
        return;
    if (storeSettings(m_settings->storeBoardSettings(settings)))
        promptKey("ReadSetOK");
}

// One complete line outside a read: the first reply of the table whose pattern it holds acts on it; a line
// that matches nothing is dropped.
void ReceiveDispatcher::replyLine(const QString &line) {
    int count = 0;
    const ReplyRule *table = replyTable(&count);
    for (int i = 0; i < count; ++i) {
        const ReplyRule &rule = table[i];
        if (!Protocol::replyMatches(line, rule.pattern, rule.match))
            continue;
        const Acted acted = rule.act ? (this->*rule.act)(line) : Acted::Shown;
        if (acted == Acted::Refused)
            return;
        if (acted == Acted::Shown && rule.message)
            promptKey(rule.message, rule.kind == Protocol::ReplyKind::GroupFinished ? PromptKind::Notice
                                                                                     : PromptKind::Message);
        Q_EMIT replyRecognised(rule.kind);
        return;
    }
}

ReceiveDispatcher::Acted ReceiveDispatcher::onDownOk(const QString &line) {
    // A result swallowed after a stray "A" is still the board's answer to "#Stop".
    m_download->downOk(line + Protocol::crlf());
    return Acted::Quiet;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onBaud1(const QString &line) {
    return onBaud(1, line);
}
ReceiveDispatcher::Acted ReceiveDispatcher::onBaud2(const QString &line) {
    return onBaud(2, line);
}

// "Baud1+" rate "+OK": the rate goes to the panel and config.ini. A line that is no confirmation, or whose
// rate holds control characters, changes nothing.
ReceiveDispatcher::Acted ReceiveDispatcher::onBaud(int port, const QString &line) {
    const QString rate = Protocol::baudLineRate(line, port);
    if (rate.isEmpty())
        return Acted::Refused;
    if (Protocol::hasControlCharacter(rate)) {
        qCWarning(lcLink) << "baud reply with control characters ignored:" << line.toUtf8().toPercentEncoding(" +");
        return Acted::Refused;
    }
    for (const QString &r : Protocol::boardBaudRates()) {
        if (rate.contains(r))
            Q_EMIT boardBaudConfirmed(port, r);
    }
    if (m_settings)
        storeSettings(m_settings->storeBoardBaud(port, rate));
    return Acted::Quiet;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onGamepadOk(const QString &) {
    Q_EMIT gamepadMapStored();
    return Acted::Shown;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onKey(const QString &line) {
    const QString reply = line + Protocol::crlf();
    Q_EMIT gamepadKey(Protocol::keyReport(reply), reply);
    return Acted::Quiet;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onGroupFinished(const QString &) {
    return m_view->agfPromptSuppressed() ? Acted::Quiet : Acted::Shown;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onRemoteOk(const QString &) {
    Q_EMIT remoteMapStored();
    return Acted::Shown;
}

ReceiveDispatcher::Acted ReceiveDispatcher::onTiltValues(const QString &line) {
    Q_EMIT tiltReading(Protocol::tiltReading(line + Protocol::crlf()));
    return Acted::Quiet;
}

// The file list. Names and sizes are kept in config.ini and sent back in commands: an entry holding a control
// character is left out (it could add keys there or lines on the wire), the others are shown, and the prompt
// names what was left out.
ReceiveDispatcher::Acted ReceiveDispatcher::onFileList(const QString &line) {
    bool ok = false;
    QList<Protocol::BoardFile> files = Protocol::readfilename(line + Protocol::crlf(), &ok);
    if (!ok)
        return Acted::Refused;
    QStringList skipped;
    for (auto it = files.begin(); it != files.end();) {
        if (Protocol::hasControlCharacter(it->name) || Protocol::hasControlCharacter(it->size)) {
            skipped << Protocol::escapedControls(it->name);
            it = files.erase(it);
        } else {
            ++it;
        }
    }
    Q_EMIT fileListReceived(files);
    if (!skipped.isEmpty()) {
        qCWarning(lcLink) << "file list entries with control characters left out:" << skipped;
        Q_EMIT prompt(PromptKind::Message,
                      text("FileListSkipped", {QString::number(skipped.size()), skipped.join(QStringLiteral(", "))}));
    }
    return Acted::Quiet;
}
