// The board's file store, the action-group download and the board settings, driven through the real window
// offscreen against the virtual board: what the window shows, and what the board received and stored.
#include "session/boardsession.h"
#include "windowboard.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "app/windowlink.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/ui/downloadoptions.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/commandtab.h"
#include "shell/messages.h"
#include "session/appsettings.h"
#include "shell/profilefile.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Full-line match for "#MP3=S" followed by exactly three digits. boardReceived drops these marker
// lines so that expected lists hold only the window's own commands.
const QRegularExpression syncMarker(QStringLiteral("^#MP3=S\\d{3}$"));
}

// init gives every test a fresh temporary directory, board process and Messages, and m_prompts
// starts empty. openWindow builds the window from *m_messages and a config.ini inside m_dir.
// cleanup resets the window first and the directory last, so nothing still in use is removed
// before its user.
class TestBoardWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardProcess> m_board;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Tmain> m_window;
    // Filled by the connection made in openWindow. Tests clear it before a phase whose prompts
    // they compare as a whole list.
    QStringList m_prompts; // every text the prompt panel showed, in order

    // Points into the current window's session, so it is only usable while m_window exists.
    ReceiveDispatcher *dispatcher() const { return &m_window->session()->dispatcher(); }
    PromptPanel *prompt() const { return m_window->prompt(); }
    QString text(const char *key) const { return m_messages->GetText(QLatin1String(key)); }
    // The same folder the board was given as --store, so tests seed and inspect the board's files
    // directly on disk.
    QString storePath(const QString &name) const { return m_dir->filePath("store/" + name); }

    void writeStoreFile(const QString &name, const QByteArray &bytes) {
        QVERIFY(QDir().mkpath(m_dir->filePath("store")));
        QFile f(storePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    // A missing file yields an empty array, so a comparison with expected contents fails instead
    // of crashing.
    QByteArray readFile(const QString &path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each new window gets its own recorder. The recorder takes the prompt text at the moment
    // shown fires, so a later change of the text does not alter what was recorded.
    void openWindow() {
        m_window = std::make_unique<Tmain>(*m_messages, m_dir->filePath("config.ini"));
        m_window->show();
        connect(prompt(), &PromptPanel::shown, this, [this] { m_prompts << prompt()->text(); });
    }

    // Starts the board and the window and connects over "tcp" or "pty".
    bool connectWindow(const QString &via, const QStringList &boardOptions = {}) {
        // The board starts first because connecting needs the port or pty path it announces.
        if (!m_board->start(boardOptions))
            return false;
        openWindow();
        return connectWindowToBoard(*m_window, *m_board, via);
    }

    // Everything the window sent before this point has reached the board once the marker line has.
    void syncWithBoard() { QVERIFY(syncWindowWithBoard(*m_window, *m_board)); }

    // The board's trace without the sync markers.
    QStringList boardReceived() const {
        QStringList lines = m_board->traceLines();
        lines.removeIf([](const QString &l) { return syncMarker.match(l).hasMatch(); });
        return lines;
    }

    // Looks in the File menu first, then in Menureaddata, the read-back grid's menu. The result is
    // null when neither holds the name, and callers trigger it without checking.
    QAction *fileAction(const char *name) const {
        QAction *a = m_window->fileController()->MenuFile()->findChild<QAction *>(QLatin1String(name));
        if (!a)
            a = m_window->fileController()->Menureaddata()->findChild<QAction *>(QLatin1String(name));
        return a;
    }
    QTableWidget *files() const { return m_window->fileTab()->GridFile; }
    // Column 0 holds the file name and column 1 the size text, in the grid's row order.
    QList<QPair<QString, QString>> fileRows() const {
        QList<QPair<QString, QString>> rows;
        for (int r = 0; r < files()->rowCount(); ++r)
            rows.append({files()->item(r, 0)->text(), files()->item(r, 1)->text()});
        return rows;
    }
    // After selecting the row, checks that the controller reports the same name, so the next menu
    // action is known to target this file.
    void selectFile(const QString &name) {
        const QList<QTableWidgetItem *> found = files()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        files()->selectRow(found.first()->row());
        QCOMPARE(m_window->fileController()->selectedFile(), name);
    }
    // The grid is emptied first so the wait cannot pass on the old list. For example,
    // refreshFiles(3) after a delete would succeed at once if the stale list already had three
    // rows.
    void refreshFiles(int expectedRows) {
        files()->setRowCount(0);
        fileAction("menufileRefresh")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(files()->rowCount(), expectedRows, 5000);
    }
    // Answers the pending question with count in the number box.
    void answerYes(const QString &count = QString()) {
        QVERIFY(prompt()->isVisible());
        // An empty count leaves the box's default untouched, such as the "1" that
        // runOfflineAndFormat checks. Otherwise selectAll makes the typed digits replace the
        // value.
        if (!count.isEmpty()) {
            auto *box = prompt()->findChild<QSpinBox *>("tipsedit");
            QVERIFY(box && box->isVisible());
            box->selectAll();
            QTest::keyClicks(box, count);
        }
        prompt()->findChild<QPushButton *>("btnyes")->click();
    }
    // Closes the prompt with Button1 once it shows key's text, so the next prompt can be told
    // apart.
    void waitPrompt(const char *key) {
        QTRY_VERIFY_WITH_TIMEOUT(prompt()->isVisible() && prompt()->text() == text(key), 5000);
        prompt()->findChild<QPushButton *>("Button1")->click();
    }

private Q_SLOTS:
    void initTestCase() {
        // Test mode keeps standard paths away from the user's own. Without ZELTRIX_BOARD every
        // test is skipped, because BoardProcess::start would fail anyway.
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("ZELTRIX_BOARD"))
            QSKIP("ZELTRIX_BOARD does not name the virtual board");
    }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toUtf8()); // set.ini stays in the test's folder
        m_board = std::make_unique<BoardProcess>(m_dir->path());
        m_messages = std::make_unique<Messages>();
        m_prompts.clear();
    }
    void cleanup() {
        m_window.reset();
        m_board.reset();
        m_messages.reset();
        m_dir.reset();
    }

    // ---- download ----

    void downloadStoresRowsAsNextGroup_data() {
        // Each row repeats the download over one transport, some with board options that change
        // how replies arrive, as the row names say.
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("boardOptions");
        QTest::newRow("tcp") << "tcp" << QStringList{};
        QTest::newRow("pty") << "pty" << QStringList{};
        QTest::newRow("tcp split replies") << "tcp" << QStringList{"--split", "--split-pause", "60", "--seed", "3"};
        QTest::newRow("tcp 20 ms acks") << "tcp" << QStringList{"--ack-delay", "20"};
        QTest::newRow("pty split replies") << "pty" << QStringList{"--split", "--split-pause", "60", "--seed", "11"};
    }
    void downloadStoresRowsAsNextGroup() {
        QFETCH(QString, via);
        QFETCH(QStringList, boardOptions);
        // Two groups already exist, so the new one is stored as 2.txt. This is why "#FRead-2.txt"
        // and " : 2" are expected below.
        writeStoreFile("0.txt", "#1P1500T100\r\n");
        writeStoreFile("1.txt", "#2P1500T100\r\n");
        QVERIFY(connectWindow(via, boardOptions));

        // Every kind of row goes: a move, an MP3 row, and the pose added through the command tab.
        CommandTab *tab = m_window->posing()->commandTab();
        // setTexts gives two rows; btnaddcmd appends the current pose as a third row, which begins
        // "#1P".
        m_window->posing()->model().setTexts({"#1P1000#2P2000T500", "#MP3=0001"});
        tab->btnaddcmd->click();
        QCOMPARE(tab->rowCount(), 3);
        const QStringList rows{tab->rowText(0), tab->rowText(1), tab->rowText(2)};
        QVERIFY(rows.at(2).startsWith("#1P"));

        QStringList labels;
        bool workAreaStayedOff = true;
        QLabel *label2 = m_window->statusBar()->Label2;
        // The probe is the connection's context object. The connection ends with it, so the
        // lambda, which captures locals by reference, never outlives them.
        QObject probe; // the recording ends with this function
        connect(dispatcher()->download(), &ActionDownload::progressChanged, &probe, [&] {
            // Records the label only when its text changed, so repeated signals with the same text
            // add one entry. Three rows give 0% at the start and then 1/3, 2/3 and 3/3 of the rows
            // as 33%, 66% and 100%.
            if (labels.isEmpty() || labels.last() != label2->text())
                labels << label2->text();
            // A latch: a single sight of the work area enabled during progress keeps this false.
            workAreaStayedOff = workAreaStayedOff && !m_window->Rectangleall()->isEnabled();
        });
        tab->btndown->click();
        QVERIFY(!m_window->Rectangleall()->isEnabled());
        // The download is running at this point, so the second click lands on a disabled work
        // area. The trace checked below, with each row heard once, shows that no second download
        // began.
        QVERIFY(dispatcher()->download()->DownStart());
        tab->btndown->click(); // the disabled work area takes no second start

        const QString done = text("DownOKtis") + " : 2\r\n";
        QTRY_VERIFY_WITH_TIMEOUT(m_prompts.contains(done), 10000);
        QCOMPARE(labels, QStringList({"0%", "33%", "66%", "100%"}));
        QVERIFY(workAreaStayedOff);
        QCOMPARE(m_window->statusBar()->ProgressBar->value(), 100);
        // Verify after download is on by default: the group is read back and confirmed in a second prompt.
        const QString verified = text("VerifyOK").arg("2");
        // Both prompts in this order: the download result, then the read-back confirmation for
        // group 2.
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts, (QStringList{done, verified}), 10000);
        QVERIFY(prompt()->isVisible());
        // The work area comes back only when the verification prompt is closed, not when the
        // download itself ends.
        QVERIFY(!m_window->Rectangleall()->isEnabled()); // until the prompt closes
        prompt()->findChild<QPushButton *>("Button1")->click();
        QVERIFY(m_window->Rectangleall()->isEnabled());

        // The board heard "#Down", each row once, "#Stop"; it stored them as its next group, which was read back,
        // and then listed its files.
        QTRY_COMPARE_WITH_TIMEOUT(boardReceived(),
                                  QStringList{"#Down"} + rows + QStringList({"#Stop", "#FRead-2.txt", "#Flist"}), 5000);
        // The stored file holds the rows joined by CRLF with a trailing CRLF, as Latin-1 bytes.
        QCOMPARE(readFile(storePath("2.txt")), (rows.join("\r\n") + "\r\n").toLatin1());
    }

    // Verify after download (on by default): the new group is read back; a board that stores a row wrong is
    // reported with that row, one that stores it right is confirmed. Off, nothing is read back.
    void downloadIsVerified_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("boardOptions");
        // 0 means the board stores every line right. Otherwise it is the 1-based line in 0.txt
        // that the board corrupts.
        QTest::addColumn<int>("wrongRow");
        QTest::newRow("tcp, stored right") << "tcp" << QStringList{} << 0;
        QTest::newRow("tcp, row 2 stored wrong") << "tcp" << QStringList{"--store-wrong-row", "2"} << 2;
        QTest::newRow("pty split, row 3 stored wrong")
            << "pty" << QStringList{"--store-wrong-row", "3", "--split", "--split-pause", "40", "--seed", "5"} << 3;
    }
    void downloadIsVerified() {
        QFETCH(QString, via);
        QFETCH(QStringList, boardOptions);
        QFETCH(int, wrongRow);
        QVERIFY(connectWindow(via, boardOptions));
        QVERIFY(m_window->downloadOptions()->CheckBoxVerify->isChecked());
        // An eased row goes as its sub-rows; the comparison is with what was sent.
        m_window->posing()->model().setTexts({"#1P1500T100", "#1P2500T100", "#MP3=0001"});
        // Easing on list row 1 (0-based) turns "#1P2500T100" into two sub-rows of T50 each. The
        // first goes to 1750, halfway from 1500, and the second to 2500. Three list rows thus
        // become four lines sent.
        m_window->posing()->model().setRowEasing(1, Easing::EaseIn);
        const QStringList sent{"#1P1500T100", "#1P1750T50", "#1P2500T50", "#MP3=0001"};
        m_window->posing()->commandTab()->btndown->click();
        // Waits for the download result and the verification result, the two prompts this download
        // raises.
        QTRY_VERIFY_WITH_TIMEOUT(m_prompts.size() == 2, 10000);
        const QStringList stored = QString::fromLatin1(readFile(storePath("0.txt"))).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(stored.size(), sent.size());
        QString expected = text("VerifyOK").arg("0");
        if (wrongRow > 0) {
            QVERIFY(stored.at(wrongRow - 1) != sent.at(wrongRow - 1));
            // Lines 2 and 3 are the two sub-rows of list row 2.
            expected =
                text("VerifyMismatchSubRow")
                    .arg("0", "2", sent.at(wrongRow - 1), stored.at(wrongRow - 1), QString::number(wrongRow - 1), "2");
        }
        QCOMPARE(prompt()->text(), expected);
        // The store starts empty in this test, so the group is 0 in both prompts.
        QCOMPARE(m_prompts, (QStringList{text("DownOKtis") + " : 0\r\n", expected}));
        QTRY_COMPARE_WITH_TIMEOUT(boardReceived(),
                                  QStringList{"#Down"} + sent + QStringList({"#Stop", "#FRead-0.txt", "#Flist"}), 5000);
        prompt()->findChild<QPushButton *>("Button1")->click();
        QVERIFY(m_window->Rectangleall()->isEnabled());

        // Switched off in the settings panel (and kept in config.ini): the next download is not read back.
        m_window->downloadOptions()->CheckBoxVerify->setChecked(false);
        // Unchecking alone writes VerifyDownload=0 to the settings file; no save step is taken.
        QCOMPARE(ProfileFile(m_window->settings().path()).readString("Config", "VerifyDownload"), QString("0"));
        m_prompts.clear();
        m_window->posing()->commandTab()->btndown->click();
        // The second download is stored as group 1. With verification off, only the first
        // download's "#FRead-0.txt" is in the trace and only one prompt shows.
        QTRY_COMPARE_WITH_TIMEOUT(prompt()->text(), text("DownOKtis") + " : 1\r\n", 10000);
        syncWithBoard();
        QCOMPARE(boardReceived().filter("#FRead").size(), 1);
        QCOMPARE(m_prompts.size(), 1);
    }

    // The Listisempty prompt is already up right after the click. The sync makes sure an absent
    // line is truly absent, not merely late.
    void emptyListDownloadSendsNothing() {
        QVERIFY(connectWindow("tcp"));
        m_window->posing()->commandTab()->btndown->click();
        QCOMPARE(prompt()->text(), text("Listisempty"));
        syncWithBoard();
        QCOMPARE(boardReceived(), QStringList{});
    }

    // The board stops acknowledging after the first row: the 3 s time-out ends the download.
    void silentBoardTimesOut() {
        // The board acknowledges only the first row. The timer therefore starts at 33%, when the
        // second row goes out, and the check allows 200 ms below the 3 s time-out.
        QVERIFY(connectWindow("tcp", {"--no-ack-after", "1"}));
        m_window->posing()->model().setTexts({"#1P1100T100", "#1P1200T100", "#1P1300T100"});
        QElapsedTimer sinceSecondRow;
        QObject probe;
        connect(dispatcher()->download(), &ActionDownload::progressChanged, &probe, [&](int percent) {
            if (percent == 33)
                sinceSecondRow.start();
        });
        m_window->posing()->commandTab()->btndown->click();
        QTRY_VERIFY_WITH_TIMEOUT(prompt()->isVisible(), 5000);
        QVERIFY(sinceSecondRow.isValid());
        QVERIFY2(sinceSecondRow.elapsed() >= 2800, qPrintable(QString::number(sinceSecondRow.elapsed())));
        QCOMPARE(m_prompts, QStringList{text("DownTimeOut")});
        // The percent label keeps 33% while the progress bar is reset to 0.
        QCOMPARE(m_window->statusBar()->Label2->text(), QString("33%")); // the label keeps its last text
        QCOMPARE(m_window->statusBar()->ProgressBar->value(), 0);
        // The download flag is already cleared, but the work area stays off until the time-out
        // prompt is dismissed.
        QVERIFY(!dispatcher()->download()->DownStart());
        QVERIFY(!m_window->Rectangleall()->isEnabled());
        prompt()->findChild<QPushButton *>("Button1")->click();
        QVERIFY(m_window->Rectangleall()->isEnabled());
        syncWithBoard();
        // The time-out also ended the board's side of the download.
        QCOMPARE(boardReceived(), QStringList({"#Down", "#1P1100T100", "#1P1200T100", "#Stop"}));
    }

    // After the time-out the board may still wait for rows: the window ends its download with "#Stop" at once,
    // swallows the board's answer to that and reports the time-out once; the board's late "A" never comes.
    void timeoutEndsTheBoardsDownload_data() {
        QTest::addColumn<QString>("via");
        QTest::newRow("tcp") << "tcp";
        QTest::newRow("pty") << "pty";
    }
    void timeoutEndsTheBoardsDownload() {
        QFETCH(QString, via);
        // Besides the acknowledgements stopping after the first row, the board is given a late-ack
        // option. The test shows that the time-out is still reported only once.
        QVERIFY(connectWindow(via, {"--no-ack-after", "1", "--late-ack", "3600"}));
        m_window->posing()->model().setTexts({"#1P1100T100", "#1P1200T100", "#1P1300T100"});
        m_window->posing()->commandTab()->btndown->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts, QStringList{text("DownTimeOut")}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(boardReceived().contains("#Stop"), 5000);
        QCOMPARE(boardReceived(), QStringList({"#Down", "#1P1100T100", "#1P1200T100", "#Stop"}));
        QVERIFY(!dispatcher()->download()->DownStart());
        // The board's answer to that "#Stop" is no success.
        QTRY_VERIFY_WITH_TIMEOUT(!dispatcher()->download()->Downfiled(), 5000);
        QCOMPARE(m_prompts, QStringList{text("DownTimeOut")});
        QVERIFY(!m_window->Rectangleall()->isEnabled());
        prompt()->findChild<QPushButton *>("Button1")->click();
        QVERIFY(m_window->Rectangleall()->isEnabled());
        // The board's own state shows no download in progress and no power-on group.
        QCOMPARE(m_board->command("state", "state"), QString("state download=0 format=0 run=0 tilt=0 offline=-"));
    }

    // ---- File tab ----

    void fileTabListsReadsAndLoads_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("tcp") << "tcp" << QStringList{};
        QTest::newRow("pty split replies") << "pty" << QStringList{"--split", "--split-pause", "60", "--seed", "4"};
    }
    void fileTabListsReadsAndLoads() {
        QFETCH(QString, via);
        QFETCH(QStringList, split);
        // desktop.ini is not written by the test, yet it is listed with its on-disk size. So the
        // store holds it and four rows are expected. The expected order is 0, 5, 12 and then
        // desktop.ini, which is numeric rather than alphabetical.
        writeStoreFile("0.txt", "#1P1000T100\r\n");
        writeStoreFile("5.txt", "#1P1100T100\r\n#2P1200T100\r\n");
        writeStoreFile("12.txt", "#1P600#2P700T300\r\n#MP3=0002\r\n#3P2400T50\r\n");
        QVERIFY(connectWindow(via, split));
        m_window->TabControl1()->setCurrentWidget(m_window->fileTab());

        refreshFiles(4);
        QList<QPair<QString, QString>> listed;
        for (const QString &name : QStringList{"0.txt", "5.txt", "12.txt", "desktop.ini"})
            listed.append({name, QString::number(QFileInfo(storePath(name)).size())});
        QCOMPARE(fileRows(), listed);

        // Read with a double click on the row.
        QTableWidgetItem *twelve = files()->findItems("12.txt", Qt::MatchExactly).first();
        const QPoint at = files()->visualItemRect(twelve).center();
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, at); // the first click of the pair
        QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, at);
        // The read has started by the time the double click returns. Freadbtn goes back to false
        // once the read-back grid is filled.
        QVERIFY(dispatcher()->Freadbtn());
        QTRY_VERIFY_WITH_TIMEOUT(!dispatcher()->Freadbtn() && m_window->fileTab()->StringGrid1->rowCount() == 3, 5000);
        QTableWidget *readBack = m_window->fileTab()->StringGrid1;
        const QStringList expected{"#1P600#2P700T300", "#MP3=0002", "#3P2400T50"};
        for (int r = 0; r < 3; ++r) {
            // The first column numbers lines as "0" plus the 1-based index: "01", "02", "03".
            QCOMPARE(readBack->item(r, 0)->text(), QStringLiteral("0%1").arg(r + 1));
            QCOMPARE(readBack->item(r, 1)->text(), expected.at(r));
        }
        QVERIFY(boardReceived().contains("#FRead-12.txt"));

        // Loading the read-back rows replaces the command list and switches to tab 0.
        m_window->fileTab()->btnopenwithcmd->click();
        QCOMPARE(m_window->posing()->model().texts(), expected);
        QCOMPARE(m_window->TabControl1()->currentIndex(), 0);
        QCOMPARE(m_window->posing()->commandTab()->rowCount(), 3);

        // The read-back grid's menu: copy one command, clear the grid; an empty grid loads nothing.
        m_window->TabControl1()->setCurrentWidget(m_window->fileTab());
        readBack->selectRow(1);
        QGuiApplication::clipboard()->clear();
        // Both the copy action and MenuItem13 (clear) are found through fileAction's fallback
        // lookup in Menureaddata.
        fileAction("Menureadfilecopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("#MP3=0002"));
        fileAction("MenuItem13")->trigger();
        QCOMPARE(readBack->rowCount(), 0);
        // With the grid empty, loading shows Listisempty and leaves the earlier command rows in
        // place.
        m_window->fileTab()->btnopenwithcmd->click();
        QCOMPARE(prompt()->text(), text("Listisempty"));
        QCOMPARE(m_window->posing()->model().texts(), expected);
        prompt()->findChild<QPushButton *>("Button1")->click();

        // The list survives a restart; a read with no transport open sends nothing and leaves no read running.
        // The rows loaded from the board are in no file: leaving asks first.
        m_window->close();
        // The loaded rows were never saved, so closing raises the SaveChanges prompt instead of
        // closing at once. Discard lets the window close.
        QCOMPARE(prompt()->kind(), PromptKind::SaveChanges);
        prompt()->findChild<QPushButton *>("btndiscard")->click();
        QVERIFY(!m_window->isVisible());
        m_window.reset();
        m_prompts.clear();
        openWindow();
        QCOMPARE(fileRows(), listed);
        selectFile("5.txt");
        // Any command that the actions below sent would lengthen the trace past this count.
        const int before = m_board->traceLines().size();
        fileAction("Menufileopen")->trigger();
        QVERIFY(!dispatcher()->Freadbtn());
        // Delete and Format ask nothing without a transport.
        fileAction("Menufiledel")->trigger();
        fileAction("Menufiledelall")->trigger();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(m_board->traceLines().size(), before);
    }

    void deleteSecondOfThreeFiles() {
        // Three groups plus desktop.ini make four rows. listed.at(3) is desktop.ini.
        writeStoreFile("0.txt", "#1P1000T100\r\n");
        writeStoreFile("1.txt", "#1P1100T100\r\n#2P1200T100\r\n");
        writeStoreFile("2.txt", "#1P1300T100\r\n#2P1400T100\r\n#3P1500T100\r\n");
        QVERIFY(connectWindow("tcp"));
        refreshFiles(4);
        const QList<QPair<QString, QString>> listed = fileRows();
        selectFile("1.txt");
        fileAction("Menufiledel")->trigger();
        QCOMPARE(prompt()->text(), text("DoYouDel"));
        answerYes();
        // The row goes at once; the others keep their sizes.
        QCOMPARE(fileRows(), (QList<QPair<QString, QString>>{listed.at(0), listed.at(2), listed.at(3)}));
        waitPrompt("FileDelOK");
        QVERIFY(boardReceived().contains("#FDel-1.txt"));
        QVERIFY(!QFileInfo::exists(storePath("1.txt")));
        QVERIFY(QFileInfo::exists(storePath("0.txt")) && QFileInfo::exists(storePath("2.txt")));
        refreshFiles(3);
        // After a fresh listing the remaining rows and their sizes match the ones shown before the
        // delete.
        QCOMPARE(fileRows(), (QList<QPair<QString, QString>>{listed.at(0), listed.at(2), listed.at(3)}));
    }

    void settingsFileDeletionNeedsDebugMode_data() {
        QTest::addColumn<bool>("debug");
        QTest::newRow("refused") << false;
        QTest::newRow("debug mode") << true;
    }
    void settingsFileDeletionNeedsDebugMode() {
        QFETCH(bool, debug);
        QVERIFY(connectWindow("tcp"));
        if (debug) {
            // Eight clicks on the tab control turn on debug mode, which shows the mlog view.
            for (int i = 0; i < 8; ++i)
                m_window->TabControl1Click();
            QVERIFY(m_window->mlog()->isVisible());
        }
        // With nothing seeded, desktop.ini is the only file in the store.
        refreshFiles(1);
        selectFile("desktop.ini");
        fileAction("Menufiledel")->trigger();
        if (!debug) {
            // Refused as a message, not a question: no "#FDel" reaches the board and the row
            // stays.
            QCOMPARE(prompt()->text(), text("Sysfilecanotdel"));
            QCOMPARE(prompt()->kind(), PromptKind::Message);
            syncWithBoard();
            QVERIFY(m_board->traceMatching(QRegularExpression("^#FDel")).isEmpty());
            QCOMPARE(files()->rowCount(), 1);
            return;
        }
        QCOMPARE(prompt()->text(), text("DoYouDel"));
        answerYes();
        waitPrompt("FileDelOK");
        // Exactly one delete line, naming desktop.ini; the file is gone from the store and the
        // grid is empty.
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#FDel")), QStringList{"#FDel-desktop.ini"});
        QCOMPARE(files()->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(storePath("desktop.ini")));
    }

    void runOfflineAndFormat_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("tcp") << "tcp" << QStringList{};
        QTest::newRow("pty split replies") << "pty" << QStringList{"--split", "--split-pause", "60", "--seed", "5"};
    }
    void runOfflineAndFormat() {
        QFETCH(QString, via);
        QFETCH(QStringList, split);
        writeStoreFile("12.txt", "#1P1000T20\r\n#1P1200T20\r\n");
        writeStoreFile("3.txt", "#1P1000T20\r\n");
        QVERIFY(connectWindow(via, QStringList{"--format-ms", "300"} + split));
        // Two seeded groups plus desktop.ini.
        refreshFiles(3);

        // Run three times: the board runs it and reports the end.
        selectFile("12.txt");
        fileAction("menufilerun")->trigger();
        QCOMPARE(prompt()->text(), text("EnterTimes"));
        // The count box offers 1 by default. Answering 3 sends the file's number, GC and the
        // count: "#12GC3".
        QCOMPARE(prompt()->numberText(), QString("1"));
        answerYes("3");
        // After yes the count question is gone, whether or not another prompt has replaced it.
        QVERIFY(!prompt()->isVisible() || prompt()->text() != text("EnterTimes"));
        waitPrompt("AGF");
        QCOMPARE(m_board->traceMatching(QRegularExpression("GC")), QStringList{"#12GC3"});
        // Servo 1 reports 1200, the position of the last row of 12.txt, so the board ran the group
        // through its rows.
        QCOMPARE(m_board->command("pulse 1", "pulse"), QString("pulse 1 1200"));

        // A file that is no action group is not run.
        selectFile("desktop.ini");
        fileAction("menufilerun")->trigger();
        // No prompt at all, not even a refusal.
        QVERIFY(!prompt()->isVisible());

        // Offline run and its end.
        selectFile("3.txt");
        fileAction("menufilesetoffline")->trigger();
        QCOMPARE(prompt()->text(), text("EnterTimes"));
        answerYes("2");
        waitPrompt("EnableOK");
        // The enable line carries the run command for file 3 with the chosen count of 2.
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Enable")), QStringList{"#Enable#3GC2"});
        QCOMPARE(m_board->command("state", "state"), QString("state download=0 format=0 run=0 tilt=0 offline=#3GC2"));
        fileAction("menufilenosetoffline")->trigger();
        waitPrompt("DisableOK");
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Disable")), QStringList{"#Disable"});
        QCOMPARE(m_board->command("state", "state"), QString("state download=0 format=0 run=0 tilt=0 offline=-"));

        // Format: asked first, then both of the board's reports; the grid waits for a refresh.
        fileAction("Menufiledelall")->trigger();
        QCOMPARE(prompt()->text(), text("DoYouFormat"));
        m_prompts.clear();
        answerYes();
        // Two prompts in order: the board's report that formatting started and then that it
        // finished.
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts, QStringList({text("StartFormat"), text("FormatOK")}), 5000);
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Format")), QStringList{"#Format"});
        // The grid still lists the old three rows; only a refresh shows that just desktop.ini
        // remains.
        QCOMPARE(files()->rowCount(), 3);
        QVERIFY(!QFileInfo::exists(storePath("12.txt")) && !QFileInfo::exists(storePath("3.txt")));
        refreshFiles(1);
        QCOMPARE(files()->item(0, 0)->text(), QString("desktop.ini"));
    }

    // ---- settings ----

    void settingsReadWritesSetIniAndFillsPanels_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("tcp") << "tcp" << QStringList{};
        QTest::newRow("pty split replies") << "pty" << QStringList{"--split", "--split-pause", "60", "--seed", "9"};
        QTest::newRow("tcp split replies") << "tcp" << QStringList{"--split", "--split-pause", "60", "--seed", "2"};
    }
    void settingsReadWritesSetIniAndFillsPanels() {
        QFETCH(QString, via);
        QFETCH(QStringList, split);
        // The board's desktop.ini. Read-all saves it as set.ini framed by "[Config]\r\n" and
        // "#End\r\n".
        const QByteArray boardIni =
            "Baud1=115200\r\nBaud2=38400\r\nPS2_L_U=#4GC2\r\nPS2_R_2=#7GC1\r\nNrf24L01=#0GC1\r\n";
        writeStoreFile("desktop.ini", boardIni);
        QVERIFY(connectWindow(via, split));
        SettingPanel *setting = m_window->settingPanel();
        m_window->menu()->Menusetting->trigger();
        QVERIFY(setting->isVisible());

        // settingsSaved carries the path it wrote as its first argument, checked against set.ini
        // in the test folder.
        QSignalSpy saved(dispatcher(), &ReceiveDispatcher::settingsSaved);
        setting->btnreadallset->click();
        QVERIFY(saved.wait(5000));
        const QString setIni = m_dir->filePath("set.ini");
        QCOMPARE(saved.first().first().toString(), setIni);
        QCOMPARE(readFile(setIni), "[Config]\r\n" + boardIni + "#End\r\n");
        // Applied a second later, not yet.
        QVERIFY(dispatcher()->timer("delayreadset")->isActive());
        QCOMPARE(dispatcher()->timer("delayreadset")->interval(), 1000);
        QCOMPARE(m_window->ps2Panel()->key(0)->text(), QString("#0GC1"));
        QVERIFY(m_prompts.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(m_prompts, QStringList{text("ReadSetOK")}, 3000);
        QVERIFY(setting->rau1[4]->isChecked()); // 115200
        QVERIFY(setting->rau2[2]->isChecked()); // 38400
        const QStringList keys = m_window->ps2Panel()->keyTexts();
        QCOMPARE(keys.at(0), QString("#4GC2"));
        QCOMPARE(keys.at(1), QString("#GC1")); // PS2_L_D has its own default
        QCOMPARE(keys.at(2), QString("#0GC1"));
        // Index 11, the twelfth key, receives PS2_R_2 from the board's file.
        QCOMPARE(keys.at(11), QString("#7GC1"));
        // The applied values are also written to config.ini, including PS2_L_D, which the board's
        // file lacks and which takes its default.
        ProfileFile config(m_dir->filePath("config.ini"));
        QCOMPARE(config.readString("Config", "Baud1"), QString("115200"));
        QCOMPARE(config.readString("Config", "Baud2"), QString("38400"));
        QCOMPARE(config.readString("Config", "PS2_L_D"), QString("#GC1"));
        QCOMPARE(config.readString("Config", "PS2_R_2"), QString("#7GC1"));
    }

    void baudButtonsFollowTheBoard_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("rate");
        // On port 1, 9600 is not checked by the click itself but only after the board's reply. The
        // other rows are checked at once. Every row ends checked.
        QTest::addColumn<bool>("checkedAtOnce");
        QTest::newRow("port 1 9600") << 1 << 0 << "9600" << false;
        QTest::newRow("port 1 115200") << 1 << 4 << "115200" << true;
        QTest::newRow("port 2 19200") << 2 << 1 << "19200" << true;
    }
    void baudButtonsFollowTheBoard() {
        QFETCH(int, port);
        QFETCH(int, index);
        QFETCH(QString, rate);
        QFETCH(bool, checkedAtOnce);
        QVERIFY(connectWindow("tcp"));
        SettingPanel *setting = m_window->settingPanel();
        setting->MenusettingClick();
        QRadioButton *button = (port == 1 ? setting->rau1 : setting->rau2)[index];
        QSignalSpy replies(dispatcher(), &ReceiveDispatcher::replyRecognised);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->isChecked(), checkedAtOnce);
        QTRY_VERIFY_WITH_TIMEOUT(!replies.isEmpty(), 5000); // the board's "Baud<port>+<rate>+OK"
        QVERIFY(button->isChecked());
        // The rate is kept under "Baud" plus the port number.
        QCOMPARE(ProfileFile(m_window->settings().path()).readString("Config", QStringLiteral("Baud%1").arg(port)), rate);
        // Exactly one baud line, e.g. "#Baud2=19200".
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Baud")),
                 QStringList{QStringLiteral("#Baud%1=%2").arg(port).arg(rate)});
    }

    void keyMapsAreSentAndConfirmed() {
        QVERIFY(connectWindow("tcp"));
        // Gamepad with its default boxes.
        Ps2Panel *ps2 = m_window->ps2Panel();
        QVERIFY(!ps2->isVisible() && !m_window->nrf24Panel()->isVisible()); // hidden until their menus open them
        m_window->menu()->Menups2->trigger();
        QVERIFY(ps2->isVisible());
        ps2->findChild<QPushButton *>("ps2btnok")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ps2->isVisible(), 5000);
        QCOMPARE(prompt()->text(), text("PS2SetOK"));
        // With untouched boxes the line is "#PS2" followed by "#<k>K#0GC1" for each key from 1 to
        // 12: "#PS2#1K#0GC1#2K#0GC1…#12K#0GC1".
        QString expected = "#PS2";
        for (int k = 1; k <= 12; ++k)
            expected += QStringLiteral("#%1K#0GC1").arg(k);
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#PS2")), QStringList{expected});
        prompt()->findChild<QPushButton *>("Button1")->click();

        // Radio remote with one key changed.
        Nrf24Panel *nrf = m_window->nrf24Panel();
        m_window->menu()->Menunrf24l01->trigger();
        QVERIFY(nrf->isVisible());
        // key(11) is the twelfth key, so the sent line ends "#12K#9GC4".
        nrf->key(11)->setText("#9GC4");
        nrf->findChild<QPushButton *>("Button8")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!nrf->isVisible(), 5000);
        QCOMPARE(prompt()->text(), text("Nrf24L01OK"));
        expected = "#Nrf";
        for (int k = 1; k <= 12; ++k)
            expected += QStringLiteral("#%1K").arg(k) + (k == 12 ? "#9GC4" : "#0GC1");
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Nrf")), QStringList{expected});
        // The changed key is kept in config.ini as Nrf24L12, numbered from 1.
        QCOMPARE(ProfileFile(m_window->settings().path()).readString("Config", "Nrf24L12"), QString("#9GC4"));
    }

    void tiltSetSendsMeasuredAttitude() {
        // The board reports a pitch of -3 and a roll of 12, which the panel must show before Set
        // copies them.
        QVERIFY(connectWindow("tcp", {"--tilt", "-3,12,0"}));
        TiltPanel *tilt = m_window->tiltPanel();
        QVERIFY(!tilt->isVisible() && !m_window->settingPanel()->isVisible());
        m_window->menu()->Menusetting->trigger();
        m_window->menu()->Menumpu6050->trigger();
        QVERIFY(tilt->isVisible());
        QTest::mouseClick(tilt->CheckBoxshowmpu, Qt::LeftButton);
        QVERIFY(tilt->CheckBoxshowmpu->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(tilt->LabelPitch->value() == -3.0 && tilt->LabelRoll->value() == 12.0, 5000);
        // Button7 copies the measured pitch and roll and the Labelwu value into Labelp, Labelr and
        // Labelw, which are then sent.
        tilt->Labelwu->setValue(5);
        tilt->Button7->click();
        QCOMPARE(tilt->Labelp->text(), QString("-3"));
        QCOMPARE(tilt->Labelr->text(), QString("12"));
        QCOMPARE(tilt->Labelw->text(), QString("5"));
        QVERIFY(!m_window->settingPanel()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_prompts, QStringList{text("MPU6050OK")}, 5000);
        QVERIFY(tilt->isVisible()); // the tilt panel stays open
        // Pitch goes as a signed three-digit field "-003", roll as "+012", and the Labelwu value
        // as two digits "05".
        QCOMPARE(m_board->traceMatching(QRegularExpression("^#Mpu")), QStringList{"#Mpu.1.-003.+012.05.#0GC1"});
        ProfileFile config(m_dir->filePath("config.ini"));
        QCOMPARE(config.readString("Config", "3DOF_Pitch"), QString("-3"));
        QCOMPARE(config.readString("Config", "3DOF_wu"), QString("5"));

        // Closing with the stream on stops it twice; the board's stream ends.
        tilt->Button6->click();
        QVERIFY(!tilt->isVisible());
        QVERIFY(!tilt->CheckBoxshowmpu->isChecked());
        syncWithBoard();
        // One start line from ticking the box, then two stop lines from closing, in that order.
        QCOMPARE(m_board->traceMatching(QRegularExpression("MPU6050$")),
                 QStringList({"#SMPU6050", "#NMPU6050", "#NMPU6050"}));
        QVERIFY(m_board->command("state", "state").contains("tilt=0"));
    }
};

// Builds the application and runs each private slot in turn, with init before and cleanup after
// every test function.
QTEST_MAIN(TestBoardWindow)
#include "tst_board_window.moc"
