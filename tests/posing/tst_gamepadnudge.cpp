// The board's gamepad keys as posing keys: the map read from config.ini's text, and presses moving the channel
// as the user's change, within its limits.

#include "posing/gamepadnudge.h"
#include "posing/servomodel.h"
#include "support/originspy.h"

#include <QtTest>

class TestGamepadNudge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys"); // sorted
        QTest::addColumn<int>("skipped");
        QTest::newRow("empty") << "" << QStringList{} << 0;
        QTest::newRow("two keys, blanks") << " L_U:1:10 , L_D : 1 : -10 " << QStringList{"L_D", "L_U"} << 0;
        QTest::newRow("bad entries skipped")
            << "L_U:33:10,L_D:1:0,R_U:x:5,R_D:2,R_L:2:9999,:3:5,R_R:4:-20" << QStringList{"R_R"} << 6;
        QTest::newRow("last entry of a key wins") << "L_1:1:5,L_1:2:-5" << QStringList{"L_1"} << 0;
    }
    void mapText() {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        QFETCH(int, skipped);
        int bad = -1;
        QStringList seen = GamepadNudge::parse(text, &bad).keys();
        seen.sort();
        QCOMPARE(seen, keys);
        QCOMPARE(bad, skipped);
    }

    void pressesMoveTheChannel_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("channel"); // moved, or 0
        QTest::addColumn<int>("pulse");   // of channel 3 after
        QTest::newRow("press up") << "L_UD" << 3 << 1510;
        QTest::newRow("press down") << "L_DD" << 3 << 1480;
        QTest::newRow("release does nothing") << "L_UU" << 0 << 1500;
        QTest::newRow("unmapped key") << "R_1D" << 0 << 1500;
        QTest::newRow("empty report (cut line)") << "" << 0 << 1500;
        QTest::newRow("held at the channel's limit") << "R_UD" << 3 << 1600;
    }
    void pressesMoveTheChannel() {
        QFETCH(QString, report);
        QFETCH(int, channel);
        QFETCH(int, pulse);
        ServoModel servos;
        servos.setLimits(3, 500, 1600, ServoModel::File);
        OriginSpy spy(servos);
        GamepadNudge nudge;
        nudge.setMap("L_U:3:10,L_D:3:-20,R_U:3:500");
        QCOMPARE(nudge.apply(servos, report), channel);
        QCOMPARE(servos.pulse(3), pulse);
        if (channel) // the user's change: it goes to the robot and into a take
            QVERIFY(spy.anyUser());
    }
};

QTEST_GUILESS_MAIN(TestGamepadNudge)
#include "tst_gamepadnudge.moc"
