/*
 * Helpers that run the built zeltrix-cli as a child process and collect its outcome. start takes
 * the program from the ZELTRIX_CLI environment variable and gives it its own config folder through
 * ZELTRIX_CONFIG_DIR. finish waits for the process, kills it after the wait and gathers the exit
 * code and both output streams into a Result. run chains the two for a blocking call. Tests that
 * must serve the CLI from their own event loop while it runs call start, poll, and then finish.
 */
#pragma once

// The built zeltrix-board and zeltrix-cli as separate processes, for the CLI's tests and its benchmark.

#include "support/boardchild.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace CliProcess {

// Default wait for one CLI run, in milliseconds, before finish gives up and kills it.
constexpr int WaitMs = 20000;

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    // A missing or unreadable file yields an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // Fails on a short write as well as on a failed open, so callers can QVERIFY the whole write.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

using Board = BoardChild;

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
    // A process that already ended skips the wait. One still running after waitMs is killed, given
    // 5 s to go, and counted as crashed even if Qt reports a normal exit.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(5000);
        r.crashed = true;
    }
    r.crashed = r.crashed || process.exitStatus() != QProcess::NormalExit;
    // The exit code means something only when crashed is false; CHECK_EXIT tests crashed first for
    // that reason.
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
