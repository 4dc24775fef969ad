// Editing on the motion view's curves in the real window: a point dragged up or down sets a channel's width in
// its row, a row's edge dragged sideways its move time, a rubber band selects points that then move together.
// Each drag is one undo step, the grid shows the new text, and the dragged row goes to the robot as it moves.

#include "posing/commandlisthistory.h"
#include "posing/ui/motionview.h"
#include "posingwindow.h"

#include <QApplication>
#include <QMouseEvent>

Q_DECLARE_METATYPE(Easing)

class TestCurveDrag : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;
    MotionView *view = nullptr;

    // Row spans: 0..400, 400..600 (eased), MP3 600..1600, LED 1600..2600, 2600..2900.
    const QStringList m_rows{"#1P1500#2P1500T400", "#1P2500T200", "#MP3=0001", "#LED-L1#LED-R0", "#2P700T300"};

    void send(QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, modifiers);
        QApplication::sendEvent(view, &e);
    }
    // A real drag: press, a few moves on the way, release.
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = {}) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int k = 1; k <= 4; ++k)
            send(QEvent::MouseMove, from + (to - from) * k / 4.0, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
    QPointF pointOf(int row, int pulse) const {
        const auto &s = view->curve().span(row);
        return {view->xOf(double(s.startMs + s.durationMs)), view->yOf(pulse)};
    }
    QString gridText(int row) const {
        return w->tab->GridCmd->model()->index(row, CommandListModel::ColumnCmd).data(Qt::EditRole).toString();
    }
    // The drag was one step: undo brings the rows before it back, redo the edited ones.
    void checkOneUndoStep(const QStringList &edited) {
        CommandListHistory &history = w->posing->history();
        history.commitPending();
        const int steps = history.index();
        history.undo();
        QCOMPARE(w->rows(), m_rows);
        QCOMPARE(history.index(), steps - 1);
        history.redo();
        QCOMPARE(w->rows(), edited);
    }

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
        w->model().setRowEasing(1, Easing::EaseIn);
        w->posing->history().clear();
        w->sink.sent.clear();
    }
    void cleanup() { w.reset(); }

    // At the end of row 0 both channels sit at 1500: the curve drawn on top, channel 2, is the one taken.
    void pointDragSetsTheWidth_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("from");    // the point's width
        QTest::addColumn<double>("to");   // where the mouse lets go, in µs on the axis
        QTest::addColumn<bool>("shift");  // 1 µs steps
        QTest::addColumn<int>("channel"); // the channel dragged
        QTest::addColumn<int>("maximum"); // its limit in the robot profile (0: none)
        QTest::addColumn<bool>("angles");
        QTest::addColumn<QString>("text"); // the row after the drag
        QTest::newRow("snaps to 10 us") << 0 << 1500 << 1733.0 << false << 2 << 0 << false << "#1P1500#2P1730T400";
        QTest::newRow("shift: 1 us") << 0 << 1500 << 1733.0 << true << 2 << 0 << false << "#1P1500#2P1733T400";
        QTest::newRow("down, rounded") << 0 << 1500 << 1206.0 << false << 2 << 0 << false << "#1P1500#2P1210T400";
        QTest::newRow("held at the profile's maximum")
            << 0 << 1500 << 2400.0 << false << 2 << 2000 << false << "#1P1500#2P2000T400";
        QTest::newRow("eased row") << 1 << 2500 << 1200.0 << false << 1 << 0 << false << "#1P1200T200";
        QTest::newRow("eased row, held at the maximum")
            << 1 << 2500 << 2400.0 << false << 1 << 2100 << false << "#1P2100T200";
        QTest::newRow("degrees shown, still 10 us") << 1 << 2500 << 1604.0 << false << 1 << 0 << true << "#1P1600T200";
        // Channel 2 is held at 1500 through row 1, which does not name it: the drag adds it.
        QTest::newRow("held width: the row gains the channel")
            << 1 << 1500 << 1800.0 << false << 2 << 0 << false << "#1P2500#2P1800T200";
    }
    void pointDragSetsTheWidth() {
        QFETCH(int, row);
        QFETCH(int, from);
        QFETCH(double, to);
        QFETCH(bool, shift);
        QFETCH(int, channel);
        QFETCH(int, maximum);
        QFETCH(bool, angles);
        QFETCH(QString, text);
        if (maximum > 0) {
            RobotProfile profile;
            RobotProfile::Channel c;
            c.maximum = maximum;
            profile.setChannel(channel, c);
            w->servos->setProfile(profile);
        }
        w->panel->CheckBox1JDChange(angles);
        const QPointF start = pointOf(row, from);
        QCOMPARE(view->hitAt(start).kind, CurveEdit::Kind::Point);
        QCOMPARE(view->hitAt(start).row, row);
        QCOMPARE(view->hitAt(start).channel, channel);
        drag(start, QPointF(start.x(), view->yOf(to)), shift ? Qt::ShiftModifier : Qt::NoModifier);

        QStringList edited = m_rows;
        edited[row] = text;
        QCOMPARE(w->rows(), edited);
        QCOMPARE(gridText(row), text);
        QCOMPARE(w->model().rowEasing(1), Easing::EaseIn); // the eased row keeps its easing
        QCOMPARE(w->model().selectedRow(), row);
        // The dragged row went to the robot as a drag's move line, last as it was let go.
        QTRY_COMPARE(w->sink.moves.value(w->sink.moves.size() - 1), text + "\r\n");
        checkOneUndoStep(edited);
    }

    void edgeDragSetsTheMoveTime_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("toMs"); // where the edge is let go on the time axis
        QTest::addColumn<QString>("text");
        QTest::newRow("longer, snapped to 10 ms") << 0 << 523.0 << "#1P1500#2P1500T520";
        QTest::newRow("shorter") << 0 << 96.0 << "#1P1500#2P1500T100";
        QTest::newRow("not below 0") << 1 << 100.0 << "#1P2500T0";
        QTest::newRow("eased row") << 1 << 777.0 << "#1P2500T380";
        QTest::newRow("not above the board's largest time") << 4 << 200000.0 << "#2P700T65530";
    }
    void edgeDragSetsTheMoveTime() {
        QFETCH(int, row);
        QFETCH(double, toMs);
        QFETCH(QString, text);
        const QPointF start(pointOf(row, 0).x(), view->yOf(900)); // on the edge, away from every point
        QCOMPARE(view->hitAt(start).kind, CurveEdit::Kind::Edge);
        QCOMPARE(view->hitAt(start).row, row);
        QVector<qint64> startsBefore;
        for (int i = 0; i < m_rows.size(); ++i)
            startsBefore << w->model().rowStart(i);
        const int oldTime = w->model().rowWait(row);
        drag(start, QPointF(view->xOf(toMs), start.y()));

        QStringList edited = m_rows;
        edited[row] = text;
        QCOMPARE(w->rows(), edited);
        QCOMPARE(gridText(row), text);
        const int change = w->model().rowWait(row) - oldTime;
        for (int i = 0; i < m_rows.size(); ++i)
            QCOMPARE(w->model().rowStart(i), startsBefore.at(i) + (i > row ? change : 0));
        QCOMPARE(view->curve().totalMs(), qint64(2900 + change));
        QCOMPARE(w->model().rowEasing(1), Easing::EaseIn);
        QTRY_COMPARE(w->sink.moves.value(w->sink.moves.size() - 1), text + "\r\n");
        checkOneUndoStep(edited);
    }

    // MP3 and LED rows wait as playback fixes it: their ends are no edges to drag, and a drag there changes
    // nothing (it draws a band over empty plot).
    void markerWaitsAreNotDraggable_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("mp3") << 2;
        QTest::newRow("led") << 3;
    }
    void markerWaitsAreNotDraggable() {
        QFETCH(int, row);
        const QPointF start(pointOf(row, 0).x(), view->yOf(900));
        QCOMPARE(view->hitAt(start).kind, CurveEdit::Kind::None);
        drag(start, start + QPointF(80, 0));
        QCOMPARE(w->rows(), m_rows);
        w->posing->history().commitPending();
        QVERIFY(!w->posing->history().canUndo());
    }

    // A band over rows 0 and 1 takes the points those rows name inside it; dragging one of them moves them
    // all by its change, each held inside its own limits.
    void bandMovesSeveralPointsTogether_data() {
        QTest::addColumn<int>("channel2Minimum");
        QTest::addColumn<QStringList>("edited");
        QTest::newRow("free") << 0 << QStringList{"#1P1200#2P1200T400", "#1P2200T200"};
        QTest::newRow("channel 2 held at its minimum") << 1300 << QStringList{"#1P1200#2P1300T400", "#1P2200T200"};
    }
    void bandMovesSeveralPointsTogether() {
        QFETCH(int, channel2Minimum);
        QFETCH(QStringList, edited);
        if (channel2Minimum > 0) {
            RobotProfile profile;
            RobotProfile::Channel c;
            c.minimum = channel2Minimum;
            profile.setChannel(2, c);
            w->servos->setProfile(profile);
        }
        // Drawn from inside the plot out over its top.
        drag(QPointF(view->xOf(700), view->yOf(1400)), QPointF(view->xOf(300), view->yOf(2600)));
        const QVector<CurveEdit::Point> band{{0, 1}, {0, 2}, {1, 1}};
        QCOMPARE(view->selectedPoints(), band);
        QCOMPARE(w->rows(), m_rows); // selecting changes nothing

        // Row 1's point from 2500 to 2200: every selected point 300 µs down.
        drag(pointOf(1, 2500), QPointF(pointOf(1, 2500).x(), view->yOf(2203)));
        edited += m_rows.mid(2);
        QCOMPARE(w->rows(), edited);
        QCOMPARE(gridText(0), edited.at(0));
        QCOMPARE(view->selectedPoints(), band); // still selected for the next drag
        checkOneUndoStep(edited);

        // A plain click elsewhere drops the selection and picks the row at that time.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(qRound(view->xOf(2000)), qRound(view->yOf(2200))));
        QVERIFY(view->selectedPoints().isEmpty());
        QCOMPARE(w->model().selectedRow(), 3);
    }

    // A point outside the band moves alone even while others are selected.
    void unselectedPointMovesAlone() {
        drag(QPointF(view->xOf(450), view->yOf(1400)), QPointF(view->xOf(300), view->yOf(2600)));
        QCOMPARE(view->selectedPoints().size(), 2);
        drag(pointOf(4, 700), QPointF(pointOf(4, 700).x(), view->yOf(900)));
        QCOMPARE(w->rows(), m_rows.mid(0, 4) + QStringList{"#2P900T300"});
    }

    // A click without moving still selects a row (and sends it, as a click on the grid); hovering over what
    // can be dragged shows which way.
    void clickSelectsAndHoverShowsTheWay_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cursor");
        QTest::newRow("point") << QPointF(400, 1500) << 0 << int(Qt::SizeVerCursor);
        QTest::newRow("edge") << QPointF(600, 900) << 1 << int(Qt::SizeHorCursor);
        QTest::newRow("empty plot") << QPointF(2000, 1500) << 3 << int(Qt::ArrowCursor);
    }
    void clickSelectsAndHoverShowsTheWay() {
        QFETCH(QPointF, at);
        QFETCH(int, row);
        QFETCH(int, cursor);
        const QPoint pos(qRound(view->xOf(at.x())), qRound(view->yOf(at.y())));
        send(QEvent::MouseMove, pos, Qt::NoButton, {});
        QCOMPARE(int(view->cursor().shape()), cursor);
        QTest::mouseClick(view, Qt::LeftButton, {}, pos);
        QCOMPARE(w->model().selectedRow(), row);
        QCOMPARE(w->rows(), m_rows);
        QTRY_COMPARE(w->sink.sent.value(0), m_rows.at(row) + "\r\n");
    }

    // While a point is dragged the row goes to the robot as it moves, each line the row as it stands then;
    // the list itself changes once, on release.
    void dragSendsTheRowAsItMoves() {
        const QPointF start = pointOf(0, 1500);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, {});
        send(QEvent::MouseMove, QPointF(start.x(), view->yOf(1700)), Qt::LeftButton, {});
        QTRY_COMPARE(w->sink.moves.value(w->sink.moves.size() - 1), QString("#1P1500#2P1700T400\r\n"));
        QCOMPARE(w->rows(), m_rows);
        QCOMPARE(w->servos->pulse(2), 1700); // the widgets take the row's pose, as on a row click
        send(QEvent::MouseMove, QPointF(start.x(), view->yOf(1900)), Qt::LeftButton, {});
        QTRY_COMPARE(w->sink.moves.value(w->sink.moves.size() - 1), QString("#1P1500#2P1900T400\r\n"));
        send(QEvent::MouseButtonRelease, QPointF(start.x(), view->yOf(1900)), Qt::NoButton, {});
        QCOMPARE(w->rows().value(0), QString("#1P1500#2P1900T400"));
    }
};

QTEST_MAIN(TestCurveDrag)
#include "tst_curvedrag.moc"
