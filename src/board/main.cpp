// zeltrix-board: a virtual servo controller board for trying and testing the workbench without hardware.

#include "board/boardengine.h"
#include "board/boardlog.h"
#include "board/boardoptions.h"
#include "board/boardstore.h"
#include "board/consolecommands.h"
#include "board/ptytransport.h"
#include "board/replyqueue.h"
#include "board/tcptransport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of a socketpair: the signal handler writes to index 1, and a notifier in the event
// loop reads index 0.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Writing one byte is all the handler does, since write may be called from a signal handler;
    // quitting happens later in the event loop.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop normally, so the pty symlink is removed on the way out.
bool installSignalHandlers(QCoreApplication &app) {
    // On failure this returns before any sigaction call, so SIGINT and SIGTERM keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    // SIGINT and SIGTERM share this handler. SIGPIPE is ignored so that a write to a closed peer
    // fails with an error instead of ending the process.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Started in the background of an interactive shell, reading the terminal must fail, not stop the board.
    ::signal(SIGTTIN, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);
    return true;
}

void printLine(const QByteArray &line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // The flush after each line lets a script reading through a pipe see each answer at once.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeltrix-board"));

    const BoardOptionsResult parsed = parseBoardOptions(QCoreApplication::arguments());
    // With no options, the message is help, the version or an error: exit code 0 prints it to
    // stdout, any other code to stderr.
    if (!parsed.options) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", qPrintable(parsed.message));
        return parsed.exitCode;
    }
    const BoardOptions &options = *parsed.options;
    installSignalHandlers(app);

    BoardStore store(options.storeDir);
    store.setForeignNames(options.foreignNames);
    QString error;
    if (!store.open(&error)) {
        std::fprintf(stderr, "zeltrix-board: %s\n", qPrintable(error));
        return 1;
    }

    BoardEngine engine(&store, options.engine);
    engine.setTiltValues(options.tilt[0], options.tilt[1], options.tilt[2]);

    // The QFile exists even without a trace name; it is only opened, and lines only connected,
    // when a name is given.
    QFile trace(options.traceFile);
    if (!options.traceFile.isEmpty()) {
        if (!trace.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "zeltrix-board: cannot open %s: %s\n", qPrintable(options.traceFile),
                         qPrintable(trace.errorString()));
            return 1;
        }
        QObject::connect(&engine, &BoardEngine::lineReceived, &trace, [&trace](const QByteArray &line) {
            // Each received line goes to the trace with LF and is flushed at once, so the trace is
            // complete up to the last line handled.
            trace.write(line + '\n');
            trace.flush();
        });
    }

    ReplyQueue replies;
    replies.setSplit(options.split, options.seed, 12, options.splitPauseMs);
    // Every engine reply passes through this one queue before reaching any transport, so the split
    // setting applies to TCP and pty alike.
    QObject::connect(&engine, &BoardEngine::reply, &replies, &ReplyQueue::enqueue);

    TcpTransport tcp;
    PtyTransport pty;
    tcp.setBaudRate(options.baud);
    pty.setBaudRate(options.baud);
    // A port of -1 leaves TCP off; 0 lets the system choose, and tcp.port() then prints the port
    // actually bound.
    if (options.tcpPort >= 0) {
        if (!tcp.listen(quint16(options.tcpPort), &error)) {
            std::fprintf(stderr, "zeltrix-board: %s\n", qPrintable(error));
            return 1;
        }
        QObject::connect(&tcp, &TcpTransport::lineReceived, &engine, &BoardEngine::handleLine);
        // When both transports are open, lines from either reach the same engine and every reply
        // goes to both.
        QObject::connect(&replies, &ReplyQueue::output, &tcp, &TcpTransport::write);
        // The "tcp", "pty" and "ready" lines on stdout let a script learn the endpoints without
        // parsing logs.
        printLine("tcp " + QByteArray::number(tcp.port()));
    }
    if (!options.ptyLink.isEmpty()) {
        if (!pty.open(options.ptyLink, &error)) {
            std::fprintf(stderr, "zeltrix-board: %s\n", qPrintable(error));
            return 1;
        }
        QObject::connect(&pty, &PtyTransport::lineReceived, &engine, &BoardEngine::handleLine);
        QObject::connect(&replies, &ReplyQueue::output, &pty, &PtyTransport::write);
        printLine("pty " + QFile::encodeName(pty.devicePath()));
    }

    ConsoleCommands console(&engine);
    QObject::connect(&console, &ConsoleCommands::output, &console, &printLine);
    // A queued connection makes quit run after readStdin returns, once "bye" has been printed.
    QObject::connect(&console, &ConsoleCommands::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    console.watchStdin();
    if (options.keyEveryMs > 0)
        console.startKeyEvents(options.keyEveryMs);

    qCInfo(lcBoard) << "store" << store.folder();
    // "ready" comes after every transport has been set up, so a script waiting for it can connect
    // at once.
    printLine("ready");
    return app.exec();
}
