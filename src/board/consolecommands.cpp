/*
 * Reads command lines from stdin through a LineFramer capped at 4096 bytes and runs each through
 * execute. execute queries or drives the BoardEngine and returns the text to print, which is
 * emitted through output. An answer of "bye" also raises quitRequested. Separately, a timer walks
 * through the twelve gamepad key names and sends a down event, then an up event, for each one.
 */
#include "board/consolecommands.h"

#include "board/boardcommands.h"
#include "board/boardengine.h"

#include <cerrno>
#include <unistd.h>

ConsoleCommands::ConsoleCommands(BoardEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) {
    connect(&m_keyTimer, &QTimer::timeout, this, &ConsoleCommands::nextKeyEvent);
}

const QStringList &ConsoleCommands::gamepadKeyNames() {
    static const QStringList names = {QStringLiteral("L_U"), QStringLiteral("L_D"), QStringLiteral("L_L"),
                                      QStringLiteral("L_R"), QStringLiteral("L_1"), QStringLiteral("L_2"),
                                      QStringLiteral("R_U"), QStringLiteral("R_D"), QStringLiteral("R_L"),
                                      QStringLiteral("R_R"), QStringLiteral("R_1"), QStringLiteral("R_2")};
    return names;
}

void ConsoleCommands::watchStdin() {
    // The notifier calls readStdin from the event loop whenever fd 0 is readable, so stdin never
    // blocks the board.
    m_stdin = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(m_stdin.get(), &QSocketNotifier::activated, this, &ConsoleCommands::readStdin);
}

void ConsoleCommands::readStdin() {
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // EINTR and EAGAIN are transient: the notifier stays enabled and the next activation reads
    // again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) { // end of input, or a terminal this background process may not read
        // Disabling the notifier stops the endless activations a closed or unreadable stdin would
        // otherwise cause; stdin is then no longer read.
        m_stdin->setEnabled(false);
        return;
    }
    const QList<QByteArray> lines = m_framer.feed(QByteArray(buffer, int(n)));
    for (const QByteArray &line : lines) {
        // Each line is trimmed first, so leading or trailing spaces do not change the command.
        const QByteArray answer = execute(line.trimmed());
        if (!answer.isEmpty())
            emit output(answer);
        // The answer is emitted before quitRequested, so "bye" is printed before the quit request.
        if (answer == "bye")
            emit quitRequested();
    }
}

void ConsoleCommands::startKeyEvents(int intervalMs) {
    m_keyTimer.start(intervalMs);
}

void ConsoleCommands::nextKeyEvent() {
    const QStringList &names = gamepadKeyNames();
    // m_keyStep runs from 0 to 23: step / 2 picks the key and an even step means down. For
    // example, step 5 picks index 2, "L_L", and sends it up.
    m_engine->sendKeyEvent(names.at((m_keyStep / 2) % names.size()), m_keyStep % 2 == 0);
    // The step wraps after 24, so the cycle starts again at "L_U" down.
    m_keyStep = (m_keyStep + 1) % (2 * names.size());
}

QByteArray ConsoleCommands::execute(const QByteArray &line) {
    if (line.isEmpty())
        return {};
    const int space = line.indexOf(' ');
    const QByteArray command = space < 0 ? line : line.left(space);
    // rest keeps its inner spacing for send, while args collapses runs of whitespace. An empty
    // rest splits into one empty element, so args is never empty.
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1).trimmed();
    const QList<QByteArray> args = rest.simplified().split(' ');

    if (command == "status") {
        QByteArray text = "pulses";
        for (int value : m_engine->pulses())
            text += ' ' + QByteArray::number(value);
        return text;
    }
    if (command == "state") {
        const QByteArray offline = m_engine->offlineGroup().toLatin1();
        return "state download=" + QByteArray::number(m_engine->isDownloading()) +
               " format=" + QByteArray::number(m_engine->isFormatting()) +
               " run=" + QByteArray::number(m_engine->isRunningGroup()) +
               " tilt=" + QByteArray::number(m_engine->isStreamingTilt()) +
               " offline=" + (offline.isEmpty() ? QByteArray("-") : offline);
    }
    if (command == "pulse") {
        bool ok = false;
        // The whole rest must be a number, so "pulse 3 x" is rejected.
        const int channel = rest.toInt(&ok);
        if (!ok || channel < 1 || channel > BoardCommands::channelCount)
            return "error pulse wants a channel from 1 to 32";
        return "pulse " + QByteArray::number(channel) + ' ' + QByteArray::number(m_engine->pulse(channel));
    }
    if (command == "key") {
        // For example, "key L_U D" sends "Key=L_UD"; an empty name or any flag other than D or U
        // is rejected.
        if (args.size() != 2 || args.at(0).isEmpty() || (args.at(1) != "D" && args.at(1) != "U"))
            return "error key wants NAME D|U";
        m_engine->sendKeyEvent(QString::fromLatin1(args.at(0)), args.at(1) == "D");
        return "ok";
    }
    if (command == "ack") {
        m_engine->sendLoneAck();
        return "ok";
    }
    if (command == "send") {
        if (rest.isEmpty())
            return "error send wants a text";
        m_engine->sendLine(rest);
        return "ok";
    }
    if (command == "tilt") {
        int values[3] = {0, 0, 0};
        bool ok = args.size() == 3;
        // The loop stops at the first argument that is not a whole number, and the setter is then
        // never called.
        for (int i = 0; ok && i < 3; ++i)
            values[i] = args.at(i).toInt(&ok);
        if (!ok)
            return "error tilt wants three whole numbers";
        m_engine->setTiltValues(values[0], values[1], values[2]);
        return "ok";
    }
    if (command == "quit")
        return "bye";
    // The echoed command is cut to 40 bytes, so the error line for a long bad line stays short.
    return "error unknown command \"" + command.left(40) + "\"";
}
