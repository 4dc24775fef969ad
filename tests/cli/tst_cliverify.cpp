// zeltrix-cli download --verify and --step against the virtual board, over TCP and a pty: eased rows go as
// their sub-rows, and a board that stores a row wrong is caught with that row named.
#include "cliprocess.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace CliProcess;

class TestCliVerify : public QObject {
    Q_OBJECT

    struct Fixture {
        QTemporaryDir dir;
        QString store, trace, config, tox;
        std::unique_ptr<Board> board;
        bool start(const QStringList &extra = {}) {
            store = dir.filePath("store");
            trace = dir.filePath("trace.txt");
            config = dir.filePath("config");
            QDir().mkpath(store);
            QDir().mkpath(config);
            // Rows relative to a reference pose of 1500: the second one eased in and out.
            tox = dir.filePath("eased.tox");
            writeFile(tox, "<NewDataSet><Table1><ServoPosition>#1SV1X0Y0P1500D0#2SV1X90Y0P1500D0</ServoPosition>"
                           "</Table1><Table1><ID>01</ID><Cmd>#1P0#2P0T300</Cmd></Table1>"
                           "<Table1><ID>02</ID><Cmd>#1P500T200</Cmd><Ease>ease-in-out</Ease></Table1>"
                           "<Table1><ID>03</ID><Cmd>#MP3=0002</Cmd></Table1></NewDataSet>");
            board = std::make_unique<Board>(
                QStringList{"--tcp", "0", "--pty", dir.filePath("link"), "--store", store, "--trace", trace} + extra);
            return board->waitReady() && board->tcpPort != 0;
        }
        Result cli(const QString &kind, const QStringList &args) {
            const QStringList link = kind == "pty" ? QStringList{"--serial", board->ptyDevice, "--lang", "en"}
                                                   : QStringList{"--tcp", board->tcpAddress(), "--lang", "en"};
            return run(link + args, config);
        }
    };

    static QString describe(const Result &r) {
        return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
            .arg(r.exitCode)
            .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
    }

private Q_SLOTS:
    void transports_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }

    void verifiedEasedDownload_data() { transports_data(); }
    void verifiedEasedDownload() {
        QFETCH(QString, kind);
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli(kind, {"download", f.tox, "--step", "100", "--verify"});
        QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out.trimmed(), QByteArray("0"));
        QVERIFY2(r.err.contains("Verified: action group 0"), qPrintable(describe(r)));
        // The eased row went as two sub-rows of 100 ms along the curve.
        QCOMPARE(readFile(f.store + "/0.txt"), QByteArray("#1P1500#2P1500T300\r\n#1P1750T100\r\n#1P2000T100\r\n"
                                                          "#MP3=0002\r\n"));
        QVERIFY(readFile(f.trace).contains("#FRead-0.txt"));
    }

    void wrongRowIsNamed_data() { transports_data(); }
    void wrongRowIsNamed() {
        QFETCH(QString, kind);
        Fixture f;
        QVERIFY(f.start({"--store-wrong-row", "3"}));
        const Result r = f.cli(kind, {"download", f.tox, "--step", "100", "--verify"});
        QVERIFY2(!r.crashed && r.exitCode == 1, qPrintable(describe(r)));
        QCOMPARE(r.out.trimmed(), QByteArray("0")); // the download itself succeeded
        // The third line sent is the second sub-row of the eased list row 2.
        QVERIFY2(r.err.contains("Verify failed: row 2 (sub-row 2 of 2) of action group 0 differs. Sent: #1P2000T100 "
                                "Board: #1P2000T101"),
                 qPrintable(describe(r)));
    }

    void withoutVerifyNothingIsReadBack() {
        Fixture f;
        QVERIFY(f.start({"--store-wrong-row", "1"}));
        const Result r = f.cli("tcp", {"download", f.tox});
        QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY(!readFile(f.trace).contains("#FRead"));
        // The default step: 200 ms in 50 ms sub-rows.
        QCOMPARE(readFile(f.store + "/0.txt").count("\r\n"), 1 + 4 + 1);
    }

    void playHonoursTheStep() {
        Fixture f;
        QVERIFY(f.start());
        const Result r = f.cli("tcp", {"play", f.tox, "--step", "50"});
        QVERIFY2(!r.crashed && r.exitCode == 0, qPrintable(describe(r)));
        // The board traces what it received a moment after the CLI has sent it and gone.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(f.trace),
                                  QByteArray("#1P1500#2P1500T300\n#1P1563T50\n#1P1750T50\n#1P1938T50\n#1P2000T50\n"
                                             "#MP3=0002\n"),
                                  5000);
    }
};

QTEST_GUILESS_MAIN(TestCliVerify)
#include "tst_cliverify.moc"
