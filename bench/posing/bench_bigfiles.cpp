// Memory and time of opening the largest action files the workbench takes, and of refusing larger ones, as the
// window's and zeltrix-cli's open do (ActionFiles). Each file is opened in a child process of its own so that
// its peak resident size is its own; the figures are the peak above the process's size before opening, as a
// multiple of the file, and the processor time.
// Usage: bench_bigfiles [FOLDER]   (files are written there, default a temporary folder; about 100 MB)
#include "posing/actionfilebytes.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long currentKiB() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(1).toLong() * 4; // resident pages of 4 KiB
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One open in this process: "ok|refused wall_ms cpu_ms peak_above_start_KiB rows".
int openOne(const QString &path) {
    ServoModel servos;
    CommandListModel model;
    ServoReferenceTable references;
    ActionFiles files(servos, model, references);
    const long before = currentKiB();
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = cpuMs();
    const bool ok = path.endsWith(QLatin1String(".txt")) ? files.Opentxt(path, true) : files.OpenConfig(path, true);
    std::printf("%s %.0f %.0f %ld %d\n", ok ? "ok" : "refused", double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpu0,
                peakKiB() - before, model.count());
    return 0;
}

void writeFile(const QString &path, const QByteArray &head, const QByteArray &unit, const QByteArray &tail,
               qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(head);
    QByteArray block;
    while (block.size() < (1 << 20))
        block += unit;
    block.truncate(block.size() - block.size() % unit.size());
    qint64 left = size - head.size() - tail.size();
    while (left >= block.size()) {
        f.write(block);
        left -= block.size();
    }
    f.write(block.left(left - left % unit.size()));
    f.write(tail);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--open"))
        return openOne(args.at(2));

    QTemporaryDir temp;
    const QString dir = args.size() > 1 ? args.at(1) : temp.path();
    const qint64 bound = ActionFileBytes::MaxBytes;
    QByteArray row = "#1P1500#2P1510#3P1520#4P1530#5P1540#6P1550#7P1560#8P1570#9P1580#10P1590#11P1600#12P1610"
                     "#13P1620#14P1630#15P1640#16P1650#17P1660#18P1670T500";
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<NewDataSet>\r\n";
    const QByteArray end = "</NewDataSet>\r\n";
    struct Case {
        const char *what;
        QString file;
    };
    const QList<Case> cases = {
        {"18-channel rows, .tox at the bound", dir + "/rows.tox"},
        {"one-channel rows, .tox at the bound", dir + "/tiny.tox"},
        {"18-channel rows, .txt at the bound", dir + "/rows.txt"},
        {"300 MB .tox (refused)", dir + "/huge.tox"},
    };
    writeFile(cases[0].file, decl, "  <Table1>\r\n    <ID>01</ID>\r\n    <Cmd>" + row + "</Cmd>\r\n  </Table1>\r\n",
              end, bound);
    writeFile(cases[1].file, decl, "<Table1><Cmd>#1P0T1</Cmd></Table1>\r\n", end, bound);
    writeFile(cases[2].file, QByteArray(), row + "\r\n", QByteArray(), bound);
    {
        QFile huge(cases[3].file); // sparse: the size is what the refusal looks at
        if (huge.open(QIODevice::WriteOnly))
            huge.resize(300LL * 1000 * 1000);
    }
    std::printf("bound %lld bytes (%.0f MiB)\n", bound, double(bound) / (1 << 20));
    std::printf("%-38s %10s %9s %9s %10s %8s %8s\n", "file", "size MB", "wall ms", "cpu ms", "peak MB", "x file",
                "rows");
    for (const Case &c : cases) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--open"), c.file});
        child.waitForFinished(-1);
        const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
        const double sizeMb = double(QFile(c.file).size()) / 1e6;
        const double peakMb = f.value(3).toDouble() / 1024.0;
        std::printf("%-38s %10.1f %9s %9s %10.1f %8.2f %8s  %s\n", c.what, sizeMb, qPrintable(f.value(1)),
                    qPrintable(f.value(2)), peakMb, peakMb * 1.048576 / sizeMb, qPrintable(f.value(4)),
                    qPrintable(f.value(0)));
        QFile::remove(c.file);
    }
    return 0;
}
