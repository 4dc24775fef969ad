// A take laid into the list: the armed channels follow the take within the tolerance, every other channel
// plays exactly as before, and rows the take does not touch stay; and the recorder's clock.

#include "posing/motioncurve.h"
#include "posing/servomodel.h"
#include "posing/takemerge.h"
#include "posing/takerecorder.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

Q_DECLARE_METATYPE(Easing)

namespace {
constexpr int Period = 20;

// Channel `channel` sampled for ms: "ramp" 1000 -> 2000, "sine" around 1500, "flat" at 1700.
TakeReduction::Channel takeOf(int channel, const QString &kind, int ms) {
    TakeReduction::Channel c{channel, {}};
    for (int t = 0; t <= ms; t += Period) {
        double v = 1700;
        if (kind == "ramp")
            v = 1000 + 1000.0 * t / ms;
        else if (kind == "sine")
            v = 1500 + 300 * std::sin(2 * M_PI * t / 1000.0);
        c.samples.append(qRound(v));
    }
    return c;
}
} // namespace

class TestTakeMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layeredOverTheList_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVector<Easing>>("easings");
        QTest::addColumn<QString>("kind"); // the take of channel 2
        QTest::addColumn<int>("takeMs");
        QTest::addColumn<bool>("withinTolerance");
        const QStringList list{"#1P1000#3P1200T500", "#1P2000T1000", "#3P1500T300", "#1P1500#2P900T500"};
        const QVector<Easing> linear(4, Easing::Linear);
        QTest::newRow("empty list: the take's own rows") << QStringList{} << QVector<Easing>{} << "sine" << 2000
                                                         << true;
        QTest::newRow("ramp across the list") << list << linear << "ramp" << 2000 << true;
        QTest::newRow("sine across the list") << list << linear << "sine" << 1500 << true;
        QTest::newRow("take longer than the list") << list << linear << "sine" << 4000 << true;
        QTest::newRow("take shorter: the channel holds") << list << linear << "flat" << 300 << true;
        // No line goes during an MP3 row's wait: the take's motion there is lost, and said.
        QTest::newRow("MP3 row holds the take")
            << QStringList{"#1P1000T500", "#MP3=0001", "#1P1500T500"} << QVector<Easing>(3, Easing::Linear) << "ramp"
            << 2000 << false;
        QTest::newRow("LED row waits as long as the row before")
            << QStringList{"#1P1000T500", "#1P1200T400", "#LED-L1#LED-R0", "#1P1500T500"}
            << QVector<Easing>(4, Easing::Linear) << "sine" << 1800 << false;
        QTest::newRow("eased row is not cut")
            << list << QVector<Easing>{Easing::Linear, Easing::EaseInOut, Easing::Linear, Easing::Linear} << "sine"
            << 1500 << false;
    }
    void layeredOverTheList() {
        QFETCH(QStringList, rows);
        QFETCH(QVector<Easing>, easings);
        QFETCH(QString, kind);
        QFETCH(int, takeMs);
        QFETCH(bool, withinTolerance);
        const QVector<TakeReduction::Channel> take{takeOf(2, kind, takeMs)};
        const TakeMerge::Result r = TakeMerge::merge(rows, easings, take, Period, 10);
        QCOMPARE(r.easings.size(), r.rows.size());
        if (withinTolerance)
            QVERIFY2(r.worstUs <= 10, qPrintable(QString::number(r.worstUs)));
        else
            QVERIFY2(r.worstUs > 10, qPrintable(QString::number(r.worstUs))); // said, not hidden

        const MotionCurve before(rows, easings), after(r.rows, r.easings);
        // The list's length only grows by the take's end (a take into an empty list begins with its pose).
        QCOMPARE(after.totalMs(), rows.isEmpty() ? takeMs + 20 : qMax(before.totalMs(), qint64(takeMs)));
        // The other channels play as they did, wherever the rows were cut.
        for (int t = 0; t <= before.totalMs(); t += 7)
            for (int ch : {1, 3}) {
                const auto was = before.valueAt(ch, t), is = after.valueAt(ch, t);
                QVERIFY2(!was || (is && qAbs(*is - *was) <= 0.5),
                         qPrintable(QStringLiteral("S%1 at %2").arg(ch).arg(t)));
            }
        // Rows the take does not move stay as they were; channel 2's old pair is gone.
        for (const QString &row : rows)
            if (!row.contains('P'))
                QVERIFY(r.rows.contains(row));
        QVERIFY(!r.rows.join('\n').contains("#2P900T"));
    }

    // The recorder samples the armed channels on its clock; late ticks fill the missed samples.
    void recorderSamplesOnItsClock() {
        ServoModel servos;
        TakeRecorder rec(servos);
        QVERIFY(!rec.start()); // nothing armed
        rec.setArmed(3, true);
        rec.setArmed(5, true);
        qint64 now = 0;
        rec.setClock([&] { return now; });
        QSignalSpy recording(&rec, &TakeRecorder::recordingChanged);
        QVERIFY(rec.start());
        rec.setArmed(7, true); // not while a take runs
        QCOMPARE(rec.armed(), (QList<int>{3, 5}));
        servos.setPulse(3, 1600);
        rec.tick(20);
        servos.setPulse(3, 1700);
        servos.setPulse(5, 1000);
        rec.tick(85); // samples at 40, 60 and 80 ms
        rec.stop();
        QCOMPARE(recording.size(), 2);
        QCOMPARE(rec.take().size(), 2);
        QCOMPARE(rec.take().at(0).samples, (QVector<int>{1500, 1600, 1700, 1700, 1700}));
        QCOMPARE(rec.take().at(1).samples, (QVector<int>{1500, 1500, 1000, 1000, 1000}));
        QCOMPARE(rec.durationMs(), 80);
    }

    void recorderStopsAtAnHour() {
        ServoModel servos;
        TakeRecorder rec(servos);
        rec.setArmed(1, true);
        QSignalSpy tooLong(&rec, &TakeRecorder::tooLong);
        QVERIFY(rec.start());
        rec.tick(TakeRecorder::MaxMs + 5000);
        QVERIFY(!rec.isRecording());
        QCOMPARE(tooLong.size(), 1);
        QCOMPARE(rec.durationMs(), TakeRecorder::MaxMs);
    }
};

QTEST_GUILESS_MAIN(TestTakeMerge)
#include "tst_takemerge.moc"
