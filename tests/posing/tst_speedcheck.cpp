// How fast a list asks each servo to move, against the robot profile's MaxSpeed: plain, eased and time-0 rows,
// channels held between the rows that name them, no limit, and a move exactly at its limit.
#include "posing/speedcheck.h"

#include <QtTest>

#include <cmath>

namespace {
// "1:2000:Knee,2:0": channel, MaxSpeed and an optional name, per channel.
RobotProfile profileOf(const QString &limits) {
    RobotProfile p;
    for (const QString &entry : limits.split(',', Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(':');
        RobotProfile::Channel c;
        c.maxSpeed = f.value(1).toInt();
        c.name = f.value(2);
        p.setChannel(f.value(0).toInt(), c);
    }
    return p;
}
// "0,2": the rows eased in-out; every other row linear.
QVector<Easing> easingsOf(int count, const QString &eased, Easing easing) {
    QVector<Easing> out(count, Easing::Linear);
    for (const QString &i : eased.split(',', Qt::SkipEmptyParts))
        out[i.toInt()] = easing;
    return out;
}
} // namespace

class TestSpeedCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("eased"); // indexes of eased rows
        QTest::addColumn<int>("easing");    // int(Easing) of those rows
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("tooFast");  // describe()
        QTest::addColumn<QString>("steepest"); // channel 1's steepest move: "speed@row" (1-based), "-" for none

        const int inOut = int(Easing::EaseInOut), in = int(Easing::EaseIn);
        QTest::newRow("plain, exactly at the limit")
            << QStringList{"#1P1500T1000", "#1P2500T1000"} << "" << 0 << "1:1000"
            << ""
            << "1000@2";
        QTest::newRow("plain, too fast") << QStringList{"#1P1500T1000", "#1P2500T500"} << "" << 0 << "1:1000"
                                         << "2: S1 2000 > 1000"
                                         << "2000@2";
        QTest::newRow("downwards counts the same") << QStringList{"#1P2500T1000", "#1P1500T500"} << "" << 0 << "1:1999"
                                                   << "2: S1 2000 > 1999"
                                                   << "2000@2";
        QTest::newRow("time 0 is infinitely fast") << QStringList{"#1P1500T1000", "#1P1600T0"} << "" << 0 << "1:5000"
                                                   << "2: S1 ∞ > 5000"
                                                   << "∞@2";
        QTest::newRow("time 0 without a change does not move")
            << QStringList{"#1P1500T100", "#1P1500T0"} << "" << 0 << "1:100"
            << ""
            << "-";
        QTest::newRow("a channel not named holds its width")
            << QStringList{"#1P1500#2P1500T100", "#1P1600T100", "#2P2500T500"} << "" << 0 << "2:1999"
            << "3: S2 2000 > 1999"
            << "1000@2";
        QTest::newRow("limit 0 is none") << QStringList{"#1P500T100", "#1P2500T0"} << "" << 0 << "1:0"
                                         << ""
                                         << "∞@2";
        QTest::newRow("a channel's first row has no known start") << QStringList{"#1P2500T0"} << "" << 0 << "1:100"
                                                                  << ""
                                                                  << "-";
        QTest::newRow("a row without a time is not measured")
            << QStringList{"#1P1500T100", "#1P2500"} << "" << 0 << "1:100"
            << ""
            << "-";
        QTest::newRow("MP3 and LED rows in between")
            << QStringList{"#1P1500T100", "#MP3=0001", "#LED-L1#LED-R0", "#1P2500T100"} << "" << 0 << "1:5000"
            << "4: S1 10000 > 5000"
            << "10000@4";
        QTest::newRow("eased, the curve's peak too fast")
            << QStringList{"#1P1500T100", "#1P2500T1000"} << "1" << inOut << "1:1500"
            << "2: S1 2000 > 1500"
            << "2000@2";
        QTest::newRow("eased, peak exactly at the limit")
            << QStringList{"#1P1500T100", "#1P2500T1000"} << "1" << in << "1:2000"
            << ""
            << "2000@2";
        // Within one easing step the row goes as one line: linearly.
        QTest::newRow("eased row shorter than a step plays linearly")
            << QStringList{"#1P1500T100", "#1P1540T40"} << "1" << in << "1:1500"
            << ""
            << "1000@2";
        QTest::newRow("one of two channels, named")
            << QStringList{"#1P1500#2P1500T100", "#1P2000#2P2000T250"} << "" << 0 << "1:1000:Knee,2:3000"
            << "2: S1 (Knee) 2000 > 1000"
            << "2000@2";
        QTest::newRow("named twice: the last width")
            << QStringList{"#1P1500T100", "#1P2500#1P1600T100"} << "" << 0 << "1:999"
            << "2: S1 1000 > 999"
            << "1000@2";
        QTest::newRow("steepest of several")
            << QStringList{"#1P1500T100", "#1P1600T100", "#1P2500T300", "#1P2400T100"} << "" << 0 << "1:2500"
            << "3: S1 3000 > 2500"
            << "3000@3";
    }
    void rows() {
        QFETCH(QStringList, rows);
        QFETCH(QString, eased);
        QFETCH(int, easing);
        QFETCH(QString, profile);
        const SpeedCheck check(rows, easingsOf(int(rows.size()), eased, Easing(easing)), profileOf(profile));
        QTEST(check.describe(), "tooFast");
        const SpeedCheck::Steepest s = check.steepest(1);
        QTEST(s.row < 0 ? QStringLiteral("-") : SpeedCheck::speedText(s.speed) + '@' + QString::number(s.row + 1),
              "steepest");
        // Every row the list names is found by its number, and only those.
        for (int i = 0; i < rows.size(); ++i) {
            const SpeedCheck::Row *row = check.tooFastRow(i);
            QCOMPARE(row != nullptr, check.describe().contains(QStringLiteral("%1: ").arg(i + 1)));
        }
    }

    // The eased peak is the steepest slope of the curve that is played: never exceeded, and reached.
    void peakSlopeIsTheCurvesSteepest() {
        for (Easing e : Easings::all()) {
            double steepest = 0;
            constexpr int n = 100000;
            for (int k = 0; k < n; ++k)
                steepest =
                    qMax(steepest, (Easings::apply(e, double(k + 1) / n) - Easings::apply(e, double(k) / n)) * n);
            QVERIFY2(steepest <= Easings::peakSlope(e) + 1e-9, qPrintable(Easings::name(e)));
            QVERIFY2(steepest > Easings::peakSlope(e) - 1e-3, qPrintable(Easings::name(e)));
        }
    }

    // A long list names its first rows and counts the rest; the steepest moves cover every channel.
    void longListsAreCounted() {
        QStringList rows{"#1P1500#2P1500T100"};
        for (int i = 0; i < 30; ++i)
            rows << (i % 2 ? "#1P1500#2P1500T0" : "#1P2500#2P600T10");
        const SpeedCheck check(rows, {}, profileOf("1:100,2:100"));
        QCOMPARE(check.tooFast().size(), 30);
        const QStringList lines = check.describe(3).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QStringLiteral("2: S1 100000 > 100, S2 90000 > 100"));
        QCOMPARE(lines.last(), QStringLiteral("... +27"));
        QCOMPARE(check.steepest(2).row, 2); // the first row of time 0
        QVERIFY(std::isinf(check.steepest(2).speed));
    }
};

QTEST_APPLESS_MAIN(TestSpeedCheck)
#include "tst_speedcheck.moc"
