// The servo widgets in the real window as views of the session's servo model: a drag goes to the wire with the
// value the user dragged to, and the widgets of hidden channels are built only when they are first shown.
#include "link/ui/porttoolbar.h"
#include "posing/robotprofile.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QWheelEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
QPoint handleCentre(QSlider *slider) {
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = Qt::Horizontal;
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->value();
    opt.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider).center();
}
// A drag of the handle by dx pixels in steps of 2, with the given keys held.
void drag(QSlider *slider, int dx, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint start = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, keys, start);
    const int step = dx < 0 ? -2 : 2;
    for (int x = step; std::abs(x) <= std::abs(dx); x += step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(x, 0)), slider->mapToGlobal(QPointF(start + QPoint(x, 0))),
                         Qt::NoButton, Qt::LeftButton, keys);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, keys, start + QPoint(dx, 0));
}
void wheel(QSlider *slider, int notches) {
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &event);
}
} // namespace

class TestServoDrag : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString configPath() const { return m_dir->filePath("config.ini"); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    // The line carries the dragged pulse width even when the widget shows something else by the time the delayed
    // sender fires: nothing reads the value back out of a widget.
    void dragSendsTheDraggedValue() {
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        TServo *servo = w.panel->servo(5);
        QVERIFY(servo);
        auto *slider = servo->findChild<QSlider *>("FTrackBar");
        auto *box = servo->findChild<QSpinBox *>("FEditbarnum");
        drag(slider, 20);
        const int dragged = w.servos->pulse(5);
        QVERIFY(dragged > 1500);
        QCOMPARE(slider->value(), dragged);

        // Before the delayed send goes out, the widget's controls are made to show another value, quietly.
        {
            const QSignalBlocker quietSlider(slider), quietBox(box);
            slider->setValue(2222);
            box->setValue(2222);
        }
        QTRY_COMPARE(w.sink.moves, QStringList{QStringLiteral("#5P%1T100\r\n").arg(dragged)});
        QCOMPARE(w.servos->pulse(5), dragged);
    }

    // A played row moves the widgets but is not sent channel by channel: only the row itself goes out.
    void clickedRowPosesWithoutChannelSends() {
        PosingWindow w(configPath());
        w.fillRows({"#5P1800#6P900T500"});
        w.clickRow(0);
        QTRY_COMPARE(w.sink.sent, QStringList{"#5P1800#6P900T500\r\n"});
        QCOMPARE(w.panel->servo(5)->findChild<QSlider *>("FTrackBar")->value(), 1800);
        QCOMPARE(w.panel->servo(6)->findChild<QSpinBox *>("FEditbarnum")->value(), 900);
        QVERIFY(w.sink.moves.isEmpty());
        QVERIFY(!w.window->session()->senders().timer("delaysend")->isActive());
    }

    // A stored layout that hides channels: their widgets do not exist until a channel is shown.
    void hiddenChannelsBuiltWhenShown() {
        QVERIFY(ProfileFile(configPath()).writeString("Config", "ServoSet", "#1SV1X5Y5P1500D0#9SV0X40Y50P1700D0"));
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.panel->findChild<TServo *>("Servo1"));
        QVERIFY(!w.panel->servo(9));
        QVERIFY(!w.window->findChild<TServo *>("Servo9"));
        QCOMPARE(w.servos->pulse(9), 1700);

        w.servos->setVisible(9, true);
        TServo *nine = w.window->findChild<TServo *>("Servo9");
        QVERIFY(nine);
        QVERIFY(nine->isVisible());
        QCOMPARE(nine->pos(), QPoint(40, 50));
        QCOMPARE(nine->findChild<QSlider *>("FTrackBar")->value(), 1700);
        QVERIFY(w.sink.sent.isEmpty()); // showing a channel sends nothing
    }

    // The focused slider: arrow keys move 1 us, Page Up / Page Down 10, a wheel notch 10; the wire gets it.
    void sliderKeysAndWheel_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("delta");
        QTest::newRow("right arrow") << int(Qt::Key_Right) << 0 << 1;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << 0 << -1;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << 10;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << -10;
        QTest::newRow("wheel up") << 0 << 1 << 10;
        QTest::newRow("wheel down twice") << 0 << -2 << -20;
    }
    void sliderKeysAndWheel() {
        QFETCH(int, key);
        QFETCH(int, notches);
        QFETCH(int, delta);
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto *slider = w.panel->servo(5)->findChild<QSlider *>("FTrackBar");
        slider->setFocus();
        if (key)
            QTest::keyClick(slider, Qt::Key(key));
        else
            wheel(slider, notches);
        QCOMPARE(w.servos->pulse(5), 1500 + delta);
        QTRY_COMPARE(w.sink.moves, QStringList{QStringLiteral("#5P%1T100\r\n").arg(1500 + delta)});
    }

    // Shift held: the same drag moves the servo a tenth as far.
    void shiftDragIsFine() {
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto *slider = w.panel->servo(5)->findChild<QSlider *>("FTrackBar");
        drag(slider, 20);
        const int plain = w.servos->pulse(5) - 1500;
        w.servos->setPulse(5, 1500, ServoModel::File);
        drag(slider, 20, Qt::ShiftModifier);
        const int fine = w.servos->pulse(5) - 1500;
        QVERIFY2(plain > 100, qPrintable(QString::number(plain)));
        QVERIFY2(fine > 0 && fine * 5 < plain, qPrintable(QStringLiteral("%1 vs %2").arg(fine).arg(plain)));
    }

    // With a profile limiting the channel, the slider spans the limits and a drag past one sends the limit.
    void dragPastALimitSendsTheLimit() {
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        RobotProfile profile;
        RobotProfile::Channel c;
        c.minimum = 1000;
        c.maximum = 1600;
        profile.setChannel(5, c);
        w.servos->setProfile(profile);
        auto *slider = w.panel->servo(5)->findChild<QSlider *>("FTrackBar");
        QCOMPARE(slider->minimum(), 1000);
        QCOMPARE(slider->maximum(), 1600);
        drag(slider, 200);
        QCOMPARE(w.servos->pulse(5), 1600);
        QTRY_VERIFY(!w.sink.moves.isEmpty());
        QCOMPARE(w.sink.moves.last(), QStringLiteral("#5P1600T100\r\n"));
        for (const QString &line : w.sink.moves)
            QVERIFY2(!line.contains(QRegularExpression("#5P(1[7-9]|2)\\d\\d")), qPrintable(line));
    }

    // The master slider as an offset: every visible channel moves by the same amount from its pose, each held
    // at its limits, in one line; released, the slider goes back to the middle and the pose stays.
    void masterOffsetMovesVisibleChannels() {
        PosingWindow w(configPath());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.showFirstChannels(3);
        RobotProfile profile;
        RobotProfile::Channel c;
        c.maximum = 1850;
        profile.setChannel(2, c);
        w.servos->setProfile(profile);
        w.servos->setPulse(1, 1200, ServoModel::File);
        w.servos->setPulse(2, 1800, ServoModel::File);
        PortToolBar *bar = w.window->toolBar();
        QVERIFY(bar->LabelMaster->isVisible());
        bar->CheckMasterOffset->setChecked(true);
        bar->TrackBar1->setValue(1600);
        QCOMPARE(w.servos->pulse(1), 1300);
        QCOMPARE(w.servos->pulse(2), 1850);
        QCOMPARE(w.servos->pulse(3), 1600);
        QCOMPARE(w.servos->pulse(9), 1500); // hidden: not moved by an offset
        QTRY_VERIFY(!w.sink.moves.isEmpty());
        QVERIFY2(w.sink.moves.last().startsWith("#1P1300#2P1850#3P1600T"), qPrintable(w.sink.moves.last()));
        Q_EMIT bar->TrackBar1->sliderReleased();
        QCOMPARE(bar->TrackBar1->value(), 1500);
        QCOMPARE(w.servos->pulse(1), 1300);
        bar->TrackBar1->setValue(1400); // the next offset starts from the pose left behind
        QCOMPARE(w.servos->pulse(1), 1200);
        QCOMPARE(w.servos->pulse(3), 1500);
    }
};

QTEST_MAIN(TestServoDrag)
#include "tst_servodrag.moc"
