// The robot profile holds on the wire: the same file played by the real window offscreen and by zeltrix-cli
// against the virtual board over TCP, with a profile that limits S1 to 1000..2000 and reverses S2, puts the
// same clamped and reversed lines on the wire; --strict sends nothing; a download stores the clamped rows and
// verifies against them; the CLI's raw send stays raw.
#include "boardprocess.h"
#include "cli/cliprocess.h"
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/receivedispatcher.h"
#include "link/ui/filetab.h"
#include "posing/actionfiles.h"
#include "posing/playback.h"
#include "posing/robotprofile.h"
#include "posing/ui/commandtab.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression moveLine(QStringLiteral("^#\\d+P"));

// Rows relative to a reference of 1500: S1 asks 2400 and 700 (beyond 1000..2000), S2 asks 1600 and 1300
// (reversed: 1400 and 1700).
const QByteArray Tox = "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P1500D0#2SV1X108Y5P1500D0</ServoPosition>"
                       "</Table1><Table1><ID>01</ID><Cmd>#1P900#2P100T50</Cmd></Table1><Table1><ID>02</ID>"
                       "<Cmd>#1P-800#2P-200T50</Cmd></Table1><Table1><ID>03</ID><Cmd>#1P0#2P0T50</Cmd></Table1>"
                       "</NewDataSet>";
const QStringList Expected{"#1P2000#2P1400T50", "#1P1000#2P1700T50", "#1P1500#2P1500T50"};
} // namespace

class TestProfileOnWire : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;
    QString m_tox, m_profile;

    QString write(const QString &name, const QByteArray &bytes) const {
        const QString path = m_dir->filePath(name);
        return CliProcess::writeFile(path, bytes) ? path : QString();
    }
    QStringList movesFrom(int from) const { return m_board->traceLines().mid(from).filter(moveLine); }

    struct Cli {
        int exit = -1;
        QString err;
    };
    Cli cli(const QStringList &args, const QString &profile = QString()) const {
        const CliProcess::Result r =
            CliProcess::run(QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_board->tcpPort()), "--lang", "en",
                                        "--robot", profile.isEmpty() ? m_profile : profile} +
                                args,
                            m_dir->filePath("cli"), 30000);
        if (r.crashed)
            return {};
        return {r.exitCode, QString::fromUtf8(r.err)};
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        QVERIFY(m_board->start());
        RobotProfile profile;
        RobotProfile::Channel s1;
        s1.minimum = 1000;
        s1.maximum = 2000;
        s1.name = QStringLiteral("Knee");
        profile.setChannel(1, s1);
        RobotProfile::Channel s2;
        s2.reverse = true;
        profile.setChannel(2, s2);
        m_profile = m_dir->filePath("robot.zrobot");
        QString error;
        QVERIFY2(profile.save(m_profile, &error), qPrintable(error));
        m_tox = write("step.tox", Tox);
        QVERIFY(!m_tox.isEmpty());
        m_messages = std::make_unique<Messages>();
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->session()->servos().setProfile(profile);
        m_window->show();
        QVERIFY(connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp")));
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    // Play in the window and in the CLI: the same lines, clamped and reversed; both say which rows.
    void windowAndCliPlayTheSameLines() {
        QVERIFY(m_window->posing()->files().MenuopenClick(m_tox));
        m_window->prompt()->closeshowtip();
        const int before = int(m_board->traceLines().size());
        m_window->posing()->commandTab()->btnplay->click();
        const QString told = m_window->prompt()->text();
        QVERIFY2(told.contains("1: S1 (Knee) 2400 -> 2000") && told.contains("2: S1 (Knee) 700 -> 1000"),
                 qPrintable(told));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->posing()->playback().isRunning(), 5000);
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        const QStringList window = movesFrom(before);
        QCOMPARE(window, Expected);

        const int cliFrom = int(m_board->traceLines().size());
        const Cli played = cli({"play", m_tox});
        QCOMPARE(played.exit, 0);
        QVERIFY2(played.err.contains("1: S1 (Knee) 2400 -> 2000"), qPrintable(played.err));
        QTRY_COMPARE_WITH_TIMEOUT(movesFrom(cliFrom), window, 5000);
    }

    // --strict: the rows beyond the limits refuse the command before anything is sent.
    void strictSendsNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("play") << "play";
        QTest::newRow("download") << "download";
    }
    void strictSendsNothing() {
        QFETCH(QString, command);
        const int before = int(m_board->traceLines().size());
        const Cli refused = cli({command, m_tox, "--strict"});
        QCOMPARE(refused.exit, 1);
        QVERIFY2(refused.err.contains("nothing was sent"), qPrintable(refused.err));
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(movesFrom(before), QStringList{});
        QVERIFY(!m_board->traceLines().mid(before).contains("#Down"));
    }

    // A profile in another encoding holds; one that is no profile is refused; one read other than written is
    // named on stderr and refused by --strict, through the real CLI process.
    void profileFilesThroughTheCli_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("moves");
        const QString text = QStringLiteral("[S1]\r\nName=Knee\r\nMin=1000\r\nMax=2000\r\n[S2]\r\nReverse=1\r\n");
        QByteArray utf16("\xFF\xFE");
        for (const QChar ch : text)
            utf16.append(char(ch.unicode() & 0xff)).append(char(ch.unicode() >> 8));
        QTest::newRow("UTF-16") << utf16 << false << 0 << "1: S1 (Knee) 2400 -> 2000" << Expected;
        QTest::newRow("binary") << QByteArray("\0\0\x01\x02[S1]\nMax=2000\n", 18) << false << 2 << "not text"
                                << QStringList{};
        QTest::newRow("no channel section, --strict")
            << QByteArray("[Robot]\nMax=2000\n") << true << 2 << "no channel section" << QStringList{};
        const QByteArray swapped = "[S1]\nName=Knee\nMin=2000\nMax=1000\n[S2]\nReverse=1\n";
        QTest::newRow("swapped limits") << swapped << false << 0 << "the two were swapped, 1000..2000 taken"
                                        << Expected;
        QTest::newRow("swapped limits, --strict")
            << swapped << true << 1 << "--strict: nothing was sent" << QStringList{};
        const QByteArray repeated = "[S1]\nName=Knee\nMin=1000\n[S2]\nReverse=1\n[S1]\nMax=2000\n";
        QTest::newRow("repeated section merged") << repeated << false << 0 << "section [S1] appears again" << Expected;
        QTest::newRow("repeated section, --strict")
            << repeated << true << 1 << "section [S1] appears again" << QStringList{};
    }
    void profileFilesThroughTheCli() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, strict);
        QFETCH(QString, said);
        const QString profile = write("other.zrobot", bytes);
        QVERIFY(!profile.isEmpty());
        const int before = int(m_board->traceLines().size());
        QStringList args{"play", m_tox};
        if (strict)
            args << "--strict";
        const Cli played = cli(args, profile);
        QTEST(played.exit, "exit");
        QVERIFY2(played.err.contains(said), qPrintable(played.err));
        QFETCH(QStringList, moves);
        if (moves.isEmpty())
            QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QTRY_COMPARE_WITH_TIMEOUT(movesFrom(before), moves, 5000);
    }

    // A download stores the rows as they went: clamped and reversed; --verify compares with those.
    void downloadStoresClampedRows() {
        const Cli stored = cli({"download", m_tox, "--verify"});
        QCOMPARE(stored.exit, 0);
        QVERIFY2(stored.err.contains("2: S1 (Knee) 700 -> 1000"), qPrintable(stored.err));
        const QStringList groups = QDir(m_dir->filePath("store")).entryList({"*.txt"}, QDir::Files);
        QVERIFY(!groups.isEmpty());
        QFile group(m_dir->filePath("store/" + groups.last()));
        QVERIFY(group.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromLatin1(group.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(rows, Expected);
    }

    // File tab -> Read -> Load to Command list: the board holds what the robot received, so the list takes the
    // values back through the profile (S2 turned back), names the values held at a limit, and plays them again
    // as they first went rather than reversed twice.
    void boardRowsLoadBackThroughTheProfile() {
        QCOMPARE(cli({"download", m_tox}).exit, 0);
        const QStringList groups = QDir(m_dir->filePath("store")).entryList({"*.txt"}, QDir::Files);
        QVERIFY(!groups.isEmpty());
        // The board serves one peer at a time: the window connects again after the CLI.
        QPushButton *openClose = m_window->toolBar()->ButtonOpenClose;
        openClose->click();
        QTRY_VERIFY(openClose->text() != QString::fromUtf8("断开"));
        QVERIFY(connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp")));
        ReceiveDispatcher &dispatcher = m_window->session()->dispatcher();
        QVERIFY(dispatcher.readFile(groups.last()));
        QTableWidget *readBack = m_window->fileTab()->StringGrid1;
        QTRY_VERIFY_WITH_TIMEOUT(!dispatcher.Freadbtn() && readBack->rowCount() == 3, 5000);
        m_window->prompt()->closeshowtip();
        m_window->fileTab()->btnopenwithcmd->click();
        QCOMPARE(m_window->posing()->model().texts(),
                 (QStringList{"#1P2000#2P1600T50", "#1P1000#2P1300T50", "#1P1500#2P1500T50"}));
        const QString told = m_window->prompt()->text();
        QVERIFY2(told.contains("1: S1 (Knee) 2000") && told.contains("2: S1 (Knee) 1000") && !told.contains("S2"),
                 qPrintable(told));
        m_window->prompt()->closeshowtip();
        const int before = int(m_board->traceLines().size());
        m_window->posing()->commandTab()->btnplay->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->posing()->playback().isRunning(), 5000);
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(movesFrom(before), Expected);
    }

    // The raw send is the user's own line: it passes the profile untouched.
    void rawSendStaysRaw() {
        const int before = int(m_board->traceLines().size());
        QCOMPARE(cli({"send", "#1P2400T100", "--wait", "0"}).exit, 0);
        QTRY_COMPARE_WITH_TIMEOUT(movesFrom(before), QStringList{"#1P2400T100"}, 5000);
    }
};

QTEST_MAIN(TestProfileOnWire)
#include "tst_profile_on_wire.moc"
