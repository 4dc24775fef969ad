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
        QCOMPARE(c.totalMs(), 4400);
        const QList<int> starts{0, 1000, 2000, 3000, 4000};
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

    void emptyList() {
        const MotionCurve c({}, {});
        QCOMPARE(c.rowAt(0), -1);
        QCOMPARE(c.totalMs(), 0);
        QVERIFY(c.points(1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMotionCurve)
#include "tst_motioncurve.moc"
