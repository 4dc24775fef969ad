/*
 * Runs a child program with the given arguments, reads its output as trimmed lines each bounded by
 * a deadline, and stops it when the object goes: SIGTERM, then SIGKILL. waitReady has to run
 * first; it fills tcpPort and ptyDevice from the start-up lines. command writes one line and
 * returns the next output line.
 */
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

// One zeltrix-board child, stopped (SIGTERM, then SIGKILL) when the object goes.
class BoardChild {
public:
    // Nothing waits for the start: a program that fails to start shows up later as readLine
    // returning empty.
    explicit BoardChild(const QStringList &arguments, int waitMs = 20000,
                        const QString &program = qEnvironmentVariable("ZELTRIX_BOARD"))
        : m_waitMs(waitMs) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~BoardChild() { stop(); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        // Each wait is bounded at 5 s, so stop can take up to about 10 s before giving up.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QByteArray readLine() {
        QDeadlineTimer deadline(m_waitMs);
        // Stops on a full line, an expired deadline or an exited child; the wait is clamped to at
        // least 1 ms, never 0.
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // Empty means a time-out or exit; any partial line stays buffered.
        return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
    }
    // Reads the start-up lines up to "ready".
    bool waitReady() {
        for (;;) {
            const QByteArray line = readLine();
            // A blank line from the child also ends the wait with false, like a time-out.
            if (line.isEmpty())
                return false;
            if (line == "ready")
                return true;
            // "tcp 5555" gives port 5555; text that is not a number gives 0.
            if (line.startsWith("tcp "))
                tcpPort = quint16(line.mid(4).toUInt());
            else if (line.startsWith("pty "))
                ptyDevice = QString::fromLocal8Bit(line.mid(4));
        }
    }
    QByteArray command(const QByteArray &line) {
        // The answer is just the next line; nothing ties it to this command.
        m_process.write(line + "\n");
        return readLine();
    }
    QString tcpAddress() const { return QStringLiteral("127.0.0.1:%1").arg(tcpPort); }
    QProcess &process() { return m_process; }
    quint16 tcpPort = 0;
    QString ptyDevice;

private:
    int m_waitMs;
    QProcess m_process;
};
