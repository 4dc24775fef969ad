// A long action document in the real window: File > Open until the list is filled and drawn, File > Save As,
// the memory the open list holds against the file's size, the time to draw the grid while scrolling, and the
// undo history on the long list: what single-row edits hold, and undo and redo of one until drawn.
// Each time is given as wall time and as the processor time of the window's thread, which other work on a
// shared machine moves less. The window runs offscreen unless a display is given (QT_QPA_PLATFORM / DISPLAY).
// Usage: bench_window_actionfile [ROWS] [RUNS] [FRAMES]     (10,000 rows of 18 channels is about 1.9 MB)
#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "posing/cmdrows.h"
#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/presetlayouts.h"
#include "posing/servomodel.h"
#include "posing/toxdocument.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/commandgrid.h"
#include "posing/ui/commandtab.h"
#include "shell/messages.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM), 0 where there is none.
qint64 statusKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

bool writeDocument(const QString &path, int rowCount) {
    ServoModel channels;
    QVector<ToxDocument::Row> rows;
    rows.reserve(rowCount);
    for (int i = 1; i <= rowCount; ++i) {
        QString row;
        for (int n = 1; n <= 18; ++n)
            row += QStringLiteral("#%1P%2").arg(n).arg(500 + (i * n) % 2000);
        rows.append({CmdRows::rowNumber(i), CmdRows::CmdtoXD(row + QStringLiteral("T1000"), channels), {}});
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ToxDocument::write(PresetLayouts::standardLayout(), rows)) > 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall and processor time of each run, in ms.
struct Timings {
    std::vector<double> wall, cpu;
    template <typename F> void run(F f) {
        QElapsedTimer clock;
        const double cpu0 = threadCpuMs();
        clock.start();
        f();
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpu0);
    }
};

void reportTimes(const char *what, const Timings &t, double goalMs, bool worst = false) {
    const double wall = worst ? *std::max_element(t.wall.begin(), t.wall.end()) : median(t.wall);
    const double cpu = worst ? *std::max_element(t.cpu.begin(), t.cpu.end()) : median(t.cpu);
    std::printf("%-40s %8.2f ms  (cpu %6.2f)  goal <= %5.1f ms   ratio %.2f\n", what, wall, cpu, goalMs, wall / goalMs);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.info=false"));
    const QStringList args = app.arguments();
    const int rowCount = args.value(1, QStringLiteral("10000")).toInt();
    const int runs = std::max(1, args.value(2, QStringLiteral("5")).toInt());
    const int frameCount = std::max(2, args.value(3, QStringLiteral("800")).toInt());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.tox"));
    const QString savePath = dir.filePath(QStringLiteral("saved.tox"));
    if (!writeDocument(path, rowCount)) {
        std::printf("error: could not write %s\n", qPrintable(path));
        return 1;
    }
    const double fileKb = QFileInfo(path).size() / 1024.0;
    std::printf("%d rows of 18 channels: %.2f MB, platform %s, median of %d runs\n", rowCount,
                QFileInfo(path).size() / 1e6, qPrintable(QApplication::platformName()), runs);

    Messages messages;
    Tmain window(messages, dir.filePath(QStringLiteral("config.ini")));
    window.show();
    QApplication::processEvents();
    PosingWorkbench *posing = window.posing();
    CommandGrid *grid = posing->commandTab()->GridCmd;
    ActionFileController::FileDialogs dialogs;
    dialogs.openAction = [&] { return path; };
    dialogs.saveAction = [&] { return savePath; };
    posing->fileController()->setDialogs(dialogs);
    MainMenu *menu = window.menu();

    // Memory: the first open in a fresh window, against the file's size.
    const qint64 rssBefore = statusKb("VmRSS");
    const qint64 hwmBefore = statusKb("VmHWM");
    menu->Menuopen->trigger();
    QApplication::processEvents();
    if (posing->model().count() != rowCount) {
        std::printf("error: %d rows opened, %d written\n", int(posing->model().count()), rowCount);
        return 1;
    }
    const double held = double(statusKb("VmRSS") - rssBefore);
    const double peak = double(std::max(statusKb("VmHWM"), hwmBefore) - rssBefore);

    // Open: File > Open until the grid has drawn the filled list.
    Timings open;
    for (int i = 0; i < runs; ++i)
        open.run([&] {
            menu->Menuopen->trigger();
            QApplication::processEvents();
            grid->viewport()->repaint();
        });
    // Save: File > Save As to a new file.
    Timings save;
    for (int i = 0; i < runs; ++i)
        save.run([&] { menu->Menusaveas->trigger(); });
    if (QFileInfo(savePath).size() != QFileInfo(path).size())
        std::printf("note: the saved file has %lld bytes, the opened one %lld\n", QFileInfo(savePath).size(),
                    QFileInfo(path).size());

    // Scrolling: the grid drawn at places spread over the whole list (jumps of the scroll bar), then as many
    // single wheel steps of three rows.
    QScrollBar *bar = grid->verticalScrollBar();
    Timings frames;
    const int jumps = frameCount / 2;
    for (int i = 0; i < frameCount; ++i) {
        const int value = i < jumps ? int(qint64(bar->maximum()) * ((i * 37) % jumps) / std::max(1, jumps - 1))
                                    : (i - jumps) * 3;
        frames.run([&] {
            bar->setValue(value);
            grid->viewport()->repaint();
        });
    }

    // Undo history: single-row edits spread over the list, each its own step, then undo and redo of the last.
    CommandListHistory &history = posing->history();
    const int edits = 200;
    const size_t heapEdits = mallinfo2().uordblks; // the heap in use: the process keeps the pages it had
    for (int i = 0; i < edits; ++i) {
        posing->model().setRowText(int((qint64(i) * 7919) % rowCount), QStringLiteral("#1P%1T100").arg(1000 + i));
        history.commitPending();
    }
    const double editsKb = (double(mallinfo2().uordblks) - double(heapEdits)) / 1024;
    Timings undoRedo;
    for (int i = 0; i < runs; ++i)
        for (auto step : {&CommandListHistory::undo, &CommandListHistory::redo})
            undoRedo.run([&] {
                (history.*step)();
                QApplication::processEvents();
                grid->viewport()->repaint();
            });

    const double scale = rowCount / 10000.0;
    reportTimes("open into the window (list filled, drawn)", open, 100 * scale);
    reportTimes("save", save, 30 * scale);
    const double goalKb = 3 * fileKb;
    std::printf("%-40s %8.2f MiB                goal <= %5.2f MiB  ratio %.2f  (%.1f x the file)\n",
                "memory held while open", held / 1024, goalKb / 1024, held / goalKb, held / fileKb);
    std::printf("%-40s %8.2f MiB  (%.1f x the file)\n", "  peak growth during the first open", peak / 1024,
                peak / fileKb);
    reportTimes("scroll: one grid frame, median", frames, 16.7);
    reportTimes("scroll: one grid frame, worst", frames, 16.7, true);
    std::printf("%-40s %8.2f MiB  (%.1f KiB a step, heap in use)\n", "undo history of 200 one-row edits",
                editsKb / 1024, editsKb / edits);
    std::printf("%-40s %8.2f ms  (cpu %6.2f)\n", "undo or redo of one row, drawn", median(undoRedo.wall),
                median(undoRedo.cpu));
    return 0;
}
