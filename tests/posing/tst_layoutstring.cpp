/*
 * Checks the round trip between a 32-channel ServoModel and the layout text, a run of entries of
 * the form #<channel>SV<visible>X<x>Y<y>P<pulse>D<relative>, along with the preset layouts and the
 * pose commands built from the model. ServoLayout::parse reads text into entries leniently,
 * ServoXYtoXML writes every channel, and XMLtoServoXY applies text to a model and a
 * ServoReferenceTable, returning a count the tests expect to be 0 for well-formed text. The setxd
 * flag decides whether an entry's pulse and reference are written into the model; either way the
 * table receives P minus D. OriginSpy watches the model so tests can check that loading text and
 * the refer-state commands record no user origin.
 */
#include "posing/layoutstring.h"
#include "posing/posecommands.h"
#include "posing/presetlayouts.h"
#include "posing/servoangles.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "support/originspy.h"

#include <QtTest>

class TestLayoutString : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The reset preset is the standard layout: channel 1 at (5,5) through channel 32 at (720,275),
    // all visible at 1500 with D0.
    void standardLayoutText() {
        const QString s = PresetLayouts::standardLayout();
        QVERIFY(s.startsWith("#1SV1X5Y5P1500D0#2SV1X108Y5P1500D0"));
        QVERIFY(s.endsWith("#32SV1X720Y275P1500D0"));
        QCOMPARE(s.size(), 631);
        QCOMPARE(PresetLayouts::layout(PresetLayouts::Preset::Reset), s);
    }

    void writesEveryChannel() {
        ServoModel ch;
        ch.setPosition(3, QPoint(10, 20));
        ch.setVisible(3, false);
        ch.setReference(3, 1400);
        ch.setPulse(3, 1300);
        const QString s = ServoLayout::ServoXYtoXML(ch);
        // D is written as pulse minus reference, 1300 - 1400 = -100, and SV0 because channel 3 was
        // hidden.
        QVERIFY(s.contains("#3SV0X10Y20P1300D-100#4SV1X312Y5P1500D0")); // channel 4 where the grid puts it
        // Every one of the 32 channels is written, so parsing the text gives back 32 entries.
        QCOMPARE(ServoLayout::parse(s).size(), 32);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("pulse");
        QTest::addColumn<bool>("hasD");
        QTest::addColumn<int>("relative");

        QTest::newRow("plain") << "#3SV0X10Y20P1700D200" << 0 << "3" << false << QPoint(10, 20) << 1700 << true << 200;
        QTest::newRow("negative d") << "#1SV1X5Y5P1300D-200" << 0 << "1" << true << QPoint(5, 5) << 1300 << true
                                    << -200;
        // Only a visible field of exactly "0" hides a channel; "00" still counts as visible.
        QTest::newRow("visible unless exactly 0")
            << "#1SV00X5Y5P1500D0" << 0 << "1" << true << QPoint(5, 5) << 1500 << true << 0;
        QTest::newRow("no D, last") << "#4SV1X5Y5P1500" << 0 << "4" << true << QPoint(5, 5) << 1500 << false << 0;
        // An entry without D ends at the next #, so the following entry is still parsed whole.
        QTest::newRow("no D, in the middle, next entry kept")
            << "#4SV1X5Y5P1600#5SV1X7Y8P1700D10" << 1 << "5" << true << QPoint(7, 8) << 1700 << true << 10;
        // An unreadable number keeps the value from the previous entry: X falls back to 40 while Y
        // reads 60 normally.
        QTest::newRow("bad x takes the entry before")
            << "#1SV1X40Y50P1500D0#2SV1XabcY60P1600D5" << 1 << "2" << true << QPoint(40, 60) << 1600 << true << 5;
        // With no entry before it, unreadable X, Y and P and an empty D all become 0, yet D still
        // counts as present.
        QTest::newRow("bad numbers in the first entry are 0")
            << "#1SV1X?Y1.5P15x0D-" << 0 << "1" << true << QPoint(0, 0) << 0 << true << 0;
        QTest::newRow("bad pulse and d take the entry before")
            << "#1SV1X1Y1P1234D34#2SV1X1Y1PzzDqq" << 1 << "2" << true << QPoint(1, 1) << 1234 << true << 34;
        // Only the first 10 characters of the trailing field are read, so 12345678901 gives
        // 1234567890.
        QTest::newRow("last field read from 10 characters")
            << "#1SV1X1Y1P1500D12345678901" << 0 << "1" << true << QPoint(1, 1) << 1500 << true << 1234567890;
        QTest::newRow("text before the first # ignored")
            << "junk#2SV1X1Y2P900D0" << 0 << "2" << true << QPoint(1, 2) << 900 << true << 0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, index);
        const auto entries = ServoLayout::parse(text);
        // index picks the entry to check, so the parsed list must be long enough to reach it.
        QVERIFY(index < entries.size());
        const auto &e = entries[index];
        QTEST(e.channelText, "channel");
        QTEST(e.visible, "visible");
        QTEST(QPoint(e.x, e.y), "pos");
        QTEST(e.pulse, "pulse");
        QTEST(e.hasRelative, "hasD");
        QTEST(e.relative, "relative");
    }

    void applyEntry_data() {
        QTest::addColumn<bool>("setxd");
        QTest::addColumn<int>("pulse");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("relative");
        QTest::addColumn<int>("cankao");
        // Channel 3 stands at 1500 with reference 1600 before the entry #3SV0X10Y20P1700D200 is applied.
        QTest::newRow("setxd true") << true << 1700 << 1500 << 200 << 1500;
        // With setxd true the pulse 1700 is written and the reference becomes 1700 - 200 = 1500;
        // with setxd false pulse 1500 and reference 1600 stay and relative is recomputed as 1500 -
        // 1600 = -100. The table gets 1500 in both rows.
        QTest::newRow("setxd false") << false << 1500 << 1600 << -100 << 1500;
    }
    void applyEntry() {
        QFETCH(bool, setxd);
        ServoModel ch;
        ch.setReference(3, 1600);
        ServoReferenceTable cankao;
        OriginSpy spy(ch);
        // The well-formed entry returns 0, and the spy must record no user origin for the changes
        // the load makes.
        QCOMPARE(ServoLayout::XMLtoServoXY(ch, cankao, setxd, "#3SV0X10Y20P1700D200"), 0);
        QVERIFY(!ch.isVisible(3));
        QCOMPARE(ch.position(3), QPoint(10, 20));
        QTEST(ch.pulse(3), "pulse");
        QTEST(ch.reference(3), "reference");
        QTEST(ch.relative(3), "relative");
        QTEST(cankao.at(3), "cankao");
        QVERIFY(!spy.anyUser());
    }

    void relativeFollowsAnUnchangedPulse() {
        // A widget whose pulse does not change keeps its old relative value; applying recomputes it.
        ServoModel ch;
        ServoReferenceTable cankao;
        ServoLayout::XMLtoServoXY(ch, cankao, true, "#1SV1X0Y0P1500D100");
        // The reference is pulse minus D: 1500 - 100 = 1400.
        QCOMPARE(ch.reference(1), 1400);
        QCOMPARE(ch.relative(1), 100);
    }

    // A reference outside the servo range is clamped both ways (rows are made absolute against it) and the
    // channels where that happened are named.
    void referenceClampedInTable() {
        ServoModel ch;
        ServoReferenceTable cankao;
        QVector<int> clamped;
        // 600 - 300 = 300 lies below the 500 floor, so 500 is stored in both model and table and
        // channel 1 is reported.
        ServoLayout::XMLtoServoXY(ch, cankao, true, "#1SV1X0Y0P600D300", &clamped);
        QCOMPARE(ch.reference(1), 500);
        QCOMPARE(cankao.at(1), 500);
        QCOMPARE(clamped, QVector<int>{1});
        clamped.clear();
        // Channel 2 gives 9000 - 0, clamped down to 2500; channel 3's 1500 is in range and is not
        // listed. The list was cleared so only this call's channels are compared.
        ServoLayout::XMLtoServoXY(ch, cankao, false, "#1SV1X0Y0P600D300#2SV1X0Y0P9000D0#3SV1X0Y0P1500D0", &clamped);
        QCOMPARE(cankao.at(1), 500);
        QCOMPARE(cankao.at(2), 2500);
        QCOMPARE(cankao.at(3), 1500);
        QCOMPARE(ch.pulse(1), 500);
        QCOMPARE(clamped, (QVector<int>{1, 2}));
    }

    void missingRelativeAndUnknownChannels() {
        ServoModel ch;
        ServoReferenceTable cankao;
        // Channels 0, 33 and x are outside 1..32 and change nothing; for this text the call
        // returns 1.
        const int eero =
            ServoLayout::XMLtoServoXY(ch, cankao, true, "#0SV0X9Y9P900D0#33SV0X9Y9P900D0#xSV0X9Y9P900D0#4SV0X5Y6P1800");
        QCOMPARE(eero, 1);
        QVERIFY(!ch.isVisible(4));
        QCOMPARE(ch.position(4), QPoint(5, 6));
        QCOMPARE(ch.pulse(4), 1500); // pulse not applied
        for (int n = 1; n <= 3; ++n)
            QVERIFY(ch.isVisible(n));
        // Without D, channel 4's table entry is left at 0 while its visibility and position are
        // still applied.
        QCOMPARE(cankao.at(4), 0);
    }

    void roundTrip() {
        ServoModel a;
        ServoReferenceTable cankao;
        // A preset is loaded, edited, written and read into a fresh model, which must match on
        // every channel; writing it again must give identical text.
        ServoLayout::XMLtoServoXY(a, cankao, true, PresetLayouts::layout(PresetLayouts::Preset::Humanoid17));
        a.setPulse(9, 1111);
        a.setPosition(2, QPoint(0, 999));
        const QString text = ServoLayout::ServoXYtoXML(a);
        ServoModel b;
        ServoLayout::XMLtoServoXY(b, cankao, true, text);
        for (int n = 1; n <= 32; ++n) {
            QCOMPARE(b.pulse(n), a.pulse(n));
            QCOMPARE(b.reference(n), a.reference(n));
            QCOMPARE(b.isVisible(n), a.isVisible(n));
            QCOMPARE(b.position(n), a.position(n));
        }
        QCOMPARE(ServoLayout::ServoXYtoXML(b), text);
    }

    void presets_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QList<int>>("visible");
        QTest::addColumn<int>("probe");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("pulse");
        QList<int> hex, hum, arm, all;
        for (int n = 4; n <= 12; ++n)
            hex << n;
        for (int n = 21; n <= 29; ++n)
            hex << n;
        hum << 1 << 2 << 3 << 4 << 5 << 8 << 9 << 10 << 11 << 12 << 13 << 14 << 16 << 17 << 18 << 19 << 20;
        arm << 1 << 2 << 3 << 4 << 5 << 6;
        for (int n = 1; n <= 32; ++n)
            all << n;
        // probe is the one channel whose position and pulse are checked; visible lists the
        // channels each preset shows.
        QTest::newRow("reset") << int(PresetLayouts::Preset::Reset) << all << 10 << QPoint(108, 95) << 1500;
        QTest::newRow("hexapod") << int(PresetLayouts::Preset::Hexapod) << hex << 6 << QPoint(558, 255) << 1500;
        QTest::newRow("hexapod hidden") << int(PresetLayouts::Preset::Hexapod) << hex << 30 << QPoint(516, 275) << 1500;
        QTest::newRow("humanoid") << int(PresetLayouts::Preset::Humanoid17) << hum << 3 << QPoint(239, 238) << 2100;
        QTest::newRow("humanoid 24") << int(PresetLayouts::Preset::Humanoid17) << hum << 24 << QPoint(720, 185) << 1477;
        QTest::newRow("humanoid 29") << int(PresetLayouts::Preset::Humanoid17) << hum << 29 << QPoint(414, 275) << 1361;
        QTest::newRow("humanoid 15") << int(PresetLayouts::Preset::Humanoid17) << hum << 15 << QPoint(574, 134) << 1500;
        QTest::newRow("arm") << int(PresetLayouts::Preset::Arm) << arm << 6 << QPoint(515, 16) << 1500;
    }
    void presets() {
        QFETCH(int, preset);
        QFETCH(QList<int>, visible);
        QFETCH(int, probe);
        ServoModel ch;
        // A reference of 900 set beforehand must be replaced by the preset's pulse.
        ch.setReference(probe, 900);
        ServoReferenceTable cankao;
        QCOMPARE(ServoLayout::XMLtoServoXY(ch, cankao, true, PresetLayouts::layout(PresetLayouts::Preset(preset))), 0);
        for (int n = 1; n <= 32; ++n)
            QCOMPARE(ch.isVisible(n), visible.contains(n));
        QTEST(ch.position(probe), "pos");
        QTEST(ch.pulse(probe), "pulse");
        QTEST(ch.reference(probe), "pulse"); // d = 0: the pose becomes the reference
        QCOMPARE(ch.relative(probe), 0);
    }

    void angles_data() {
        QTest::addColumn<double>("pulse");
        QTest::addColumn<double>("angle");
        QTest::newRow("min") << 500.0 << -90.0;
        QTest::newRow("centre") << 1500.0 << 0.0;
        QTest::newRow("max") << 2500.0 << 90.0;
        // Pulses map linearly at 0.09 degree per microsecond around 1500: (1833 - 1500) x 0.09 =
        // 29.97.
        QTest::newRow("1833") << 1833.0 << 29.97;
    }
    void angles() {
        QFETCH(double, pulse);
        QFETCH(double, angle);
        QVERIFY(qAbs(ServoAngles::pulseToAngle(pulse) - angle) < 1e-9);
        QVERIFY(qAbs(ServoAngles::angleToPulse(ServoAngles::pulseToAngle(pulse)) - pulse) < 1e-9);
        // Relative values use the same scale without the 1500 offset: -266 x 0.09 = -23.94, and 30
        // / 0.09 + 1500 = 1833.33.
        QVERIFY(qAbs(ServoAngles::relativeToAngle(-266) - -23.94) < 1e-9);
        QVERIFY(qAbs(ServoAngles::angleToPulse(30) - 1833.3333333) < 1e-6);
    }

    void referState() {
        ServoModel ch;
        for (int n = 3; n <= 32; ++n)
            ch.setVisible(n, false);
        ch.setPulse(2, 1620);
        ch.setReference(5, 1234);
        {
            OriginSpy spy(ch);
            // Only visible channels 1 and 2 appear; their references take the current pulses and
            // relative becomes 0, while hidden channel 5 keeps 1234.
            QCOMPARE(PoseCommands::setReferState(ch), QString("#1P1500#2P1620"));
            QVERIFY(!spy.anyUser());
        }
        QCOMPARE(ch.reference(2), 1620);
        QCOMPARE(ch.relative(2), 0);
        QCOMPARE(ch.reference(5), 1234); // hidden: kept
        ch.setPulse(1, 2000);
        ch.setPulse(2, 800);
        OriginSpy spy(ch);
        // Returning to the refer state moves visible channels back to their references with T2000
        // and sets their pulses, recording origins none of which is a user origin.
        QCOMPARE(PoseCommands::returnToReferState(ch), QString("#1P1500#2P1620T2000"));
        QCOMPARE(ch.pulse(1), 1500);
        QCOMPARE(ch.pulse(2), 1620);
        QVERIFY(!spy.origins.isEmpty());
        QVERIFY(!spy.anyUser());
    }

    void masterSlider() {
        ServoModel ch;
        ch.setVisible(2, false);
        for (int n = 4; n <= 32; ++n)
            ch.setVisible(n, false);
        // 1234.9 is truncated to 1234 and reaches all 32 channels, hidden ones included.
        PoseCommands::applyMasterSlider(ch, 1234.9);
        for (int n = 1; n <= 32; ++n)
            QCOMPARE(ch.pulse(n), 1234);
        // The time string is passed through as T800, and only visible channels 1 and 3 are listed.
        QCOMPARE(PoseCommands::allVisibleMove(ch, "800"), QString("#1P1234#3P1234T800"));
        // A single channel is moved even when hidden, with T100.
        QCOMPARE(PoseCommands::singleChannelMove(ch, 5), QString("#5P1234T100"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestLayoutString)
#include "tst_layoutstring.moc"
