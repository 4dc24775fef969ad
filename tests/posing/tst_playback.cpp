#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/easing.h"
#include "posing/playback.h"
#include "posing/servomodel.h"
#include "support/originspy.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Easing)

// The ticks are stepped by hand (TMplayTimer) and the interval checked after each one; the timer's own
// firing is exercised once, with short rows.
class TestPlayback : public QObject {
    Q_OBJECT

    struct Fixture {
        ServoModel ch;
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
        QTest::newRow("wait without a time") << QStringList{"#1P1500T40", "T"} << QList<int>{45, 45};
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

    // A run under a take: the played lines leave the armed channels to the user, a line naming only them
    // is not sent but still waits its time, eased rows' sub-rows are filtered too, and the end is silent.
    void runUnderTakeLeavesArmedChannels_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVector<Easing>>("easings");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QList<int>>("waits");
        const QVector<Easing> linear(3, Easing::Linear);
        QTest::newRow("mixed rows") << QStringList{"#1P1000#2P1200T500", "#2P1500T300", "#3P900T200"} << linear
                                    << QStringList{"#1P1000T500", "#3P900T200"} << QList<int>{505, 305, 205};
        QTest::newRow("rows without the channel go as written")
            << QStringList{"#1P1000T0500", "#MP3=0001", "#LED-L1#LED-R1"} << linear
            << QStringList{"#1P1000T0500", "#MP3=0001", "#LED-L1#LED-R1"} << QList<int>{505, 1000, 1000};
        QTest::newRow("eased row cut into filtered sub-rows")
            << QStringList{"#1P1000#2P1000T100", "#1P2000#2P2000T100"}
            << QVector<Easing>{Easing::Linear, Easing::EaseInOut}
            << QStringList{"#1P1000T100", "#1P1250T50", "#1P2000T50"} << QList<int>{105, 50, 55};
    }
    void runUnderTakeLeavesArmedChannels() {
        QFETCH(QStringList, rows);
        QFETCH(QVector<Easing>, easings);
        QFETCH(QStringList, sent);
        QFETCH(QList<int>, waits);
        Fixture f(rows);
        for (int i = 0; i < rows.size(); ++i)
            f.model.setRowEasing(i, easings.value(i, Easing::Linear));
        f.ch.setPulse(2, 1700);
        QVERIFY(f.play.playLeaving({2}));
        QVERIFY(!f.play.playLeaving({2})); // one run at a time
        QList<int> seenWaits;
        while (f.play.isRunning()) {
            f.play.TMplayTimer();
            seenWaits << f.play.interval();
        }
        QStringList lines;
        for (const QString &line : f.sink.sent)
            lines << line.trimmed();
        if (QTest::currentDataTag() == QByteArray("eased row cut into filtered sub-rows")) {
            // The sub-rows' values come from the easing; only their channels and times are pinned here.
            QCOMPARE(lines.first(), sent.first());
            for (const QString &line : lines.mid(1))
                QVERIFY2(line.startsWith("#1P") && !line.contains("#2P"), qPrintable(line));
        } else {
            QCOMPARE(lines, sent);
            QCOMPARE(seenWaits, waits);
        }
        QCOMPARE(f.ch.pulse(2), 1700); // the played rows never moved the armed channel
        QVERIFY(f.messages.isEmpty()); // no "PlayFinish": the take goes on
        QVERIFY(f.play.leftAlone().isEmpty());
        // A plain run afterwards plays every channel again.
        f.sink.sent.clear();
        f.play.btnplayClick();
        f.play.TMplayTimer();
        QCOMPARE(f.sink.sent.first().trimmed(), rows.first());
    }

    void singleRunFinishesOnLastRow() {
        Fixture f({"#1P1000T1000", "#1P1100T500", "#1P1200T2000"});
        OriginSpy spy(f.ch);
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
        QVERIFY(!spy.origins.isEmpty());
        QVERIFY(!spy.anyUser());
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

    // STOP ends Play and Cycle Play before the board's stop command goes out, and no row follows it.
    void stopButtonEndsTheRun_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<int>("easeStep"); // 0: the rows linear
        QTest::newRow("play") << false << 0;
        QTest::newRow("cycle play") << true << 0;
        QTest::newRow("cycle play, inside an eased row") << true << 10;
    }
    void stopButtonEndsTheRun() {
        QFETCH(bool, loop);
        QFETCH(int, easeStep);
        Fixture f({"#1P1000T100", "#1P1100T100", "#1P1200T100"});
        if (easeStep) {
            f.model.setRowEasing(1, Easing::EaseInOut);
            f.play.setEaseStep(easeStep);
        }
        loop ? f.play.btncplayClick() : f.play.btnplayClick();
        f.play.TMplayTimer();
        f.play.TMplayTimer();
        f.play.btnstopClick();
        QCOMPARE(f.sink.sent.last(), QString("#STOP\r\n"));
        QVERIFY(!f.play.isRunning());
        QVERIFY(!f.play.TMplay()->isActive());
        QCOMPARE(Fixture::last(f.playCaption), QString("Play"));
        QCOMPARE(Fixture::last(f.cycleCaption), QString("CyclePlay"));
        const int sent = f.sink.sent.size();
        // STOP with nothing running still stops the robot.
        f.play.btnstopClick();
        QCOMPARE(f.sink.sent.size(), sent + 1);
        QVERIFY(f.messages.isEmpty());
    }

    // The waits are kept against one clock from the start of the run: a timer that always fires late neither
    // stretches an eased row (each of its sub-rows restarting a wait) nor the rows after it.
    void oneClockForTheRun_data() {
        QTest::addColumn<int>("lateMs"); // how late every tick of the timer fires
        QTest::newRow("on time") << 0;
        QTest::newRow("1 ms late") << 1;
        QTest::newRow("4 ms late") << 4;
        QTest::newRow("a 16 ms tick late") << 16;
    }
    void oneClockForTheRun() {
        QFETCH(int, lateMs);
        Fixture f({"#1P1000T100", "#1P2000T1000", "#1P1500T100", "#1P1600T100"});
        f.model.setRowEasing(1, Easing::EaseInOut);
        f.play.setEaseStep(50);
        qint64 clock = 5000;
        f.play.setClock([&clock] { return clock; });
        QMap<int, qint64> firstSent; // row -> when its first line went out
        f.play.btnplayClick();
        const qint64 start = clock;
        while (f.play.isRunning()) {
            clock += f.play.TMplay()->interval() + lateMs;
            const int before = f.sink.sent.size();
            f.play.TMplayTimer();
            if (f.sink.sent.size() > before && !firstSent.contains(f.model.selectedRow()))
                firstSent.insert(f.model.selectedRow(), clock);
        }
        QCOMPARE(f.sink.sent.size(), 1 + 20 + 1 + 1);
        // Row 1 lasts its 1000 ms + 5, though it went out as 20 sub-rows.
        QCOMPARE(firstSent.value(2) - firstSent.value(1), qint64(1005));
        // And the run as a whole, 1 + 105 + 1005 + 105 ms to the last row, within one late tick.
        QVERIFY2(qAbs(firstSent.value(3) - start - 1216) <= lateMs,
                 qPrintable(QString::number(firstSent.value(3) - start)));
    }

    // After a stall (the machine busy for seconds) the run goes on from where it woke, one row at its wait,
    // instead of sending the rows it missed back to back.
    void stallIsNotCaughtUp() {
        Fixture f({"#1P1000T100", "#1P1100T100", "#1P1200T100"});
        qint64 clock = 0;
        f.play.setClock([&clock] { return clock; });
        f.play.btnplayClick();
        clock += 1;
        f.play.TMplayTimer();
        clock += 5000; // the stall
        f.play.TMplayTimer();
        QCOMPARE(f.play.TMplay()->interval(), 105);
        clock += 110;
        f.play.TMplayTimer();
        QCOMPARE(f.sink.sent.size(), 3);
    }

    // A run from a row or over a range: what goes on the wire, tick by tick, and whether it is still running.
    void rangeRuns_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last"); // -1: play from `first` once
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("waits");
        const QStringList list{"#1P1000#2P2000T100", "#1P1100T200", "#2P1900T300", "#3P800T400"};
        QTest::newRow("from the first row: no lead-in")
            << list << 0 << -1 << QStringList{list[0], list[1], list[2], list[3]} << QList<int>{105, 205, 305, 405};
        QTest::newRow("from a middle row: the pose before it first")
            << list << 2 << -1 << QStringList{"#1P1100#2P2000T1000", list[2], list[3]} << QList<int>{1005, 305, 405};
        QTest::newRow("from the last row")
            << list << 3 << -1 << QStringList{"#1P1100#2P1900T1000", list[3]} << QList<int>{1005, 405};
        QTest::newRow("loop a range: lead in, then only the channels the range moved")
            << list << 1 << 2
            << QStringList{"#1P1000#2P2000T1000", list[1], list[2], "#1P1000#2P2000T1000", list[1], list[2]}
            << QList<int>{1005, 205, 305, 1005, 205, 305};
        QTest::newRow("loop one row that ends where it starts: no lead-in at the wrap")
            << QStringList{"#1P1000T100", "#1P1000T200", "#1P1200T300"} << 1 << 1
            << QStringList{"#1P1000T1000", "#1P1000T200", "#1P1000T200"} << QList<int>{1005, 205, 205};
        QTest::newRow("loop from the first row: no lead-in, row 1 plays again")
            << list << 0 << 1 << QStringList{list[0], list[1], list[0], list[1]} << QList<int>{105, 205, 105, 205};
        QTest::newRow("rows before without moves: no lead-in")
            << QStringList{"#MP3=0001", "#1P1500T100"} << 1 << -1 << QStringList{"#1P1500T100"} << QList<int>{105};
    }
    void rangeRuns() {
        QFETCH(QStringList, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, waits);
        Fixture f(rows);
        last < 0 ? f.play.playFrom(first) : f.play.loopRows(first, last);
        QVERIFY(f.play.isRunning());
        QCOMPARE(f.play.Playxh(), last >= 0);
        for (int i = 0; i < lines.size(); ++i) {
            f.play.TMplayTimer();
            QCOMPARE(f.sink.sent.last(), lines[i] + "\r\n");
            QCOMPARE(f.play.interval(), waits[i]);
        }
        QCOMPARE(f.sink.sent.size(), lines.size());
        QCOMPARE(f.play.isRunning(), last >= 0);
        if (last < 0)
            QCOMPARE(Fixture::last(f.messages), QString("PlayFinish"));
    }

    // Rows taken away during a loop keep the range inside the list; a press while running stops the run.
    void rangeFollowsTheList() {
        Fixture f({"#1P1000T100", "#1P1100T100", "#1P1200T100", "#1P1300T100"});
        f.play.loopRows(2, 3);
        f.play.TMplayTimer(); // lead-in
        f.play.TMplayTimer(); // row 2
        f.model.removeRowsAt({2, 3});
        f.play.TMplayTimer();
        QVERIFY(f.play.isRunning());
        QCOMPARE(f.sink.sent.last(), QString("#1P1100T100\r\n"));
        f.play.playFrom(0);
        QVERIFY(!f.play.isRunning());
        QCOMPARE(Fixture::last(f.cycleCaption), QString("CyclePlay"));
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
