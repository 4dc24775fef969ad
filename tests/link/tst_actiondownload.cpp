/*
 * Tests the download handshake through the session's dispatcher without a board. A Rig holds a
 * three-row list, a recording sink and a recording view. btndownClick starts the download, each
 * test hands board text to processChunk one chunk at a time, and it then compares what was sent
 * and which events the view got. The run sent "#Down", then one row per lone "A", then "#Stop"
 * after the last row; "Down+OK+<n>" ends it with finished(ok, group). Refusals before anything is
 * sent, the downchaoshi time-out, and answers that come early or late are checked too.
 */
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "linkfakes.h"
#include "posing/servomodel.h"
#include "seams/downloadcapacity.h"
#include "shell/messages.h"
#include "support/sessionrig.h"

#include <QtTest>

namespace {
// The session's download of a three-row list, with a recording link and view; English texts.
struct Rig {
    // timeoutMs becomes the download time-out, so time-out tests can pass 40 ms and end quickly.
    // Three rows make the progress label step 0%, 33%, 66%, 100%.
    explicit Rig(int timeoutMs = 3000) {
        s.session->setView(&view);
        view.attach(d);
        DispatcherIntervals iv;
        iv.downloadTimeout = timeoutMs;
        d.setIntervals(iv);
        s.model().setTexts({"#1P1500T1000", "#MP3=0001", "#2P900T500"});
    }
    // The download sees board text only through the dispatcher, just as it would behind a real
    // transport.
    void feed(const QString &chunk) { d.processChunk(chunk); }
    ActionDownload *dl() { return d.download(); }
    RecordingView view;
    SessionRig s;
    // These references bind into s, which is declared before them and so is already built when
    // they are initialised.
    RecordingSink &sink = s.sink;
    Messages &messages = s.messages;
    ReceiveDispatcher &d = s.dispatcher();
};
} // namespace

class TestActionDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeRows() {
        Rig rig;
        // Starting sends only "#Down" and arms the time-out; no row goes out until the board asks
        // with "A".
        QCOMPARE(rig.dl()->btndownClick(), ActionDownload::Start::Started);
        QCOMPARE(rig.view.events, (QStringList{"work:0", "progress:0", "label:0%"}));
        QCOMPARE(rig.sink.sent, QStringList{"#Down\r\n"});
        QVERIFY(rig.dl()->downchaoshi()->isActive());

        rig.view.events.clear();
        // Each lone "A" requests the next row. After the third row "#Stop" follows at once,
        // without waiting for another "A". The labels are integer percentages of rows sent out of
        // three: 1/3 gives 33%, 2/3 gives 66%.
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("A"));
        QCOMPARE(rig.sink.sent,
                 (QStringList{"#Down\r\n", "#1P1500T1000\r\n", "#MP3=0001\r\n", "#2P900T500\r\n", "#Stop\r\n"}));
        QCOMPARE(rig.view.events.filter(QStringLiteral("label:")),
                 (QStringList{"label:0%", "label:33%", "label:66%", "label:100%"}));
        // The row last sent is left selected, here the third, index 2.
        QCOMPARE(rig.s.model().selectedRow(), 2);
        // All rows are out (DownStart false, Downhang 0), yet the time-out keeps running while the
        // board's answer is awaited.
        QVERIFY(!rig.dl()->DownStart());
        QCOMPARE(rig.dl()->Downhang(), 0);
        QVERIFY(rig.dl()->downchaoshi()->isActive());

        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        // The board's final "A" arrives merged with the answer and asks for nothing. The group
        // "004" is reported as "4" and the prompt is of kind 6. The timer stops and nothing more
        // is sent.
        rig.feed(QStringLiteral("ADown+OK+004\r\n"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("4"));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip6:Download Success : 4\r\n"));
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
        QCOMPARE(rig.sink.sent.size(), 5);
    }

    // The board's last "A" may come alone, a chunk before its "Down+OK+": the download still succeeds.
    void lastAckAloneIsNoStrayAck() {
        Rig rig;
        rig.dl()->btndownClick();
        for (int i = 0; i < 3; ++i)
            rig.feed(QStringLiteral("A"));
        // The fourth "A" comes after "#Stop" already went out and must not send a second "#Stop".
        // The answer, cut after "Down+OK+0", is joined from two chunks before it is acted on.
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("Down+OK+0"));
        rig.feed(QStringLiteral("04\r\n"));
        QCOMPARE(rig.sink.sent.count(QStringLiteral("#Stop\r\n")), 1);
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip6:Download Success : 4\r\n"));
    }

    // A list of more lines or bytes than the board keeps of one download is refused before "#Down": the board
    // would stop acknowledging and the download end in a time-out.
    void beyondWhatTheBoardKeeps_data() {
        // Each row gives a list size, its repeated row text, and whether the start must be
        // refused.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("refused");
        const QString shortRow = QStringLiteral("#1P1500T001");
        // The longest move rows the list holds: 128 pairs, 1,026 bytes; 4,088 of them fit in the bytes kept.
        const QString longRow = QStringLiteral("#10P1500").repeated(128) + QStringLiteral("T1");
        // Derived from DownloadCapacity::MaxBytes, so this boundary follows the constant rather
        // than a written number.
        const int longRows = int(DownloadCapacity::MaxBytes / longRow.size());
        QTest::newRow("as many rows as it keeps") << DownloadCapacity::MaxRows << shortRow << false;
        QTest::newRow("one row more") << DownloadCapacity::MaxRows + 1 << shortRow << true;
        QTest::newRow("10,050 rows") << 10050 << shortRow << true;
        QTest::newRow("as many bytes as it keeps") << longRows << longRow << false;
        QTest::newRow("one long row more") << longRows + 1 << longRow << true;
    }
    void beyondWhatTheBoardKeeps() {
        QFETCH(int, rows);
        QFETCH(QString, row);
        QFETCH(bool, refused);
        Rig rig;
        rig.s.model().setTexts(QStringList(rows, row));
        // fitsBoard is checked by itself, so the boundary is tested apart from the start path.
        QCOMPARE(rig.dl()->fitsBoard(), !refused);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("download refused")));
        const ActionDownload::Start start = rig.dl()->btndownClick();
        if (!refused) {
            QCOMPARE(start, ActionDownload::Start::Started);
            return;
        }
        QCOMPARE(start, ActionDownload::Start::TooLarge);
        QVERIFY(rig.sink.sent.isEmpty());
        QVERIFY(!rig.dl()->DownStart());
        // The tip fills DownTooLarge with the row count, the total characters, and both limits.
        // The total is computed as qint64 before multiplying. For example, 10,050 short rows of 11
        // characters give 110,550.
        QCOMPARE(rig.view.events, QStringList{QStringLiteral("tip1:") + rig.messages.GetText("DownTooLarge")
                                                                            .arg(rows)
                                                                            .arg(qint64(rows) * row.size())
                                                                            .arg(DownloadCapacity::MaxRows)
                                                                            .arg(DownloadCapacity::MaxBytes)});
    }

    void refusals_data() {
        // A bool column: false clears the list, giving the empty-list case.
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("badRow"); // a row the wire would refuse, appended to the list
        // Each row gives the start result and exactly which events the view must get; the view may
        // get none at all.
        QTest::newRow("empty list") << false << true << false << int(ActionDownload::Start::EmptyList)
                                    << QStringList{"tip1:List is empty"} << QString();
        QTest::newRow("no transport") << true << false << false << int(ActionDownload::Start::NotConnected)
                                      << QStringList{} << QString();
        // The failed "#Down" write disables the work area and enables it again, and sent stays
        // empty.
        QTest::newRow("write fails") << true << true << true << int(ActionDownload::Start::SendFailed)
                                     << QStringList{"work:0", "work:1"} << QString();
        // Refused before "#Down": the board is never left waiting for rows that cannot be sent.
        QTest::newRow("row with a line break")
            << true << true << false << int(ActionDownload::Start::RefusedRow)
            << QStringList{"tip1:A command holding a control character was not sent."} << "#1P1500T10\r\n#Format";
        QTest::newRow("row with a pulse of 9000")
            << true << true << false << int(ActionDownload::Start::RefusedRow)
            << QStringList{"tip1:A command with a pulse width outside 500..2500 was not sent."} << "#1P9000T10";
    }
    void refusals() {
        QFETCH(bool, rows);
        QFETCH(bool, open);
        QFETCH(bool, failWrite);
        QFETCH(int, result);
        QFETCH(QStringList, events);
        QFETCH(QString, badRow);
        Rig rig;
        if (!rows)
            rig.s.model().clear();
        if (!badRow.isEmpty())
            rig.s.model().AddCmd(badRow);
        // The link's state is set after the list is ready, just before the start it affects.
        rig.sink.open = open;
        rig.sink.failWrites = failWrite;
        QCOMPARE(int(rig.dl()->btndownClick()), result);
        // Whatever the refusal, no download is left running: not started, no timer, nothing on the
        // wire.
        QVERIFY(!rig.dl()->DownStart());
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
        QCOMPARE(rig.view.events, events);
        QVERIFY(rig.sink.sent.isEmpty());
    }

    // The time-out ends the board's side of the download with "#Stop" at once; the board's answer to that is
    // swallowed, and a late lone "A" is no request any more.
    void timeoutEndsTheBoardsDownload() {
        // A 40 ms time-out; one "A" sends the first row, then silence. The time-out sends "#Stop"
        // and finishes with false and an empty group. Downfiled marks the board's answer to that
        // "#Stop" as still owed.
        Rig rig(40);
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        rig.dl()->btndownClick();
        rig.feed(QStringLiteral("A"));
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QVERIFY(!rig.dl()->DownStart());
        QVERIFY(rig.dl()->Downfiled());
        QCOMPARE(rig.sink.sent, (QStringList{"#Down\r\n", "#1P1500T1000\r\n", "#Stop\r\n"}));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Download timeout"));
        QVERIFY(rig.view.events.contains(QStringLiteral("progress:0")));

        rig.view.events.clear();
        // The late "A" and the answer are absorbed while Downfiled is set. They clear it, send
        // nothing, add no event and raise no second finished.
        rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("Down+OK+002\r\n"));
        QVERIFY(!rig.dl()->Downfiled());
        QCOMPARE(rig.sink.sent.size(), 3);
        QVERIFY(rig.view.events.isEmpty());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
    }

    // An abandoned download whose "Down+OK+" never came must not swallow the next download's result.
    void newDownloadForgetsAbandonedOne() {
        Rig rig(40);
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        // The first download times out with no "A" at all, leaving Downfiled set. Starting again
        // clears it, so "Down+OK+009" counts as the new download's success.
        rig.dl()->btndownClick();
        QVERIFY(finished.wait(2000));
        QVERIFY(rig.dl()->Downfiled());
        rig.dl()->btndownClick();
        QVERIFY(!rig.dl()->Downfiled());
        for (int i = 0; i < 3; ++i)
            rig.feed(QStringLiteral("A"));
        rig.feed(QStringLiteral("ADown+OK+009\r\n"));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip6:Download Success : 9\r\n"));
    }

    // The board reports the group stored before every row went out and was acknowledged: a failure, with the
    // number it named, and nothing more is sent.
    void earlyAnswerFails_data() {
        // acknowledged counts rows whose following "A" arrived, and rowsSent counts rows written.
        // For "after the first row": the first "A" sends row 1; the second acknowledges it and
        // sends row 2; then the answer comes, giving 1 and 2. In the last case three "A"s send all
        // three rows and "#Stop", but row 3 was never acknowledged, giving 2.
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<int>("acknowledged");
        QTest::addColumn<int>("rowsSent");
        QTest::newRow("after the first row") << QStringList{"A", "A", "Down+OK+007\r\n"} << 1 << 2;
        // An answer before any "A" means nothing beyond "#Down" ever went out.
        QTest::newRow("before any row") << QStringList{"Down+OK+007\r\n"} << 0 << 0;
        QTest::newRow("merged with the request for row 1") << QStringList{"ADown+OK+007\r\n"} << 0 << 1;
        QTest::newRow("after #Stop, last row unacknowledged")
            << QStringList{"A", "A", "A", "Down+OK+007\r\n"} << 2 << 3;
    }
    void earlyAnswerFails() {
        QFETCH(QStringList, chunks);
        QFETCH(int, acknowledged);
        QFETCH(int, rowsSent);
        Rig rig;
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        QCOMPARE(rig.dl()->btndownClick(), ActionDownload::Start::Started);
        for (const QString &c : chunks)
            rig.feed(c);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("7"));
        // DownEarlyAnswer is filled with the acknowledged rows and the list's three rows.
        QCOMPARE(rig.view.events.last(),
                 QStringLiteral("tip1:") + rig.messages.GetText("DownEarlyAnswer").arg(acknowledged).arg(3));
        QVERIFY(rig.view.events.filter(QStringLiteral("Success")).isEmpty());
        QVERIFY(!rig.dl()->DownStart());
        QVERIFY(!rig.dl()->downchaoshi()->isActive());
        const int sentBefore = int(rig.sink.sent.size());
        // "#Down" plus the rows written, plus "#Stop" only when all three went. "After the first
        // row" gives 1 + 2 = 3.
        QCOMPARE(sentBefore, 1 + rowsSent + (rowsSent == 3 ? 1 : 0));
        // The board's further "A"s ask for nothing: no row and no "#Stop" follow.
        rig.feed(QStringLiteral("A"));
        // An "A" merged into a key report after the failure also requests nothing.
        rig.feed(QStringLiteral("AKey=L_1U\r\n"));
        QCOMPARE(rig.sink.sent.size(), sentBefore);
    }

    void failedRowWriteEndsInTimeout() {
        Rig rig(40);
        QSignalSpy finished(rig.dl(), &ActionDownload::finished);
        rig.dl()->btndownClick();
        // failWrites is set only after the start, so "#Down" goes through and the first row write
        // is the one that fails.
        rig.sink.failWrites = true;
        rig.feed(QStringLiteral("A"));
        // A failed row write does not end the download by itself; the 40 ms time-out ends it as a
        // failure.
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
    }
};

// A QCoreApplication without widgets is enough here; the timers and QSignalSpy::wait need only its
// event loop.
QTEST_GUILESS_MAIN(TestActionDownload)
#include "tst_actiondownload.moc"
