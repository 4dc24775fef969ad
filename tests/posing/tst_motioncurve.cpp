#include "posing/cmdrows.h"
#include "posing/motioncurve.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<double>)

// The motion view's curves as a function of the list: values at chosen times and the row at a time.
class TestMotionCurve : public QObject {
    Q_OBJECT

    // 0..1000 row 1 sets both channels; 1000..2000 channel 1 to 2500 linearly; 2000..3000 an MP3 marker;
    // 3000..3000 an LED marker (keeps the MP3 wait: 1000); 4000..4400 channel 2 eased in to 500.
    static MotionCurve curve() {
        return MotionCurve({"#1P1500#2P1500T1000", "#1P2500T1000", "#MP3=0001", "#LED-L1#LED-R1", "#2P500T400"},
                           {Easing::Linear, Easing::Linear, Easing::Linear, Easing::Linear, Easing::EaseIn});
    }

private Q_SLOTS:
    void spans() {
        const MotionCurve c = curve();
        QCOMPARE(c.rowCount(), 5);
        QCOMPARE(c.totalMs(), qint64(4400));
        const QList<qint64> starts{0, 1000, 2000, 3000, 4000};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(c.span(i).startMs, starts[i]);
        QVERIFY(c.span(1).move);
        QVERIFY(!c.span(2).move);
        QCOMPARE(c.channels(), (QVector<int>{1, 2}));
    }

    void values_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("t");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("start unknown inside the first row") << 1 << 500.0 << std::optional<double>();
        QTest::newRow("end of the first row") << 1 << 1000.0 << std::optional<double>(1500);
        QTest::newRow("linear half way") << 1 << 1500.0 << std::optional<double>(2000);
        QTest::newRow("held through markers") << 1 << 3500.0 << std::optional<double>(2500);
        QTest::newRow("channel 2 held") << 2 << 4000.0 << std::optional<double>(1500);
        QTest::newRow("eased in, half time quarter way") << 2 << 4200.0 << std::optional<double>(1250);
        QTest::newRow("after the end") << 2 << 9000.0 << std::optional<double>(500);
        QTest::newRow("channel no row sets") << 3 << 1500.0 << std::optional<double>();
        QTest::newRow("channel out of range") << 33 << 1500.0 << std::optional<double>();
    }
    void values() {
        QFETCH(int, channel);
        QFETCH(double, t);
        QFETCH(std::optional<double>, value);
        QCOMPARE(curve().valueAt(channel, t), value);
    }

    // A long list, where a value is found from a pose kept every few rows: channel 1 moves on every row
    // but row 150, channel 3 only at rows 10 and 150; each row takes 10 ms. And a row naming a channel twice.
    void valuesInLongLists_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("t");
        QTest::addColumn<std::optional<double>>("value");
        QStringList rows;
        for (int i = 0; i < 192; ++i)
            rows << (i == 10    ? QStringLiteral("#1P1010#3P1200T10")
                     : i == 150 ? QStringLiteral("#3P1800T10")
                                : QStringLiteral("#1P%1T10").arg(1000 + i));
        const QStringList twice{"#1P1000T100", "#1P1500#1P2000T100"};
        QTest::newRow("before the first row that sets it") << rows << 3 << 50.0 << std::optional<double>();
        QTest::newRow("inside the first row that sets it") << rows << 3 << 105.0 << std::optional<double>();
        QTest::newRow("at the end of that row") << rows << 3 << 110.0 << std::optional<double>(1200);
        QTest::newRow("held over many rows") << rows << 3 << 1000.0 << std::optional<double>(1200);
        QTest::newRow("half way through its next row") << rows << 3 << 1505.0 << std::optional<double>(1500);
        QTest::newRow("held through a row that leaves it") << rows << 1 << 1505.0 << std::optional<double>(1149);
        QTest::newRow("from before that row") << rows << 1 << 1515.0 << std::optional<double>(1150);
        QTest::newRow("half way through the last row") << rows << 1 << 1915.0 << std::optional<double>(1190.5);
        QTest::newRow("after the end") << rows << 3 << 5000.0 << std::optional<double>(1800);
        QTest::newRow("after the end, moved on the last row") << rows << 1 << 5000.0 << std::optional<double>(1191);
        QTest::newRow("named twice: to the last value") << twice << 1 << 150.0 << std::optional<double>(1500);
        QTest::newRow("named twice: after it") << twice << 1 << 200.0 << std::optional<double>(2000);
    }
    void valuesInLongLists() {
        QFETCH(QStringList, rows);
        QFETCH(int, channel);
        QFETCH(double, t);
        QFETCH(std::optional<double>, value);
        const MotionCurve c(rows, QVector<Easing>(rows.size(), Easing::Linear));
        QCOMPARE(c.valueAt(channel, t), value);
        // The points drawn pass through the same values.
        const QVector<QPointF> pts = c.points(channel);
        for (int i = 1; i < pts.size(); ++i)
            if (value && pts[i - 1].x() <= t && t <= pts[i].x() && pts[i].x() > pts[i - 1].x()) {
                const double share = (t - pts[i - 1].x()) / (pts[i].x() - pts[i - 1].x());
                QCOMPARE(pts[i - 1].y() + (pts[i].y() - pts[i - 1].y()) * share, *value);
            }
    }

    // A curve with one width set in place (a drag's preview) is the curve of the rows with that width written
    // in: values at every time, the points drawn, and which channels move. Over 200 rows, so that kept poses
    // are crossed; channel 1 moves on every row, channel 3 only at rows 10 and 150.
    void setPulseMatchesTheEditedRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("pulse");
        QTest::newRow("named, early") << 10 << 3 << 2100;
        QTest::newRow("named, reaches over kept poses") << 10 << 3 << 1800; // now channel 3 holds still
        QTest::newRow("added to a row, over kept poses") << 70 << 3 << 900;
        QTest::newRow("added on a kept pose's row") << 128 << 3 << 950;
        QTest::newRow("first row") << 0 << 1 << 2500;
        QTest::newRow("last row") << 199 << 1 << 600;
        QTest::newRow("added after the last that sets it") << 180 << 3 << 700;
        QTest::newRow("clamped to the pulse range") << 20 << 1 << 4000;
    }
    void setPulseMatchesTheEditedRows() {
        QFETCH(int, row);
        QFETCH(int, channel);
        QFETCH(int, pulse);
        QStringList rows;
        for (int i = 0; i < 200; ++i)
            rows << (i == 10    ? QStringLiteral("#1P1010#3P1200T10")
                     : i == 150 ? QStringLiteral("#1P1100#3P1800T10")
                                : QStringLiteral("#1P%1T10").arg(1000 + i));
        QVector<Easing> easings(rows.size(), Easing::Linear);
        easings[row] = Easing::EaseInOut;
        MotionCurve patched(rows, easings);
        patched.setPulse(row, channel, pulse);
        rows[row] = CmdRows::withPulse(rows.at(row), channel, pulse);
        const MotionCurve rebuilt(rows, easings);
        QCOMPARE(patched.channels(), rebuilt.channels());
        for (int ch : {1, 3}) {
            QCOMPARE(patched.moves(ch), rebuilt.moves(ch));
            QCOMPARE(patched.points(ch, 3), rebuilt.points(ch, 3));
            for (int i = 0; i < rows.size(); ++i) {
                QCOMPARE(patched.valueAfter(ch, i), rebuilt.valueAfter(ch, i));
                QCOMPARE(patched.pulseIn(i, ch), rebuilt.pulseIn(i, ch));
            }
            for (double t = 0; t <= 2010; t += 2.5)
                QCOMPARE(patched.valueAt(ch, t), rebuilt.valueAt(ch, t));
        }
    }

    void rowAtTime_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("row");
        QTest::newRow("before start") << -10.0 << 0;
        QTest::newRow("first row") << 999.0 << 0;
        QTest::newRow("edge belongs to the next row") << 1000.0 << 1;
        QTest::newRow("mp3 marker row") << 2500.0 << 2;
        QTest::newRow("led row takes the mp3 wait") << 3500.0 << 3;
        QTest::newRow("last row") << 4300.0 << 4;
        QTest::newRow("after the end") << 99999.0 << 4;
    }
    void rowAtTime() {
        QFETCH(double, t);
        QFETCH(int, row);
        QCOMPARE(curve().rowAt(t), row);
    }

    void pointsFollowTheEasedCurve() {
        const QVector<QPointF> pts = curve().points(2, 100);
        QCOMPARE(pts.first(), QPointF(1000, 1500));
        QVERIFY(pts.contains(QPointF(4200, 1250)));
        QCOMPARE(pts.last(), QPointF(4400, 500));
        for (int i = 1; i < pts.size(); ++i)
            QVERIFY(pts[i].x() >= pts[i - 1].x());
    }

    // Move times near 2^31 ms add up beyond an int; the points stay bounded by the samples asked for, not by
    // the length of the times (a 5 ms sampling over 2^31 ms would be 400 million points).
    void hugeTimes_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<qint64>("total");
        // A row takes at most 65535 ms: a list passes 2^31 ms from 32,769 such rows on.
        const auto longList = [](int count, const QString &last) {
            QStringList rows;
            for (int i = 0; i < count - 1; ++i)
                rows << (i % 2 ? "#1P2500T65535" : "#1P1500T65535");
            return rows << last;
        };
        QTest::newRow("just past 2^31") << longList(32769, "#1P600T65535") << qint64(32769) * 65535;
        QTest::newRow("past 2^31, a short last row") << longList(33000, "#1P500T1") << qint64(32999) * 65535 + 1;
    }
    void hugeTimes() {
        QFETCH(QStringList, rows);
        QFETCH(qint64, total);
        const MotionCurve c(rows, QVector<Easing>(rows.size(), Easing::EaseInOut));
        QCOMPARE(c.totalMs(), total);
        for (int i = 1; i < c.rowCount(); ++i)
            QVERIFY(c.span(i).startMs > c.span(i - 1).startMs);
        const QVector<QPointF> pts = c.points(1, 5);
        QVERIFY(pts.size() <= rows.size() * (MotionCurve::MaxSamplesPerRow + 2));
        QCOMPARE(pts.last().x(), double(total));
        for (int i = 1; i < pts.size(); ++i)
            QVERIFY(pts[i].x() >= pts[i - 1].x());
        QVERIFY(c.valueAt(1, double(total) - 1).has_value());
        QCOMPARE(c.rowAt(double(total) - 1), rows.size() - 1);
    }

    void emptyList() {
        const MotionCurve c({}, {});
        QCOMPARE(c.rowAt(0), -1);
        QCOMPARE(c.totalMs(), qint64(0));
        QVERIFY(c.points(1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMotionCurve)
#include "tst_motioncurve.moc"
