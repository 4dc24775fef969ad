// Faults of hostile boards through the window and through zeltrix-cli alike: each case runs once against the
// window offscreen and once against the zeltrix-cli process, each with a scripted peer of its own on
// 127.0.0.1. Both must send the same bytes and say the same.
#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/porttoolbar.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/ui/commandtab.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"
#include "support/scriptedpeer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Answer = ScriptedPeer::Answer;

// The board of each case.
void script(ScriptedPeer &peer, const QString &kind) {
    // Each kind scripts the peer's replies to the command lines of one case. The kinds match the
    // rows of sameFaultSameAnswer_data and the branches of act. A kind with no branch here scripts
    // no replies.
    if (kind == QLatin1String("agf")) {
        // The group's end, a byte every 150 ms: the "A" waits longer than anything may guess at it.
        peer.answer("#0GC1", ScriptedPeer::bytesApart("AGF\r\n", 150));
    } else if (kind == QLatin1String("read-close")) {
        // Two stored rows follow the start marker, and then the peer closes the link instead of
        // sending an end marker. The read must be abandoned with the two rows kept as incomplete.
        peer.answer("#FRead-0.txt", {{"#Start\r\n#1P1500T100\r\n#2P1600T100\r\n"}, ScriptedPeer::closeLink()});
    } else if (kind == QLatin1String("read-stall")) {
        // The same two rows arrive with neither an end marker nor a close, so only the read
        // time-out can end this exchange.
        peer.answer("#FRead-0.txt", {{"#Start\r\n#1P1500T100\r\n#2P1600T100\r\n"}});
    } else if (kind == QLatin1String("early")) {
        // The download start and its first row are each acknowledged with an "A". Only one of the
        // three rows ever counts as acknowledged.
        peer.answer("#Down", {{"A"}});
        peer.answer("#1P1500T100", {{"A"}});
        // The second row is answered with the group-stored report instead of an acknowledgement.
        peer.answer("#1P1600T100", {{"Down+OK+007\r\n"}}); // the third row is still unsent
        // The verify pass reads back group 7, the number given in the Down+OK+007 report. The peer
        // returns only the first row, so row 2 shows as (none).
        peer.answer("#FRead-7.txt", {{"#Start\r\n#1P1500T100\r\n#End\r\n"}});
    } else if (kind == QLatin1String("files")) {
        // The listing is split into two literals so the hex escape ends at \x01 and the following
        // d is not read as another hex digit. Only the middle name holds the control character,
        // and the expected listings leave out only that name.
        peer.answer("#Flist", {{"Name:0.txt--Size:9--Name:b\x01"
                                "d.txt--Size:5--Name:2.txt--Size:3--\r\n"}});
    }
}

// Used both as the window's posing list in the early case and as the lines of rows.txt for the
// CLI, so both sides download the same three rows.
const QStringList downloadRows{"#1P1500T100", "#1P1600T100", "#1P1700T100"};

} // namespace

// Each data row runs one fault twice: first through the window, then through zeltrix-cli, each
// against its own ScriptedPeer. Their received bytes and reported messages are then compared.
class TestHostileExchange : public QObject {
    Q_OBJECT

    struct WindowSide {
        // Owns the window for one test function; the window is destroyed when the WindowSide goes
        // out of scope.
        std::unique_ptr<Tmain> window;
        // Trimmed text of every prompt the window showed, in order, appended by the connection
        // made in openWindow.
        QStringList prompts;
        // Valid only while window is set.
        ReceiveDispatcher &dispatcher() { return window->session()->dispatcher(); }
    };

    // The window connected to peer over TCP, its prompts recorded.
    static bool openWindow(WindowSide &side, Messages &messages, const QString &config, ScriptedPeer &peer) {
        // The window is built on the config.ini the caller wrote, in the caller's temporary
        // folder.
        side.window = std::make_unique<Tmain>(messages, config);
        Tmain &w = *side.window;
        w.show();
        // The lambda captures side by reference. This holds because side owns the window and so
        // outlives the connection.
        QObject::connect(w.prompt(), &PromptPanel::shown, w.prompt(),
                         [&side] { side.prompts << side.window->prompt()->text().trimmed(); });
        PortToolBar *bar = w.toolBar();
        // Selecting the TCP entry makes the host and port fields set below the target of the
        // connect.
        bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText(QStringLiteral("TCP")));
        bar->EditHost->setText(QStringLiteral("127.0.0.1"));
        bar->Editport->setText(QString::number(peer.port()));
        // Clicking only starts the connect; the connection completes while the event loop runs.
        bar->ButtonOpenClose->click();
        // Polls the transport for up to 5 s; false means the window never connected to the peer.
        return QTest::qWaitFor([&w] { return w.session()->transport().tcpConnected(); }, 5000);
    }

    // What the user does in the window for the case.
    static void act(WindowSide &side, const QString &kind) {
        Tmain &w = *side.window;
        FileTab *tab = w.fileTab();
        // The early case fills the posing list with the three download rows and presses the
        // download button, so no file row is needed.
        if (kind == QLatin1String("early")) {
            w.posing()->model().setTexts(downloadRows);
            w.posing()->commandTab()->btndown->click();
            return;
        }
        if (kind == QLatin1String("files")) {
            // The refresh must send #Flist and nothing else, as the files row expects.
            w.fileController()->menufileRefreshClick();
            return;
        }
        // The remaining kinds act on board file 0.txt, so the grid is given that single row and it
        // is selected before the command.
        tab->setFiles({{QStringLiteral("0.txt"), QStringLiteral("9")}});
        tab->GridFile->selectRow(0);
        if (kind == QLatin1String("agf"))
            w.fileController()->runag(QStringLiteral("1"));
        else
            w.fileController()->MenufileopenClick();
    }

private Q_SLOTS:
    // Test mode keeps QStandardPaths lookups away from the user's real locations.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The whole class is skipped without the CLI, since every case compares both sides.
        if (qEnvironmentVariableIsEmpty("ZELTRIX_CLI"))
            QSKIP("ZELTRIX_CLI does not name zeltrix-cli");
    }

    void sameFaultSameAnswer_data() {
        // Each row gives the scripted kind and the CLI arguments after --tcp and --lang. It also
        // gives the exact bytes each peer must receive, the CLI's exit code, and the messages that
        // both the prompts and the CLI's stderr must contain.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("cli");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages");
        // The AGF report arrives one slow byte at a time, yet the run counts as finished. No #Stop
        // follows, so only the run command is sent.
        QTest::newRow("AGF a byte every 150 ms is a finished group, no #Stop")
            << "agf" << QStringList{"run", "0.txt"} << QByteArray("#0GC1\r\n") << 0
            << QStringList{"Action group has finished running"};
        QTest::newRow("read: two rows, then the link closes")
            << "read-close" << QStringList{"read", "0.txt"} << QByteArray("#FRead-0.txt\r\n") << 1
            << QStringList{"Read abandoned: the link was lost; the rows read so far are incomplete"};
        // --timeout 500 gives the CLI the same read time-out that config.ini gives the window in
        // this case.
        QTest::newRow("read: two rows, then silence")
            << "read-stall" << QStringList{"--timeout", "500", "read", "0.txt"} << QByteArray("#FRead-0.txt\r\n") << 1
            << QStringList{"Read abandoned: the board sent no line for 1 s; the rows read so far are incomplete"};
        // Verify still runs after the failed download, so the CLI exits with 1 and reports both
        // failures. The sent bytes include the read-back of group 7.
        QTest::newRow("early Down+OK fails the download, verify still runs")
            << "early" << QStringList{"download", "rows.txt", "--verify"}
            << QByteArray("#Down\r\n#1P1500T100\r\n#1P1600T100\r\n#FRead-7.txt\r\n") << 1
            << QStringList{"Download failed: the board reported the group stored after acknowledging 1 of 3 rows",
                           "Verify failed: row 2 of action group 7 differs. Sent: #1P1600T100 Board: (none)"};
        // Exit code 0: the listing succeeds although one name is left out, and that name is
        // reported in escaped form.
        QTest::newRow("a control character in one file name hides no other file")
            << "files" << QStringList{"files"} << QByteArray("#Flist\r\n") << 0
            << QStringList{"1 board file(s) not listed: their names hold control characters: b\\x01d.txt"};
    }
    void sameFaultSameAnswer() {
        QFETCH(QString, kind);
        QFETCH(QStringList, cli);
        QFETCH(QByteArray, sent);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messages);
        // Both sides use this folder: ZELTRIX_CONFIG_DIR points the window's settings at it, and
        // the CLI runs with it as its working directory.
        QTemporaryDir dir;
        qputenv("ZELTRIX_CONFIG_DIR", dir.path().toUtf8());
        Messages catalogue;
        // English catalogue texts match the CLI run with --lang en, so the expected strings and
        // the GetText lookups below hold for both sides.
        catalogue.setLanguage(Messages::English, false);
        // The window in English, as the CLI's --lang; the read time-out of config.ini, as --timeout gives it to
        // the CLI.
        const QString config = dir.filePath(QStringLiteral("config.ini"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Config]\r\nLang=English\r\n");
        // Only the stall case needs a read time-out in config.ini; the other cases keep the
        // default.
        if (kind == QLatin1String("read-stall"))
            f.write("ReadTimeout=500\r\n");
        f.close();

        // The window.
        ScriptedPeer windowPeer;
        // Each side gets a fresh peer scripted the same way, so the bytes each one received can be
        // compared directly.
        script(windowPeer, kind);
        WindowSide side;
        QVERIFY(openWindow(side, catalogue, config, windowPeer));
        // A list of the user's own that a read must never replace; the early case replaces it
        // itself in act.
        side.window->posing()->model().setTexts({QStringLiteral("#9P900T9")}); // the user's list
        act(side, kind);
        // Each expected message must appear among the prompts within 10 s; on failure every
        // recorded prompt is printed.
        for (const QString &m : messages)
            QTRY_VERIFY2_WITH_TIMEOUT(side.prompts.contains(m), qPrintable(side.prompts.join('\n')), 10000);

        // zeltrix-cli.
        ScriptedPeer cliPeer;
        script(cliPeer, kind);
        // rows.txt holds the three rows, one per line, for the CLI's download command; the other
        // kinds never read it.
        QFile rows(dir.filePath(QStringLiteral("rows.txt")));
        QVERIFY(rows.open(QIODevice::WriteOnly));
        rows.write(downloadRows.join(QLatin1Char('\n')).toLatin1() + '\n');
        rows.close();
        QProcess process;
        // The relative rows.txt argument resolves inside the temporary folder.
        process.setWorkingDirectory(dir.path());
        process.setProgram(qEnvironmentVariable("ZELTRIX_CLI"));
        process.setArguments(QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(cliPeer.port()), "--lang", "en"} +
                             cli);
        process.start();
        // The CLI must exit on its own within 20 s, so a hang fails here rather than at the output
        // checks.
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 20000);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // On a wrong exit code, the CLI's stderr is printed to show the reason.
        QVERIFY2(process.exitCode() == exitCode, qPrintable(err));
        for (const QString &m : messages)
            QVERIFY2(err.contains(m), qPrintable(err));

        // The same bytes on both wires, and nothing the user did not ask for.
        QCOMPARE(windowPeer.received, sent);
        QCOMPARE(cliPeer.received, sent);
        // Neither side may report any of these faults as a download time-out.
        const QString timeout = catalogue.GetText(QStringLiteral("DownTimeOut"));
        QVERIFY(!side.prompts.contains(timeout));
        QVERIFY(!err.contains(timeout));

        // Once the case is over the window must be idle: no read flagged as running and the
        // download time-out timer stopped.
        ReceiveDispatcher &d = side.dispatcher();
        QVERIFY(!d.Freadbtn());
        QVERIFY(!d.download()->downchaoshi()->isActive());
        FileTab *tab = side.window->fileTab();
        // For both read kinds, the two rows received before the fault stay in the read-back grid
        // and are flagged as incomplete.
        if (kind.startsWith(QLatin1String("read"))) {
            // The partial rows stay visible, marked; they never replace the user's list.
            QCOMPARE(tab->StringGrid1->rowCount(), 2);
            QVERIFY(tab->readBackIncomplete());
            QVERIFY(tab->labReadState->isVisibleTo(tab));
            // The open prompt is closed first, so the prompt raised by the button is the last one
            // recorded.
            side.window->prompt()->closeshowtip();
            tab->btnopenwithcmd->click();
            QCOMPARE(side.prompts.last(), catalogue.GetText(QStringLiteral("ReadIncomplete")));
            QCOMPARE(side.window->posing()->model().texts(), QStringList{"#9P900T9"});
            // A failed read prints no rows to stdout.
            QCOMPARE(out, QString());
        } else if (kind == QLatin1String("files")) {
            // Both sides list the two readable files in board order; the CLI prints each name and
            // size separated by a tab.
            QCOMPARE(tab->files(), (QList<Protocol::BoardFile>{{"0.txt", "9"}, {"2.txt", "3"}}));
            QCOMPARE(out, QStringLiteral("0.txt\t9\n2.txt\t3\n"));
        } else if (kind == QLatin1String("early")) {
            // The success prompt for group 7 must not appear, because the board reported the group
            // stored before all rows were acknowledged.
            QVERIFY(!side.prompts.contains(catalogue.GetText(QStringLiteral("DownOKtis")) + QStringLiteral(" : 7")));
            QCOMPARE(out, QString()); // no group number for a failed download
        }
    }

    // Gamepad presses the board reports while a download or a read runs move nothing: a nudge would go out
    // between the exchange's lines (a download stores it in the group). Once the exchange is over, a press
    // nudges again.
    void gamepadKeysWaitForTheExchange_data() {
        QTest::addColumn<QString>("exchange");
        QTest::newRow("download") << "download";
        QTest::newRow("read asked, not begun") << "read";
    }
    void gamepadKeysWaitForTheExchange() {
        QFETCH(QString, exchange);
        QTemporaryDir dir;
        qputenv("ZELTRIX_CONFIG_DIR", dir.path().toUtf8());
        Messages catalogue;
        catalogue.setLanguage(Messages::English, false);
        const QString config = dir.filePath(QStringLiteral("config.ini"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // With this entry the checks below expect key L_U to raise servo 1's pulse by 25.
        f.write("[Config]\r\nLang=English\r\nTakeGamepadKeys=L_U:1:25\r\n");
        f.close();
        ScriptedPeer peer;
        // Two down-and-up pairs of one key; the spy below must see all four reports.
        const QByteArray presses = "Key=L_UD\r\nKey=L_UU\r\nKey=L_UD\r\nKey=L_UU\r\n";
        // The board reports presses and then stops answering: the exchange stays under way.
        peer.answer("#Down", {{"A"}});
        peer.answer("#1P1500T100", {{presses}});
        peer.answer("#FRead-0.txt", {{presses}});
        WindowSide side;
        QVERIFY(openWindow(side, catalogue, config, peer));
        Tmain &w = *side.window;
        ServoModel &servos = w.session()->servos();
        const int before = servos.pulse(1);
        ReceiveDispatcher &d = side.dispatcher();
        // A long read time-out keeps the read from being abandoned on its own while the presses
        // arrive; the test ends it by hand below.
        d.setReadTimeout(60000);
        // Counts the key reports the dispatcher passed on, showing the presses were parsed even
        // though they moved nothing.
        QSignalSpy keys(&d, &ReceiveDispatcher::gamepadKey);
        if (exchange == QLatin1String("download")) {
            w.posing()->model().setTexts(downloadRows);
            QCOMPARE(d.download()->btndownClick(), ActionDownload::Start::Started);
        } else {
            QVERIFY(d.readFile(QStringLiteral("0.txt")));
        }
        // All four presses arrive while the exchange is still running, and servo 1 keeps its
        // pulse.
        QTRY_COMPARE(keys.count(), 4);
        QVERIFY(d.exchangeRunning());
        QCOMPARE(servos.pulse(1), before);

        // The exchange ends (the download's time-out, the read's abandonment); the next press nudges.
        if (exchange == QLatin1String("download"))
            d.download()->downchaoshiTimer();
        else
            d.readchaoshiTimer();
        // Calling the time-out handlers directly ends the exchange without waiting for a real
        // timer.
        QVERIFY(!d.exchangeRunning());
        w.prompt()->closeshowtip();
        // The press is fed straight into the dispatcher, as if it had arrived on the link.
        d.processChunk(QStringLiteral("Key=L_UD\r\n"));
        QCOMPARE(servos.pulse(1), before + 25);
        // Only the nudge after the exchange reached the board, none between its lines.
        QTRY_VERIFY(peer.received.contains(QByteArray("#1P") + QByteArray::number(before + 25)));
        // Exactly one line with the nudged pulse reached the board.
        QCOMPARE(peer.received.count("#1P" + QByteArray::number(before + 25)), 1);
        // The bytes the peer must have received before the nudge: for the download, its start, the
        // first row and the #Stop sent on the time-out; for the read, only its request.
        const QByteArray sent = exchange == QLatin1String("download") ? QByteArray("#Down\r\n#1P1500T100\r\n#Stop\r\n")
                                                                      : QByteArray("#FRead-0.txt\r\n");
        // startsWith proves the nudge came after the exchange's lines and that nothing else came
        // between them.
        QVERIFY2(peer.received.startsWith(sent + "#1P"), peer.received.constData());
    }
};

QTEST_MAIN(TestHostileExchange)
#include "tst_hostile_exchange.moc"
