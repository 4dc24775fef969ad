// The link core against the virtual board: download, list, read back and settings read over TCP and over a
// pty, with the board's replies split at random points. Skipped while the board program cannot serve.
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "linkfakes.h"
#include "posing/servomodel.h"
#include "shell/messages.h"
#include "support/sessionrig.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Runs the virtual board program named by ZELTRIX_BOARD on a temporary store, which can be filled
// with files first. ready stays false on any failure, and the tests then skip rather than fail.
class Board {
public:
    explicit Board(const QStringList &args, const QList<QPair<QString, QByteArray>> &files = {}) {
        const QString program = qEnvironmentVariable("ZELTRIX_BOARD");
        // An unset variable or an unusable temporary directory returns with ready false.
        if (program.isEmpty() || !store.isValid())
            return;
        // Files are written into the store before the program starts; a failed open or a short
        // write abandons the start.
        for (const auto &file : files) {
            QFile f(store.filePath(file.first));
            if (!f.open(QIODevice::WriteOnly) || f.write(file.second) != file.second.size())
                return;
        }
        // The store path always comes first, ahead of the test's own arguments.
        proc.start(program, QStringList{QStringLiteral("--store"), store.path()} + args);
        if (!proc.waitForStarted(5000))
            return;
        QByteArray out;
        // Collects standard output until it holds "ready\n", or until 5 s pass with no new output.
        while (!out.contains("ready\n") && proc.waitForReadyRead(5000))
            out += proc.readAllStandardOutput();
        // The TCP port is read from the board's own output, as "tcp <number>", not from the
        // arguments given to it.
        const auto tcp = QRegularExpression(QStringLiteral("tcp (\\d+)")).match(QString::fromLatin1(out));
        if (tcp.hasMatch())
            port = tcp.captured(1);
        ready = out.contains("ready\n");
    }
    ~Board() {
        // Killing the process in the destructor body makes sure it is gone before the member
        // store, and so the directory it uses, is destroyed.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
    QTemporaryDir store;
    QProcess proc;
    QString port;
    bool ready = false;
};

// The session over its own transport, with a recording view; English texts.
struct Link {
    // The settings file goes into the link's own temporary directory. A 10 ms applySettings
    // interval keeps the settings step of exercise short.
    Link() {
        s.session->setView(&view);
        view.attach(d);
        d.setSettingsPath(dir.filePath(QStringLiteral("set.ini")));
        DispatcherIntervals iv;
        iv.applySettings = 10;
        d.setIntervals(iv);
    }
    QTemporaryDir dir;
    RecordingView view;
    // OverTransport makes the session write through a real Transport, so rows reach the board
    // program.
    SessionRig s{SessionRig::OverTransport};
    Transport &transport = s.transport();
    CommandListModel &rows = s.model();
    ReceiveDispatcher &d = s.dispatcher();
};

// Download three rows, list the files, read the new group back and read the settings.
void exercise(Link &link) {
    // Three rows: one servo, several servos in one row, and LED commands, all read back verbatim
    // further down.
    link.rows.setTexts({"#1P1500T1000", "#2P1600#3P1400T500", "#LED-L1#LED-R0"});
    QSignalSpy done(link.d.download(), &ActionDownload::finished);
    QCOMPARE(link.d.download()->btndownClick(), ActionDownload::Start::Started);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QVERIFY(done.at(0).at(0).toBool());
    const QString group = done.at(0).at(1).toString();
    QVERIFY(!group.isEmpty());
    // The label sequence expected over the real link begins with two 0% entries and ends with two
    // 100% entries.
    QCOMPARE(link.view.events.filter(QStringLiteral("label:")),
             (QStringList{"label:0%", "label:0%", "label:33%", "label:66%", "label:100%", "label:100%"}));

    QSignalSpy lists(&link.d, &ReceiveDispatcher::fileListReceived);
    // The file list is asked for directly; the new group's file must be named "<group>.txt", and
    // all names are printed if it is missing.
    QVERIFY(link.transport.sendData(Protocol::fileList()));
    QTRY_COMPARE_WITH_TIMEOUT(lists.count(), 1, 10000);
    QStringList names;
    for (const auto &f : lists.at(0).at(0).value<QList<Protocol::BoardFile>>())
        names << f.name;
    QVERIFY2(names.contains(group + QStringLiteral(".txt")), qPrintable(names.join(QLatin1Char(' '))));

    QSignalSpy readEnd(&link.d, &ReceiveDispatcher::fileReadFinished);
    // Reading that file back must give the three rows as sent, numbered from 01.
    QVERIFY(link.d.readFile(group + QStringLiteral(".txt")));
    QTRY_COMPARE_WITH_TIMEOUT(readEnd.count(), 1, 10000);
    QCOMPARE(link.view.readBack, (QStringList{"01 #1P1500T1000", "02 #2P1600#3P1400T500", "03 #LED-L1#LED-R0"}));

    QSignalSpy saved(&link.d, &ReceiveDispatcher::settingsSaved);
    // The saved file must open with the "[Config]" header followed by a Baud1 line, and close with
    // the "#End" line.
    QVERIFY(link.d.readSettings());
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
    QFile set(link.d.settingsPath());
    QVERIFY(set.open(QIODevice::ReadOnly));
    const QByteArray text = set.readAll();
    QVERIFY2(text.startsWith("[Config]\r\nBaud1="), text.constData());
    QVERIFY2(text.endsWith("#End\r\n"), text.constData());
}
} // namespace

class TestBoardLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overTcp_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("whole replies") << QStringList{};
        // Each seed is a separate data row, so a failure under one way of splitting can be rerun
        // on its own.
        for (const char *seed : {"1", "7", "42", "1234"})
            QTest::newRow(qPrintable(QStringLiteral("split replies, seed %1").arg(QLatin1String(seed))))
                << QStringList{"--split", "--seed", QString::fromLatin1(seed)};
        // Splitting combined with delayed acknowledgements, so the board's "A"s arrive late.
        QTest::newRow("slow acknowledgements") << QStringList{"--split", "--ack-delay", "200"};
    }
    void overTcp() {
        QFETCH(QStringList, options);
        // The port actually used comes from Board, which parsed it from the program's output.
        Board board(QStringList{"--tcp", "0"} + options);
        if (!board.ready || board.port.isEmpty())
            QSKIP("the virtual board is not available");
        Link link;
        link.transport.setTcpAddress(QStringLiteral("127.0.0.1"), board.port);
        QVERIFY(link.transport.tcpConnect());
        exercise(link);
    }

    void overPty() {
        QTemporaryDir dir;
        // The pty path lies in a fresh temporary directory, removed with it when the test ends.
        const QString pty = dir.filePath(QStringLiteral("board"));
        Board board(QStringList{"--pty", pty, "--split"});
        if (!board.ready)
            QSKIP("the virtual board is not available");
        Link link;
        link.transport.setSerialPortName(pty);
        QVERIFY(link.transport.openSerial());
        exercise(link);
    }

    // Every confirmation of the board reaches its prompt or control, with the replies split.
    void confirmations_data() {
        QTest::addColumn<QString>("command"); // a board line, or "stdin:" + a line for the board's console
        QTest::addColumn<QString>("event");
        // The maps are built by the Protocol helpers from twelve identical entries. Trimming drops
        // their line ending, because confirmations adds Protocol::crlf() itself.
        const QString ps2 = Protocol::gamepadMap(QStringList(12, QStringLiteral("#0GC1"))).trimmed();
        const QString nrf = Protocol::remoteMap(QStringList(12, QStringLiteral("#0GC1"))).trimmed();
        QTest::newRow("baud 1") << "#Baud1=115200"
                                << "baud1:115200";
        QTest::newRow("baud 2") << "#Baud2=19200"
                                << "baud2:19200";
        QTest::newRow("gamepad map") << ps2 << "hide:ps2_set";
        QTest::newRow("remote map") << nrf << "hide:Rectanglenrf24";
        // Each row pairs a line for the board with a fragment of the event it must produce.
        QTest::newRow("tilt settings") << "#Mpu.1.+005.-012.05.#0GC1"
                                       << "tip1:Fall sensor set success";
        QTest::newRow("offline") << "#Enable#0GC1"
                                 << "tip1:Work Offline setting success";
        QTest::newRow("offline off") << "#Disable"
                                     << "tip1:Disable Offline Success";
        QTest::newRow("run group") << "#0GC1"
                                   << "tip6:Action group has finished running";
        QTest::newRow("delete") << "#FDel-0.txt"
                                << "tip1:File deleted successfully";
        // The expected values are the ones given to the board with "--tilt 1,-2,3".
        QTest::newRow("tilt stream") << "#SMPU6050"
                                     << "tilt:1|-2|3";
        // Board console input rather than a command: the key given as "L_U D" must arrive as the
        // report "L_UD".
        QTest::newRow("gamepad key") << "stdin:key L_U D"
                                     << "key:L_UD";
        // Both format rows send "#Format". The second waits for the later message, and
        // "--format-ms 300" keeps that wait short.
        QTest::newRow("format started") << "#Format"
                                        << "tip1:Start formatting";
        QTest::newRow("format finished") << "#Format"
                                         << "tip1:Format Success";
    }
    void confirmations() {
        QFETCH(QString, command);
        QFETCH(QString, event);
        // 0.txt is placed in the store beforehand, so "#FDel-0.txt" has a file to delete.
        Board board(QStringList{"--tcp", "0", "--split", "--format-ms", "300", "--tilt", "1,-2,3"},
                    {{QStringLiteral("0.txt"), QByteArray("#1P1500T100\r\n")}});
        if (!board.ready || board.port.isEmpty())
            QSKIP("the virtual board is not available");
        Link link;
        link.transport.setTcpAddress(QStringLiteral("127.0.0.1"), board.port);
        QVERIFY(link.transport.tcpConnect());
        if (command.startsWith(QLatin1String("stdin:")))
            board.proc.write(command.mid(6).toLatin1() + '\n');
        else
            QVERIFY(link.transport.sendData(command + Protocol::crlf()));
        // filter matches substrings, so the expected event may be any part of an entry; the test
        // waits up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!link.view.events.filter(event).isEmpty(), 10000);
    }

    // The board stops acknowledging: the time-out ends its download with "#Stop" at once, and its answer to
    // that is no success.
    void timeoutAndLateAck() {
        // A 400 ms time-out set on the link makes the download end long before these tests' other
        // 5 s waits.
        Board board(QStringList{"--tcp", "0", "--no-ack-after", "1", "--late-ack", "700"});
        if (!board.ready || board.port.isEmpty())
            QSKIP("the virtual board is not available");
        Link link;
        DispatcherIntervals iv;
        iv.downloadTimeout = 400;
        link.d.setIntervals(iv);
        link.transport.setTcpAddress(QStringLiteral("127.0.0.1"), board.port);
        QVERIFY(link.transport.tcpConnect());
        link.rows.setTexts({"#1P1500T1000", "#2P1500T1000", "#3P1500T1000"});
        QSignalSpy done(link.d.download(), &ActionDownload::finished);
        link.d.download()->btndownClick();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QVERIFY(!done.at(0).at(0).toBool());
        // The board stores what it had and answers; that answer is swallowed.
        QTRY_VERIFY_WITH_TIMEOUT(!link.d.download()->Downfiled(), 5000);
        QCOMPARE(done.count(), 1);
        QVERIFY(link.view.events.filter(QStringLiteral("Success")).isEmpty());
        // Exactly one time-out prompt, so the late answer did not report the time-out again.
        QCOMPARE(link.view.events.filter(QStringLiteral("timeout")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBoardLink)
#include "tst_boardlink.moc"
