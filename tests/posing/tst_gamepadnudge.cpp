// The board's gamepad keys as posing keys: the map read from config.ini's text, and presses moving the channel
// as the user's change, within its limits.

#include "posing/gamepadnudge.h"
#include "posing/robotprofile.h"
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
        QCOMPARE(nudge.apply(servos, report, 0), channel);
        QCOMPARE(servos.pulse(3), pulse);
        if (channel) // the user's change: it goes to the robot and into a take
            QVERIFY(spy.anyUser());
    }

    // Reports in order, each "REPORT@ms": a press is one step however often it is reported before its release,
    // and with a MaxSpeed the steps of a channel come no faster than it allows.
    void pressesAndSpeed_data() {
        QTest::addColumn<int>("maxSpeed"); // of channel 1, µs per second; 0: none
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("pulse"); // of channel 1 after
        QStringList burst;
        for (int i = 0; i < 50; ++i)
            burst << "L_UD@0";
        QTest::newRow("50 reports of one press, no MaxSpeed") << 0 << burst << 1520;
        QStringList pairs;
        for (int i = 0; i < 50; ++i)
            pairs << "L_UD@0"
                  << "L_UU@0";
        QTest::newRow("50 presses at once, no MaxSpeed") << 0 << pairs << 2500;
        QTest::newRow("50 presses at once, MaxSpeed 200") << 200 << pairs << 1520;
        QTest::newRow("presses 100 ms apart at MaxSpeed 200: every step")
            << 200 << QStringList{"L_UD@0", "L_UU@50", "L_UD@100", "L_UU@150", "L_UD@200"} << 1560;
        QTest::newRow("a press 99 ms after the last step at MaxSpeed 200 moves nothing")
            << 200 << QStringList{"L_UD@1000", "L_UU@1050", "L_UD@1099", "L_UU@1100", "L_UD@1200"} << 1540;
        QTest::newRow("the other direction counts the same")
            << 200 << QStringList{"L_UD@0", "L_DD@10", "L_UU@20", "L_DU@30"} << 1520;
        QTest::newRow("a release before any press") << 0 << QStringList{"L_UU@0", "L_UD@1"} << 1520;
    }
    void pressesAndSpeed() {
        QFETCH(int, maxSpeed);
        QFETCH(QStringList, reports);
        QFETCH(int, pulse);
        ServoModel servos;
        RobotProfile profile;
        RobotProfile::Channel c = profile.channel(1);
        c.maxSpeed = maxSpeed;
        profile.setChannel(1, c);
        servos.setProfile(profile);
        GamepadNudge nudge;
        nudge.setMap("L_U:1:20,L_D:1:-20");
        for (const QString &r : reports)
            nudge.apply(servos, r.section('@', 0, 0), r.section('@', 1).toLongLong());
        QCOMPARE(servos.pulse(1), pulse);
    }
};

QTEST_GUILESS_MAIN(TestGamepadNudge)
#include "tst_gamepadnudge.moc"
