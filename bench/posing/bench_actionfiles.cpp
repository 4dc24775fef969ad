// Figures for the posing core on a long action document: 10,000 rows of 18 channels (about 1.9 MB), written,
// read and converted to absolute rows, as the window's open and save do, and applying layout strings; the
// check every row passes on its way in, and the bounded expansion of long eased rows.
// Prints each figure beside its goal and the ratio to it.
// Usage: bench_actionfiles [ROWS] [RUNS]
#include "posing/cmdrows.h"
#include "posing/easing.h"
#include "posing/layoutstring.h"
#include "posing/presetlayouts.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Figure {
    double wallMs = 0;
    double cpuMs = 0; // this thread's processor time: less moved by other work on a shared machine
};

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Medians of f's wall and processor time in ms over runs.
template <typename F> Figure median(int runs, F f) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpu0 = threadCpuMs();
        timer.start();
        f();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpu0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void report(const char *what, Figure f, double goalMs) {
    if (goalMs > 0)
        std::printf("%-40s %8.2f ms (cpu %7.2f)   goal <= %4.0f ms   ratio %.2f\n", what, f.wallMs, f.cpuMs, goalMs,
                    f.wallMs / goalMs);
    else
        std::printf("%-40s %8.2f ms (cpu %7.2f)\n", what, f.wallMs, f.cpuMs);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rowCount = args.value(1, QStringLiteral("10000")).toInt();
    const int runs = std::max(1, args.value(2, QStringLiteral("11")).toInt());

    ServoModel channels;
    ServoReferenceTable cankao;
    const QString layout = PresetLayouts::standardLayout();
    QVector<ToxDocument::Row> rows;
    QStringList absolute;
    for (int i = 1; i <= rowCount; ++i) {
        QString row;
        for (int n = 1; n <= 18; ++n)
            row += QStringLiteral("#%1P%2").arg(n).arg(500 + (i * n) % 2000);
        row += QStringLiteral("T1000");
        absolute.append(row);
        rows.append({CmdRows::rowNumber(i), CmdRows::CmdtoXD(row, channels), {}});
    }
    QByteArray bytes = ToxDocument::write(layout, rows);
    std::printf("%d rows of 18 channels: %.2f MB; median of %d runs\n", rowCount, bytes.size() / 1e6, runs);

    // The goals are for 10,000 rows; other sizes scale them.
    const double scale = rowCount / 10000.0;
    report("write .tox (CmdtoXD + document)", median(runs, [&] {
               QVector<ToxDocument::Row> out;
               out.reserve(absolute.size());
               for (int i = 0; i < absolute.size(); ++i)
                   out.append({CmdRows::rowNumber(i + 1), CmdRows::CmdtoXD(absolute.at(i), channels), {}});
               bytes = ToxDocument::write(layout, out);
           }),
           30 * scale);
    report("  of which the document alone", median(runs, [&] { bytes = ToxDocument::write(layout, rows); }), 0);
    int converted = 0;
    report("read .tox + XDtocmd (the core's open)", median(runs, [&] {
               const ToxDocument::ReadResult doc = ToxDocument::read(bytes);
               QStringList out;
               out.reserve(doc.tables.size());
               for (const auto &t : doc.tables)
                   if (t.hasCmd)
                       out.append(CmdRows::XDtocmd(true, t.cmd, channels, cankao));
               converted = out.size();
           }),
           30 * scale);
    report("  of which the document alone", median(runs, [&] { ToxDocument::read(bytes); }), 0);
    report("  of which XDtocmd alone", median(runs, [&] {
               for (const auto &r : rows)
                   CmdRows::XDtocmd(true, r.cmd, channels, cankao);
           }),
           0);
    report("apply the standard layout (100 times)", median(runs, [&] {
               for (int i = 0; i < 100; ++i)
                   ServoLayout::XMLtoServoXY(channels, cankao, true, layout);
           }),
           0);
    int refused = 0;
    report("RowCheck over every row (open, import)",
           median(runs, [&] { refused = RowCheck::firstFault(absolute).row; }), 5 * scale);
    // A 50-minute eased row at a 13 ms step once became 231,000 sub-rows and stalled the window for 12 s.
    std::array<int, 33> start{};
    start[2] = 2000;
    qsizetype subRows = 0;
    report("expand a 50-minute eased row (13 ms)", median(runs, [&] {
               subRows = EaseExpand::expandRow("#2P700T3010001", Easing::EaseInOut, start, 13).size();
           }),
           5);
    std::printf("%-40s %8lld sub-rows   goal <= %d\n", "  sub-rows of it", qlonglong(subRows),
                EaseExpand::MaxSubRowsPerRow);
    QStringList longRows{"#2P1500T100"};
    for (int i = 0; i < 100; ++i)
        longRows << QStringLiteral("#2P%1T60000").arg(i % 2 ? 1500 : 2500);
    const QVector<Easing> eased(longRows.size(), Easing::EaseInOut);
    qsizetype lines = 0;
    report("expand 100 eased 60 s rows (10 ms)", median(runs, [&] {
               lines = EaseExpand::expandList(longRows, eased, 10).size();
           }),
           100);
    std::printf("%-40s %8lld lines      goal <= %lld\n", "  lines of it", qlonglong(lines),
                qlonglong(EaseExpand::MaxSubRowsPerList + longRows.size()));
    if (refused >= 0) {
        std::printf("error: row %d refused\n", refused + 1);
        return 1;
    }
    if (converted != rowCount) {
        std::printf("error: %d rows read back, %d written\n", converted, rowCount);
        return 1;
    }
    return 0;
}
