// What the window shows of the board against the virtual board, offscreen: the file list after a download,
// the group that runs at power-on and its button, and the servos whose shown value the robot was not sent.
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/ui/downloadoptions.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/statusbar.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/servopanelmenu.h"
#include "posing/ui/tservo.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
}

class TestBoardStoreWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;

    PromptPanel *prompt() const { return m_window->prompt(); }
    FileTab *tab() const { return m_window->fileTab(); }
    QTableWidget *files() const { return tab()->GridFile; }
    QString text(const char *key) const { return m_messages->GetText(QLatin1String(key)); }

    void writeStoreFile(const QString &name, const QByteArray &bytes) {
        QVERIFY(QDir().mkpath(m_dir->filePath("store")));
        QFile f(m_dir->filePath("store/" + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    void openWindow() {
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
    }
    bool connectWindow(const QStringList &boardOptions = {}) {
        if (!m_board->start(boardOptions))
            return false;
        openWindow();
        return connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp"));
    }
    QStringList boardReceived() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }
    QAction *fileAction(const char *name) const {
        return m_window->fileController()->MenuFile()->findChild<QAction *>(QLatin1String(name));
    }
    int rowOf(const QString &name) const {
        const QList<QTableWidgetItem *> found = files()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : found.first()->row();
    }
    QStringList markedRows() const {
        QStringList out;
        for (int r = 0; r < files()->rowCount(); ++r)
            if (tab()->rowMarkedOffline(r))
                out << files()->item(r, 0)->text();
        return out;
    }
    QString storedMark() const {
        const QString link = QStringLiteral("127.0.0.1:%1").arg(m_board->tcpPort());
        return ProfileFile(m_dir->filePath("config.ini")).readString(QStringLiteral("OfflineGroups"), link);
    }
    // Channels of the shown widgets that carry the not-sent mark.
    QList<int> markedServos() const {
        QList<int> out;
        for (int n = 1; n <= ServoModel::Count; ++n) {
            const TServo *w = m_window->ServopanelX()->servo(n);
            if (w && w->isVisible() && w->unsent()) {
                const auto *dot = w->findChild<QLabel *>(QStringLiteral("FLabelUnsent"));
                if (!dot || !dot->isVisible() || w->toolTip().isEmpty())
                    return {-n}; // a mark must show and say what it means
                out << n;
            }
        }
        return out;
    }
    QList<int> shownServos() const {
        QList<int> out;
        for (int n = 1; n <= ServoModel::Count; ++n)
            if (const TServo *w = m_window->ServopanelX()->servo(n); w && w->isVisible())
                out << n;
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("ZELTRIX_BOARD"))
            QSKIP("ZELTRIX_BOARD does not name the virtual board");
    }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toUtf8());
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        m_messages = std::make_unique<Messages>();
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_messages.reset();
        m_dir.reset();
    }

    // A download the board stored brings the file list up to date by itself, after the read-back of a verified
    // one; a download that failed asks for nothing. The status line names the new group.
    void downloadRefreshesTheFileList_data() {
        QTest::addColumn<QStringList>("boardOptions");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("tail"); // what the board heard after the rows
        QTest::newRow("stored and verified")
            << QStringList{} << true << QStringList{"#1P1300T100", "#Stop", "#FRead-1.txt", "#Flist"};
        QTest::newRow("stored") << QStringList{} << false << QStringList{"#1P1300T100", "#Stop", "#Flist"};
        QTest::newRow("timed out") << QStringList{"--no-ack-after", "1"} << true << QStringList{"#1P1200T100", "#Stop"};
    }
    void downloadRefreshesTheFileList() {
        QFETCH(QStringList, boardOptions);
        QFETCH(bool, verify);
        QFETCH(QStringList, tail);
        writeStoreFile("0.txt", "#1P1500T100\r\n");
        QVERIFY(connectWindow(boardOptions));
        m_window->downloadOptions()->CheckBoxVerify->setChecked(verify);
        QCOMPARE(files()->rowCount(), 0);
        m_window->posing()->model().setTexts({"#1P1100T100", "#1P1200T100", "#1P1300T100"});
        m_window->posing()->commandTab()->btndown->click();
        const bool stored = tail.contains("#Flist");
        if (stored) {
            QTRY_VERIFY_WITH_TIMEOUT(rowOf("1.txt") >= 0, 10000);
            QVERIFY(rowOf("0.txt") >= 0);
            QCOMPARE(m_window->statusBar()->labLink->toolTip().section("  |  ", 0, 0),
                     m_messages->windowText("DownStoredNew").arg("1"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(prompt()->isVisible() && prompt()->text() == text("DownTimeOut"), 10000);
        }
        syncWindowWithBoard(*m_window, *m_board);
        const QStringList heard = boardReceived();
        QCOMPARE(heard.mid(heard.size() - tail.size()), tail);
        QCOMPARE(heard.filter("#Flist").size(), stored ? 1 : 0);
        if (!stored)
            QCOMPARE(files()->rowCount(), 0);
    }

    // A result the board sends on its own names no download of this window: nothing is asked for.
    void unaskedResultRefreshesNothing() {
        QVERIFY(connectWindow());
        QCOMPARE(m_board->command("send Down+OK+005"), QString("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(prompt()->isVisible(), 5000);
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(boardReceived(), QStringList{});
    }

    // The group set to run at power-on is marked once the board confirms it, kept in config.ini for its link,
    // shown again after a restart, and unmarked when the board confirms the disabling, whether by the menu
    // entry or by the button, which sends the same line.
    void powerOnMark_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("menu entry") << false;
        QTest::newRow("button") << true;
    }
    void powerOnMark() {
        QFETCH(bool, button);
        writeStoreFile("0.txt", "#1P1500T100\r\n");
        writeStoreFile("3.txt", "#1P1000T20\r\n");
        QVERIFY(connectWindow());
        fileAction("menufileRefresh")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(rowOf("3.txt") >= 0, 5000);
        QCOMPARE(markedRows(), QStringList{});

        files()->selectRow(rowOf("3.txt"));
        fileAction("menufilesetoffline")->trigger();
        prompt()->findChild<QPushButton *>("btnyes")->click();
        QTRY_COMPARE_WITH_TIMEOUT(markedRows(), QStringList{"3.txt"}, 5000);
        QVERIFY(m_board->command("state", "state").endsWith("offline=#3GC1"));
        const QTableWidgetItem *marked = files()->item(rowOf("3.txt"), 0);
        QVERIFY(marked->toolTip().contains("3"));
        QVERIFY(!files()->item(rowOf("0.txt"), 0)->font().bold());
        QVERIFY(storedMark().endsWith(" 3"));

        // After a restart the kept list is unmarked until the link is open again: then its board's mark is back.
        QVERIFY(m_window->close());
        openWindow();
        QVERIFY(rowOf("3.txt") >= 0); // the list kept in config.ini
        QCOMPARE(markedRows(), QStringList{});
        QVERIFY(connectWindowToBoard(*m_window, *m_board, QStringLiteral("tcp")));
        QCOMPARE(markedRows(), QStringList{"3.txt"});

        QToolButton *disable = tab()->findChild<QToolButton *>("ButtonDisableOffline");
        QVERIFY(disable && disable->isVisibleTo(tab()));
        QCOMPARE(disable->text(), m_messages->caption("ButtonDisableOffline.Text"));
        QCOMPARE(disable->toolTip(), m_messages->caption("ButtonDisableOffline.ToolTip"));
        if (button)
            disable->click();
        else
            fileAction("menufilenosetoffline")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(markedRows(), QStringList{}, 5000);
        QCOMPARE(boardReceived().filter("able"), (QStringList{"#Enable#3GC1", "#Disable"}));
        QVERIFY(m_board->command("state", "state").endsWith("offline=-"));
        QCOMPARE(storedMark(), QString());
    }

    // The servo widgets mark what the robot was not sent: everything on a new link, the channels a preset moved,
    // until Send pose or the user's own move sends them.
    void unsentServosFollowTheWire() {
        QVERIFY(connectWindow());
        ServoPanel *panel = m_window->ServopanelX();
        QTRY_COMPARE(markedServos(), shownServos());

        panel->menu()->MenuSendPose->trigger();
        QTRY_COMPARE(markedServos(), QList<int>{});
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QCOMPARE(boardReceived().last().count('P'), shownServos().size());

        // The humanoid preset moves 3, 9, 10, 12, 13 and 18 away from 1500.
        panel->menu()->Menu2_17dof->trigger();
        QTRY_COMPARE(markedServos(), (QList<int>{3, 9, 10, 12, 13, 18}));

        // The user's own move of 3 goes out and clears its mark.
        panel->servo(3)->findChild<QSlider *>("FTrackBar")->setValue(1800);
        QTRY_COMPARE(markedServos(), (QList<int>{9, 10, 12, 13, 18}));
        QVERIFY(syncWindowWithBoard(*m_window, *m_board));
        QVERIFY(boardReceived().contains("#3P1800T100"));

        panel->menu()->MenuSendPose->trigger();
        QTRY_COMPARE(markedServos(), QList<int>{});

        // A new link holds nothing this program sent.
        m_window->toolBar()->ButtonOpenClose->click();
        QTRY_VERIFY(!m_window->session()->isOpen());
        QTRY_COMPARE(markedServos(), shownServos());
    }
};

QTEST_MAIN(TestBoardStoreWindow)
#include "tst_board_store_window.moc"
