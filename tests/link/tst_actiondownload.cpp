#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "linkfakes.h"
#include "seams/servochannels.h"
#include "shell/messages.h"

#include <QtTest>

namespace {
struct Rig {
    explicit Rig(int timeoutMs = 3000) : d(nullptr, &sink, &rows, &view, &messages) {
        view.attach(d);
        messages.setLanguage(Messages::English, false);
        DispatcherIntervals iv;
        iv.downloadTimeout = timeoutMs;
        iv.loneAck = 20;
        d.setIntervals(iv);
        rows.rows = QStringList{"#1P1500T1000", "#MP3=0001", "#2P900T500"};
    }
    void feed(const QString &chunk) { d.processChunk(chunk); }
    ActionDownload *dl() { return d.download(); }
    RecordingSink sink;
    GridRows rows;
    RecordingView view;
    ServoValues servos;
    Messages messages;
    ReceiveDispatcher d;
};
} // namespace

class TestActionDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeRows() {
        Rig rig;
        QCOMPARE(rig.dl()->btndownClick(), ActionDownload::Start::Started);
        QCOMPARE(rig.view.events, (QStringList{"work:0", "progress:0", "label:0%"}));
        QCOMPARE(rig.sink.sent, QStringList{"#Down\r\n"});
        QVERIFY(rig.dl()->downchaoshi()->isActive());

        rig.view.events.clear();
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("A"));
        QCOMPARE(rig.sink.sent,
                 (QStringList{"#Down\r\n", "#1P1500T1000\r\n", "#MP3=0001\r\n", "#2P900T500\r\n", "#Stop\r\n"}));
        QCOMPARE(rig.view.events.filter(QStringLiteral("label:")),
                 (QStringList{"label:0%", "label:33%", "label:66%", "label:100%"}));
        QCOMPARE(rig.rows.selected, 2);
        QVERIFY(!rig.dl()->DownStart());
        QCOMPARE(rig.dl()->Downhang(), 0);
        QVERIFY(rig.dl()->downchaoshi()->isActive());

        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        rig.feed(QStringLiteral("ADown+OK+004\r\n"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("4"));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download Success : 4\r\n"));
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
        QCOMPARE(rig.sink.sent.size(), 5);
    }

    // The board's last "A" may come alone, a poll before its "Down+OK+": the download still succeeds.
    void lastAckAloneIsNoStrayAck() {
        Rig rig;
        rig.dl()->btndownClick();
        for (int i = 0; i < 3; ++i)
            rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("Down+OK+0"));
        rig.feed(QStringLiteral("04\r\n"));
        QCOMPARE(rig.sink.sent.count(QStringLiteral("#Stop\r\n")), 1);
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download Success : 4\r\n"));
    }

    void refusals_data() {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("empty list") << false << true << false << int(ActionDownload::Start::EmptyList)
                                    << QStringList{"tip1:List is empty"};
        QTest::newRow("no transport") << true << false << false << int(ActionDownload::Start::NotConnected)
                                      << QStringList{};
        QTest::newRow("write fails") << true << true << true << int(ActionDownload::Start::SendFailed)
                                     << QStringList{"work:0", "work:1"};
    }
    void refusals() {
        QFETCH(bool, rows);
        QFETCH(bool, open);
        QFETCH(bool, failWrite);
        QFETCH(int, result);
        QFETCH(QStringList, events);
        Rig rig;
        if (!rows)
            rig.rows.rows.clear();
        rig.sink.open = open;
        rig.sink.failWrites = failWrite;
        QCOMPARE(int(rig.dl()->btndownClick()), result);
        QVERIFY(!rig.dl()->DownStart());
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
        QCOMPARE(rig.view.events, events);
    }

    void timeoutThenLateAck() {
        Rig rig(40);
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        rig.dl()->btndownClick();
        rig.feed(QStringLiteral("A"));
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!rig.dl()->DownStart());
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download timeout"));
        QVERIFY(rig.view.events.contains(QStringLiteral("progress:0")));

        // The board still waits for lines: its next lone "A" is answered with "#Stop" and its result swallowed.
        rig.view.events.clear();
        rig.feed(QStringLiteral("A"));
        QTRY_COMPARE(rig.sink.sent.last(), QStringLiteral("#Stop\r\n"));
        QVERIFY(rig.dl()->Downfiled());
        rig.feed(QStringLiteral("Down+OK+002\r\n"));
        QVERIFY(!rig.dl()->Downfiled());
        QVERIFY(rig.view.events.filter(QStringLiteral("Success")).isEmpty());
        QVERIFY(finished.wait(2000));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download timeout"));
        QCOMPARE(rig.d.usbrxdata(), QString());
    }

    // A stray answer whose "Down+OK+" never came must not swallow the next download's result.
    void newDownloadForgetsOldStrayAck() {
        Rig rig;
        rig.feed(QStringLiteral("A"));
        QTRY_VERIFY(rig.dl()->Downfiled());
        rig.dl()->btndownClick();
        QVERIFY(!rig.dl()->Downfiled());
        for (int i = 0; i < 3; ++i)
            rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("ADown+OK+009\r\n"));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download Success : 9\r\n"));
    }

    void failedRowWriteEndsInTimeout() {
        Rig rig(40);
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        rig.dl()->btndownClick();
        rig.sink.failWrites = true;
        rig.feed(QStringLiteral("A"));
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestActionDownload)
#include "tst_actiondownload.moc"
