/*
 * Drives FileTabController through its FileTab and PromptPanel widgets. Menu actions are triggered
 * by object name, prompts are confirmed by clicking "btnyes", and lines the session sends are
 * recorded in RecordingSink.sent. init rebuilds the window, tab, prompt, session and controller
 * before each test, lists four board files ending with desktop.ini, marks the link open and
 * switches debug off. The loader callback stores in m_loaded the rows handed over by read-back
 * loading.
 */
#include "link/dispatcherview.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"
#include "support/recordingsink.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// Debug mode as the test sets it.
struct DebugSwitch : DispatcherView {
    bool on = false;
    // Only debugMode is overridden; settingsFileProtected flips it through m_debug.
    bool debugMode() const override { return on; }
};

class TestFileTabController : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<BoardSession> m_session;
    DebugSwitch m_view;
    FileTab *m_tab = nullptr;
    PromptPanel *m_prompt = nullptr;
    FileTabController *m_ctl = nullptr;
    Messages m_messages;
    RecordingSink m_link;
    // These references alias the sink's and view's own fields, so clearing or setting them here
    // changes what the session sees.
    QStringList &m_sent = m_link.sent;
    QStringList m_loaded;
    bool &m_open = m_link.open;
    bool &m_debug = m_view.on;

    void select(int row) { m_tab->GridFile->selectRow(row); }
    QAction *action(const char *name) { return m_tab->findChild<QAction *>(name); }
    void yes() { QTest::mouseClick(m_prompt->findChild<QPushButton *>("btnyes"), Qt::LeftButton); }

private Q_SLOTS:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 680);
        auto *work = new QWidget(m_window.get());
        m_tab = new FileTab(work);
        m_tab->resize(900, 200);
        m_prompt = new PromptPanel(m_window.get(), work);
        m_sent.clear();
        m_loaded.clear();
        m_open = true;
        m_debug = false;
        m_session = std::make_unique<BoardSession>(m_messages);
        m_session->setCommandSink(&m_link);
        m_session->setView(&m_view);
        // The controller is a child of the window, so it goes away with the window that the next
        // init replaces.
        m_ctl = new FileTabController(m_tab, m_prompt, m_messages, *m_session,
                                      [this](const QStringList &rows) { m_loaded = rows; }, m_window.get());
        // Row 1 is "12.txt" and row 3 is "desktop.ini", the rows the tests select.
        m_session->boardFiles().setFiles({{"1.txt", "20"}, {"12.txt", "31"}, {"3.txt", "42"}, {"desktop.ini", "300"}});
        m_window->show();
    }

    void refreshAndDisable() {
        action("menufileRefresh")->trigger();
        action("menufilenosetoffline")->trigger();
        QCOMPARE(m_sent, QStringList({"#Flist\r\n", "#Disable\r\n"}));
    }

    void runAndOffline_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("expected");
        // Run sends the number from the selected file name with "GC" and the typed count. Offline
        // prefixes "#Enable" and always ends in GC1 here. A count of 0 is sent as is.
        QTest::newRow("run three times") << "menufilerun" << "3" << "#12GC3\r\n";
        QTest::newRow("offline once") << "menufilesetoffline" << "1" << "#Enable#12GC1\r\n";
        QTest::newRow("zero is passed on") << "menufilerun" << "0" << "#12GC0\r\n";
    }
    void runAndOffline() {
        QFETCH(QString, entry);
        QFETCH(QString, times);
        QFETCH(QString, expected);
        select(1);
        action(qPrintable(entry))->trigger();
        QCOMPARE(m_prompt->kind(), PromptKind::ConfirmNumber);
        QCOMPARE(m_prompt->text(), m_messages.GetText("EnterTimes"));
        QCOMPARE(m_prompt->numberText(), QString("1"));
        auto *box = m_prompt->findChild<QSpinBox *>("tipsedit");
        // selectAll makes the typed digits replace the preset "1" instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, times);
        yes();
        QCOMPARE(m_sent, QStringList{expected});
        QVERIFY(!m_prompt->isVisible());
    }

    void runNeedsAGroupFile() {
        // desktop.ini carries no group number, so run opens no prompt and sends nothing.
        select(3); // desktop.ini
        action("menufilerun")->trigger();
        QVERIFY(!m_prompt->isVisible());
        QVERIFY(m_sent.isEmpty());
    }

    void readSelected() {
        select(2);
        action("Menufileopen")->trigger();
        QCOMPARE(m_sent, QStringList{"#FRead-3.txt\r\n"});
        const QRect first = m_tab->GridFile->visualItemRect(m_tab->GridFile->item(0, 0));
        QTest::mouseClick(m_tab->GridFile->viewport(), Qt::LeftButton, {}, first.center());
        // A double-click on row 0 reads "1.txt", after the menu read of row 2.
        QTest::mouseDClick(m_tab->GridFile->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(m_sent, QStringList({"#FRead-3.txt\r\n", "#FRead-1.txt\r\n"}));
    }

    void deleteSecondOfThree() {
        m_session->boardFiles().setFiles({{"1.txt", "20"}, {"2.txt", "31"}, {"3.txt", "42"}});
        select(1);
        action("Menufiledel")->trigger();
        QCOMPARE(m_prompt->kind(), PromptKind::Confirm);
        QCOMPARE(m_prompt->text(), m_messages.GetText("DoYouDel"));
        yes();
        QCOMPARE(m_sent, QStringList{"#FDel-2.txt\r\n"});
        // After a confirmed delete, the row leaves the tab at once, without waiting for a refresh.
        QCOMPARE(m_tab->files(), (QList<Protocol::BoardFile>{{"1.txt", "20"}, {"3.txt", "42"}}));
        QVERIFY(!m_prompt->isVisible());
    }

    void settingsFileProtected_data() {
        QTest::addColumn<bool>("debug");
        QTest::newRow("normal") << false;
        QTest::newRow("debug mode") << true;
    }
    void settingsFileProtected() {
        QFETCH(bool, debug);
        m_debug = debug;
        select(3);
        action("Menufiledel")->trigger();
        // Outside debug mode, deleting desktop.ini only shows Sysfilecanotdel. In debug mode it is
        // deleted after confirmation, leaving 3 rows.
        if (!debug) {
            QCOMPARE(m_prompt->text(), m_messages.GetText("Sysfilecanotdel"));
            QVERIFY(m_sent.isEmpty());
            return;
        }
        yes();
        QCOMPARE(m_sent, QStringList{"#FDel-desktop.ini\r\n"});
        QCOMPARE(m_tab->GridFile->rowCount(), 3);
    }

    void deleteAfterLinkLostKeepsRow() {
        select(0);
        action("Menufiledel")->trigger();
        // The link drops between the prompt and the answer: the confirmation sends nothing, keeps
        // all 4 rows and still closes the prompt.
        m_open = false;
        yes();
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(m_tab->GridFile->rowCount(), 4);
        QVERIFY(!m_prompt->isVisible());
    }

    void deleteAndFormatNeedALink() {
        // With no link, neither delete nor format opens a confirmation.
        m_open = false;
        select(0);
        action("Menufiledel")->trigger();
        action("Menufiledelall")->trigger();
        QVERIFY(!m_prompt->isVisible());
    }

    void format() {
        action("Menufiledelall")->trigger();
        QCOMPARE(m_prompt->text(), m_messages.GetText("DoYouFormat"));
        yes();
        QCOMPARE(m_sent, QStringList{"#Format\r\n"});
        QCOMPARE(m_tab->GridFile->rowCount(), 4); // the grid waits for a refresh
    }

    void readBackGrid() {
        QTest::mouseClick(m_tab->btnopenwithcmd, Qt::LeftButton);
        // Loading an empty read-back grid prompts Listisempty and never calls the loader.
        QCOMPARE(m_prompt->text(), m_messages.GetText("Listisempty"));
        QVERIFY(m_loaded.isEmpty());
        m_prompt->closeshowtip();
        m_tab->appendReadBackRow("01", "#1P1500T1000");
        m_tab->appendReadBackRow("02", "#MP3=0001");
        m_tab->StringGrid1->selectRow(1);
        // Copy puts the selected row's command text on the clipboard. Loading then hands every
        // command over in row order, and MenuItem13 empties the grid.
        action("Menureadfilecopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("#MP3=0001"));
        QTest::mouseClick(m_tab->btnopenwithcmd, Qt::LeftButton);
        QCOMPARE(m_loaded, QStringList({"#1P1500T1000", "#MP3=0001"}));
        action("MenuItem13")->trigger();
        QCOMPARE(m_tab->StringGrid1->rowCount(), 0);
    }

    // Rows of an abandoned read stay visible, marked, and never replace the command list; a new read (or
    // Clear) starts over.
    void incompleteReadBackIsNotLoaded() {
        m_messages.setLanguage(Messages::English); // the tab's note comes from the installed catalogue
        m_tab->appendReadBackRow("01", "#1P1500T1000");
        m_tab->appendReadBackRow("02", "#2P1600T1000");
        // Marking the read incomplete shows labReadState, and loading is refused with the
        // ReadIncomplete prompt. clearReadBack resets the flag and hides the label, so a fresh row
        // loads normally.
        m_tab->setReadBackIncomplete(true);
        QVERIFY(m_tab->labReadState->isVisible());
        QCOMPARE(m_tab->labReadState->text(), m_messages.GetText("ReadIncomplete"));
        QTest::mouseClick(m_tab->btnopenwithcmd, Qt::LeftButton);
        QCOMPARE(m_prompt->text(), m_messages.GetText("ReadIncomplete"));
        QVERIFY(m_loaded.isEmpty());
        m_prompt->closeshowtip();
        m_tab->clearReadBack();
        QVERIFY(!m_tab->readBackIncomplete());
        QVERIFY(!m_tab->labReadState->isVisible());
        m_tab->appendReadBackRow("01", "#3P1700T1000");
        QTest::mouseClick(m_tab->btnopenwithcmd, Qt::LeftButton);
        QCOMPARE(m_loaded, QStringList{"#3P1700T1000"});
    }
};

QTEST_MAIN(TestFileTabController)
#include "tst_filetabcontroller.moc"
