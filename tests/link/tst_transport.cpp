/*
 * Tests Transport, its static helpers for port entries and SerialDevices. The links are real:
 * pseudo-terminal pairs made by socat for the serial side, and a local QTcpServer for TCP. A
 * Collector gathers everything Transport::received pushes, and take() empties it so each check
 * sees only new text. Serial tests wait with QTRY_VERIFY until both pty links exist before opening
 * them. Board text is checked in GB18030 by default, including characters whose bytes arrive in
 * separate writes.
 */
#include "link/receivedispatcher.h"
#include "link/serialdevices.h"
#include "link/transport.h"
#include "linkfakes.h"
#include "shell/messages.h"
#include "support/sessionrig.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "support/silentpeer.h"

namespace {
// A pair of linked pseudo-terminals made by socat: the transport opens one end, the test the other.
class PtyPair {
public:
    // socat starts asynchronously, so the two symlinked pty paths may not exist yet when the
    // constructor returns; ready() reports when both do.
    explicit PtyPair(const QString &dir) : ours(dir + QStringLiteral("/ours")), peer(dir + QStringLiteral("/peer")) {
        proc.start(QStringLiteral("socat"),
                   {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=") + ours,
                    QStringLiteral("pty,raw,echo=0,link=") + peer});
    }
    // Killing socat removes both ptys. serialPeerKilled destroys a PtyPair on purpose to make the
    // transport's port vanish. The wait is bounded at 3000 ms.
    ~PtyPair() {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
    bool ready() const { return QFile::exists(ours) && QFile::exists(peer); }
    QString ours, peer;
    QProcess proc;
};

// Keeps what the transport pushes; take() hands it out.
struct Collector {
    explicit Collector(Transport &t) {
        // Chunks are appended in arrival order, whichever transport delivered them.
        QObject::connect(&t, &Transport::received, &t, [this](const QString &chunk) { text += chunk; });
    }
    // The text is handed out and left empty, so QTRY loops that add take() to a local string
    // gather only fresh chunks.
    QString take() { return std::exchange(text, QString()); }
    QString text;
};
} // namespace

class TestTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Skipping in initTestCase skips every test of the case, including those that use no pty.
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            QSKIP("socat is needed for the serial tests");
    }

    void portList() {
        const QStringList ports = Transport::portList();
        // The list is never empty because the TCP entry is always there, last and exactly once,
        // after any serial devices.
        QVERIFY(!ports.isEmpty());
        QCOMPARE(ports.last(), QStringLiteral("TCP"));
        QCOMPARE(ports.count(QStringLiteral("TCP")), 1);
    }

    void entries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<bool>("serial");
        // "TCP" is the only TCP entry. Any other non-empty text, whether a bare name, a path or a
        // Windows name, counts as serial. Empty text counts as neither.
        QTest::newRow("TCP") << "TCP" << true << false;
        QTest::newRow("port name") << "ttyUSB0" << false << true;
        QTest::newRow("typed path") << "/tmp/board-pty" << false << true;
        QTest::newRow("Windows name") << "COM3" << false << true;
        QTest::newRow("nothing") << "" << false << false;
    }
    void entries() {
        QFETCH(QString, entry);
        QFETCH(bool, tcp);
        QFETCH(bool, serial);
        QCOMPARE(Transport::isTcpEntry(entry), tcp);
        QCOMPARE(Transport::isSerialEntry(entry), serial);
    }

    void preselect_data() {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<int>("index");
        const QStringList ports{"ttyS0", "ttyUSB0", "ttyUSB1", "TCP"};
        // The configured text is matched as a substring in list order. "USB1" finds index 2, and
        // "tty" stops at the first device, index 0.
        QTest::newRow("substring") << ports << "USB1" << 2;
        QTest::newRow("first match") << ports << "tty" << 0;
        // When nothing matches, when the text is empty or when the text is "TCP", the first serial
        // device (index 0) is chosen.
        QTest::newRow("Windows default: the first device") << ports << "COM6" << 0;
        QTest::newRow("empty configured: the first device") << ports << "" << 0;
        QTest::newRow("TCP is no serial port") << ports << "TCP" << 0;
        // A stored bare name matches the listed full device path by substring: "ttyUSB0" picks
        // "/dev/ttyUSB0" at index 1.
        QTest::newRow("device paths, stored name") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "TCP"} << "ttyUSB0"
                                                   << 1;
        // Substring matching lets "COM1" match "COM10" because it is listed first. Only "TCP"
        // listed gives -1.
        QTest::newRow("COM1 picks COM10 listed first") << QStringList{"COM10", "COM1", "TCP"} << "COM1" << 0;
        QTest::newRow("no serial device") << QStringList{"TCP"} << "COM6" << -1;
    }
    void preselect() {
        QFETCH(QStringList, ports);
        QFETCH(QString, configured);
        QFETCH(int, index);
        QCOMPARE(Transport::preselect(ports, configured), index);
    }

    // The port box's entries: a stored device path that exists joins the list (ptys are never enumerated).
    void entriesWithStoredDevice() {
        QTemporaryDir dir;
        // A plain file stands in for a pty path. An existing stored path is inserted before "TCP".
        // It is not added when it is already listed, when it does not exist, or when it is a
        // Windows name that is no file.
        const QString pty = dir.filePath("ttyBOARD");
        QFile f(pty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QStringList devices{"/dev/ttyS0"};
        QCOMPARE(SerialDevices::entries(devices, pty), QStringList({"/dev/ttyS0", pty, "TCP"}));
        QCOMPARE(SerialDevices::entries(devices, "/dev/ttyS0"), QStringList({"/dev/ttyS0", "TCP"}));
        QCOMPARE(SerialDevices::entries(devices, dir.filePath("gone")), QStringList({"/dev/ttyS0", "TCP"}));
        QCOMPARE(SerialDevices::entries(devices, "COM6"), QStringList({"/dev/ttyS0", "TCP"}));
        const QStringList withPty = SerialDevices::entries(devices, pty);
        // The added path is then preselected at its own index, 1.
        QCOMPARE(SerialDevices::preselect(withPty, pty), 1);
    }

    // A typed relative path names a file in the working folder; names and absolute paths stay as typed.
    void resolveTypedDevice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // "@" stands for the working folder
        // A relative path becomes an absolute path in the working folder only when the file exists
        // there. "." and ".." parts are normalised, and surrounding blanks are trimmed.
        QTest::newRow("relative path") << "demo/ttyZELTRIX" << "@/demo/ttyZELTRIX";
        QTest::newRow("dot slash") << "./demo/ttyZELTRIX" << "@/demo/ttyZELTRIX";
        QTest::newRow("dot dot") << "demo/../demo/ttyZELTRIX" << "@/demo/ttyZELTRIX";
        QTest::newRow("bare file name") << "ttyHERE" << "@/ttyHERE";
        // Names with no file in the working folder, such as ttyUSB9 or demo/none, stay as typed,
        // as do absolute paths and "TCP".
        QTest::newRow("port name") << "ttyUSB9" << "ttyUSB9";
        QTest::newRow("missing relative path") << "demo/none" << "demo/none";
        QTest::newRow("absolute") << "/dev/ttyS0" << "/dev/ttyS0";
        QTest::newRow("TCP") << "TCP" << "TCP";
        QTest::newRow("blanks") << "  demo/ttyZELTRIX " << "@/demo/ttyZELTRIX";
    }
    void resolveTypedDevice() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("demo"));
        // Opening each name for writing creates the empty files that the rows expect to find.
        for (const char *name : {"demo/ttyZELTRIX", "ttyHERE"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Put the real temporary folder in place of the "@" marker before comparing.
        expected.replace("@", dir.path());
        QCOMPARE(SerialDevices::resolve(typed, dir.path()), expected);
    }

    void openFailureSaysWhy() {
        QTemporaryDir dir;
        // A missing path yields the system's reason. An existing file that is no terminal yields
        // "not a serial device", whatever reason the serial library gave.
        QCOMPARE(SerialDevices::openFailure(dir.filePath("none"), "No error"), QString("No such file or directory"));
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(SerialDevices::openFailure(plain.fileName(), "No error"), QString("not a serial device"));
        // A device the system opens but the serial library did not: the library's reason when it has one.
        PtyPair pty(dir.path());
        QTRY_VERIFY(pty.ready());
        // For a real pty, the library's reason is passed on, except that "No error" is replaced by
        // something else.
        QCOMPARE(SerialDevices::openFailure(pty.ours, "Device busy"), QString("Device busy"));
        QVERIFY(!SerialDevices::openFailure(pty.ours, "No error").contains("No error"));
    }


    // Board text is GB18030 unless configured otherwise; ASCII is the same in every encoding.
    void encodings_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Rows with an empty encoding never call setTextEncoding, so they test the default
        // encoding.
        QTest::newRow("ASCII") << "" << true << "#Flist\r\n" << QByteArray("#Flist\r\n");
        QTest::newRow("Chinese MP3 name") << "" << true << QString::fromUtf8("#MP3=欢迎\r\n")
                                          << QByteArray("#MP3=\xbb\xb6\xd3\xad\r\n");
        QTest::newRow("four-byte GB18030") << "" << true << QString::fromUtf8("#FRead-\u00a9")
                                           << QByteArray("#FRead-\x81" "0\x84" "8");
        QTest::newRow("configured UTF-8") << "UTF-8" << true << QString::fromUtf8("#MP3=é")
                                          << QByteArray("#MP3=\xc3\xa9");
        // An unknown name makes setTextEncoding return false and log a warning, and encoding stays
        // at the default.
        QTest::newRow("unknown name keeps GB18030") << "no-such-encoding" << false << QString::fromUtf8("欢")
                                                    << QByteArray("\xbb\xb6");
    }
    void encodings() {
        QFETCH(QString, encoding);
        QFETCH(bool, known);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Transport t;
        Collector collected(t);
        if (!encoding.isEmpty()) {
            // ignoreMessage must be registered before the call that warns, or the warning would
            // fail the test.
            if (!known)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown board text encoding")));
            QCOMPARE(t.setTextEncoding(encoding), known);
        }
        QCOMPARE(t.encode(text), bytes);
    }

    void nothingOpen() {
        Transport t;
        Collector collected(t);
        QVERIFY(!t.isOpen());
        // With neither transport open, sendData returns false and nothing comes back as received
        // text.
        QVERIFY(!t.sendData(QStringLiteral("#STOP\r\n")));
        QCOMPARE(collected.take(), QString());
    }

    void serialOpenFails() {
        Transport t;
        Collector collected(t);
        QSignalSpy state(&t, &Transport::serialStateChanged);
        // A failed open emits no serialStateChanged; that signal is counted only for real opens
        // and closes.
        t.setSerialPortName(QStringLiteral("/nonexistent/zeltrix-port"));
        QVERIFY(!t.openSerial());
        QVERIFY(!t.isSerialOpen());
        QCOMPARE(state.count(), 0);
    }

    void serialRoundTrip() {
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QTRY_VERIFY(pty.ready());

        Transport t;
        Collector collected(t);
        // The spies are made before openSerial so that the open's state change is counted as the
        // first one.
        QSignalSpy state(&t, &Transport::serialStateChanged);
        QSignalSpy sentSpy(&t, &Transport::serialSent);
        QSignalSpy rx(&t, &Transport::rxActivity);
        t.setSerialPortName(pty.ours);
        QVERIFY(t.openSerial());
        QCOMPARE(state.count(), 1);
        QVERIFY(t.isOpen());

        QSerialPort peer(pty.peer);
        QVERIFY(peer.open(QIODevice::ReadWrite));

        // One line gives one serialSent. The QTRY loop accumulates readAll() until CRLF appears,
        // because the bytes may reach the peer in pieces.
        QVERIFY(t.sendData(QStringLiteral("#5P1620T100\r\n")));
        QCOMPARE(sentSpy.count(), 1);
        QByteArray got;
        QTRY_VERIFY((got += peer.readAll()).contains("\r\n"));
        QCOMPARE(got, QByteArray("#5P1620T100\r\n"));

        // Received bytes are pushed as they arrive.
        // A GB18030 character split between two writes is decoded whole.
        peer.write("Down+OK");
        // The second write ends with the first byte of a two-byte character. The 13 pushed
        // characters are "Down+OK+005\r\n", and the lone byte is held until its partner arrives to
        // make 14.
        peer.write("+005\r\n\xbb");
        QVERIFY(peer.waitForBytesWritten(1000));
        QString chunk;
        QTRY_VERIFY((chunk += collected.take()).size() == 13);
        peer.write("\xb6");
        QVERIFY(peer.waitForBytesWritten(1000));
        QTRY_VERIFY((chunk += collected.take()).size() == 14);
        QCOMPARE(chunk, QString::fromUtf8("Down+OK+005\r\n欢"));
        QVERIFY(rx.count() >= 1);

        // A baud change applies to the open port at once.
        QVERIFY(t.setBaudRate(9600));
        QCOMPARE(t.baudRate(), 9600);
        QVERIFY(t.isSerialOpen());

        // Choosing the TCP entry closes the serial port.
        t.selectEntry(QStringLiteral("TCP"));
        QVERIFY(!t.isSerialOpen());
        QCOMPARE(state.count(), 2);
        QCOMPARE(state.last().at(0).toBool(), false);
    }

    // The peer vanishes: the port closes once, and no error repeats.
    void serialPeerKilled() {
        QTemporaryDir dir;
        // The unique_ptr lets the test destroy socat in mid-test, which removes the pty under the
        // open port.
        auto pty = std::make_unique<PtyPair>(dir.path());
        QTRY_VERIFY(pty->ready());
        Transport t;
        Collector collected(t);
        QSignalSpy state(&t, &Transport::serialStateChanged);
        QSignalSpy errors(&t, &Transport::serialError);
        t.setSerialPortName(pty->ours);
        QVERIFY(t.openSerial());
        pty.reset();
        QTRY_VERIFY(!t.isSerialOpen());
        // One open and one close give two state changes, and the loss gives exactly one
        // serialError. A later sendData fails without raising another error.
        QCOMPARE(state.count(), 2);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!t.sendData(QStringLiteral("#STOP\r\n")));
        QCOMPARE(errors.count(), 1);
    }

    void tcpRoundTrip() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Transport t;
        Collector collected(t);
        QSignalSpy state(&t, &Transport::tcpStateChanged);
        // Blanks around address and port are trimmed. The connect call here reports success and
        // the connected state before it returns, with one state signal.
        t.setTcpAddress(QStringLiteral(" 127.0.0.1 "), QStringLiteral(" %1 ").arg(server.serverPort()));
        QVERIFY(!t.tcpConnected());
        QVERIFY(t.tcpConnect());
        QVERIFY(t.tcpConnected());
        QCOMPARE(state.count(), 1);
        QVERIFY(t.tcpConnect()); // already connected
        QTRY_VERIFY(server.hasPendingConnections());
        // The unique_ptr owns the server-side socket, so it closes at scope end.
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

        QVERIFY(t.sendData(QString::fromUtf8("#MP3=ä001\r\n")));
        QByteArray got;
        QTRY_VERIFY((got += peer->readAll()).endsWith("\r\n"));
        // Outgoing text uses the default encoding, so the non-ASCII letter is sent as a multi-byte
        // sequence.
        QCOMPARE(got, QByteArray("#MP3=\x81" "0\x8a" "1001\r\n"));
        // Only "Name:" is pushed while the trailing lead byte waits for the next block to complete
        // its character.
        peer->write("Name:\xbb");
        peer->flush();
        QTRY_COMPARE(collected.text, QStringLiteral("Name:"));
        peer->write("\xb6--\r\n");
        peer->flush();
        QString names;
        QTRY_VERIFY((names += collected.take()).endsWith(QLatin1String("\r\n")));
        QCOMPARE(names, QString::fromUtf8("Name:欢--\r\n"));

        // Blocks are pushed in order, and the connected test takes nothing.
        peer->write("Down+OK");
        peer->flush();
        // Each block is pushed as it arrives, without waiting for a line end. collected.text is
        // compared without take(), so the text grows across the two writes.
        QTRY_COMPARE(collected.text, QStringLiteral("Down+OK"));
        peer->write("+005\r\n");
        peer->flush();
        QTRY_COMPARE(collected.text, QStringLiteral("Down+OK+005\r\n"));
        QVERIFY(t.tcpConnected());
        QCOMPARE(collected.take(), QStringLiteral("Down+OK+005\r\n"));

        // The peer answers and closes the connection: the answer is still pushed.
        peer->write("FDel+OK\r\n");
        peer->close();
        QTRY_VERIFY(!t.tcpConnected());
        QCOMPARE(collected.take(), QStringLiteral("FDel+OK\r\n"));
        QCOMPARE(state.last().at(0).toBool(), false);
        QVERIFY(!t.sendData(QStringLiteral("#STOP\r\n")));
    }

    void tcpDisconnectAndReconnect() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Transport t;
        Collector collected(t);
        t.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        QSignalSpy state(&t, &Transport::tcpStateChanged);
        // toggleConnection with "TCP" connects when disconnected and disconnects when connected,
        // returning false in that case. tcpDisConnect on a closed link also returns false, and a
        // later toggle connects again.
        t.toggleConnection(QStringLiteral("TCP"));
        QTRY_VERIFY(t.tcpConnected());
        QCOMPARE(state.count(), 1);
        QVERIFY(!t.toggleConnection(QStringLiteral("TCP")));
        QTRY_VERIFY(!t.tcpConnected());
        QVERIFY(!t.tcpDisConnect());
        t.toggleConnection(QStringLiteral("TCP"));
        QTRY_VERIFY(t.tcpConnected());
    }

    void tcpConnectFails_data() {
        QTest::addColumn<QString>("port");
        // Every row ends in a failed tcpConnect with exactly one prompt: kind 1 and key
        // "TCPConnectFailed".
        QTest::newRow("nobody listens") << "closed";
        QTest::newRow("port box not a number") << "60a0";
        QTest::newRow("port out of range") << "70000";
    }
    void tcpConnectFails() {
        QFETCH(QString, port);
        if (port == QLatin1String("closed")) {
            // The probe stops listening when it leaves this block, which leaves a local port with
            // nobody on it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = QString::number(probe.serverPort());
        }
        Transport t;
        Collector collected(t);
        QSignalSpy prompts(&t, &Transport::promptRequested);
        t.setTcpAddress(QStringLiteral("127.0.0.1"), port);
        QVERIFY(!t.tcpConnect());
        QVERIFY(!t.tcpConnected());
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.at(0).at(0).toInt(), 1);
        QCOMPARE(prompts.at(0).at(1).toString(), QStringLiteral("TCPConnectFailed"));
    }

    // Connecting returns at once; the outcome comes as a signal. A peer that does not answer fails when the
    // configured time-out runs out, and a second press gives up the attempt without a prompt.
    void tcpConnectDoesNotBlock_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("time-out") << false;
        QTest::newRow("given up") << true;
    }
    void tcpConnectDoesNotBlock() {
        QFETCH(bool, cancel);
        SilentPeer silent;
        QVERIFY(silent.ready());
        Transport t;
        // The default time-out is 2000 ms. Lowering it to 300 ms lets the failure arrive well
        // within the 5000 ms wait.
        QCOMPARE(t.connectTimeout(), 2000);
        t.setConnectTimeout(300);
        QSignalSpy prompts(&t, &Transport::promptRequested);
        QSignalSpy failed(&t, &Transport::tcpConnectFailed);
        t.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(silent.port));
        // The toggle returns false at once while the attempt is still running, and tcpConnecting
        // reports it.
        QVERIFY(!t.toggleConnection(QStringLiteral("TCP")));
        QVERIFY(t.tcpConnecting());
        if (cancel) {
            // A second toggle during the attempt abandons it without any prompt.
            QVERIFY(!t.toggleConnection(QStringLiteral("TCP")));
            QVERIFY(!t.tcpConnecting());
            QCOMPARE(prompts.count(), 0);
            return;
        }
        QVERIFY(failed.wait(5000));
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.at(0).at(1).toString(), QStringLiteral("TCPConnectFailed"));
        QVERIFY(!t.tcpConnecting());
        QVERIFY(!t.tcpConnected());
    }

    // A port box that is no number disturbs neither the serial transport nor the receive side.
    void badPortTextLeavesSerialAlone() {
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QTRY_VERIFY(pty.ready());
        Transport t;
        Collector collected(t);
        // The address and the non-numeric port text are never used, since only serial is opened.
        // Sending and receiving over the pty must still work.
        t.setTcpAddress(QStringLiteral("11.11.11.1"), QStringLiteral("six thousand"));
        t.setSerialPortName(pty.ours);
        QVERIFY(t.openSerial());
        QSerialPort peer(pty.peer);
        QVERIFY(peer.open(QIODevice::ReadWrite));
        QVERIFY(t.isOpen());
        QVERIFY(t.sendData(QStringLiteral("#Flist\r\n")));
        QByteArray got;
        QTRY_VERIFY((got += peer.readAll()).endsWith("\r\n"));
        peer.write("AGF\r\n");
        QString chunk;
        QTRY_VERIFY((chunk += collected.take()).endsWith(QLatin1String("\r\n")));
        QCOMPARE(chunk, QStringLiteral("AGF\r\n"));
    }

    // Both transports open: lines go to both, and both push what they receive.
    void bothTransports() {
        QTemporaryDir dir;
        PtyPair pty(dir.path());
        QTRY_VERIFY(pty.ready());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));

        Transport t;
        Collector collected(t);
        t.setSerialPortName(pty.ours);
        // With both transports open, sendData writes the same bytes to each peer.
        QVERIFY(t.openSerial());
        t.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        QVERIFY(t.tcpConnect());
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> tcpPeer(server.nextPendingConnection());
        QSerialPort serialPeer(pty.peer);
        QVERIFY(serialPeer.open(QIODevice::ReadWrite));

        QVERIFY(t.sendData(QStringLiteral("#STOP\r\n")));
        QByteArray viaSerial, viaTcp;
        QTRY_VERIFY((viaSerial += serialPeer.readAll()) == "#STOP\r\n");
        QTRY_VERIFY((viaTcp += tcpPeer->readAll()) == "#STOP\r\n");

        serialPeer.write("FDel+OK\r\n");
        QVERIFY(serialPeer.waitForBytesWritten(1000));
        tcpPeer->write("AGF\r\n");
        tcpPeer->flush();
        QString chunk;
        // 14 is 9 characters of "FDel+OK\r\n" plus 5 of "AGF\r\n". The order between the two links
        // is not fixed, so only containment is checked.
        QTRY_VERIFY((chunk += collected.take()).size() == 14);
        QVERIFY(chunk.contains(QLatin1String("FDel+OK\r\n")));
        QVERIFY(chunk.contains(QLatin1String("AGF\r\n")));
    }

    // The session's dispatcher on the real socket: a reply split in two blocks still gives one prompt.
    void dispatcherOverTcp() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RecordingView view;
        SessionRig s(SessionRig::OverTransport);
        Transport &t = s.transport();
        Collector collected(t);
        t.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        QVERIFY(t.tcpConnect());
        QTRY_VERIFY(server.hasPendingConnections());
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

        s.session->setView(&view);
        ReceiveDispatcher &d = s.dispatcher();
        view.attach(d);
        DispatcherIntervals iv;
        // The intervals are set from a default-built DispatcherIntervals before any reply arrives.
        d.setIntervals(iv);
        peer->write("Down+OK+0");
        peer->flush();
        // The first half sits unanswered in usbrxdata. Once "05\r\n" completes the line, exactly
        // one tip6 event appears, with the count 005 shown as 5.
        QTRY_VERIFY(d.usbrxdata() == QLatin1String("Down+OK+0"));
        peer->write("05\r\n");
        peer->flush();
        QTRY_COMPARE(view.events.filter(QStringLiteral("tip6:")),
                     QStringList{QStringLiteral("tip6:Download Success : 5\r\n")});
    }
};

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
