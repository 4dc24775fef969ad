// Start-up of the window program: from launch to the first frame of the window shown, and the resident size
// at that moment, without an action document, with an example one and with one of 10,000 rows on the command
// line. Each run gets a fresh settings folder; one uncounted run first warms the disk cache. Run it with a
// display, e.g.
//   xvfb-run -a build/bin/bench_startup 5
// Usage: bench_startup [RUNS] [PROGRAM]     (PROGRAM: another build of zeltrix, to compare)
#include "posing/cmdrows.h"
#include "posing/presetlayouts.h"
#include "posing/servomodel.h"
#include "posing/toxdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Launch {
    double ms = -1;
    double cpuMs = 0; // processor time of all the program's threads until then
    double rssMb = 0;
};

// Processor time of a process so far: the first field of each thread's schedstat, in ns.
double cpuMsOf(qint64 pid) {
    double ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

double rssMbOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

QString program = QStringLiteral(ZELTRIX_APP_PATH);

Launch launch(const QStringList &args) {
    QTemporaryDir settings;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), settings.path());
    env.insert(QStringLiteral("ZELTRIX_DATA_DIR"), settings.path());
    env.insert(QStringLiteral("ZELTRIX_STARTUP_PROBE"), QStringLiteral("1"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Launch result;
    QElapsedTimer clock;
    clock.start();
    app.start(program, args);
    while (clock.elapsed() < 20000 && app.state() != QProcess::NotRunning) {
        app.waitForReadyRead(100);
        if (app.canReadLine() && app.readLine().trimmed() == "shown") {
            result.ms = double(clock.nsecsElapsed()) / 1e6;
            result.rssMb = rssMbOf(app.processId());
            result.cpuMs = cpuMsOf(app.processId());
            break;
        }
    }
    app.kill();
    app.waitForFinished(5000);
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

bool writeDocument(const QString &path, int rowCount) {
    ServoModel channels;
    QVector<ToxDocument::Row> rows;
    for (int i = 1; i <= rowCount; ++i) {
        QString row;
        for (int n = 1; n <= 18; ++n)
            row += QStringLiteral("#%1P%2").arg(n).arg(500 + (i * n) % 2000);
        rows.append({CmdRows::rowNumber(i), CmdRows::CmdtoXD(row + QStringLiteral("T1000"), channels), {}});
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ToxDocument::write(PresetLayouts::standardLayout(), rows)) > 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    program = app.arguments().value(2, program);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        std::printf("note: no DISPLAY; run under xvfb-run -a for the figures of a real display\n");
    QTemporaryDir dir;
    const QString tox = dir.filePath(QStringLiteral("long.tox"));
    if (!writeDocument(tox, 10000)) {
        std::printf("error: could not write %s\n", qPrintable(tox));
        return 1;
    }
    launch({}); // warms the disk cache, not counted

    struct Case {
        const char *name;
        QStringList args;
    };
    int failures = 0;
    std::printf("median of %d launches: launch to the first frame shown (and the program's processor time until\n"
                "then, which other work on a shared machine moves less); the resident size at that moment\n"
                "program: %s\n",
                runs, qPrintable(program));
    const QString example = QStringLiteral(ZELTRIX_SOURCE_DIR "/examples/humanoid-bow.tox");
    for (const Case &c : {Case{"no file", {}}, Case{"examples/humanoid-bow.tox on the command line", {example}},
                          Case{"10,000-row .tox (1.9 MB) on the command line", {tox}}}) {
        std::vector<double> ms, cpu, rss;
        for (int i = 0; i < runs; ++i) {
            const Launch l = launch(c.args);
            if (l.ms < 0) {
                ++failures;
                continue;
            }
            ms.push_back(l.ms);
            cpu.push_back(l.cpuMs);
            rss.push_back(l.rssMb);
        }
        const double t = median(ms), m = median(rss);
        std::printf("%s\n  start-up %7.1f ms (cpu %6.1f)  goal <= 150 ms  ratio %.2f\n"
                    "  resident %7.1f MiB              goal <= 45 MiB  ratio %.2f\n",
                    c.name, t, median(cpu), t / 150, m, m / 45);
    }
    if (failures)
        std::printf("error: %d launches showed no window\n", failures);
    return failures ? 1 : 0;
}
