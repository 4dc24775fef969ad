#pragma once

// The built zeltrix-board and zeltrix-cli as separate processes, for the CLI's tests and its benchmark.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace CliProcess {

constexpr int WaitMs = 20000;

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One zeltrix-board child, stopped (SIGTERM, then SIGKILL) when the object goes.
class Board {
public:
    explicit Board(const QStringList &arguments, const QString &program = qEnvironmentVariable("ZELTRIX_BOARD")) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~Board() { stop(); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QByteArray readLine() {
        QDeadlineTimer deadline(WaitMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
    }
    // Reads the start-up lines up to "ready".
    bool waitReady() {
        for (;;) {
            const QByteArray line = readLine();
            if (line.isEmpty())
                return false;
            if (line == "ready")
                return true;
            if (line.startsWith("tcp "))
                tcpPort = quint16(line.mid(4).toUInt());
            else if (line.startsWith("pty "))
                ptyDevice = QString::fromLocal8Bit(line.mid(4));
        }
    }
    QByteArray command(const QByteArray &line) {
        m_process.write(line + "\n");
        return readLine();
    }
    QString tcpAddress() const { return QStringLiteral("127.0.0.1:%1").arg(tcpPort); }
    QProcess &process() { return m_process; }
    quint16 tcpPort = 0;
    QString ptyDevice;

private:
    QProcess m_process;
};

struct Result {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// The environment of a CLI run: its own config folder, so no real config.ini is read.
inline QProcessEnvironment environment(const QString &configDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), configDir);
    return env;
}

inline void start(QProcess &process, const QStringList &arguments, const QString &configDir) {
    process.setProgram(qEnvironmentVariable("ZELTRIX_CLI"));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment(configDir));
    process.start();
}

inline Result finish(QProcess &process, int waitMs = WaitMs) {
    Result r;
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(5000);
        r.crashed = true;
    }
    r.crashed = r.crashed || process.exitStatus() != QProcess::NormalExit;
    r.exitCode = process.exitCode();
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

inline Result run(const QStringList &arguments, const QString &configDir, int waitMs = WaitMs) {
    QProcess process;
    start(process, arguments, configDir);
    return finish(process, waitMs);
}

} // namespace CliProcess
