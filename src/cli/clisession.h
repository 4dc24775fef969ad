#pragma once

#include "cli/cliargs.h"
#include "cli/cliview.h"
#include "session/boardsession.h"

#include <QObject>

#include <functional>

class AppSettings;
class CliTexts;
class InterruptNotifier;
class Messages;
class QEventLoop;

// One link to the board for one command: the board session the window uses, with its servo model, and a
// printing view, with the waits a command needs. Replies are walked as soon as they arrive, so an exchange
// is paced by the board, not by a timer.
class CliSession : public QObject {
    Q_OBJECT
public:
    enum class Wait { Done, TimedOut, Interrupted, LinkLost };
    // Added to the time-out of a wait that the walk, the download or the verifier end on their own: the wait's
    // own limit only backs theirs up.
    static constexpr int BackstopMs = 1000;

    CliSession(const CliArgs::Options &options, const Messages &messages, const CliTexts &texts,
               InterruptNotifier *interrupt, QObject *parent = nullptr);
    ~CliSession() override;

    // What the window takes from config.ini too: the link's settings (rate, TCP address, board encoding,
    // time-outs) and the stored layout (applyLayout). The options given on the command line go over them.
    void applySettings(const AppSettings &settings);

    // Opens the link of the options; prints why and answers false when it cannot be opened. --timeout also
    // becomes the read time-out of the walk.
    bool open();
    // Waits until everything sent has left, then closes the link.
    void close();

    // Establishes the pose and the reference pose the window starts with: the layout string (ServoSet of
    // config.ini, else the standard layout) applied with nothing sent. Rows of an action file are made
    // absolute against it.
    void applyLayout(const QString &layout);

    // Sends a command line (CR LF appended); prints and answers false when the write failed.
    // Raw: the line goes to the transport as given, past the robot profile.
    bool sendLine(const QString &line);
    // Puts the robot profile of path on the servo model (empty: none) and answers -1. A file that cannot be
    // used is said on stderr and answers the usage status; what was read other than written is named, and under
    // strict it refuses the command (the failure status) with the profile left unused.
    int loadRobotProfile(const QString &path, bool strict);

    // Runs the event loop until done() holds (tested after every walked chunk, prompt, and recheck()), the link
    // drops, Ctrl-C, or idleMs pass without anything arriving from the board. Every wait for the board has a
    // limit; idleMs <= 0 (no limit) is for play, which waits for its own timer, not for the board.
    Wait waitFor(const std::function<bool()> &done, int idleMs);
    // Makes a running waitFor() test its condition again (connect any signal that may end a wait).
    void recheck();
    // Prints the message of a wait that did not end in Done and answers the exit status for it.
    int failure(Wait wait);

    // Whether the walk has acted on a board reply of this kind since the session began.
    bool recognised(Protocol::ReplyKind kind) const { return m_recognised.contains(kind); }

    // The --timeout of the options, or def.
    int timeout(int def) const { return m_options.timeoutMs > 0 ? m_options.timeoutMs : def; }

    BoardSession &session() { return m_session; }
    Transport &transport() { return m_session.transport(); }
    ReceiveDispatcher &dispatcher() { return m_session.dispatcher(); }
    CliView &view() { return m_view; }
    CommandListModel &model() { return m_session.model(); }
    ServoModel &servos() { return m_session.servos(); }
    ActionFiles &actionFiles() { return m_session.actionFiles(); }
    const CliTexts &texts() const { return m_texts; }
    const Messages &messages() const { return m_messages; }

private:
    void onLinkDown();

    const CliArgs::Options &m_options;
    const Messages &m_messages;
    const CliTexts &m_texts;
    InterruptNotifier *m_interrupt;

    CliView m_view;
    BoardSession m_session;

    QList<Protocol::ReplyKind> m_recognised;
    bool m_open = false;
    bool m_linkLost = false;
    QEventLoop *m_loop = nullptr;
    std::function<bool()> m_done;
};

// Prints a line on stderr / stdout (UTF-8, LF added). Text from files and from the board may hold control
// characters (ESC would reach the terminal as a command): every one is shown escaped (forTerminal), except the
// line breaks of a message of several lines and the tab between the columns of a listing.
void printError(const QString &text);
void printOut(const QString &text);
// The text with control characters written as \r, \x1b ...; '\n' kept when lineBreaks, '\t' kept always.
QString forTerminal(QStringView text, bool lineBreaks);
