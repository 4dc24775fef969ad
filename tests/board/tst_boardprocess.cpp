// The built zeltrix-board as a separate process, talked to over real TCP sockets and a real pseudo-terminal.

#include "support/boardchild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// One timeout serves every wait: connecting, replies and child exit.
constexpr int waitMs = 10000;

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Succeeds only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One zeltrix-board child, stopped when the object goes, so no test leaves a board behind.
struct Board : BoardChild {
    // Passes the shared timeout to the child wrapper.
    explicit Board(const QStringList &arguments) : BoardChild(arguments, waitMs) {}
};

// The workbench's end of the line: everything received, and how many reads it took.
class Peer : public QObject {
public:
    // Every readyRead appends whatever is available and counts one read, so reads shows how many
    // pieces the replies arrived in.
    explicit Peer(QIODevice *device) : m_device(device) {
        connect(device, &QIODevice::readyRead, this, [this] {
            received += m_device->readAll();
            ++reads;
        });
    }
    void send(const QByteArray &line) { m_device->write(line + "\r\n"); }
    // Waits until needle occurs at least `times` times in everything received since the last
    // clear, or until waitMs passes. Counting lets a caller wait for the n-th A.
    bool waitFor(const QByteArray &needle, int times = 1) {
        return QTest::qWaitFor([&] { return received.count(needle) >= times; }, waitMs);
    }
    // Sends the line and waits for the reply that ends with `end`; answers what arrived.
    QByteArray exchange(const QByteArray &line, const QByteArray &end) {
        received.clear();
        send(line);
        // The wait result is ignored. On timeout, whatever arrived is returned, and the caller's
        // comparison shows it.
        waitFor(end);
        return received;
    }
    QByteArray received;
    int reads = 0;

private:
    QIODevice *m_device;
};

} // namespace

class TestBoardProcess : public QObject {
    Q_OBJECT
private:
    // Creates groups 0 and 1, 12 bytes each, so downloads land in group 2.
    static void fillStore(const QString &folder) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/0.txt", "#1P1000T10\r\n"));
        QVERIFY(writeFile(folder + "/1.txt", "#2P1100T10\r\n"));
    }
    static void connectTcp(QTcpSocket &socket, quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(waitMs));
    }

    // The workbench's download: "#Down", a row after each "A", "#Stop" right after the last row.
    static QByteArray download(Peer &peer, const QList<QByteArray> &rows) {
        peer.received.clear();
        peer.send("#Down");
        // Row i is sent only after the (i+1)-th A, because the first A answers "#Down". If an A
        // never comes, the partial reply is returned.
        for (int i = 0; i < rows.size(); ++i) {
            if (!peer.waitFor("A", i + 1))
                return peer.received;
            peer.send(rows.at(i));
        }
        peer.send("#Stop");
        // Waits for the reply's start, then for its line end, so the group number is complete.
        peer.waitFor("Down+OK+");
        peer.waitFor("\r\n");
        return peer.received;
    }

private Q_SLOTS:
    // ZELTRIX_BOARD must name an executable file; the failure message names the variable.
    void initTestCase() { QVERIFY2(QFileInfo(qEnvironmentVariable("ZELTRIX_BOARD")).isExecutable(), "ZELTRIX_BOARD"); }

    void fileStoreOverTcp() {
        QTemporaryDir dir;
        const QString store = dir.filePath("store");
        fillStore(store);
        const QString trace = dir.filePath("trace.txt");
        // Port 0 lets the system choose; tcpPort holds the port in use once waitReady succeeds.
        Board board({"--tcp", "0", "--store", store, "--trace", trace, "--format-ms", "100"});
        QVERIFY(board.waitReady());
        QVERIFY(board.tcpPort != 0);
        QTcpSocket socket;
        connectTcp(socket, board.tcpPort);
        Peer peer(&socket);

        const QList<QByteArray> rows = {"#1P1500#2P1600T10", "#MP3=0001", "#3P700T20"};
        QCOMPARE(download(peer, rows), QByteArray("AAAADown+OK+002\r\n"));
        // The rows are stored as group 2, each followed by CRLF: 19 + 11 + 11 = 41 bytes, the size
        // the list shows below.
        QCOMPARE(readFile(store + "/2.txt"), QByteArray("#1P1500#2P1600T10\r\n#MP3=0001\r\n#3P700T20\r\n"));

        // The board writes desktop.ini itself, so its size is read from disk rather than
        // hard-coded.
        const QByteArray settingsSize = QByteArray::number(QFileInfo(store + "/desktop.ini").size());
        QCOMPARE(peer.exchange("#Flist", "\r\n"),
                 "Name:0.txt--Size:12--Name:1.txt--Size:12--Name:2.txt--Size:41--Name:desktop.ini--Size:" +
                     settingsSize + "--\r\n");
        QCOMPARE(peer.exchange("#FRead-2.txt", "#End\r\n"),
                 QByteArray("#Start\r\n#1P1500#2P1600T10\r\n#MP3=0001\r\n#3P700T20\r\n#End\r\n"));
        QCOMPARE(peer.exchange("#FDel-1.txt", "\r\n"), QByteArray("FDel+OK\r\n"));
        QVERIFY(!QFile::exists(store + "/1.txt"));
        // "#2GC2" runs group 2 twice, and AGF comes once at the end.
        QCOMPARE(peer.exchange("#2GC2", "\r\n"), QByteArray("AGF\r\n"));
        // The three values after the status line's first word equal the positions the run left on
        // servos 1 to 3.
        QCOMPARE(board.command("status").split(' ').mid(1, 3), (QList<QByteArray>{"1500", "1600", "700"}));

        // A line that never ends is dropped without harm; the next command is answered.
        peer.received.clear();
        // Sends 1 MiB with no line end. The CRLF sent next ends the dropped line, so "#Flist" is
        // still answered.
        socket.write(QByteArray(1024 * 1024, 'x'));
        QCOMPARE(peer.exchange("\r\n#Flist", "\r\n").left(11), QByteArray("Name:0.txt-"));

        peer.received.clear();
        peer.send("#Format");
        QVERIFY(peer.waitFor("Format+OK\r\n"));
        // Format+Start and Format+OK arrive separately, the second one after --format-ms 100.
        QCOMPARE(peer.received, QByteArray("Format+Start\r\nFormat+OK\r\n"));
        QCOMPARE(peer.exchange("#Flist", "\r\n").left(17), QByteArray("Name:desktop.ini-"));

        // The trace holds each received line on its own line, starting with the download.
        QList<QByteArray> traced = readFile(trace).split('\n');
        QCOMPARE(traced.mid(0, 5), (QList<QByteArray>{"#Down", rows.at(0), rows.at(1), rows.at(2), "#Stop"}));
        QVERIFY(traced.contains("#FDel-1.txt"));
    }

    void ptyLink() {
        QTemporaryDir dir;
        const QString link = dir.filePath("board-link");
        // --pty creates a pseudo-terminal and points the given symlink at it. The device path is
        // read back as ptyDevice.
        Board board({"--pty", link, "--store", dir.filePath("store")});
        QVERIFY(board.waitReady());
        QVERIFY(board.ptyDevice.startsWith("/dev/"));
        QCOMPARE(QFileInfo(link).symLinkTarget(), board.ptyDevice);

        for (int round = 0; round < 2; ++round) { // the link stays usable after the workbench closes it
            QSerialPort port(link);
            port.setBaudRate(115200);
            QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
            Peer peer(&port);
            // The move gets no reply, so the next exchange returns only the baud answer. The value
            // changes with the round, so the pulse check also proves the second session.
            peer.send("#5P" + QByteArray::number(1620 + round) + "T100");
            QCOMPARE(peer.exchange("#Baud1=57600", "\r\n"), QByteArray("Baud1+57600+OK\r\n"));
            // The control command echoes its text with the pulse appended.
            QCOMPARE(board.command("pulse 5"), "pulse 5 " + QByteArray::number(1620 + round));
            QCOMPARE(peer.exchange("#FRead-desktop.ini", "#End\r\n").left(26),
                     QByteArray("#Start\r\nBaud1=57600\r\nBaud2"));
            port.close();
        }
        board.process().terminate();
        QVERIFY(board.process().waitForFinished(waitMs));
        // Terminating the board removes the link it created.
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void split_data() {
        QTest::addColumn<QString>("seed");
        QTest::newRow("seed 1") << "1";
        QTest::newRow("seed 99") << "99";
    }
    // Split replies carry the same bytes as whole ones, in more pieces.
    void split() {
        QFETCH(QString, seed);
        QTemporaryDir dir;
        QByteArray outputs[2];
        int reads[2] = {0, 0};
        // Mode 0 gives plain output; mode 1 runs the same session with --split. Each mode has its
        // own store, so both start from groups 0 and 1.
        for (int mode = 0; mode < 2; ++mode) {
            const QString store = dir.filePath(QString::number(mode));
            fillStore(store);
            QStringList args = {"--tcp", "0", "--store", store};
            if (mode == 1)
                args << "--split"
                     << "--seed" << seed << "--split-pause"
                     << "5";
            Board board(args);
            QVERIFY(board.waitReady());
            QTcpSocket socket;
            connectTcp(socket, board.tcpPort);
            Peer peer(&socket);
            // Both modes run the same script: download, list, read, baud change and a single run.
            QByteArray all = download(peer, {"#1P1500T10", "#2P1500T10"});
            all += peer.exchange("#Flist", "\r\n");
            all += peer.exchange("#FRead-desktop.ini", "#End\r\n");
            all += peer.exchange("#Baud2=19200", "\r\n");
            all += peer.exchange("#0GC1", "AGF\r\n");
            outputs[mode] = all;
            reads[mode] = peer.reads;
        }
        QCOMPARE(outputs[1], outputs[0]);
        // Two rows plus "#Down" give three A, and the download goes to group 2.
        QVERIFY(outputs[0].startsWith("AAADown+OK+002\r\nName:0.txt"));
        // More readyRead signals in split mode show the bytes really came in pieces; the message
        // prints both counts.
        QVERIFY2(reads[1] > reads[0], qPrintable(QStringLiteral("%1 vs %2").arg(reads[1]).arg(reads[0])));
    }

    void withheldAcknowledgements_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("stored");
        // Only "#Down" and the first row are acknowledged. The store starts empty, so the group is
        // 000, and all three rows are stored.
        QTest::newRow("silent after one row") << QStringList{"--no-ack-after", "1"} << QByteArray("AADown+OK+000\r\n")
                                              << QByteArray("#1P900T10\r\n#2P900T10\r\n#3P900T10\r\n");
        // --late-ack 100 adds a lone A 100 ms after the silence. The workbench then answers with
        // "#Stop" without sending the third row.
        QTest::newRow("late lone ack") << QStringList{"--no-ack-after", "1", "--late-ack", "100"}
                                       << QByteArray("AAADown+OK+000\r\n") << QByteArray("#1P900T10\r\n#2P900T10\r\n");
    }
    // Rows 2 and 3 get no "A". TCP keeps order, so any "A" for them would arrive before "Down+OK+".
    void withheldAcknowledgements() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, received);
        QTemporaryDir dir;
        Board board(QStringList{"--tcp", "0", "--store", dir.path()} + options);
        QVERIFY(board.waitReady());
        QTcpSocket socket;
        connectTcp(socket, board.tcpPort);
        Peer peer(&socket);
        peer.send("#Down");
        QVERIFY(peer.waitFor("A"));
        peer.send("#1P900T10");
        QVERIFY(peer.waitFor("A", 2));
        peer.send("#2P900T10");
        // The expected reply selects which of the two table rows is being played.
        if (received.startsWith("AAA")) {
            QVERIFY(peer.waitFor("A", 3)); // the board still waits: the workbench answers "#Stop"
        } else {
            peer.send("#3P900T10");
        }
        peer.send("#Stop");
        QVERIFY(peer.waitFor("Down+OK+000\r\n"));
        QCOMPARE(peer.received, received);
        QTEST(readFile(dir.filePath("0.txt")), "stored");
    }

    void newClientReplacesOld() {
        QTemporaryDir dir;
        Board board({"--tcp", "0", "--store", dir.path()});
        QVERIFY(board.waitReady());
        QTcpSocket first;
        connectTcp(first, board.tcpPort);
        QTcpSocket second;
        connectTcp(second, board.tcpPort);
        // The board closes the first connection when the second one arrives, and the second one is
        // served.
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), QAbstractSocket::UnconnectedState, waitMs);
        Peer peer(&second);
        QCOMPARE(peer.exchange("#Disable", "\r\n"), QByteArray("Disable+OK\r\n"));
    }

    void unaskedTraffic() {
        QTemporaryDir dir;
        // --key-every 20 repeatedly emits a press and release of L_U, and --tilt fixes the values
        // the tilt stream reports.
        Board board({"--tcp", "0", "--store", dir.path(), "--key-every", "20", "--tilt", "-3,12,0"});
        QVERIFY(board.waitReady());
        QTcpSocket socket;
        connectTcp(socket, board.tcpPort);
        Peer peer(&socket);
        QVERIFY(peer.waitFor("Key=L_UU\r\n"));
        // Each press (D) is followed by its release (U).
        QVERIFY(peer.received.contains("Key=L_UD\r\nKey=L_UU\r\n"));
        QCOMPARE(board.command("key R_2 D"), QByteArray("ok"));
        QVERIFY(peer.waitFor("Key=R_2D\r\n"));
        QCOMPARE(board.command("send R+OK+"), QByteArray("ok"));
        QVERIFY(peer.waitFor("R+OK+\r\n"));
        peer.send("#SMPU6050");
        QVERIFY(peer.waitFor("MPU6050-P:-3,R:12,Y:0\r\n", 2));
        // Only the tilt stream is active; download, format and run all read 0.
        QCOMPARE(board.command("state"), QByteArray("state download=0 format=0 run=0 tilt=1 offline=-"));
        QCOMPARE(board.command("bogus"), QByteArray("error unknown command \"bogus\""));
        // quit answers bye, and the process then exits with code 0.
        QCOMPARE(board.command("quit"), QByteArray("bye"));
        QVERIFY(board.process().waitForFinished(waitMs));
        QCOMPARE(board.process().exitCode(), 0);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // Help exits with 0, usage errors with 2, and a --pty link aimed at a regular file with 1.
        // The message must appear somewhere in stdout plus stderr.
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("--no-ack-after");
        QTest::newRow("nothing to serve") << QStringList{} << 2 << QByteArray("nothing to serve");
        QTest::newRow("bad port") << QStringList{"--tcp", "x"} << 2 << QByteArray("--tcp wants");
        QTest::newRow("bad delay") << QStringList{"--tcp", "0", "--ack-delay", "-5"} << 2
                                   << QByteArray("--ack-delay wants");
        QTest::newRow("unknown option") << QStringList{"--tcpp", "1"} << 2 << QByteArray("tcpp");
        QTest::newRow("link over a file") << QStringList{"--pty", "%file"} << 1 << QByteArray("not a symlink");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("plain");
        QVERIFY(writeFile(file, "keep me"));
        // The pty case is aimed at the regular file created above.
        arguments.replaceInStrings("%file", file);
        // --store is appended to every case, so each run keeps its store in the temporary folder.
        Board board(arguments << "--store" << dir.path());
        QVERIFY(board.process().waitForFinished(waitMs));
        QTEST(board.process().exitCode(), "exitCode");
        const QByteArray output = board.process().readAllStandardOutput() + board.process().readAllStandardError();
        QVERIFY2(output.contains(message), output.constData());
        // The file keeps its bytes whatever the arguments were.
        QCOMPARE(readFile(file), QByteArray("keep me"));
    }

    void helpListsEveryOption() {
        Board board({"--help"});
        QVERIFY(board.process().waitForFinished(waitMs));
        const QByteArray help = board.process().readAllStandardOutput();
        // Every option the tests use must appear in the help text; a failure names the missing
        // option.
        for (const char *option : {"--tcp", "--pty", "--store", "--trace", "--ack-delay", "--split", "--split-pause",
                                   "--seed", "--no-ack-after", "--late-ack", "--format-ms", "--key-every", "--tilt"})
            QVERIFY2(help.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(TestBoardProcess)
#include "tst_boardprocess.moc"
