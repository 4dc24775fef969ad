/*
 * Runs the post-download check end to end: the Rig wires a ReceiveDispatcher to recording fakes,
 * and a DownloadVerifier pulls the rows that were sent through a lambda. After the board's
 * "Down+OK+007", the verifier asks for file 7.txt. The test feeds the read-back in chunks and
 * reads the Result from the verifier's finished signal: outcome, group, the 1-based row that
 * differs, and the stored text. The static helpers firstDifference and groupNumber are checked on
 * their own, with plain values.
 */
#include "link/actiondownload.h"
#include "link/downloadverifier.h"
#include "link/receivedispatcher.h"
#include "linkfakes.h"
#include "seams/servochannels.h"
#include "shell/messages.h"

#include <QtTest>

// Lets std::optional<int> serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

// Verify after download: the group the board names is read back and compared with the lines sent, whatever
// way the board's replies are cut into chunks and mixed with unasked traffic.
class TestDownloadVerifier : public QObject {
    Q_OBJECT

    struct Rig {
        // The members are built in the order they are declared: the dispatcher needs the four
        // fakes above it, the verifier needs the dispatcher, and the spy needs the verifier, so
        // moving a field breaks construction.
        RecordingSink sink;
        GridRows rows;
        RecordingView view;
        ServoValues servos;
        Messages messages;
        ReceiveDispatcher d{nullptr, &sink, &rows, &view, &messages};
        // The lambda reads rows.rows each time it is called, so the rows the constructor assigns
        // later are the ones compared.
        DownloadVerifier verifier{*d.download(), d, [this] { return rows.rows; }};
        QSignalSpy results{&verifier, &DownloadVerifier::finished};
        Rig() {
            view.attach(d);
            messages.setLanguage(Messages::English, false);
            rows.rows = QStringList{"#1P1500T1000", "#MP3=0001", "#2P900T500"};
            verifier.setEnabled(true);
            // A short timeout lets the "board stops sending" case end in NoAnswer well inside
            // QTRY_COMPARE's default wait.
            verifier.setTimeoutInterval(300);
        }
        void feed(const QString &chunk) { d.processChunk(chunk); }
        // Downloads the rows; the board answers "Down+OK+007".
        void download() {
            QCOMPARE(d.download()->btndownClick(), ActionDownload::Start::Started);
            // Feeds one "A" per row, then one more glued to the Down+OK reply, which the protocol
            // accepts after an A; the 007 makes the expected group "7".
            for (int i = 0; i < rows.rows.size(); ++i)
                feed("A");
            feed("ADown+OK+007\r\n");
        }
        DownloadVerifier::Result result() const {
            // Returns a default Result when the signal never fired, so callers can always read
            // one.
            return results.isEmpty() ? DownloadVerifier::Result{}
                                     : results.last().at(0).value<DownloadVerifier::Result>();
        }
    };

private Q_SLOTS:
    // The Result type must be registered before QSignalSpy can store it and value<>() can extract
    // it.
    void initTestCase() { qRegisterMetaType<DownloadVerifier::Result>(); }

    void firstDifference_data() {
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<std::optional<int>>("row");
        // firstDifference gives a 0-based index, or nothing when the lists match after blanks are
        // trimmed; a list that runs out counts as differing at its first missing index, e.g. {a,b}
        // against {a} gives 1.
        QTest::newRow("same") << QStringList{"a", "b"} << QStringList{"a", "b"} << std::optional<int>();
        QTest::newRow("blanks around ignored")
            << QStringList{"a", "b"} << QStringList{" a", "b\t"} << std::optional<int>();
        QTest::newRow("second differs") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "y"}
                                        << std::optional<int>(1);
        QTest::newRow("board holds fewer") << QStringList{"a", "b"} << QStringList{"a"} << std::optional<int>(1);
        QTest::newRow("board holds more") << QStringList{"a"} << QStringList{"a", "b"} << std::optional<int>(1);
        QTest::newRow("board holds none") << QStringList{"a"} << QStringList{} << std::optional<int>(0);
    }
    void firstDifference() {
        QFETCH(QStringList, sent);
        QFETCH(QStringList, stored);
        QFETCH(std::optional<int>, row);
        QCOMPARE(DownloadVerifier::firstDifference(sent, stored), row);
    }

    void groupNumbers() {
        // Strips the plus sign and leading zeros ("+007" gives "7"); empty input gives a null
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
        const QString good = "#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n#2P900T500\r\n#End\r\n";
        QTest::newRow("match") << QStringList{good} << int(DownloadVerifier::Outcome::Match) << 0;
        QStringList bytes;
        for (const QChar c : good)
            bytes << QString(c);
        QTest::newRow("match, a byte at a time") << bytes << int(DownloadVerifier::Outcome::Match) << 0;
        QTest::newRow("match amid unasked traffic")
            << QStringList{"#Start\r\nKey=5D\r\n#1P1500T1000\r\nMPU6050-P:1.0,R:2.0,Y:3.0\r\n#MP3=0001\r\nAGF\r\n",
                           "#2P900T500\r\nKey=5U\r\n#End\r\n"}
            << int(DownloadVerifier::Outcome::Match) << 0;
        // Result.row is 1-based: the third line differs ("T501"), so row 3, whereas
        // firstDifference would give 2.
        QTest::newRow("third row stored wrong")
            << QStringList{"#Start\r\n#1P1500T1000\r\n#MP3=0001\r\n", "#2P900T501\r\n#End\r\n"}
            << int(DownloadVerifier::Outcome::Mismatch) << 3;
        // With "#MP3=0001" missing, the second stored line "#2P900T500" differs from the second
        // sent line, so row 2.
        QTest::newRow("a row missing") << QStringList{"#Start\r\n#1P1500T1000\r\n#2P900T500\r\n#End\r\n"}
                                       << int(DownloadVerifier::Outcome::Mismatch) << 2;
        // With no "#End" the timeout fires, giving NoAnswer with row 0; the group is still
        // reported.
        QTest::newRow("board stops sending")
            << QStringList{"#Start\r\n#1P1500T1000\r\n"} << int(DownloadVerifier::Outcome::NoAnswer) << 0;
    }
    void readBack() {
        QFETCH(QStringList, chunks);
        QFETCH(int, outcome);
        QFETCH(int, row);
        Rig rig;
        rig.download();
        // QTRY waits because the read request goes out from the event loop, not straight from the
        // reply.
        QTRY_COMPARE(rig.sink.sent.last(), QString("#FRead-7.txt\r\n"));
        QVERIFY(rig.verifier.isRunning());
        for (const QString &c : chunks)
            rig.feed(c);
        QTRY_COMPARE(rig.results.size(), 1);
        const DownloadVerifier::Result r = rig.result();
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.group, QString("7"));
        QCOMPARE(r.row, row);
        // The mismatch text takes the group, the row, the sent line at row-1 and the stored line,
        // or the "missing" text when the board held nothing there.
        if (outcome == int(DownloadVerifier::Outcome::Mismatch))
            QCOMPARE(DownloadVerifier::describe(r, rig.messages),
                     rig.messages.GetText("VerifyMismatch")
                         .arg("7", QString::number(row), rig.rows.rows.value(row - 1),
                              r.stored.isEmpty() ? rig.messages.GetText("VerifyMissing") : r.stored));
        QVERIFY(!rig.verifier.isRunning());
    }

    void offDoesNothing() {
        Rig rig;
        rig.verifier.setEnabled(false);
        rig.download();
        // Gives any queued read request a chance to go out before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!rig.sink.sent.contains("#FRead-7.txt\r\n"));
        QVERIFY(rig.results.isEmpty());
    }

    void unaskedDownOkIsNotVerified() {
        Rig rig;
        // A Down+OK that arrives while no download was started must not trigger a read-back.
        rig.feed("Down+OK+003\r\n");
        QCoreApplication::processEvents();
        QVERIFY(rig.sink.sent.isEmpty());
        QVERIFY(rig.results.isEmpty());
    }

    void timedOutDownloadIsNotVerified() {
        Rig rig;
        DispatcherIntervals iv;
        // Only "#Down" is sent and no Down+OK is fed, so the download times out and the verifier
        // must stay silent.
        iv.downloadTimeout = 20;
        rig.d.setIntervals(iv);
        QCOMPARE(rig.d.download()->btndownClick(), ActionDownload::Start::Started);
        QSignalSpy finished(rig.d.download(), &ActionDownload::finished);
        QVERIFY(finished.wait());
        QCoreApplication::processEvents();
        QVERIFY(rig.results.isEmpty());
        QCOMPARE(rig.sink.sent, QStringList{"#Down\r\n"});
    }
};

QTEST_GUILESS_MAIN(TestDownloadVerifier)
#include "tst_downloadverifier.moc"
