// Figures for the command grid's time and start columns on a long list: 10,000 move rows of 18 channels. What
// the grid costs after an edit is the model's starts for one screen of rows; an edit near the top of the list
// with the screen at its end is the dearest case, as each start is the sum of every wait above it.
// Prints each figure beside its goal and the ratio to it.
// Usage: bench_gridtimes [ROWS] [RUNS]
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ScreenRows = 30;

// Median wall time of f in ms over runs.
template <typename F> double median(int runs, F f) {
    std::vector<double> wall;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    return wall[wall.size() / 2];
}

void report(const char *what, double ms, double goalMs) {
    std::printf("%-48s %9.3f ms   goal <= %5.1f ms   ratio %.2f\n", what, ms, goalMs, ms / goalMs);
}

QStringList longList(int rows) {
    QStringList texts;
    texts.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int ch = 1; ch <= 18; ++ch)
            row += QStringLiteral("#%1P%2").arg(ch).arg(1000 + (r * 7 + ch * 13) % 1000);
        texts << row + QStringLiteral("T%1").arg(100 + r % 900);
    }
    return texts;
}

// What the grid reads to paint a screen of rows from `top`.
qint64 readScreen(const CommandListModel &model, int top) {
    qint64 sum = 0;
    for (int r = top; r < qMin(model.count(), top + ScreenRows); ++r)
        sum += model.index(r, CommandListModel::ColumnStart).data().toString().toLongLong() +
               model.index(r, CommandListModel::ColumnTime).data().toString().toLongLong();
    return sum;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(ScreenRows, atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
    const QStringList texts = longList(rows);
    std::printf("%d rows, median of %d runs\n", rows, runs);

    ServoModel channels;
    CommandListModel model;
    CommandEditor editor(channels, model, nullptr);
    volatile qint64 sink = 0;

    report("load, then the screen at the end",
           median(runs,
                  [&] {
                      model.setTexts(texts);
                      sink = sink + readScreen(model, rows - ScreenRows);
                  }),
           50);
    int flip = 0;
    report("time of row 2 typed, screen at the end",
           median(runs,
                  [&] {
                      editor.setRowTime(1, QString::number(200 + (flip++ % 2)));
                      sink = sink + readScreen(model, rows - ScreenRows);
                  }),
           5);
    report("start of row 2 typed, screen at the top",
           median(runs,
                  [&] {
                      editor.setRowStart(1, QString::number(model.rowStart(0) + 300 + (flip++ % 2)));
                      sink = sink + readScreen(model, 0);
                  }),
           1);
    report("100 edits at the top, each with the end screen",
           median(std::max(1, runs / 4),
                  [&] {
                      for (int i = 0; i < 100; ++i) {
                          editor.setRowTime(i % 10, QString::number(100 + i));
                          sink = sink + readScreen(model, rows - ScreenRows);
                      }
                  }),
           300);
    QStringList paste = texts.mid(0, 1000);
    report("1,000 rows pasted mid-list, screen at the end",
           median(std::max(1, runs / 4),
                  [&] {
                      model.setTexts(texts);
                      model.setSelectedRow(rows / 2);
                      editor.pasteRows(paste.join(QLatin1Char('\n')));
                      sink = sink + readScreen(model, model.count() - ScreenRows);
                  }),
           100);
    return 0;
}
