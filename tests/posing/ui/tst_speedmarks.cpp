// Moves that ask a servo for more than its MaxSpeed, as the real window shows them offscreen: the motion view
// draws the row's part of the curve red (and forgets it when the limit goes), the grid's Time cell is red with a
// tip naming channel, speed and limit, and each channel's legend entry tells its steepest move.

#include "posing/speedwatch.h"
#include "posing/ui/motionview.h"
#include "posingwindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace {
// Pixels of the marks' red (channel colours are darker) in a rectangle of an image.
int redPixels(const QImage &image, const QRect &area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}
} // namespace

class TestSpeedMarks : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;
    MotionView *view = nullptr;

    // Row 2 moves S1 1000 µs in 500 ms (2000 µs/s) and S2 as far; row 3 moves S1 500 µs in 1000 ms.
    const QStringList m_rows{"#1P1500#2P1500T500", "#1P2500#2P2500T500", "#1P2000T1000"};

    void setLimit(int channel, int speed) {
        RobotProfile p = w->servos->profile();
        RobotProfile::Channel c = p.channel(channel);
        c.maxSpeed = speed;
        p.setChannel(channel, c);
        w->servos->setProfile(p);
    }
    QImage viewImage() const { return view->grab().toImage(); }
    // The plot between two times, in the view's own pixels.
    QRect plotBetween(double fromMs, double toMs) const {
        const QRectF r = view->plotRect();
        return QRectF(QPointF(view->xOf(fromMs) + 2, r.top()), QPointF(view->xOf(toMs) - 2, r.bottom())).toRect();
    }
    QRect timeCell(int row) const {
        CommandGrid *grid = w->tab->GridCmd;
        return grid->visualRect(grid->model()->index(row, CommandListModel::ColumnTime));
    }
    int legendIndexOf(const QString &text) const { return int(view->legend().indexOf(text)); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        w->window->resize(1200, 800);
        view = w->window->findChild<MotionView *>("MotionView");
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        w->fillRows(m_rows);
        RobotProfile p;
        RobotProfile::Channel knee;
        knee.name = QStringLiteral("Knee");
        knee.maxSpeed = 1000;
        p.setChannel(1, knee);
        w->servos->setProfile(p);
    }
    void cleanup() { w.reset(); }

    // The too-fast row is red in the view, the others are not; a limit raised to fit, or removed, takes the mark
    // away from the picture kept between paints.
    void viewMarksTheTooFastRow_data() {
        QTest::addColumn<int>("newLimit");
        QTest::newRow("limit raised to the speed asked") << 2000;
        QTest::newRow("limit removed") << 0;
    }
    void viewMarksTheTooFastRow() {
        QFETCH(int, newLimit);
        QImage image = viewImage();
        QVERIFY(redPixels(image, plotBetween(500, 1000)) > 20);
        QCOMPARE(redPixels(image, plotBetween(0, 500)), 0);
        QCOMPARE(redPixels(image, plotBetween(1000, 2000)), 0);

        setLimit(1, newLimit);
        image = viewImage();
        QCOMPARE(redPixels(image, view->rect()), 0);

        // An edit that makes row 3 too fast marks it at once.
        setLimit(1, 400);
        image = viewImage();
        QVERIFY(redPixels(image, plotBetween(500, 1000)) > 20);
        QVERIFY(redPixels(image, plotBetween(1000, 2000)) > 20);
        w->model().setRowText(2, "#1P2000T2000"); // 250 µs/s
        image = viewImage();
        QCOMPARE(redPixels(image, plotBetween(1000, 3000)), 0);
    }

    // A row of time 0 still shows: as a narrow band at its place.
    void rowOfTimeZeroIsMarked() {
        w->fillRows({"#1P1500T500", "#1P1600T0", "#1P1700T500"});
        const QImage image = viewImage();
        const int x = qRound(view->xOf(500));
        QVERIFY(redPixels(image, QRect(x - 2, 0, 5, view->height())) > 0);
        QCOMPARE(redPixels(image, plotBetween(0, 500)), 0);
        QCOMPARE(redPixels(image, plotBetween(500, 1000)), 0);
    }

    // The grid: the Time cell of the too-fast row in red, with a tip naming channel, speed asked and limit.
    void gridMarksTheTimeCell() {
        CommandGrid *grid = w->tab->GridCmd;
        QVERIFY(!grid->tooFast(0));
        QVERIFY(grid->tooFast(1));
        QVERIFY(!grid->tooFast(2));
        const QImage image = grid->viewport()->grab().toImage();
        QVERIFY(redPixels(image, timeCell(1)) > 0);
        QCOMPARE(redPixels(image, timeCell(0)), 0);
        QCOMPARE(redPixels(image, timeCell(2)), 0);

        w->messages->setLanguage(Messages::English);
        QCOMPARE(grid->speedToolTip(1), QStringLiteral("S1 (Knee): asks 2000 µs/s, limit 1000 µs/s"));
        QCOMPARE(grid->speedToolTip(2), QString());
        // Hovering the cell shows it; the command cell keeps the row's own tip.
        QHelpEvent help(QEvent::ToolTip, timeCell(1).center(), grid->viewport()->mapToGlobal(timeCell(1).center()));
        QApplication::sendEvent(grid->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), grid->speedToolTip(1));

        // Both channels too fast: one line each.
        setLimit(2, 1500);
        QCOMPARE(grid->speedToolTip(1).split('\n'),
                 (QStringList{"S1 (Knee): asks 2000 µs/s, limit 1000 µs/s", "S2: asks 2000 µs/s, limit 1500 µs/s"}));
        w->messages->setLanguage(Messages::Chinese);
        QCOMPARE(grid->speedToolTip(1).split('\n').first(),
                 QString::fromUtf8("S1 (Knee)：要求 2000 µs/s，限值 1000 µs/s"));
    }

    // Each channel's legend entry tells the list's steepest move of that channel, and its limit when it has one.
    void legendTellsTheSteepestMove() {
        w->messages->setLanguage(Messages::English);
        const int knee = legendIndexOf("Knee"), s2 = legendIndexOf("S2");
        QVERIFY(knee >= 0 && s2 >= 0);
        QCOMPARE(view->legendToolTip(knee),
                 QStringLiteral("S1 (Knee): fastest move 2000 µs/s, in row 2\nLimit 1000 µs/s"));
        QCOMPARE(view->legendToolTip(s2), QStringLiteral("S2: fastest move 2000 µs/s, in row 2"));
        w->model().setRowText(2, "#1P2000T0");
        QCOMPARE(view->legendToolTip(knee),
                 QString::fromUtf8("S1 (Knee): fastest move ∞ µs/s, in row 3\nLimit 1000 µs/s"));
        // Hovering the entry shows it.
        const QPoint at = view->legendRect(knee).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        QTRY_COMPARE(QToolTip::text(), view->legendToolTip(knee));
    }
};

QTEST_MAIN(TestSpeedMarks)
#include "tst_speedmarks.moc"
