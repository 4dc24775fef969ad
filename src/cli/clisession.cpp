/*
 * Opens one board link for a command-line command, prints what the board and the transport report,
 * and runs event loops until a command's condition holds. Signals from the receive walk, the view
 * and recognised replies all call recheck(), which ends the innermost waitFor() loop once its
 * done() answers true. A dropped link and Ctrl-C end that loop with their own Wait code instead.
 * waitFor() shares m_loop and m_done with recheck(), onLinkDown() and the interrupt handler.
 * close() mutes the transport so that closing the link on purpose is not taken as a lost link.
 */
#include "cli/clisession.h"

#include "cli/clicommands.h"
#include "cli/clilog.h"
#include "cli/clitexts.h"
#include "cli/interruptnotifier.h"
#include "link/actiondownload.h"
#include "link/serialdevices.h"
#include "posing/layoutstring.h"
#include "posing/robotprofile.h"
#include "seams/wireline.h"
#include "session/appsettings.h"
#include "shell/messages.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

// Returns the text unchanged when controlCharAt finds no control character (a negative answer);
// otherwise it rebuilds the text one character at a time.
QString forTerminal(QStringView text, bool lineBreaks) {
    if (WireLine::controlCharAt(text) < 0)
        return text.toString();
    QString out;
    // Escapes are longer than the character they replace, so 16 characters of headroom are
    // reserved to save some regrowth.
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Each character is tested on its own as a one-character view. A tab is always kept, and
        // '\n' is kept only under lineBreaks; any other control character is written in its
        // escaped form.
        if (c == u'\t' || (lineBreaks && c == u'\n') || WireLine::controlCharAt(QStringView(&c, 1)) < 0)
            out += c;
        else
            out += WireLine::shown(QStringView(&c, 1));
    }
    return out;
}

// Keeps line breaks, so a message of several lines (such as the clamped-row list) shows as several
// lines, and flushes so the error appears at once even while stdout is buffered.
void printError(const QString &text) {
    const QByteArray bytes = forTerminal(text, true).toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

// Escapes '\n' as well, so each call prints exactly one output line. It writes the UTF-8 byte
// count without flushing, leaving stdout buffered.
void printOut(const QString &text) {
    const QByteArray bytes = forTerminal(text, false).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

CliSession::CliSession(const CliArgs::Options &options, const Messages &messages, const CliTexts &texts,
                       InterruptNotifier *interrupt, QObject *parent)
    : QObject(parent), m_options(options), m_messages(messages), m_texts(texts), m_interrupt(interrupt),
      m_session(messages) {
    // Attaches the view to the dispatcher before the connections below, so the view sees the walk
    // from the first block on.
    m_view.attach(dispatcher());
    // The dispatcher walks every block as it arrives (it is the transport's receiver).
    connect(&dispatcher(), &ReceiveDispatcher::walked, this, &CliSession::recheck);
    // The clamped rows of one send are reported together as a single stderr message, described
    // against the servo model's current profile.
    connect(&m_session, &BoardSession::clampedRows, this, [this](const QList<ProfileWire::RowClamp> &rows) {
        printError(m_texts.text(QStringLiteral("clampedRows"), {ProfileWire::describe(rows, m_session.servos().profile())}));
    });
    connect(&m_view, &CliView::changed, this, &CliSession::recheck);
    // m_recognised keeps each reply kind once, in the order first seen; recognised() only asks
    // whether a kind is present.
    connect(&dispatcher(), &ReceiveDispatcher::replyRecognised, this, [this](Protocol::ReplyKind kind) {
        if (!m_recognised.contains(kind))
            m_recognised.append(kind);
        recheck();
    });
    // Only a drop (false) matters here; onLinkDown() itself ignores drops while the session is not
    // open.
    connect(&transport(), &Transport::tcpStateChanged, this, [this](bool connected) {
        if (!connected)
            onLinkDown();
    });
    connect(&transport(), &Transport::serialStateChanged, this, [this](bool open) {
        if (!open)
            onLinkDown();
    });
    // A prompt with an empty key carries its own literal text; otherwise the key is translated
    // through Messages.
    connect(&transport(), &Transport::promptRequested, this, [this](PromptKind, const QString &key, const QString &literal) {
        printError(key.isEmpty() ? literal : m_messages.GetText(key));
    });
    // The notifier may be null. Its signal only ends a loop that is already running; waitFor()
    // checks isInterrupted() before it starts a loop.
    if (m_interrupt) {
        connect(m_interrupt, &InterruptNotifier::interrupted, this, [this] {
            if (m_loop)
                m_loop->exit(int(Wait::Interrupted));
        });
    }
}

// close() does nothing when open() never succeeded, so destroying an unopened session is harmless.
CliSession::~CliSession() {
    close();
}

bool CliSession::open() {
    if (m_options.link == CliArgs::Link::Tcp) {
        transport().setTcpAddress(m_options.host, QString::number(m_options.port));
        m_open = transport().tcpConnect(); // a failure prints "TCPConnectFailed" through promptRequested
    } else if (m_options.link == CliArgs::Link::Serial) {
        // A relative path names a file in the working folder, not one under /dev/.
        const QString device = SerialDevices::resolve(m_options.device, QDir::currentPath());
        transport().setSerialPortName(device);
        // Without --baud the transport keeps the rate it was already given (see the comment after
        // the call).
        if (m_options.baudGiven)
            transport().setBaudRate(m_options.baud); // else the rate of config.ini
        m_open = transport().openSerial();
        if (!m_open)
            printError(m_texts.text(QStringLiteral("cannotOpenSerial"),
                                    {device, SerialDevices::openFailure(device, transport().serialErrorString())}));
    }
    // A timeout of zero or less leaves the dispatcher's own read time-out in place.
    if (m_options.timeoutMs > 0)
        dispatcher().setReadTimeout(m_options.timeoutMs);
    qCDebug(lcCli) << "link open:" << m_open;
    return m_open;
}

void CliSession::close() {
    // Makes a second close(), for example from the destructor after an explicit close(), a no-op.
    if (!m_open)
        return;
    // Cleared before the transport is touched, so a state signal that still arrives is dropped by
    // onLinkDown().
    m_open = false;
    transport().flush(3000);
    // Closing is ours, not a lost link.
    transport().blockSignals(true);
    // Both kinds of link are closed, so whichever one open() used gets shut.
    transport().closeSerial();
    transport().tcpDisConnect();
    transport().blockSignals(false);
}

void CliSession::applySettings(const AppSettings &settings) {
    // Link settings come first, then the layout; command-line options applied later override both.
    m_session.applyLinkSettings(settings);
    // The references the window would have: the stored layout, else the standard one.
    applyLayout(settings.servoSet());
}

void CliSession::applyLayout(const QString &layout) {
    ServoLayout::XMLtoServoXY(m_session.servos(), m_session.servocankao(), true, layout);
}

// Answers -1 ("go on") both for an empty path, where no profile is set, and for a profile that was
// set. Any other answer is an exit status. Problems that still allowed a load are printed one per
// line and, without strict, the profile is used anyway.
int CliSession::loadRobotProfile(const QString &path, bool strict) {
    if (path.isEmpty())
        return -1;
    RobotProfile profile;
    QList<ProfileProblem> problems;
    const QString where = QDir::toNativeSeparators(path);
    if (!RobotProfile::load(path, &profile, &problems)) {
        printError(m_texts.text(
            QStringLiteral("robotUnreadable"),
            {where + QStringLiteral(": ") + ProfileProblem::describe(problems, m_messages).join(QLatin1Char('\n'))}));
        return CliCommands::Usage;
    }
    for (const QString &problem : ProfileProblem::describe(problems, m_messages))
        printError(m_texts.text(QStringLiteral("robotBadValue"), {where, problem}));
    // --strict runs only under the profile exactly as its file says.
    if (strict && !problems.isEmpty()) {
        printError(m_texts.text(QStringLiteral("robotStrict"), {where}));
        return CliCommands::Failed;
    }
    m_session.servos().setProfile(profile);
    return -1;
}

bool CliSession::sendLine(const QString &line) {
    if (transport().sendData(line + Protocol::crlf()))
        return true;
    printError(m_texts.text(QStringLiteral("sendFailed")));
    return false;
}

// m_linkLost stays set, so every later waitFor() returns LinkLost at once without entering a loop.
void CliSession::onLinkDown() {
    if (!m_open)
        return;
    m_linkLost = true;
    if (m_loop)
        m_loop->exit(int(Wait::LinkLost));
}

void CliSession::recheck() {
    // Does nothing unless a waitFor() is running and has a condition to test.
    if (m_loop && m_done && m_done())
        m_loop->exit(int(Wait::Done));
}

CliSession::Wait CliSession::waitFor(const std::function<bool()> &done, int idleMs) {
    // These quick checks run in the order done, interrupt, lost link, so a condition that already
    // holds wins over a pending Ctrl-C.
    if (done())
        return Wait::Done;
    if (m_interrupt && m_interrupt->isInterrupted())
        return Wait::Interrupted;
    if (m_linkLost)
        return Wait::LinkLost;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    connect(&idle, &QTimer::timeout, &loop, [&loop] { loop.exit(int(Wait::TimedOut)); });
    // Anything from the board restarts the idle time.
    const auto restart = connect(&transport(), &Transport::received, &idle, [&idle, idleMs] {
        if (idleMs > 0)
            idle.start(idleMs);
    });
    // With idleMs <= 0 the timer never starts, so only done(), Ctrl-C or a lost link can end the
    // wait.
    if (idleMs > 0)
        idle.start(idleMs);
    // The outer loop and condition are saved and restored afterwards. This lets a waitFor()
    // started inside a running one nest: recheck() tests the inner condition until the inner wait
    // returns, then the outer one again.
    QEventLoop *outerLoop = m_loop;
    std::function<bool()> outerDone = m_done;
    m_loop = &loop;
    m_done = done;
    // Every exit code passed to the loop is a Wait value, so the cast back always gives a Wait.
    const Wait result = Wait(loop.exec());
    m_loop = outerLoop;
    m_done = outerDone;
    disconnect(restart);
    return result;
}

int CliSession::failure(Wait wait) {
    // Done answers 0 with nothing printed. Each other kind prints its message and answers 1; the
    // value after the switch also answers 1.
    switch (wait) {
    case Wait::Done:
        return 0;
    case Wait::TimedOut:
        printError(m_texts.text(QStringLiteral("noAnswer")));
        return 1;
    case Wait::Interrupted:
        printError(m_texts.text(QStringLiteral("interrupted")));
        return 1;
    case Wait::LinkLost:
        printError(m_texts.text(QStringLiteral("linkLost")));
        return 1;
    }
    return 1;
}
