// The speed check before anything moves: a list whose row 2 asks S1 for 2000 µs/s against a MaxSpeed of 1000,
// played (Play, Cycle Play) and downloaded by the real window offscreen and by zeltrix-cli against the virtual
// board over TCP. The window lists the row and asks first: nothing reaches the wire before the answer, Cancel
// sends nothing, Yes sends the rows. The CLI lists the same row on stderr and goes on, or with --strict sends
// nothing and exits 1.
#include "boardprocess.h"
#include "cli/cliprocess.h"
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/actiondownload.h"
#include "posing/actionfiles.h"
#include "posing/playback.h"
#include "posing/robotprofile.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/speedquestion.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression moveLine(QStringLiteral("^#\\d+P"));

// Rows relative to a reference of 1500: 1500 (start), 2500 in 500 ms (2000 µs/s), 2000 in 1000 ms (500 µs/s).
const QByteArray Tox = "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P1500D0#2SV1X108Y5P1500D0</ServoPosition>"
                       "</Table1><Table1><ID>01</ID><Cmd>#1P0#2P0T100</Cmd></Table1><Table1><ID>02</ID>"
                       "<Cmd>#1P1000T500</Cmd></Table1><Table1><ID>03</ID><Cmd>#1P500T1000</Cmd></Table1>"
                       "</NewDataSet>";
const QStringList Expected{"#1P1500#2P1500T100", "#1P2500T500", "#1P2000T1000"};
const QString Listed = QStringLiteral("2: S1 (Knee) 2000 > 1000");
} // namespace

class TestSpeedOnWire : public QObject {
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
    PromptPanel *prompt() const { return m_window->prompt(); }
    CommandTab *tab() const { return m_window->posing()->commandTab(); }
    QPushButton *promptButton(const char *name) const { return prompt()->findChild<QPushButton *>(name); }
    QStringList storedGroup(const QString &name) const {
        QFile group(m_dir->filePath("store/" + name));
        if (!group.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(group.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    QStringList groups() const { return QDir(m_dir->filePath("store")).entryList({"*.txt"}, QDir::Files, QDir::Time); }

    struct Cli {
        int exit = -1;
        QString err;
    };
    Cli cli(const QStringList &args) const {
        const CliProcess::Result r = CliProcess::run(
            QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(m_board->tcpPort()), "--lang", "en", "--robot",
                        m_profile} +
                args,
            m_dir->filePath("cli"), 30000);
        if (r.crashed)
            return {};
        return {r.exitCode, QString::fromUtf8(r.err)};
    }
    // The question is up, lists the row, and STOP is enabled and in front of it.
    void checkQuestion() {
        QVERIFY(prompt()->isVisible());
        QCOMPARE(prompt()->kind(), PromptKind::Confirm);
        QVERIFY2(prompt()->text().contains(Listed), qPrintable(prompt()->text()));
        QVERIFY(m_window->speedQuestion()->isAsking());
        QPushButton *stop = m_window->ServopanelX()->stopButton();
        QVERIFY(stop->isVisible() && stop->isEnabled());
        QCOMPARE(m_window->childAt(stop->geometry().center()), stop);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        QVERIFY(m_board->start());
        RobotProfile profile;
        RobotProfile::Channel s1;
        s1.name = QStringLiteral("Knee");
        s1.maxSpeed = 1000;
        profile.setChannel(1, s1);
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
        QVERIFY(m_window->posing()->files().MenuopenClick(m_tox));
        prompt()->closeshowtip();
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_dir.reset();
    }

    // Play and Cycle Play ask first: Cancel leaves the wire silent, Yes plays the rows as they stand.
    void playAsksFirst_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("Play") << false;
        QTest::newRow("Cycle Play") << true;
    }
    void playAsksFirst() {
        QFETCH(bool, loop);
        QPushButton *button = loop ? tab()->btncplay : tab()->btnplay;
        Playback &playback = m_window->posing()->playback();
        const int before = int(m_board->traceLines().size());

        button->click();
        checkQuestion();
        QVERIFY(!playback.isRunning());
        promptButton("btnCancel")->click();
        QVERIFY(!prompt()->isVisible());
        QVERIFY(!playback.isRunning());
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(movesFrom(before), QStringList{});

        button->click();
        checkQuestion();
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(movesFrom(before), QStringList{}); // nothing before the answer
        promptButton("btnyes")->click();
        QVERIFY(playback.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(movesFrom(before).size() >= 3, 10000);
        if (loop)
            m_window->ServopanelX()->stopButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!playback.isRunning(), 10000);
        QCOMPARE(movesFrom(before).mid(0, 3), Expected);
    }

    // Download through the window and through the CLI: both list the same row first. The window's Cancel sends
    // nothing, its Yes stores the rows; the CLI goes on and stores the same rows.
    void windowAndCliDownloadTheSame() {
        const int before = int(m_board->traceLines().size());
        tab()->btndown->click();
        checkQuestion();
        promptButton("Button1")->click(); // "X" answers as Cancel does
        QVERIFY(!m_window->speedQuestion()->isAsking());
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QVERIFY(!m_board->traceLines().mid(before).contains("#Down"));
        QVERIFY(groups().isEmpty());

        tab()->btndown->click();
        checkQuestion();
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QVERIFY(!m_board->traceLines().mid(before).contains("#Down"));
        promptButton("btnyes")->click();
        QTRY_COMPARE_WITH_TIMEOUT(groups().size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->session()->dispatcher().download()->state() == ActionDownload::State::Idle,
                                 10000);
        const QString windowGroup = groups().first();
        QCOMPARE(storedGroup(windowGroup), Expected);

        const Cli stored = cli({"download", m_tox});
        QCOMPARE(stored.exit, 0);
        QVERIFY2(stored.err.contains(Listed), qPrintable(stored.err));
        QVERIFY2(stored.err.contains("sent as they are"), qPrintable(stored.err));
        QTRY_COMPARE_WITH_TIMEOUT(groups().size(), 2, 10000);
        QStringList all = groups();
        all.removeOne(windowGroup);
        QCOMPARE(storedGroup(all.first()), Expected);
    }

    // The CLI's play goes on after listing the row; --strict refuses play and download before anything is sent.
    void cliListsAndStrictRefuses_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("strict");
        QTest::newRow("play") << "play" << false;
        QTest::newRow("play --strict") << "play" << true;
        QTest::newRow("download --strict") << "download" << true;
    }
    void cliListsAndStrictRefuses() {
        QFETCH(QString, command);
        QFETCH(bool, strict);
        const int before = int(m_board->traceLines().size());
        const Cli run = cli(strict ? QStringList{command, m_tox, "--strict"} : QStringList{command, m_tox});
        QVERIFY2(run.err.contains(Listed), qPrintable(run.err));
        if (strict) {
            QVERIFY(syncWindowWithBoard(*m_window, *m_board)); // the CLI never opened its link
            QCOMPARE(run.exit, 1);
            QVERIFY2(run.err.contains("--strict: nothing was sent"), qPrintable(run.err));
            QCOMPARE(movesFrom(before), QStringList{});
            QVERIFY(!m_board->traceLines().mid(before).contains("#Down"));
        } else {
            QCOMPARE(run.exit, 0);
            QVERIFY2(run.err.contains("sent as they are"), qPrintable(run.err));
            QTRY_COMPARE_WITH_TIMEOUT(movesFrom(before), Expected, 5000);
        }
    }

    // Within the limits nothing is asked: Play goes at once.
    void noQuestionWithinTheLimits() {
        RobotProfile p = m_window->session()->servos().profile();
        RobotProfile::Channel s1 = p.channel(1);
        s1.maxSpeed = 2000; // exactly what row 2 asks
        p.setChannel(1, s1);
        m_window->session()->servos().setProfile(p);
        const int before = int(m_board->traceLines().size());
        tab()->btnplay->click();
        QVERIFY(!m_window->speedQuestion()->isAsking());
        QVERIFY(m_window->posing()->playback().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->posing()->playback().isRunning(), 10000);
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(movesFrom(before), Expected);
    }
};

QTEST_MAIN(TestSpeedOnWire)
#include "tst_speed_on_wire.moc"
