/*
 * Runs the program named by ZELTRIX_BOARD as a child process and points its TCP listener, pty
 * link, store folder and trace file into the given directory. start must succeed before tcpPort,
 * pty or command give anything useful. It waits for a line beginning "ready", and on the way it
 * records the port and pty path from lines beginning "tcp " and "pty ". All stdout reading goes
 * through waitForLine, which handles those announcements and also matches an expected prefix, so
 * start and command share one reader. traceLines re-reads the trace file from disk on every call.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

// The virtual board as a child process: TCP on a free port of 127.0.0.1 and a pty linked inside dir, every
// line it receives appended to a trace file, commands and answers over its stdin/stdout.
class BoardProcess {
public:
    explicit BoardProcess(const QString &dir) : m_dir(dir) {}
    ~BoardProcess() { stop(); }

    // Returns false when ZELTRIX_BOARD is empty, when the process does not start within 5 s, or
    // when no "ready" line comes before waitForLine gives up. Extra options go after the fixed
    // ones. "--tcp 0" names no port, so the real port is learned only from the board's "tcp "
    // line.
    bool start(const QStringList &extra = {}) {
        const QString program = qEnvironmentVariable("ZELTRIX_BOARD");
        if (program.isEmpty())
            return false;
        // The folder is created before the board starts because --store points at it. Tests may
        // also have written files into it already.
        QDir(m_dir).mkpath(QStringLiteral("store"));
        m_process.setProgram(program);
        m_process.setArguments(QStringList{QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--pty"),
                                           m_dir + QStringLiteral("/tty"), QStringLiteral("--store"),
                                           m_dir + QStringLiteral("/store"), QStringLiteral("--trace"), tracePath()} +
                               extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        const QString ready = waitForLine(QStringLiteral("ready"));
        // A "ready" line alone is not enough: the port must be positive and the pty path
        // non-empty. Both must have been announced before or on that line.
        return !ready.isEmpty() && m_tcpPort > 0 && !m_pty.isEmpty();
    }

    // Kills the process without a graceful shutdown and waits up to 5 s. It does nothing when the
    // process is not running, so the destructor can follow kill().
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The peer vanishes at once, as an unplugged adapter does.
    void kill() { stop(); }

    int tcpPort() const { return m_tcpPort; }
    QString pty() const { return m_pty; }
    QString tracePath() const { return m_dir + QStringLiteral("/trace.txt"); }

    // A console command; answers the board's first line that begins with expect (empty on time-out).
    QString command(const QString &text, const QString &expect = QStringLiteral("ok")) {
        // waitForLine skips every line that does not begin with expect. Unrelated output in
        // between is therefore read and dropped. For example, command("state", "state") returns
        // the whole "state download=0 …" line.
        m_process.write(text.toUtf8() + '\n');
        return waitForLine(expect);
    }

    // Returns an empty list when the file cannot be opened, for example before the board has
    // written it. Splitting with SkipEmptyParts drops the piece after a trailing newline.
    QStringList traceLines() const {
        QFile f(tracePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList traceMatching(const QRegularExpression &re) const {
        QStringList out;
        for (const QString &line : traceLines())
            if (re.match(line).hasMatch())
                out << line;
        return out;
    }

private:
    // Each pass drains every complete line, trimmed; a partial line stays buffered until it is
    // complete. Port and pty announcements are parsed even while another prefix is awaited. The
    // first line beginning with prefix is returned, and any lines before it are consumed. An empty
    // prefix matches the very first line.
    QString waitForLine(const QString &prefix) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("tcp ")))
                    m_tcpPort = line.mid(4).toInt();
                else if (line.startsWith(QLatin1String("pty ")))
                    m_pty = line.mid(4);
                if (line.startsWith(prefix))
                    return line;
            }
            // Returns early only when the process has stopped. One second of silence just starts
            // another pass, until the 10 s total runs out.
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(1000))
                if (m_process.state() == QProcess::NotRunning)
                    return {};
        }
        return {};
    }

    QString m_dir;
    QProcess m_process;
    // Stays 0 until a "tcp " line arrives; start treats 0 as failure.
    int m_tcpPort = 0;
    QString m_pty;
};
