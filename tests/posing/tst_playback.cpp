#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "seams/servochannels.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QtTest>

// The ticks are stepped by hand (TMplayTimer) and the interval checked after each one; the timer's own
// firing is exercised once, with short rows.
class TestPlayback : public QObject {
    Q_OBJECT

    struct Fixture {
        ServoValues ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor{ch, model, &sink};
        Playback play{editor};
        QSignalSpy messages{&play, &Playback::message};
        QSignalSpy playCaption{&play, &Playback::playCaptionChanged};
        QSignalSpy cycleCaption{&play, &Playback::cyclePlayCaptionChanged};
        explicit Fixture(const QStringList &rows) {
            for (const QString &r : rows)
                model.AddCmd(r);
        }
        static QString last(const QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); }
    };

private Q_SLOTS:
    void intervals_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("waits"); // interval after each tick
        QTest::newRow("move rows") << QStringList{"#1P1000T1000", "#1P1100T500", "#1P1200T2000"}
                                   << QList<int>{1005, 505, 2005};
        QTest::newRow("leading zero") << QStringList{"#1P1500T0500", "#1P1600T7"} << QList<int>{505, 12};
        QTest::newRow("led first keeps 1 ms") << QStringList{"#LED-L1#LED-R1", "#1P1500T100"} << QList<int>{1, 105};
        QTest::newRow("mp3 then led") << QStringList{"#1P1500T300", "#MP3=0001", "#LED-L0#LED-R0", "#MP3-Pause"}
                                      << QList<int>{305, 1000, 1000, 1000};
        QTest::newRow("time not a number") << QStringList{"#1P1500T40", "#1P1600Tabc"} << QList<int>{45, 45};
    }
    void intervals() {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, waits);
        Fixture f(rows);
        f.play.btnplayClick();
        QVERIFY(f.play.isRunning());
        QCOMPARE(f.play.interval(), 1);
        for (int i = 0; i < rows.size(); ++i) {
            f.play.TMplayTimer();
            QCOMPARE(f.model.selectedRow(), i);
            QCOMPARE(f.sink.sent.last(), rows[i] + "\r\n");
            QCOMPARE(f.play.interval(), waits[i]);
        }
        QCOMPARE(f.sink.sent.size(), rows.size());
    }

    void singleRunFinishesOnLastRow() {
        Fixture f({"#1P1000T1000", "#1P1100T500", "#1P1200T2000"});
        f.play.btnplayClick();
        QCOMPARE(Fixture::last(f.playCaption), QString("Stop"));
        f.play.TMplayTimer();
        f.play.TMplayTimer();
        QVERIFY(f.messages.isEmpty());
        f.play.TMplayTimer();
        QVERIFY(!f.play.isRunning());
        QCOMPARE(Fixture::last(f.messages), QString("PlayFinish"));
        QCOMPARE(Fixture::last(f.playCaption), QString("Play"));
        QCOMPARE(f.ch.pulse(1), 1200);
        QCOMPARE(f.editor.timeText(), QString("2000"));
        QVERIFY(!f.ch.donotsend());
    }

    void loopStartsOver() {
        Fixture f({"#1P1000T1000", "#1P1100T500", "#1P1200T2000"});
        f.play.btncplayClick();
        QVERIFY(f.play.Playxh());
        QCOMPARE(Fixture::last(f.cycleCaption), QString("Stop"));
        for (int i = 0; i < 3; ++i)
            f.play.TMplayTimer();
        QVERIFY(f.play.isRunning());
        QCOMPARE(f.play.interval(), 2005);
        QCOMPARE(f.play.playhang(), 0);
        f.play.TMplayTimer();
        QCOMPARE(f.sink.sent.last(), QString("#1P1000T1000\r\n"));
        QVERIFY(f.messages.isEmpty());
        f.play.btncplayClick();
        QVERIFY(!f.play.isRunning());
        QVERIFY(!f.play.Playxh());
        QCOMPARE(Fixture::last(f.cycleCaption), QString("CyclePlay"));
    }

    void anyStopRestoresBothCaptions_data() {
        QTest::addColumn<bool>("startLoop");
        QTest::addColumn<int>("how"); // 0 Play button, 1 Cycle Play button, 2 no link at a tick
        QTest::newRow("loop stopped by Play") << true << 0;
        QTest::newRow("single stopped by Cycle Play") << false << 1;
        QTest::newRow("loop stopped for lack of link") << true << 2;
        QTest::newRow("single stopped for lack of link") << false << 2;
    }
    void anyStopRestoresBothCaptions() {
        QFETCH(bool, startLoop);
        QFETCH(int, how);
        Fixture f({"#1P1000T10", "#1P1100T10"});
        startLoop ? f.play.btncplayClick() : f.play.btnplayClick();
        f.play.TMplayTimer();
        if (how == 0)
            f.play.btnplayClick();
        else if (how == 1)
            f.play.btncplayClick();
        else {
            f.sink.open = false;
            f.play.TMplayTimer();
        }
        QVERIFY(!f.play.isRunning());
        QVERIFY(!f.play.Playxh());
        QCOMPARE(f.play.playhang(), 0);
        QCOMPARE(Fixture::last(f.playCaption), QString("Play"));
        QCOMPARE(Fixture::last(f.cycleCaption), QString("CyclePlay"));
        // The next Play runs once.
        f.sink.open = true;
        f.play.btnplayClick();
        f.play.TMplayTimer();
        f.play.TMplayTimer();
        QVERIFY(!f.play.isRunning());
        QCOMPARE(Fixture::last(f.messages), QString("PlayFinish"));
    }

    void refusals() {
        Fixture empty({});
        empty.play.btnplayClick();
        empty.play.btncplayClick();
        QVERIFY(!empty.play.isRunning());
        QCOMPARE(empty.messages.count(), 2);
        QCOMPARE(Fixture::last(empty.messages), QString("Listisempty"));

        Fixture closed({"#1P1000T10"});
        closed.sink.open = false;
        closed.play.btnplayClick();
        QVERIFY(!closed.play.isRunning());
        QCOMPARE(closed.messages.count(), 1);
        QCOMPARE(Fixture::last(closed.messages), QString("Notonline"));
        QVERIFY(closed.playCaption.isEmpty());
    }

    void stopButtonSendsAndRunContinues() {
        Fixture f({"#1P1000T10", "#1P1100T10"});
        f.play.btnplayClick();
        f.play.TMplayTimer();
        f.play.btnstopClick();
        QCOMPARE(f.sink.sent.last(), QString("#STOP\r\n"));
        QVERIFY(f.play.isRunning());
        f.play.TMplayTimer();
        QCOMPARE(f.sink.sent.last(), QString("#1P1100T10\r\n"));
    }

    void rowsRemovedDuringRun() {
        Fixture f({"#1P1000T10", "#1P1100T10", "#1P1200T10"});
        f.play.btnplayClick();
        f.play.TMplayTimer();
        f.play.TMplayTimer();
        f.model.removeRowAt(2);
        f.model.removeRowAt(1);
        f.play.TMplayTimer(); // past the end: plays the last row left and finishes
        QCOMPARE(f.sink.sent.last(), QString("#1P1000T10\r\n"));
        QVERIFY(!f.play.isRunning());
    }

    void timerDrivesTheRun() {
        Fixture f({"#1P1000T1", "#2P1100T1", "#3P1200T1"});
        f.play.btnplayClick();
        QVERIFY(f.messages.wait(5000));
        QCOMPARE(f.sink.sent, QStringList({"#1P1000T1\r\n", "#2P1100T1\r\n", "#3P1200T1\r\n"}));
        QCOMPARE(Fixture::last(f.messages), QString("PlayFinish"));
    }
};

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_playback.moc"
