// zeltrix-cli as a process against the virtual board over TCP on 127.0.0.1 and over a pty: each command's
// exchange as the board's trace records it, the output, and the exit status.

#include "cliprocess.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include <csignal>

using namespace CliProcess;

namespace {

// A board with a store of two groups and its settings file, tracing every line it receives.
struct Fixture {
    // One temporary folder holds the store, the trace, the config folder and the pty link, and all
    // of it is removed with the fixture.
    QTemporaryDir dir;
    QString store;
    QString trace;
    QString config;
    // Declared after dir, so the board is destroyed first, before its folder is removed.
    std::unique_ptr<Board> board;

    // 0.txt holds two 12-byte rows (24 bytes) and 1.txt holds one (12 bytes), the sizes files
    // checks. With --tcp 0 the port is read back from the board, and start fails if it stays 0 or
    // no pty appears.
    bool start(const QStringList &extra = {}) {
        store = dir.filePath("store");
        trace = dir.filePath("trace.txt");
        config = dir.filePath("config");
        QDir().mkpath(store);
        QDir().mkpath(config);
        writeFile(store + "/0.txt", "#1P1000T10\r\n#2P1100T10\r\n");
        writeFile(store + "/1.txt", "#2P1100T10\r\n");
        // The extra arguments, such as --split or --no-ack-after, are appended to the board's
        // command line.
        QStringList args{"--tcp", "0", "--pty", dir.filePath("link"), "--store", store, "--trace", trace};
        board = std::make_unique<Board>(args + extra);
        return board->waitReady() && board->tcpPort != 0 && !board->ptyDevice.isEmpty();
    }
    // The link options for "tcp" or "pty".
    QStringList link(const QString &kind) const {
        // pty tests go through --serial on the board's pseudo-terminal. Both kinds force English
        // so messages can be matched.
        if (kind == "pty")
            return {"--serial", board->ptyDevice, "--lang", "en"};
        return {"--tcp", board->tcpAddress(), "--lang", "en"};
    }
    // Every run uses the fixture's own config folder, so a config.ini written by a test reaches
    // only that fixture's runs.
    Result cli(const QString &kind, const QStringList &args, int waitMs = WaitMs) {
        return run(link(kind) + args, config, waitMs);
    }
    // The trace holds one received line per LF, in arrival order, across all runs on this board.
    QByteArray traced() const { return readFile(trace); }
};

// Failure text for CHECK_EXIT: the exit code, whether the run crashed or hung, and both output
// streams.
QString describe(const Result &r) {
    return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
        .arg(r.exitCode)
        .arg(r.crashed ? " (crashed or hung)" : "")
        .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
}

// Checks crashed before the code, because the exit code of a killed process means nothing.
#define CHECK_EXIT(result, code)                                                                                       \
    QVERIFY2(!(result).crashed && (result).exitCode == (code), qPrintable(describe(result)))

} // namespace

class TestCliCommands : public QObject {
    Q_OBJECT
private:
    // An action document whose reference pose is not the centre: channel 1 at 1400, channel 2 at 1600.
    static void writeTox(const QString &path, const QStringList &absoluteRows) {
        // Reference 1400 on channel 1 and 1600 on channel 2, so relative and absolute widths
        // differ on both channels.
        ServoModel servos;
        servos.setReference(1, 1400);
        servos.setReference(2, 1600);
        servos.setPulse(1, 1500); // relative +100, so the file's reference is 1400
        servos.setPulse(2, 1600);
        CommandListModel model;
        model.setTexts(absoluteRows);
        ServoReferenceTable table;
        ActionFiles files(servos, model, table);
        // The first row, #1P1500#2P1700T1000, is stored as #1P100#2P100T1000: each width minus its
        // channel's reference, 1400 or 1600.
        QVERIFY(files.SaveConfig(path));
        // The file holds the rows relative to that pose, not as given.
        QVERIFY(readFile(path).contains("<Cmd>#1P100#2P100T1000</Cmd>"));
    }

private Q_SLOTS:
    // Runs a test once over TCP and once over the pseudo-terminal.
    void transports_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }

    // download stores exactly the .tox's rows, made absolute from the file's own reference pose.
    void download_data() { transports_data(); }
    // The store already holds 0.txt and 1.txt, so the new group is number 2. stdout carries just
    // that number, and the success message goes to stderr.
    void download() {
        QFETCH(QString, kind);
        Fixture f;
        QVERIFY(f.start());
        const QString tox = f.dir.filePath("walk.tox");
        const QStringList rows{"#1P1500#2P1700T1000", "#1P1450T500", "#MP3=0001", "#LED-L1#LED-R0"};
        writeTox(tox, rows);
        const Result r = f.cli(kind, {"download", tox});
        CHECK_EXIT(r, 0);
        QCOMPARE(r.out, QByteArray("2\n"));
        // The board receives #Down, the original absolute rows and #Stop. This shows the relative
        // .tox rows were turned back into exactly what was saved.
        QCOMPARE(f.traced(), "#Down\n" + rows.join('\n').toLatin1() + "\n#Stop\n");
        // The stored group uses CR LF line ends, even though the trace shows LF.
        QCOMPARE(readFile(f.store + "/2.txt"), rows.join("\r\n").toLatin1() + "\r\n");
        QVERIFY2(r.err.contains("Download Success : 2"), r.err.constData());
    }

    // A .tox whose layout has no reference data: its relative rows are made absolute against the references
    // the window would have, the stored layout of config.ini, else the standard layout (1500 each).
    void referenceWithoutFileLayout_data() {
        // servoSet is the ServoSet value written to config.ini; an empty value means no
        // config.ini.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("servoSet"); // empty: no config.ini
        QTest::addColumn<QByteArray>("sent");
        // Standard layout: a reference of 1500 gives 1500+100 = 1600 and 1500-200 = 1300.
        QTest::newRow("download, standard layout")
            << "download" << QByteArray() << QByteArray("#2P1600T100\n#2P1300\n");
        // With this stored layout both sent widths point to a reference of 1400: 1400+100 = 1500
        // and 1400-200 = 1200.
        QTest::newRow("download, stored layout")
            << "download" << QByteArray("#2SV1X5Y5P1450D50") << QByteArray("#2P1500T100\n#2P1200\n");
        QTest::newRow("play, stored layout")
            << "play" << QByteArray("#2SV1X5Y5P1450D50") << QByteArray("#2P1500T100\n#2P1200\n");
    }
    void referenceWithoutFileLayout() {
        QFETCH(QString, command);
        QFETCH(QByteArray, servoSet);
        QFETCH(QByteArray, sent);
        Fixture f;
        QVERIFY(f.start());
        if (!servoSet.isEmpty())
            QVERIFY(writeFile(f.config + "/config.ini", "[Config]\r\nServoSet=" + servoSet + "\r\n"));
        const QString tox = f.dir.filePath("bare.tox");
        writeFile(tox, "<NewDataSet><Table1><ServoPosition>#2SV1X5Y5P1600</ServoPosition></Table1>"
                       "<Table1><ID>01</ID><Cmd>#2P100T100</Cmd></Table1>"
                       "<Table1><ID>02</ID><Cmd>#2P-200</Cmd></Table1></NewDataSet>");
        const Result r = f.cli("tcp", {command, tox});
        CHECK_EXIT(r, 0);
        // download's trace is compared at once, framed by #Down and #Stop. play's rows are polled
        // with QTRY, without the frame.
        if (command == "download")
            QCOMPARE(f.traced(), "#Down\n" + sent + "#Stop\n");
        else
            QTRY_COMPARE(f.traced(), sent);
    }

    void downloadText() {
        Fixture f;
        QVERIFY(f.start());
        const QString txt = f.dir.filePath("wave.txt");
        // Spaces inside a row are dropped, and both CR LF and a lone LF end a row: "#1P1500
        // #2P1600 T300" goes out as #1P1500#2P1600T300.
        writeFile(txt, "#1P1500 #2P1600 T300\r\n#1P900T200\n");
        const Result r = f.cli("tcp", {"download", txt});
        CHECK_EXIT(r, 0);
        QCOMPARE(r.out, QByteArray("2\n"));
        QCOMPARE(f.traced(), QByteArray("#Down\n#1P1500#2P1600T300\n#1P900T200\n#Stop\n"));
    }

    // A board that stops acknowledging: the 3 s step time-out ends the download with status 1, and the board's
    // side of it with "#Stop".
    void downloadTimeout_data() { transports_data(); }
    void downloadTimeout() {
        QFETCH(QString, kind);
        Fixture f;
        // With --no-ack-after 1 the trace shows the first two rows sent and the third withheld.
        // The CLI gives up waiting, sends #Stop and prints no group number.
        QVERIFY(f.start({"--no-ack-after", "1"}));
        const QString txt = f.dir.filePath("three.txt");
        writeFile(txt, "#1P1000T100\r\n#1P1100T100\r\n#1P1200T100\r\n");
        const Result r = f.cli(kind, {"download", txt});
        CHECK_EXIT(r, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("Download timeout"), r.err.constData());
        // #Stop may reach the trace after the CLI has exited, so the trace is polled for up to 5
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(f.traced(), QByteArray("#Down\n#1P1000T100\n#1P1100T100\n#Stop\n"), 5000);
    }

    // Files that are not usable action lists are refused before any link is opened.
    void downloadBadFile_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing") << QByteArray("nothing.tox") << QByteArray() << QByteArray("Cannot read");
        QTest::newRow("empty txt") << QByteArray("empty.txt") << QByteArray("") << QByteArray("List is empty");
        QTest::newRow("broken tox") << QByteArray("bad.tox") << QByteArray("<NewDataSet><Table1>")
                                    << QByteArray("not an action file");
    }
    void downloadBadFile() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(name));
        // nothing.tox is left unwritten so reading it fails.
        if (name != "nothing.tox")
            QVERIFY(writeFile(path, content));
        // No board at all: the file is checked first.
        const Result r = run({"--tcp", "127.0.0.1:9", "--lang", "en", "download", path}, dir.path());
        CHECK_EXIT(r, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    void files_data() { transports_data(); }
    void files() {
        QFETCH(QString, kind);
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli(kind, {"files"});
        CHECK_EXIT(r, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // The sizes are the fixture's bytes: 24 for 0.txt and 12 for 1.txt. desktop.ini is listed
        // with whatever size the board gives it.
        QVERIFY(lines.contains("0.txt\t24"));
        QVERIFY(lines.contains("1.txt\t12"));
        QVERIFY(r.out.contains("desktop.ini\t"));
        // A listing costs exactly one #Flist line.
        QCOMPARE(f.traced(), QByteArray("#Flist\n"));
    }

    void read() {
        Fixture f;
        // --split makes the board send its reply in pieces. The rows still come out whole, with LF
        // instead of CR LF.
        QVERIFY(f.start({"--split"})); // the reply arrives in pieces
        const Result r = f.cli("tcp", {"read", "0.txt"});
        CHECK_EXIT(r, 0);
        QCOMPARE(r.out, QByteArray("#1P1000T10\n#2P1100T10\n"));
        QCOMPARE(f.traced(), QByteArray("#FRead-0.txt\n"));
    }

    // A board whose card holds files named like replies, and a group whose rows read like replies, its replies
    // in random pieces: every file is listed and nothing is taken for a reply; every row is read back.
    void namesAndRowsThatLookLikeReplies() {
        Fixture f;
        QVERIFY(f.start({"--foreign-names", "--split"}));
        const QList<QByteArray> names{"Baud1+57600+OK.txt", "FDel+OK.txt", "AGF.txt", "Key=x.txt", "Format+Start.txt"};
        for (const QByteArray &name : names)
            QVERIFY(writeFile(f.store + "/" + QString::fromLatin1(name), "#1P1500T10\r\n"));
        // These rows hold 12 + 10 + 5 + 21 + 12 = 60 bytes. files must list 3.txt with size 60,
        // and read must return all five rows.
        const QByteArray rows = "#1P1500T10\r\nKey=L_UD\r\nAGF\r\nMPU6050-P:1,R:2,Y:3\r\n#2P1600T10\r\n";
        QVERIFY(writeFile(f.store + "/3.txt", rows));

        Result r = f.cli("tcp", {"files"});
        CHECK_EXIT(r, 0);
        const QList<QByteArray> listed = r.out.split('\n');
        for (const QByteArray &name : names)
            QVERIFY2(listed.contains(name + "\t12"), r.out.constData());
        QVERIFY2(listed.contains("3.txt\t" + QByteArray::number(rows.size())), r.out.constData());
        // stderr stays empty: no file name was taken for a delete or format confirmation.
        QVERIFY2(r.err.isEmpty(), r.err.constData()); // no "File deleted", no "Start formatting"

        r = f.cli("tcp", {"read", "3.txt"});
        CHECK_EXIT(r, 0);
        QCOMPARE(r.out, QByteArray(rows).replace("\r\n", "\n"));
        QVERIFY2(r.err.isEmpty(), r.err.constData());

        // Reads, over the pty, a file whose name contains "=", which must reach the board
        // unchanged.
        r = f.cli("pty", {"read", "Key=x.txt"});
        CHECK_EXIT(r, 0);
        QCOMPARE(r.out, QByteArray("#1P1500T10\n"));
        // Three runs leave exactly three command lines, in order, across both links.
        QCOMPARE(f.traced(), QByteArray("#Flist\n#FRead-3.txt\n#FRead-Key=x.txt\n"));
        // A name that reads like a baud reply must not end up stored in config.ini.
        QVERIFY(!readFile(f.config + "/config.ini").contains("57600"));
    }

    // A 100 KB group (400 rows of 32 channels, one empty line inside) reads back whole over TCP and a pty.
    void largeRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }
    void largeRead() {
        QFETCH(QString, kind);
        Fixture f;
        QVERIFY(f.start());
        QByteArray file;
        QByteArray expected;
        // Row r sets all 32 channels to 1000 + r, so every row differs and a lost or repeated row
        // changes the output.
        for (int r = 0; r < 400; ++r) {
            QByteArray row;
            for (int ch = 1; ch <= 32; ++ch)
                row += "#" + QByteArray::number(ch) + "P" + QByteArray::number(1000 + r);
            row += "T1000";
            file += row + "\r\n";
            expected += row + "\n";
            // An empty line goes into the file after row 200 but not into expected: read drops
            // empty lines.
            if (r == 200)
                file += "\r\n";
        }
        QVERIFY(file.size() > 100 * 1000);
        QVERIFY(writeFile(f.store + "/5.txt", file));
        const Result r = f.cli(kind, {"read", "5.txt"});
        CHECK_EXIT(r, 0);
        // Comparing sizes first gives a short failure message before the full comparison.
        QCOMPARE(r.out.size(), expected.size());
        QCOMPARE(r.out, expected);
    }

    // A peer that answers each command in one write together with unasked lines (a gamepad key, the tilt
    // stream, a finished group), after a stray CR LF at the start of the connection, whole or byte by byte.
    void hostilePeer_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QByteArray>("out");
        // Each row is 28 bytes, so 3000 rows make 84000 bytes, more than 64 KiB. The key after
        // #End must be ignored.
        QByteArray big = "#Start\r\n";
        QByteArray bigOut;
        for (int r = 0; r < 3000; ++r) {
            big += "#1P" + QByteArray::number(1000 + r) + "#2P1500#3P1500T1000\r\n";
            bigOut += "#1P" + QByteArray::number(1000 + r) + "#2P1500#3P1500T1000\n";
        }
        big += "#End\r\nKey=L_1D\r\n";
        for (bool bytewise : {false, true}) {
            const char *how = bytewise ? "byte by byte" : "whole";
            // A gamepad key ahead of Enable+OK must not be taken for the answer, and offline
            // prints nothing on success.
            QTest::addRow("offline after a key, %s", how)
                << QStringList{"offline", "1.txt"} << QByteArray("Key=L_1U\r\nEnable+OK\r\n") << 0 << QByteArray();
            // The tilt line before the listing and the AGF after it are left out of the output.
            QTest::addRow("files inside the tilt stream, %s", how)
                << QStringList{"files"} << QByteArray("MPU6050-P:1,R:2,Y:3\r\nName:0.txt--Size:9--\r\nAGF\r\n") << 0
                << QByteArray("0.txt\t9\n");
            QTest::addRow("format after AGF, %s", how)
                << QStringList{"format", "--yes"} << QByteArray("AGF\r\nFormat+Start\r\nFormat+OK\r\n") << 0
                << QByteArray();
            // Empty lines before #Start and inside the reply are dropped, and AGF after #End is
            // ignored.
            QTest::addRow("read with empty lines, %s", how)
                << QStringList{"read", "2.txt"} << QByteArray("\r\n#Start\r\nX\r\n\r\nY\r\n#End\r\nAGF\r\n") << 0
                << QByteArray("X\nY\n");
            // settings prefixes [Config], drops the empty line and keeps #End in its output.
            QTest::addRow("settings with an empty line, %s", how)
                << QStringList{"settings"} << QByteArray("#Start\r\nBaud1=9600\r\n\r\nBaud2=19200\r\n#End\r\n") << 0
                << QByteArray("[Config]\r\nBaud1=9600\r\nBaud2=19200\r\n#End\r\n");
            // A non-ASCII name arrives as two bytes and is printed as three UTF-8 bytes.
            QTest::addRow("Chinese file name, %s", how)
                << QStringList{"files"} << QByteArray("Name:\xbb\xb6.txt--Size:9--\r\n") << 0
                << QByteArray("\xe6\xac\xa2.txt\t9\n");
            // The entry broken by a lone LF is dropped whole, and 1.txt after it is still listed.
            QTest::addRow("file name with a lone LF is left out, the others listed, %s", how)
                << QStringList{"files"} << QByteArray("Name:0.txt\nTcpHost=x--Size:1--Name:1.txt--Size:2--\r\n") << 0
                << QByteArray("1.txt\t2\n");
        }
        // Only sent whole; byte by byte, 84000 single writes would make the test slow.
        QTest::addRow("read larger than 64 KiB") << QStringList{"read", "2.txt"} << big << 0 << bigOut;
    }
    void hostilePeer() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, answer);
        QFETCH(int, exit);
        QFETCH(QByteArray, out);
        // The byte-by-byte mode is read from the data tag, since it is not a column.
        const bool bytewise = QByteArray(QTest::currentDataTag()).contains("byte by byte");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        std::unique_ptr<QTcpSocket> peer;
        QByteArray got;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer.reset(server.nextPendingConnection());
            // Low delay turns off TCP's merging of small writes, so byte-by-byte answers really
            // leave one byte at a time.
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // The stray CR LF is sent as soon as the connection opens, before the CLI has sent
            // anything.
            peer->write("\r\n"); // left over from an earlier reply
            connect(peer.get(), &QTcpSocket::readyRead, this, [&] {
                got += peer->readAll();
                // The peer answers only once the received data ends in CR LF. got keeps growing,
                // so a later full command triggers the same answer again.
                if (!got.endsWith("\r\n"))
                    return;
                if (!bytewise) {
                    peer->write(answer);
                    return;
                }
                for (const char c : answer) {
                    peer->write(&c, 1);
                    peer->flush();
                }
            });
        });
        QTemporaryDir dir;
        QProcess cli;
        start(cli, QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), "--lang", "en"} + args,
              dir.path());
        // The fake peer lives in this process's event loop. QTRY keeps that loop running while the
        // CLI works, where a blocking wait would leave it unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, WaitMs);
        const Result r = finish(cli);
        CHECK_EXIT(r, exit);
        if (exit == 0)
            QCOMPARE(r.out, out);
    }

    // Commands whose exchange is one line and one confirmation.
    void exchanges_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("message");
        // run sends the group number from the name plus GC and the count, "#1GC1", then waits for
        // the finish message.
        QTest::newRow("run") << QStringList{"run", "1.txt"} << QByteArray("#1GC1\n")
                             << QByteArray("Action group has finished running");
        QTest::newRow("run twice") << QStringList{"run", "0.txt", "--times", "2"} << QByteArray("#0GC2\n")
                                   << QByteArray("Action group has finished running");
        // With --no-wait the CLI exits after sending, without any finish message.
        QTest::newRow("run no wait") << QStringList{"run", "0.txt", "--times", "3", "--no-wait"}
                                     << QByteArray("#0GC3\n") << QByteArray();
        // offline sends #Enable and the run command on one line, so the board gets a single line.
        QTest::newRow("offline") << QStringList{"offline", "1.txt", "--times", "2"} << QByteArray("#Enable#1GC2\n")
                                 << QByteArray("Work Offline setting success");
        QTest::newRow("offline disable") << QStringList{"offline", "--disable"} << QByteArray("#Disable\n")
                                         << QByteArray("Disable Offline Success");
        QTest::newRow("delete") << QStringList{"delete", "1.txt"} << QByteArray("#FDel-1.txt\n")
                                << QByteArray("File deleted successfully");
        QTest::newRow("format") << QStringList{"format", "--yes"} << QByteArray("#Format\n")
                                << QByteArray("Format Success");
    }
    void exchanges() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, message);
        Fixture f;
        QVERIFY(f.start({"--format-ms", "200"}));
        const Result r = f.cli("tcp", args);
        CHECK_EXIT(r, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), r.err.constData());
        // Polled, because the board may write its trace after the CLI has exited.
        QTRY_COMPARE(f.traced(), sent);
        // The board's store shows the effect: delete removes 1.txt, and format empties the store,
        // including 0.txt.
        if (args.first() == "delete")
            QVERIFY(!QFile::exists(f.store + "/1.txt"));
        if (args.first() == "format")
            QVERIFY(!QFile::exists(f.store + "/0.txt"));
    }

    // The board stays silent: no "AGF", no "FDel+OK" (missing file), no "Enable+OK" (missing group).
    void noAnswer_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("delete missing") << QStringList{"delete", "7.txt"};
        QTest::newRow("offline missing") << QStringList{"offline", "7.txt"};
        // Only run gets a shorter --timeout; delete and offline wait the default time for an
        // answer that never comes.
        QTest::newRow("run missing") << QStringList{"--timeout", "500", "run", "7.txt"};
    }
    void noAnswer() {
        QFETCH(QStringList, args);
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli("tcp", args);
        // Exit 1 marks a failed exchange, unlike 2 for usage and 3 for a link that cannot be
        // opened.
        CHECK_EXIT(r, 1);
        QVERIFY2(r.err.contains("did not answer in time"), r.err.constData());
    }

    void deleteSettingsFileRefused() {
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli("tcp", {"delete", "desktop.ini"});
        CHECK_EXIT(r, 1);
        QVERIFY2(r.err.contains("system configuration"), r.err.constData());
        // desktop.ini is refused by the CLI itself: the board's trace is empty and the file is
        // still in the store.
        QVERIFY(f.traced().isEmpty());
        QVERIFY(QFile::exists(f.store + "/desktop.ini"));
    }

    void settings() {
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli("pty", {"settings"});
        CHECK_EXIT(r, 0);
        // The output runs from a [Config] line that the CLI adds up to the board's #End line, and
        // holds the board's Baud1 entry.
        QVERIFY2(r.out.startsWith("[Config]\r\n"), r.out.constData());
        QVERIFY(r.out.endsWith("#End\r\n"));
        QVERIFY(r.out.contains("Baud1="));
        QCOMPARE(f.traced(), QByteArray("#FRead-desktop.ini\n"));
        // The window's own snapshot is not touched.
        QVERIFY(!QFile::exists(f.config + "/set.ini"));
    }

    void send() {
        Fixture f;
        QVERIFY(f.start());
        // --wait 1000 keeps the link open for a second to collect the replies, and the #Flist
        // answer shows 0.txt with 24 bytes.
        const Result r = f.cli("tcp", {"send", "#5P1620T100", "#Flist", "--wait", "1000"});
        CHECK_EXIT(r, 0);
        QVERIFY2(r.out.contains("Name:0.txt--Size:24--"), r.out.constData());
        QCOMPARE(f.traced(), QByteArray("#5P1620T100\n#Flist\n"));
        // Queries the virtual board to confirm the first line moved servo 5 to 1620.
        QCOMPARE(f.board->command("pulse 5"), QByteArray("pulse 5 1620"));
    }

    // play sends every row in order with the workbench's intervals (row time + 5 ms) and then ends.
    void play() {
        Fixture f;
        QVERIFY(f.start());
        const QString txt = f.dir.filePath("steps.txt");
        writeFile(txt, "#1P1000T100\r\n#1P1200T50\r\n#1P1400T200\r\n");
        QElapsedTimer clock;
        clock.start();
        const Result r = f.cli("pty", {"play", txt});
        CHECK_EXIT(r, 0);
        // The last row goes out 105 + 55 ms after the first; the run then ends without waiting its time.
        QVERIFY(clock.elapsed() >= 160);
        QTRY_COMPARE(f.traced(), QByteArray("#1P1000T100\n#1P1200T50\n#1P1400T200\n"));
        QVERIFY2(r.err.contains("Play Finish"), r.err.constData());
    }

    // A file whose rows hold board commands is refused before anything reaches the board: play and download
    // both fail, and the board's store is as it was.
    void boardCommandRowsRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("row");
        for (const char *command : {"play", "download"}) {
            QTest::addRow("%s, #Format", command) << command << QByteArray("#Format");
            QTest::addRow("%s, #FDel", command) << command << QByteArray("#FDel-0.txt");
            QTest::addRow("%s, #Down", command) << command << QByteArray("#Down");
            // "+2500" holds a signed width, which counts as a board command row here too.
            QTest::addRow("%s, signed width", command) << command << QByteArray("#1P+2500T100");
        }
    }
    void boardCommandRowsRefused() {
        QFETCH(QString, command);
        QFETCH(QByteArray, row);
        Fixture f;
        QVERIFY(f.start());
        const QString txt = f.dir.filePath("commands.txt");
        writeFile(txt, "#1P1000T10\r\n" + row + "\r\n#1P1200T10\r\n");
        const Result r = f.cli("tcp", {command, txt});
        // The command fails, and its error names the offending row.
        QVERIFY2(r.exitCode != 0, r.err.constData());
        QVERIFY2(r.err.contains(row), r.err.constData());
        // The first valid row did not go out either, so the whole file was checked before sending.
        QCOMPARE(f.traced(), QByteArray());
        const Result files = f.cli("tcp", {"files"});
        CHECK_EXIT(files, 0);
        // 0.txt is still listed: neither the #Format nor the #FDel row reached the board.
        QVERIFY2(files.out.contains("0.txt"), files.out.constData());
    }

    // A row the link refuses ends the run there and the command fails: a width beyond the servo range in a text
    // file, and a row built on a reference pose that was clamped on opening (nothing at all goes out).
    void playRefusedRow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("traced");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("row 2 beyond the range")
            << "rows.txt" << QByteArray("#1P1500T10\r\n#1P3000T10\r\n#1P1600T10\r\n") << QByteArray("#1P1500T10\n")
            << QByteArray("Playback stopped: row 2 was not sent.");
        QTest::newRow("reference clamped, nothing sent")
            << "wild.tox"
            << QByteArray("<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P9000D0</ServoPosition></Table1><Table1>"
                          "<ID>01</ID><Cmd>#1P100T20</Cmd></Table1></NewDataSet>")
            << QByteArray() << QByteArray("Playback stopped: row 1 was not sent.");
    }
    void playRefusedRow() {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, traced);
        QFETCH(QByteArray, message);
        Fixture f;
        QVERIFY(f.start());
        const QString path = f.dir.filePath(name);
        QVERIFY(writeFile(path, file));
        const Result r = f.cli("tcp", {"play", path});
        CHECK_EXIT(r, 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY2(!r.err.contains("Play Finish"), r.err.constData());
        // Whatever went out is on the board before the next command's line.
        const Result marker = f.cli("tcp", {"send", "#MP3=0099"});
        CHECK_EXIT(marker, 0);
        QTRY_COMPARE(f.traced(), traced + "#MP3=0099\n");
    }

    // Ctrl-C ends a loop cleanly (status 0) and cuts a single run short (status 1); either way between rows.
    void playInterrupted_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QByteArray>("seen");
        QTest::addColumn<int>("status");
        // loop: waits until the second row has been followed by the start of the first again, so
        // the loop has restarted.
        QTest::newRow("loop") << true << QByteArray("#1P1000T10\r\n#1P2000T10\r\n") << QByteArray("#1P2000T10\n#1P1000")
                              << 0;
        // single: the first row's 60 s time keeps the run between rows when the signal comes, and
        // the second row must never go out.
        QTest::newRow("single") << false << QByteArray("#1P1000T60000\r\n#1P2000T10\r\n")
                                << QByteArray("#1P1000T60000\n") << 1;
    }
    void playInterrupted() {
        QFETCH(bool, loop);
        QFETCH(QByteArray, rows);
        QFETCH(QByteArray, seen);
        QFETCH(int, status);
        Fixture f;
        QVERIFY(f.start());
        const QString txt = f.dir.filePath("rows.txt");
        writeFile(txt, rows);
        QProcess cli;
        start(cli, f.link("tcp") + QStringList{"play", txt} + (loop ? QStringList{"--loop"} : QStringList{}), f.config);
        QTRY_VERIFY_WITH_TIMEOUT(f.traced().contains(seen), WaitMs);
        ::kill(pid_t(cli.processId()), SIGINT);
        const Result r = finish(cli);
        CHECK_EXIT(r, status);
        // The trace ends with a line end, so no row was cut off by the interrupt.
        QVERIFY(f.traced().endsWith("\n"));
        if (!loop) {
            QVERIFY(r.err.contains("Interrupted."));
            QVERIFY(!f.traced().contains("#1P2000"));
        }
    }

    void linkFailure_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        // Nothing listens on port 1 of localhost, so the connection is refused, and link failures
        // exit with 3.
        QTest::newRow("tcp refused") << QStringList{"--tcp", "127.0.0.1:1", "--lang", "en", "files"}
                                     << QByteArray("TCP Connect Failed");
        QTest::newRow("no device") << QStringList{"--serial", "/dev/zeltrix-none", "--lang", "en", "files"}
                                   << QByteArray(
                                          "Cannot open serial port /dev/zeltrix-none: No such file or directory");
        // A name without a folder is reported as typed.
        QTest::newRow("port name") << QStringList{"--serial", "ttyZELTRIXNONE", "--lang", "en", "files"}
                                   << QByteArray("Cannot open serial port ttyZELTRIXNONE: No such file or directory");
    }
    void linkFailure() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const Result r = run(args, dir.path());
        CHECK_EXIT(r, 3);
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    // --serial with a path relative to the working folder reaches the board's pseudo-terminal.
    void relativeSerialPath_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("bare name") << "link";
        QTest::newRow("dot slash") << "./link";
        // %1 becomes the temporary folder's own name, so "../name/link" leads from inside it back
        // to the link.
        QTest::newRow("folder") << "../" + QStringLiteral("%1") + "/link";
    }
    void relativeSerialPath() {
        QFETCH(QString, typed);
        Fixture f;
        QVERIFY(f.start());
        typed = typed.arg(QFileInfo(f.dir.path()).fileName());
        QProcess cli;
        // The CLI starts in the fixture folder, where link is the board's pseudo-terminal.
        cli.setWorkingDirectory(f.dir.path());
        start(cli, {"--serial", typed, "--lang", "en", "files"}, f.config);
        const Result r = finish(cli);
        CHECK_EXIT(r, 0);
        QVERIFY2(r.out.contains("0.txt"), r.out.constData());
    }

    // A peer that accepts and never answers; and one that closes the link in the middle.
    void silentAndClosingPeer() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> peers;
        // The accepted sockets stay open and unanswered until the server is destroyed with them.
        connect(&server, &QTcpServer::newConnection, this, [&] { peers << server.nextPendingConnection(); });
        QTemporaryDir dir;
        const QStringList link{"--tcp", QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), "--lang", "en"};

        QProcess silent;
        // A 300 ms timeout keeps the silent case short. It ends with exit 1 and "did not answer in
        // time".
        start(silent, link + QStringList{"--timeout", "300", "files"}, dir.path());
        QTRY_VERIFY(silent.state() == QProcess::NotRunning);
        const Result r1 = finish(silent);
        CHECK_EXIT(r1, 1);
        QVERIFY(r1.err.contains("did not answer in time"));

        QProcess closing;
        start(closing, link + QStringList{"read", "0.txt"}, dir.path());
        // Waits for the second connection and its command, then sends the start of a reply and
        // half a row before closing.
        QTRY_VERIFY(peers.size() == 2 && peers.last()->bytesAvailable() > 0);
        peers.last()->write("#Start\r\n#1P1500");
        peers.last()->flush();
        peers.last()->close();
        const Result r2 = finish(closing);
        CHECK_EXIT(r2, 1);
        // A link closed in mid-reply is reported as lost, with exit 1, not as a timeout.
        QVERIFY2(r2.err.contains("link to the board was lost"), r2.err.constData());
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no command") << QStringList{"--lang", "en"} << QByteArray("No command given");
        QTest::newRow("no link") << QStringList{"--lang", "en", "files"} << QByteArray("needs a link");
        QTest::newRow("format unconfirmed")
            << QStringList{"--lang", "en", "--tcp", "127.0.0.1:1", "format"} << QByteArray("--yes");
        // Without --lang and without config.ini the messages are Chinese.
        QTest::newRow("chinese by default") << QStringList{"fly"} << QByteArray("未知命令");
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const Result r = run(args, dir.path());
        CHECK_EXIT(r, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    // The language of config.ini applies unless --lang says otherwise.
    void languageFromConfig() {
        QTemporaryDir dir;
        // config.ini sits directly in the folder given as the config folder.
        QVERIFY(writeFile(dir.filePath("config.ini"), "[Config]\r\nLang=English\r\n"));
        Result r = run({"fly"}, dir.path());
        CHECK_EXIT(r, 2);
        QVERIFY2(r.err.contains("Unknown command"), r.err.constData());
        // --lang zh wins over Lang=English.
        r = run({"--lang", "zh", "fly"}, dir.path());
        QVERIFY2(r.err.contains("未知命令"), r.err.constData());
    }

    void help_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("program") << QStringList{"--help"} << QByteArray("Usage: zeltrix-cli [--tcp");
        // Every command except ports shows LINK in its usage line; qstrcmp is non-zero for all the
        // others.
        for (const char *command :
             {"ports", "send", "play", "download", "files", "read", "run", "offline", "delete", "format", "settings"})
            QTest::newRow(command) << QStringList{command, "--help"}
                                   << (QByteArray("Usage: zeltrix-cli ") + (qstrcmp(command, "ports") ? "LINK " : "") +
                                       command);
    }
    void help() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, first);
        QTemporaryDir dir;
        const Result r = run(QStringList{"--lang", "en"} + args, dir.path());
        // Help exits with 0 and prints to stdout, unlike usage errors.
        CHECK_EXIT(r, 0);
        QVERIFY2(r.out.startsWith(first), r.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_clicommands.moc"
