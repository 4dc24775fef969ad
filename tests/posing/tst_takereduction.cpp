// A recorded take reduced to rows: played back the way the board moves (straight from key to key), the rows
// stay within the tolerance of every sample, and they are few.

#include "posing/motioncurve.h"
#include "posing/takereduction.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtMath>

namespace {
constexpr int Period = 20; // 50 Hz
constexpr int FirstMove = 20;

// Curves by name, `seconds` long: "flat", "ramp", "step", "sine", "noise", "late ramp" (still, then a ramp).
QVector<int> curve(const QString &kind, double seconds, quint32 seed = 1) {
    const int n = int(seconds * 1000 / Period) + 1;
    QVector<int> s(n);
    QRandomGenerator random(seed);
    for (int i = 0; i < n; ++i) {
        const double t = i * Period / 1000.0;
        double v = 1500;
        if (kind == "ramp")
            v = 1000 + 1000 * t / seconds;
        else if (kind == "step")
            v = t < seconds / 2 ? 1500 : 1800;
        else if (kind == "sine")
            v = 1500 + 400 * std::sin(2 * M_PI * t);
        else if (kind == "noise")
            v = 1500 + 300 * std::sin(2 * M_PI * 0.25 * t) + random.bounded(-4, 5);
        else if (kind == "late ramp")
            v = t < seconds / 2 ? 1200 : 1200 + 600 * (t - seconds / 2) / (seconds / 2);
        s[i] = qRound(v);
    }
    return s;
}

// The farthest the played rows come from any sample of any channel.
double playedError(const QStringList &rows, const QVector<TakeReduction::Channel> &channels) {
    const MotionCurve played(rows, {});
    double worst = 0;
    for (const auto &c : channels)
        for (int i = 0; i < c.samples.size(); ++i) {
            const auto v = played.valueAt(c.channel, FirstMove + double(i) * Period);
            if (!v)
                return std::numeric_limits<double>::infinity();
            worst = qMax(worst, qAbs(*v - c.samples.at(i)));
        }
    return worst;
}
} // namespace

class TestTakeReduction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playsWithinTheToleranceInFewRows_data() {
        QTest::addColumn<QStringList>("kinds"); // one curve per channel, channels 1, 2, ...
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("maxRows");
        QTest::newRow("held still: the pose, then held to the end") << QStringList{"flat"} << 5.0 << 10.0 << 2;
        QTest::newRow("ramp: start and end") << QStringList{"ramp"} << 5.0 << 10.0 << 2;
        QTest::newRow("step") << QStringList{"step"} << 4.0 << 10.0 << 4;
        QTest::newRow("sine") << QStringList{"sine"} << 5.0 << 10.0 << 50;
        QTest::newRow("noise under the tolerance") << QStringList{"noise"} << 20.0 << 10.0 << 200;
        QTest::newRow("still, then a ramp: a row holds") << QStringList{"late ramp"} << 4.0 << 10.0 << 3;
        QTest::newRow("four channels, 20 s") << QStringList{"sine", "ramp", "step", "noise"} << 20.0 << 10.0 << 200;
        QTest::newRow("exact at tolerance 0") << QStringList{"sine", "ramp"} << 2.0 << 0.0 << 101;
        QTest::newRow("an hour held: rows within the move limit") << QStringList{"flat", "ramp"} << 3600.0 << 10.0
                                                                   << 400;
    }
    void playsWithinTheToleranceInFewRows() {
        QFETCH(QStringList, kinds);
        QFETCH(double, seconds);
        QFETCH(double, tolerance);
        QFETCH(int, maxRows);
        QVector<TakeReduction::Channel> channels;
        for (int i = 0; i < kinds.size(); ++i)
            channels.append({i + 1, curve(kinds.at(i), seconds, quint32(i + 1))});
        const QStringList rows = TakeReduction::rows(channels, Period, tolerance, FirstMove);
        QVERIFY2(rows.size() <= maxRows, qPrintable(QString::number(rows.size())));
        QVERIFY(!rows.isEmpty());
        const double error = playedError(rows, channels);
        QVERIFY2(error <= tolerance + 1e-9, qPrintable(QString::number(error)));
        // Every row is a move row the board takes: pairs in channel order and a move time it accepts.
        const MotionCurve played(rows, {});
        QCOMPARE(played.totalMs(), qint64(FirstMove + qint64(curve(kinds.first(), seconds).size() - 1) * Period));
        for (int r = 0; r < played.rowCount(); ++r) {
            QVERIFY(played.span(r).move);
            QVERIFY2(played.span(r).durationMs >= 1 && played.span(r).durationMs <= 65535, qPrintable(rows.at(r)));
        }
    }

    // One channel's keys: both ends, on the samples where a straight line allows; nothing gives nothing.
    void keysOnSamples_data() {
        QTest::addColumn<QVector<int>>("samples");
        QTest::addColumn<QVector<qint64>>("keyTimes");
        QTest::newRow("empty") << QVector<int>{} << QVector<qint64>{};
        QTest::newRow("one sample") << QVector<int>{1500} << QVector<qint64>{0};
        QTest::newRow("straight line") << QVector<int>{1000, 1100, 1200, 1300} << QVector<qint64>{0, 60};
        QTest::newRow("corner") << QVector<int>{1000, 1100, 1200, 1200, 1200} << QVector<qint64>{0, 40, 80};
        QTest::newRow("within the tolerance") << QVector<int>{1500, 1505, 1495, 1500} << QVector<qint64>{0, 60};
    }
    void keysOnSamples() {
        QFETCH(QVector<int>, samples);
        QFETCH(QVector<qint64>, keyTimes);
        const auto keys = TakeReduction::reduce(samples, Period, 10);
        QVector<qint64> times;
        for (const auto &k : keys) {
            times << k.tMs;
            QVERIFY(qAbs(k.pulse - samples.at(int(k.tMs / Period))) <= 10);
        }
        QCOMPARE(times, keyTimes);
    }
};

QTEST_GUILESS_MAIN(TestTakeReduction)
#include "tst_takereduction.moc"
