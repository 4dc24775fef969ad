// Figures for dragging on the motion view of a long list: 10,000 move rows of 8 channels, the view 1000 x 500.
// A drag keeps the picture and draws only what it changes over it, so a step of a drag (one mouse move and the
// repaint it asks for) must stay far below a full redraw of the picture; the drag's release changes the list
// once and redraws the picture once, as any list edit does.
// Prints each figure beside its goal and the ratio to it.
// Usage: bench_curvedrag [ROWS] [RUNS]
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/ui/motionview.h"
#include "shell/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

void mouse(QWidget *w, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 30;

    QStringList texts;
    for (int i = 0; i < rows; ++i) {
        QString row;
        for (int ch = 1; ch <= 8; ++ch)
            row += QStringLiteral("#%1P%2").arg(ch).arg(1000 + (i * 37 + ch * 101) % 1000);
        texts << row + QStringLiteral("T%1").arg(100 + i % 7 * 10);
    }
    ServoModel servos;
    CommandListModel model;
    model.setTexts(texts);
    CommandEditor editor(servos, model, nullptr);
    Messages messages;
    MotionView view(model, {}, messages);
    view.setEditor(&editor);
    view.resize(1000, 500);
    view.show();
    // Painted into an image the size of the view: what a repaint of the widget draws.
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] { view.render(&canvas); };
    paint();

    std::printf("%d rows of 8 channels, view %d x %d\n", rows, view.width(), view.height());
    report("full redraw after a list edit", median(std::max(3, runs / 5), [&] {
               model.setRowText(0, texts.at(0) + QStringLiteral(" "));
               paint();
               model.setRowText(0, texts.at(0));
           }),
           200);

    // A point of channel 1 half way along the list.
    const int row = rows / 2;
    const auto &span = view.curve().span(row);
    const double x = view.xOf(double(span.startMs + span.durationMs));
    const double pulse = *view.curve().valueAfter(1, row);
    const QPointF start(x, view.yOf(pulse));
    if (view.hitAt(start).kind != CurveEdit::Kind::Point) {
        std::printf("no point under the mouse\n");
        return 1;
    }
    mouse(&view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(&view, QEvent::MouseMove, start + QPointF(0, 10), Qt::LeftButton);
    paint(); // the picture without the dragged channel, once
    int step = 0;
    report("value drag: one move and its repaint", median(runs, [&] {
               ++step;
               mouse(&view, QEvent::MouseMove, start + QPointF(0, 10 + (step % 40) * 2), Qt::LeftButton);
               paint();
           }),
           16);
    mouse(&view, QEvent::MouseButtonRelease, start + QPointF(0, 30), Qt::NoButton);
    paint();

    // The edge at the end of the same row.
    const QPointF edge(x, view.yOf(2450));
    if (view.hitAt(edge).kind != CurveEdit::Kind::Edge) {
        std::printf("no edge under the mouse\n");
        return 1;
    }
    mouse(&view, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(&view, QEvent::MouseMove, edge + QPointF(10, 0), Qt::LeftButton);
    report("edge drag: one move and its repaint", median(runs, [&] {
               ++step;
               mouse(&view, QEvent::MouseMove, edge + QPointF(10 + step % 40, 0), Qt::LeftButton);
               paint();
           }),
           16);
    mouse(&view, QEvent::MouseButtonRelease, edge + QPointF(20, 0), Qt::NoButton);
    return 0;
}
