// The servo widgets in the real window as views of the session's servo model: a drag goes to the wire with the
// value the user dragged to, and the widgets of hidden channels are built only when they are first shown.
#include "posing/ui/tservo.h"
#include "posingwindow.h"

#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>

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
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = Qt::Horizontal;
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = slider->value();
        opt.sliderValue = slider->value();
        const QPoint start =
            slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider).center();
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
        for (int dx = 2; dx <= 20; dx += 2)
            QTest::mouseMove(slider, start + QPoint(dx, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 0));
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
};

QTEST_MAIN(TestServoDrag)
#include "tst_servodrag.moc"
