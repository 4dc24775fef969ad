/*
 * Tests DownloadVerifier, which reads back the group a board reports after an action download,
 * using "#FRead-<n>.txt", and compares the stored rows with the lines that were sent. Rig wires a
 * SessionRig with a recording sink and view, a three-row list and a 300 ms verifier timeout;
 * download() drives ActionDownload and ends with the board's "Down+OK+007". The static helpers
 * firstDifference, groupNumber and describe are tested directly. The other cases feed reply text
 * through ReceiveDispatcher::processChunk and read the Result carried by the finished signal:
 * reads split into chunks, unasked traffic, early answers, abandoned reads, a disabled verifier,
 * unasked answers and timed-out downloads.
 */
#include "link/actiondownload.h"
#include "link/linkfakes.h"
#include "link/receivedispatcher.h"
#include "session/downloadverifier.h"
#include "shell/messages.h"
#include "support/sessionrig.h"

#include <QtTest>

using Difference = DownloadVerifier::Difference;
// Needed so the optional Difference can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::optional<Difference>)

namespace QTest {
// Lets a failing QCOMPARE print "none" or "sent 1, stored -1"; QTest frees the returned string
// with delete[], so it must come from qstrdup.
template <> inline char *toString(const std::optional<Difference> &d) {
    if (!d)
        return qstrdup("none");
    return qstrdup(("sent " + QByteArray::number(d->sent) + ", stored " + QByteArray::number(d->stored)).constData());
}
} // namespace QTest

// Verify after download: the group the board names is read back and compared with the lines sent, whatever
// way the board's replies are cut into chunks and mixed with unasked traffic.
class TestDownloadVerifier : public QObject {
    Q_OBJECT

    // The session's download of a three-row list, verified; a recording link and view, English texts.
    struct Rig {
        RecordingView view;
        SessionRig s;
        // These references bind to members of s, which is declared before them and so is built
        // first.
        RecordingSink &sink = s.sink;
        Messages &messages = s.messages;
        ReceiveDispatcher &d = s.dispatcher();
        // Built after d, from d's download action and from d itself; the texts come from a lambda,
        // so setTexts calls made after construction (here and in listRowIsNamed) are what gets
        // compared.
        DownloadVerifier verifier{*d.download(), d, [this] { return s.model().texts(); }};
        // Records every finished emission; result() reads the last one.
        QSignalSpy results{&verifier, &DownloadVerifier::finished};
        Rig() {
            s.session->setView(&view);
            view.attach(d);
            s.model().setTexts({"#1P1500T1000", "#MP3=0001", "#2P900T500"});
            verifier.setEnabled(true);
            // A short timeout, so the "board stops sending" case ends in NoAnswer quickly.
            verifier.setTimeoutInterval(300);
        }
        void feed(const QString &chunk) { d.processChunk(chunk); }
        // Downloads the rows; the board answers "Down+OK+007".
        void download() {
            QCOMPARE(d.download()->btndownClick(), ActionDownload::Start::Started);
            // One "A" per model row, then one more with the answer: four in all for the three
            // default rows.
            for (int i = 0; i < s.model().count(); ++i)
                feed("A");
            feed("ADown+OK+007\r\n");
        }
        DownloadVerifier::Result result() const {
            // With no finished signal yet, this returns a default Result.
            return results.isEmpty() ? DownloadVerifier::Result{}
                                     : results.last().at(0).value<DownloadVerifier::Result>();
        }
    };

private Q_SLOTS:
    // QSignalSpy stores arguments as QVariant, so Result must be registered before any spy sees
    // it.
    void initTestCase() { qRegisterMetaType<DownloadVerifier::Result>(); }

    void firstDifference_data() {
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<std::optional<Difference>>("diff");
        // A default-constructed optional means "no difference".
        const std::optional<Difference> same;
        QTest::newRow("same") << QStringList{"a", "b"} << QStringList{"a", "b"} << same;
        QTest::newRow("blanks around ignored") << QStringList{"a", "b"} << QStringList{" a", "b\t"} << same;
        // The pair holds 0-based indices into sent and stored; here both lists first differ at
        // index 1.
        QTest::newRow("second differs") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "y"}
                                        << std::optional<Difference>({1, 1});
        // -1 marks the list that ran out before the difference.
        QTest::newRow("board holds fewer")
            << QStringList{"a", "b"} << QStringList{"a"} << std::optional<Difference>({1, -1});
        QTest::newRow("board holds more")
            << QStringList{"a"} << QStringList{"a", "b"} << std::optional<Difference>({-1, 1});
        QTest::newRow("board holds none") << QStringList{"a"} << QStringList{} << std::optional<Difference>({0, -1});
        // The board keeps an empty row, but a read never returns one.
        QTest::newRow("empty row inside the list") << QStringList{"a", "", "b"} << QStringList{"a", "b"} << same;
        // A row made only of blanks counts as empty.
        QTest::newRow("blank rows at both ends") << QStringList{" ", "a", "b", ""} << QStringList{"a", "b"} << same;
        QTest::newRow("difference after an empty row")
            << QStringList{"a", "", "b", "c"} << QStringList{"a", "b", "x"} << std::optional<Difference>({3, 2});
        QTest::newRow("only empty rows sent") << QStringList{"", ""} << QStringList{} << same;
    }
    void firstDifference() {
        QFETCH(QStringList, sent);
        QFETCH(QStringList, stored);
        QFETCH(std::optional<Difference>, diff);
        QCOMPARE(DownloadVerifier::firstDifference(sent, stored), diff);
    }

    void groupNumbers() {
        // The leading '+' and zeros are dropped: "+007" gives "7"; an empty input gives a null
        // string.
        QCOMPARE(DownloadVerifier::groupNumber("+007"), QString("7"));
        QCOMPARE(DownloadVerifier::groupNumber("+100"), QString("100"));
        QCOMPARE(DownloadVerifier::groupNumber("12"), QString("12"));
        QCOMPARE(DownloadVerifier::groupNumber(""), QString());
    }

    // The read-back in pieces: whole, split at every byte, mixed with gamepad keys and the tilt stream.
    void readBack_data() {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("row");
        // A complete read-back: the three rows between "#Start" and "#End".
        const QString good = "#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n#2P900T500\r\n#End\r\n";
        QTest::newRow("match") << QStringList{good} << int(DownloadVerifier::Outcome::Match) << 0;
        QStringList bytes;
        // One chunk per character, so the read is split at every possible point.
        for (const QChar c : good)
            bytes << QString(c);
        QTest::newRow("match, a byte at a time") << bytes << int(DownloadVerifier::Outcome::Match) << 0;
        // Gamepad and tilt lines before "#Start" and after "#End" are ignored.
        QTest::newRow("match amid unasked traffic before and after the read")
            << QStringList{"Key=5D\r\nMPU6050-P:1.0,R:2.0,Y:3.0\r\n#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n",
                           "#2P900T500\r\n#End\r\nAGF\r\nKey=5U\r\n"}
            << int(DownloadVerifier::Outcome::Match) << 0;
        // Inside the read every line is the group's: a stored row that reads like a board report is no match.
        QTest::newRow("stored row that reads like a gamepad report")
            << QStringList{"#Start\r\n#1P1500T1000\r\nKey=5D\r\n#MP3=0001\r\n#2P900T500\r\n#End\r\n"}
            << int(DownloadVerifier::Outcome::Mismatch) << 2;
        QTest::newRow("third row stored wrong")
            << QStringList{"#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n", "#2P900T501\r\n#End\r\n"}
            << int(DownloadVerifier::Outcome::Mismatch) << 3;
        // With "#MP3=0001" gone, row 2 compares "#MP3=0001" against "#2P900T500".
        QTest::newRow("a row missing") << QStringList{"#Start\r\n#1P1500T1000\r\n#2P900T500\r\n#End\r\n"}
                                       << int(DownloadVerifier::Outcome::Mismatch) << 2;
        // Without "#End" the verifier's 300 ms timeout ends the read with NoAnswer, and row stays
        // 0.
        QTest::newRow("board stops sending")
            << QStringList{"#Start\r\n#1P1500T1000\r\n"} << int(DownloadVerifier::Outcome::NoAnswer) << 0;
    }
    void readBack() {
        QFETCH(QStringList, chunks);
        QFETCH(int, outcome);
        QFETCH(int, row);
        Rig rig;
        rig.download();
        // The group "+007" from the answer becomes the read request for "7.txt".
        QTRY_COMPARE(rig.sink.sent.last(), QString("#FRead-7.txt\r\n"));
        QVERIFY(rig.verifier.isRunning());
        for (const QString &c : chunks)
            rig.feed(c);
        QTRY_COMPARE(rig.results.size(), 1);
        const DownloadVerifier::Result r = rig.result();
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.group, QString("7"));
        QCOMPARE(r.row, row);
        // The expected text uses the 1-based row, the sent text at row - 1, and the stored row or
        // the VerifyMissing text when it is empty.
        if (outcome == int(DownloadVerifier::Outcome::Mismatch))
            QCOMPARE(DownloadVerifier::describe(r, rig.messages),
                     rig.messages.GetText("VerifyMismatch")
                         .arg("7", QString::number(row), rig.s.model().rowText(row - 1),
                              r.stored.isEmpty() ? rig.messages.GetText("VerifyMissing") : r.stored));
        QVERIFY(!rig.verifier.isRunning());
    }

    // An eased row goes as sub-rows: a wrong sub-row is named by its list row and its place in that row; an empty
    // list row, stored by the board but never read back, is no difference.
    void listRowIsNamed_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("second sub-row of row 2 stored wrong")
            << QStringList{"#1P1500T1000", "#1P1750T50", "#1P2000T51", "#MP3=0001"}
            << "Verify failed: row 2 (sub-row 2 of 2) of action group 7 differs. Sent: #1P2000T50 Board: #1P2000T51";
        QTest::newRow("row after the empty row stored wrong")
            << QStringList{"#1P1500T1000", "#1P1750T50", "#1P2000T50", "#MP3=0002"}
            << "Verify failed: row 4 of action group 7 differs. Sent: #MP3=0001 Board: #MP3=0002";
        QTest::newRow("board misses the last row")
            << QStringList{"#1P1500T1000", "#1P1750T50", "#1P2000T50"}
            << "Verify failed: row 4 of action group 7 differs. Sent: #MP3=0001 Board: (none)";
        QTest::newRow("board holds one more line")
            << QStringList{"#1P1500T1000", "#1P1750T50", "#1P2000T50", "#MP3=0001", "#9P900T9"}
            << "Verify failed: row 5 of action group 7 differs. Sent: (none) Board: #9P900T9";
        QTest::newRow("all there") << QStringList{"#1P1500T1000", "#1P1750T50", "#1P2000T50", "#MP3=0001"}
                                   << "Verified: action group 7 on the board is what was sent";
    }
    void listRowIsNamed() {
        QFETCH(QStringList, stored);
        QFETCH(QString, message);
        Rig rig;
        // List rows: 1 plain, 2 eased (two sub-rows), 3 empty, 4 an MP3 row.
        rig.s.model().setTexts({"#1P1500T1000", "#1P1750T50", "#1P2000T50", "", "#MP3=0001"});
        // Each sent line is mapped to its 0-based list row. For example, the stored "#1P2000T51"
        // sits at sent index 2, which maps to list row 1, so it is reported as row 2, sub-row 2 of
        // 2. An extra line is numbered one past the last list row, which gives row 5.
        rig.verifier.setSourceRows([] { return QVector<int>{0, 1, 1, 2, 3}; });
        rig.download();
        QTRY_COMPARE(rig.sink.sent.last(), QString("#FRead-7.txt\r\n"));
        // The whole read-back arrives in one chunk.
        rig.feed("#Start\r\n" + stored.join("\r\n") + "\r\n#End\r\n");
        QTRY_COMPARE(rig.results.size(), 1);
        QCOMPARE(DownloadVerifier::describe(rig.result(), rig.messages), message);
    }

    // A board that reports the group stored early fails the download, and what it holds is still read back.
    void earlyAnswerIsStillVerified() {
        Rig rig;
        QSignalSpy finished(rig.d.download(), &ActionDownload::finished);
        QCOMPARE(rig.d.download()->btndownClick(), ActionDownload::Start::Started);
        // Only one "A" comes before the answer, not four, so the download finishes at once with
        // false.
        rig.feed("A");
        rig.feed("ADown+OK+007\r\n");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // The verifier still reads the group back after the failed download.
        QTRY_COMPARE(rig.sink.sent.last(), QString("#FRead-7.txt\r\n"));
        rig.feed("#Start\r\n#1P1500T1000\r\n#End\r\n");
        QTRY_COMPARE(rig.results.size(), 1);
        QCOMPARE(DownloadVerifier::describe(rig.result(), rig.messages),
                 QString("Verify failed: row 2 of action group 7 differs. Sent: #MP3=0001 Board: (none)"));
    }

    // A read-back the walk abandons (the board stops, the link drops) is no answer, not a comparison of part.
    void abandonedReadIsNoAnswer() {
        Rig rig;
        // The verifier's own timer is pushed far out, so the 50 ms read timeout in the dispatcher
        // is what ends the read. ignoreMessage expects the dispatcher's "read abandoned" warning.
        rig.verifier.setTimeoutInterval(60000);
        rig.d.setReadTimeout(50);
        rig.download();
        QTRY_COMPARE(rig.sink.sent.last(), QString("#FRead-7.txt\r\n"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read abandoned")));
        // No "#End" arrives, so the read is dropped part-way.
        rig.feed("#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n#2P900T500\r\n");
        QTRY_COMPARE(rig.results.size(), 1);
        QCOMPARE(int(rig.result().outcome), int(DownloadVerifier::Outcome::NoAnswer));
    }

    void offDoesNothing() {
        Rig rig;
        // The download still runs, but no read request is sent and no result is emitted.
        rig.verifier.setEnabled(false);
        rig.download();
        // Lets any queued reaction run before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!rig.sink.sent.contains("#FRead-7.txt\r\n"));
        QVERIFY(rig.results.isEmpty());
    }

    void unaskedDownOkIsNotVerified() {
        Rig rig;
        // No download was started, so this answer sends no read request.
        rig.feed("Down+OK+003\r\n");
        QCoreApplication::processEvents();
        QVERIFY(rig.sink.sent.isEmpty());
        QVERIFY(rig.results.isEmpty());
    }

    void timedOutDownloadIsNotVerified() {
        Rig rig;
        DispatcherIntervals iv;
        // No "A" is ever fed, so the download reaches this short timeout and sends only "#Down"
        // and then "#Stop".
        iv.downloadTimeout = 20;
        rig.d.setIntervals(iv);
        QCOMPARE(rig.d.download()->btndownClick(), ActionDownload::Start::Started);
        QSignalSpy finished(rig.d.download(), &ActionDownload::finished);
        QVERIFY(finished.wait());
        QCoreApplication::processEvents();
        QVERIFY(rig.results.isEmpty());
        QCOMPARE(rig.sink.sent, (QStringList{"#Down\r\n", "#Stop\r\n"}));
    }
};

// Runs under a QCoreApplication; no widgets are needed.
QTEST_GUILESS_MAIN(TestDownloadVerifier)
#include "tst_downloadverifier.moc"
