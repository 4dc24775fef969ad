// What reaches the board from the list, through the real window offscreen against the virtual board over TCP:
// STOP ends Play and Cycle Play (no row after "#STOP"), a row holding CR LF never becomes a second command, a
// reference pose of 9000 in a file never reaches the wire, and rows read back with a control character are
// not loaded into the list.
#include "seams/wireline.h"
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/ui/filetab.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/ui/commandtab.h"
#include "seams/downloadcapacity.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
}

class TestRowsOnWire : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    CommandListModel &model() const { return m_window->posing()->model(); }
    Playback &playback() const { return m_window->posing()->playback(); }
    CommandTab *tab() const { return m_window->posing()->commandTab(); }
    // The board's trace without the window's sync markers.
    QStringList received() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }
    QString writeFile(const QString &name, const QByteArray &bytes) const {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        QVERIFY(m_board->start());
        m_messages = std::make_unique<Messages>();
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        QVERIFY(connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp")));
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    // STOP during Play and Cycle Play: the run ends, the captions come back, and "#STOP" is the last line.
    void stopEndsThePlay_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("play") << false;
        QTest::newRow("cycle play") << true;
    }
    void stopEndsThePlay() {
        QFETCH(bool, loop);
        const QStringList rows{"#1P1000T150", "#1P2000T150", "#1P1500T150"};
        model().setTexts(rows);
        (loop ? tab()->btncplay : tab()->btnplay)->click();
        QVERIFY(playback().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(received().contains(rows.at(1)), 5000);
        m_window->findChild<QPushButton *>("btnstop")->click();
        QVERIFY(!playback().isRunning());
        QCOMPARE(tab()->btnplay->text(), m_messages->GetText("Play"));
        QCOMPARE(tab()->btncplay->text(), m_messages->GetText("CyclePlay"));
        // Everything sent before the marker has reached the board: after "#STOP" nothing but the marker.
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        const QStringList trace = m_board->traceLines();
        const int stop = int(trace.lastIndexOf("#STOP"));
        QVERIFY(stop > 0);
        QCOMPARE(trace.size(), stop + 2);
        QVERIFY(syncMarker.match(trace.last()).hasMatch());
        for (const QString &line : received().mid(0, received().indexOf("#STOP")))
            QVERIFY2(rows.contains(line), qPrintable(line));
    }

    // The same smuggling file through the window and through the CLI: both refuse it, naming the file and
    // the row, and the board receives nothing of it.
    void smugglingFileRefusedByWindowAndCli_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("play") << "play";
        QTest::newRow("download") << "download";
    }
    void smugglingFileRefusedByWindowAndCli() {
        QFETCH(QString, command);
        const QString path = writeFile("smuggle.tox", "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P1500D0"
                                                      "</ServoPosition></Table1><Table1><ID>01</ID><Cmd>#1P0T20"
                                                      "</Cmd></Table1><Table1><ID>02</ID><Cmd>#1P100T1000&#13;&#10;"
                                                      "#Format</Cmd></Table1></NewDataSet>");
        model().setTexts({"#1P1000T10"});
        QVERIFY(!m_window->posing()->files().MenuopenClick(path));
        QCOMPARE(model().texts(), QStringList{"#1P1000T10"});
        const QString shown = m_window->prompt()->text();
        QVERIFY2(shown.startsWith(path + QString::fromUtf8(" 第 2 行")), qPrintable(shown));

        QProcess cli;
        cli.setProgram(qEnvironmentVariable("ZELTRIX_CLI"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTRIX_CONFIG_DIR", m_dir->filePath("cli"));
        cli.setProcessEnvironment(env);
        cli.setArguments(
            {"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_board->tcpPort()), "--lang", "en", command, path});
        cli.start();
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 2);
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(err.contains(path + ", row 2: holds a control character"), qPrintable(err));

        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QVERIFY2(received().isEmpty(), qPrintable(received().join(' ')));
    }

    // A list of more rows than the board keeps of one download (10,050): the window and the CLI both say so
    // before anything is sent, instead of a time-out after row 10,001.
    void downloadBeyondTheBoardRefusedByWindowAndCli() {
        QStringList rows;
        for (int i = 0; i < 10050; ++i)
            rows << QStringLiteral("#1P%1T10").arg(1000 + i % 1000);
        const QString path = writeFile("long.txt", rows.join("\r\n").toLatin1() + "\r\n");
        model().setTexts(rows);
        tab()->btndown->click();
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("DownTooLarge")
                                                 .arg(10050)
                                                 .arg(qint64(rows.join(QString()).size()))
                                                 .arg(DownloadCapacity::MaxRows)
                                                 .arg(DownloadCapacity::MaxBytes));
        QVERIFY(!m_window->session()->dispatcher().download()->DownStart());
        m_window->prompt()->closeshowtip();
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QVERIFY2(received().isEmpty(), qPrintable(received().mid(0, 5).join(' ')));

        QProcess cli;
        cli.setProgram(qEnvironmentVariable("ZELTRIX_CLI"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTRIX_CONFIG_DIR", m_dir->filePath("cli"));
        cli.setProcessEnvironment(env);
        cli.setArguments(
            {"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_board->tcpPort()), "--lang", "en", "download", path});
        cli.start();
        QVERIFY(cli.waitForFinished(20000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cli.exitCode() == 1, qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("The list downloads as 10050 rows")), qPrintable(err));
        QVERIFY2(received().isEmpty(), qPrintable(received().mid(0, 5).join(' ')));
    }

    // A row holding CR LF that is in the list all the same (put there by code): Play stops at it, Download
    // refuses the list before "#Down", and the board never sees "#Format".
    void crLfRowNeverBecomesTwoCommands() {
        const QStringList rows{"#1P1500T30", "#1P1000T30\r\n#Format", "#1P2000T30"};
        model().setTexts(rows);
        tab()->btnplay->click();
        QTRY_VERIFY_WITH_TIMEOUT(!playback().isRunning(), 5000);
        // Playback's own guard: no row of the list's grammar, so it never reaches the wire.
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("LineNotARow").arg(WireLine::shown(rows.at(1))));
        m_window->prompt()->closeshowtip();

        ActionDownload *download = m_window->session()->dispatcher().download();
        tab()->btndown->click();
        QCOMPARE(m_window->prompt()->text(), m_messages->GetText("LineControlChar"));
        QVERIFY(!download->DownStart());
        m_window->prompt()->closeshowtip();

        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        const QStringList trace = received();
        QVERIFY2(!trace.contains("#Format"), qPrintable(trace.join(' ')));
        QVERIFY2(!trace.contains("#Down"), qPrintable(trace.join(' ')));
        QCOMPARE(trace.count("#1P1000T30"), 0);
        QCOMPARE(trace.count("#1P2000T30"), 0); // nothing after the refused row
        QCOMPARE(trace.count("#1P1500T30"), 1); // played only
    }

    // #1SV1X5Y5P9000D0 in a file: the reference is clamped on opening, with a message, and the row built on
    // it goes out at 2500.
    void referenceOf9000NeverReachesTheWire() {
        const QString path = writeFile("wild.tox", "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P9000D0"
                                                   "</ServoPosition></Table1><Table1><ID>01</ID>"
                                                   "<Cmd>#1P0T20</Cmd></Table1></NewDataSet>");
        QVERIFY(m_window->posing()->files().MenuopenClick(path));
        QVERIFY(m_window->prompt()->text().contains(path));
        m_window->prompt()->closeshowtip();
        QCOMPARE(model().texts(), QStringList{"#1P2500T20"});
        tab()->btnplay->click();
        QTRY_VERIFY_WITH_TIMEOUT(!playback().isRunning(), 5000);
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(received().filter("#1P").join(' '), QString("#1P2500T20"));
        QVERIFY(!m_board->traceLines().join(' ').contains("9000"));
    }

    // A stored group whose row holds a control character: read back and "Load to Command list" refuses it
    // with a message naming the row, and the list stays as it was.
    void readBackRowWithControlCharIsNotLoaded() {
        QVERIFY(QDir().mkpath(m_dir->filePath("store")));
        QFile stored(m_dir->filePath("store/7.txt"));
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write("#1P1500T100\r\n#1P1600T100\x1b[2J\r\n");
        stored.close();
        model().setTexts({"#1P1000T10"});
        ReceiveDispatcher &dispatcher = m_window->session()->dispatcher();
        QVERIFY(dispatcher.readFile("7.txt"));
        QTableWidget *readBack = m_window->fileTab()->StringGrid1;
        QTRY_VERIFY_WITH_TIMEOUT(!dispatcher.Freadbtn() && readBack->rowCount() == 2, 5000);
        m_window->fileTab()->btnopenwithcmd->click();
        QCOMPARE(model().texts(), QStringList{"#1P1000T10"});
        const QString shown = m_window->prompt()->text();
        QVERIFY2(shown.startsWith(m_messages->GetText("SourceReadBack")) && shown.contains("\\x1b[2J"),
                 qPrintable(shown));
    }
};

QTEST_MAIN(TestRowsOnWire)
#include "tst_rows_on_wire.moc"
