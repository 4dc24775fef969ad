// Play, Cycle Play and STOP of the real window: captions, the wait after each row, the end of a run.

#include "posing/playback.h"
#include "posingwindow.h"

#include <QLineEdit>
#include <QPushButton>

class TestPlaybackButtons : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;
    QList<int> m_intervals; // TMplay's interval after each tick

    Playback &playback() const { return w->posing->playback(); }
    QString text(const char *key) const { return w->messages->GetText(key); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        m_intervals.clear();
        // Connected after the playback's own slot, so it sees the interval the tick left behind.
        connect(playback().TMplay(), &QTimer::timeout, this, [this] { m_intervals.append(playback().interval()); });
    }
    void cleanup() { w.reset(); }

    void playOnceWaitsEachRowsTime() {
        w->fillRows({"#1P1600T10", "#LED-L1#LED-R0", "#1P1700T20", "#2P900T0"});
        w->tab->btnplay->click();
        QVERIFY(playback().isRunning());
        QCOMPARE(playback().interval(), 1);
        QCOMPARE(w->tab->btnplay->text(), text("Stop"));
        QTRY_VERIFY(!playback().isRunning());
        QCOMPARE(w->sink.sent, (QStringList{"#1P1600T10\r\n", "#LED-L1#LED-R0\r\n", "#1P1700T20\r\n", "#2P900T0\r\n"}));
        // row time + 5 ms; an LED row keeps the wait before it.
        QCOMPARE(m_intervals, (QList<int>{15, 15, 25, 5}));
        QCOMPARE(w->tab->btnplay->text(), text("Play"));
        QCOMPARE(w->promptText(), text("PlayFinish"));
        QCOMPARE(w->model().selectedRow(), 3);
        QCOMPARE(w->tab->GridCmd->selectionModel()->selectedRows().value(0).row(), 3);
        QCOMPARE(w->servos->pulse(1), 1700);
        QCOMPARE(w->servos->pulse(2), 900);
        QCOMPARE(w->tab->Edittime->text(), QString("0"));
    }

    void mp3RowWaitsOneSecond() {
        w->fillRows({"#1P1600T10", "#MP3=0001"});
        w->tab->btnplay->click();
        QTRY_COMPARE(m_intervals.size(), 2);
        QCOMPARE(m_intervals, (QList<int>{15, 1000}));
        QTRY_VERIFY(!playback().isRunning());
    }

    void cyclePlayLoopsUntilPressedAgain() {
        w->fillRows({"#1P1600T0", "#1P1700T0"});
        w->tab->btncplay->click();
        QCOMPARE(w->tab->btncplay->text(), text("Stop"));
        QVERIFY(playback().Playxh());
        QTRY_VERIFY(w->sink.sent.size() >= 5);
        QCOMPARE(w->sink.sent.mid(0, 5),
                 (QStringList{"#1P1600T0\r\n", "#1P1700T0\r\n", "#1P1600T0\r\n", "#1P1700T0\r\n", "#1P1600T0\r\n"}));
        w->tab->btncplay->click();
        QVERIFY(!playback().isRunning());
        QVERIFY(!playback().Playxh());
        QCOMPARE(w->tab->btncplay->text(), text("CyclePlay"));
        QCOMPARE(w->promptText(), QString()); // a stopped loop does not finish
    }

    // Either button stops a run the other started; both captions come back and the next Play runs once.
    void eitherButtonStopsAnyRun() {
        w->fillRows({"#1P1600T5000", "#1P1700T5000"});
        w->tab->btncplay->click();
        QTRY_COMPARE(w->sink.sent.size(), 1);
        w->tab->btnplay->click();
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->tab->btnplay->text(), text("Play"));
        QCOMPARE(w->tab->btncplay->text(), text("CyclePlay"));
        QVERIFY(!playback().Playxh());

        w->tab->btnplay->click();
        QTRY_COMPARE(w->sink.sent.size(), 2);
        w->tab->btncplay->click();
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->tab->btnplay->text(), text("Play"));
    }

    void runningCaptionSurvivesLanguageSwitch() {
        w->fillRows({"#1P1600T5000"});
        w->tab->btncplay->click();
        w->window->MenuEnglishClick();
        QTRY_COMPARE(w->tab->btnplay->text(), QString("Play"));
        QTRY_COMPARE(w->tab->btncplay->text(), QString("Stop"));
        w->tab->btncplay->click();
        QCOMPARE(w->tab->btncplay->text(), QString("Cycle Play"));
        w->window->MenuChineseClick();
        QTRY_COMPARE(w->tab->btncplay->text(), QString::fromUtf8("循环运行"));
    }

    // The red STOP ends Play and Cycle Play at once, then stops the robot: no row follows "#STOP".
    void stopButtonEndsTheRun_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("play") << false;
        QTest::newRow("cycle play") << true;
    }
    void stopButtonEndsTheRun() {
        QFETCH(bool, loop);
        w->fillRows({"#1P1600T2000", "#1P1700T0"}); // the first row waits long enough for STOP under load
        (loop ? w->tab->btncplay : w->tab->btnplay)->click();
        QTRY_COMPARE(w->sink.sent.size(), 1);
        w->panel->stopButton()->click();
        QVERIFY(!playback().isRunning());
        QVERIFY(!playback().TMplay()->isActive());
        QCOMPARE(w->tab->btnplay->text(), text("Play"));
        QCOMPARE(w->tab->btncplay->text(), text("CyclePlay"));
        QCOMPARE(w->sink.sent, (QStringList{"#1P1600T2000\r\n", "#STOP\r\n"}));
    }

    void emptyListOrNoLink() {
        w->tab->btnplay->click();
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->promptText(), text("Listisempty"));
        w->closePrompt();

        w->fillRows({"#1P1600T0"});
        w->sink.open = false;
        w->tab->btncplay->click();
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->tab->btncplay->text(), text("CyclePlay"));
        QCOMPARE(w->promptText(), text("Notonline")); // says why nothing starts
    }

    void lostLinkStopsRunAndRestoresCaptions() {
        w->fillRows({"#1P1600T20", "#1P1700T20"});
        w->tab->btncplay->click();
        QTRY_COMPARE(w->sink.sent.size(), 1);
        w->sink.open = false;
        QTRY_VERIFY(!playback().isRunning());
        QCOMPARE(w->tab->btncplay->text(), text("CyclePlay"));
        QVERIFY(!playback().Playxh());
    }
};

QTEST_MAIN(TestPlaybackButtons)
#include "tst_playbackbuttons.moc"
