/*
 * Drives the main window and its cloud tab against the signature-checking local object-store peer,
 * as a user would, with mouse clicks on the list and on the transfers view. makeWindow writes a
 * config file into a fresh temporary directory and swaps the tab's file dialogs for lambdas that
 * return m_uploadChoice, m_saveChoice or m_folderChoice. Each choice must therefore be set before
 * the click that opens the dialog. Confirmation boxes, input dialogs and the prompt panel are
 * found by object name and answered by helpers that wait for them, so no test blocks on a modal
 * window. Keys come from the environment set in initTestCase. Before every slot the peer is reset
 * to an empty bucket and the configuration directory is replaced. Most checks wait until the
 * session is idle and the transfer jobs have ended.
 */
#include "cloud/osspeer.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "cloud/cloudlistmodel.h"
#include "cloud/cloudsession.h"
#include "cloud/cloudtransfers.h"
#include "cloud/cloudtransfersmodel.h"
#include "cloud/oss/aliossfilesystem.h"
#include "cloud/ui/cloudlistdelegate.h"
#include "cloud/ui/cloudtab.h"
#include "cloud/ui/transfersview.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The cloud tab of the real window, offscreen, against the signature-checking local object-store peer.
class TestCloudTab : public QObject {
    Q_OBJECT
    OssPeer m_peer;
    // Made in initTestCase after QStandardPaths test mode is turned on.
    std::unique_ptr<Messages> m_messages;
    // Replaced in init, so each test gets a fresh configuration file and fresh local files, and
    // the previous directory is deleted with its object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_uploadChoice; // what the open dialog answers
    QString m_saveChoice;       // what the save dialog answers
    QString m_folderChoice;     // what the folder dialog answers

    // The file the window reads its settings from; the same path is passed to Tmain and read back
    // in startUpCheckThenNewUser.
    QString configPath() const { return m_dir->filePath("config.ini"); }
    // A QVERIFY failing in this void helper returns only from the helper; the test itself goes on.
    void writeConfig(const QString &user) {
        ProfileFile ini(configPath());
        QVERIFY(ini.writeStrings("Config", {{"OssEndpoint", m_peer.pathStyleEndpoint()},
                                            {"OssBucket", "zeltrix"},
                                            {"OssPathStyle", "1"},
                                            {"User", user}}));
    }
    // Writes the configuration first, since the window reads it when it is made, and swaps the
    // dialogs before the window is shown.
    std::unique_ptr<Tmain> makeWindow(const QString &user = QString()) {
        writeConfig(user);
        auto w = std::make_unique<Tmain>(*m_messages, configPath());
        CloudTab::FileDialogs d;
        // The lambdas capture this, so the choices are read when a dialog would open, not when the
        // window is made; the suggested names passed in are ignored.
        d.openFiles = [this] { return m_uploadChoice; };
        d.saveFile = [this](const QString &) { return m_saveChoice; };
        d.saveFolder = [this](const QString &) { return m_folderChoice; };
        w->cloudTab()->setDialogs(d);
        w->show();
        return w;
    }
    static CloudSession &session(Tmain &w) { return *w.cloud(); }
    static CloudTab &tab(Tmain &w) { return *w.cloudTab(); }

    // The first visible child of the window with that object name, or null; the dialogs are
    // searched among the window's children.
    template <typename T> static T *visible(Tmain &w, const char *name) {
        for (T *d : w.findChildren<T *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Waits up to ten seconds for the confirmation box, while events are processed, and returns
    // false if none appears; the result of qWaitFor is unused because box already holds the
    // answer.
    static bool answerConfirm(Tmain &w, bool yes) {
        QMessageBox *box = nullptr;
        (void)QTest::qWaitFor([&] { return (box = visible<QMessageBox>(w, "CloudConfirm")) != nullptr; }, 10000);
        if (!box)
            return false;
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        return true;
    }
    // Waits up to ten seconds for the input dialog and returns null if it never shows.
    static QInputDialog *input(Tmain &w) {
        QInputDialog *d = nullptr;
        (void)QTest::qWaitFor([&] { return (d = visible<QInputDialog>(w, "CloudInput")) != nullptr; }, 10000);
        return d;
    }
    // A null dialog gives false, so QVERIFY around it reports the missing dialog instead of
    // crashing.
    static bool answerInput(QInputDialog *d, const QString &text) {
        if (!d)
            return false;
        d->setTextValue(text);
        d->accept();
        return true;
    }
    // The prompt panel's text; the panel is closed again so that the work area takes clicks.
    static QString takePrompt(Tmain &w) {
        (void)QTest::qWaitFor([&] { return w.prompt()->isVisible(); }, 10000);
        const QString text = w.prompt()->isVisible() ? w.prompt()->text() : QString();
        w.prompt()->closeshowtip();
        return text;
    }
    static bool idle(Tmain &w) { return !session(w).busy(); }
    static CloudListModel &rows(Tmain &w) { return *tab(w).ListModel; }
    static QStringList rowNames(Tmain &w) {
        QStringList names;
        for (const TListValue &v : rows(w).values())
            names << v.FileName;
        return names;
    }
    // An exact name match over all rows, so a name differing only in letter case is not found; an
    // invalid index means no such row.
    static QModelIndex item(Tmain &w, const QString &name) {
        for (int i = 0; i < rows(w).rowCount(); ++i)
            if (rows(w).value(i).FileName == name)
                return rows(w).index(i);
        return QModelIndex();
    }
    static QStringList selectedNames(Tmain &w) {
        QStringList names;
        for (const TListValue &v : tab(w).selectedValues())
            names << v.FileName;
        return names;
    }
    // Replaces the whole selection with the named rows.
    static void select(Tmain &w, const QStringList &names) {
        QItemSelectionModel *selection = tab(w).ListBoxFile->selectionModel();
        selection->clearSelection();
        for (const QString &n : names)
            selection->select(item(w, n), QItemSelectionModel::Select);
    }
    // Where a row's drawn button is, by the delegate's hit-test: the tab shown, the row scrolled into view, the
    // button's rectangle on the list's viewport (null when the row has no such button).
    static QRect rowButton(Tmain &w, const QString &name, CloudListDelegate::ButtonId button) {
        w.TabControl1()->setCurrentWidget(w.cloudTab());
        const QModelIndex index = item(w, name);
        if (!index.isValid())
            return QRect();
        // Scrolls first, so that the rectangle lies within the viewport and a click on it lands on
        // the row.
        tab(w).ListBoxFile->scrollTo(index);
        return tab(w).ListDelegate->buttonRect(index, button);
    }
    // Clicks a row's button as the user does, with the mouse on the list; false when the row has none.
    static bool clickRowButton(Tmain &w, const QString &name, CloudListDelegate::ButtonId button) {
        if (w.prompt()->isVisible())
            w.prompt()->closeshowtip(); // a message shown meanwhile holds the work area; the user closes it first
        const QRect r = rowButton(w, name, button);
        if (r.isNull())
            return false;
        // The click goes to the viewport at the button's centre, so the delegate's own hit-test
        // decides what was pressed.
        QTest::mouseClick(tab(w).ListBoxFile->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
        return true;
    }
    // Clicks the cancel button of a row of the transfers view.
    static bool clickCancel(Tmain &w, int row) {
        // Scrolls the row's cancel cell into view before asking the view for the button's
        // rectangle.
        TransfersView *view = tab(w).Transfers;
        view->Jobs->scrollTo(view->model().index(row, CloudTransfersModel::ColCancel));
        const QRect r = view->cancelButtonRect(row);
        if (r.isNull())
            return false;
        QTest::mouseClick(view->Jobs->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
        return true;
    }
    // Logs in as user; a new user's folder is created (Yes) when asked.
    static bool login(Tmain &w, const QString &user, bool expectQuestion) {
        // Presses the login button with the name typed into the name field.
        tab(w).edityunname->setText(user);
        tab(w).btnlogin->click();
        // Only a first login asks whether to create the folder; an expected question that never
        // comes fails the login.
        if (expectQuestion && !answerConfirm(w, true))
            return false;
        // Done when logged in, idle and in the user's home folder, for example Private/bob/ for
        // bob.
        return QTest::qWaitFor(
            [&] { return session(w).loggedIn() && idle(w) && session(w).FCurrentPath() == CloudNamesHome(user); },
            10000);
    }
    // "bob" gives Private/bob/, and an empty name gives Private/ itself.
    static QString CloudNamesHome(const QString &user) {
        return user.isEmpty() ? QStringLiteral("Private/") : QStringLiteral("Private/") + user + QLatin1Char('/');
    }
    // Uploads the bytes through a temporary file, which goes away with tmp when the function
    // returns.
    void put(const QString &key, const QByteArray &bytes) {
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        QTemporaryDir tmp;
        QFile f(tmp.filePath("x"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(fs->UploadFile(f.fileName(), key));
    }
    // The result of ReadFile is not checked, so a missing object gives empty bytes.
    QByteArray get(const QString &key) {
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        QByteArray bytes;
        fs->ReadFile(key, bytes);
        return bytes;
    }
    // size bytes of 'u'; an empty name means the file could not be opened, and the file is closed
    // when f goes out of scope, after its name is taken.
    QString localFile(const QString &name, qint64 size) {
        QFile f(m_dir->filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(QByteArray(size, 'u'));
        return f.fileName();
    }
    // The state of the newest job; callers first make sure the list is not empty.
    static CloudTransfers::State lastState(Tmain &w) { return session(w).transfers().jobs().last().state; }
    // Also true for an empty job list, which is why callers pair it with a count of jobs.
    static bool allDone(Tmain &w) {
        const auto &jobs = session(w).transfers().jobs();
        return std::all_of(jobs.begin(), jobs.end(), [](const auto &j) { return CloudTransfers::isFinished(j.state); });
    }

private Q_SLOTS:
    // Test mode moves standard locations away from the user's own; the keys in the environment are
    // what the window signs with, and any session token left over is removed.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QString why;
        if (!m_peer.start(&why))
            QSKIP(qPrintable(why));
        qputenv("OSS_ACCESS_KEY_ID", OssPeer::accessId().toLatin1());
        qputenv("OSS_ACCESS_KEY_SECRET", OssPeer::accessSecret().toLatin1());
        qunsetenv("OSS_SESSION_TOKEN");
        m_messages = std::make_unique<Messages>();
    }
    // The configuration directory is set through the environment to the fresh directory, and the
    // dialog answers are cleared so that none carries over from the previous test.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toLocal8Bit());
        m_peer.reset();
        m_peer.seed("zeltrix", {});
        m_uploadChoice.clear();
        m_saveChoice.clear();
        m_folderChoice.clear();
    }

    void startUpCheckThenNewUser() {
        auto w = makeWindow();
        // The third tab carries the cloud title.
        QCOMPARE(w->TabControl1()->tabText(2), QString::fromUtf8("云存储"));
        QVERIFY(!tab(*w).CloudState->isHidden()); // not logged in yet: the tab says what to do
        QVERIFY(tab(*w).btnlogin->isEnabled());
        QVERIFY(!tab(*w).ListBoxFile->isEnabled());
        // Runs the start-up check at once instead of waiting for the timer.
        Q_EMIT w->Timer1Timer();
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).loggedIn() && idle(*w), 10000);
        QVERIFY(session(*w).TimerRefreshList()->isActive());
        QCOMPARE(rowNames(*w), QStringList()); // an empty name lists nothing of Private/

        // bob has no home folder yet, so login asks whether to create it.
        QVERIFY(login(*w, "bob", true));
        // The new folder exists in the store as its marker key ending in a slash.
        QVERIFY(m_peer.keys("zeltrix").contains("Private/bob/"));
        // The user name is saved to the configuration file for the next start.
        QCOMPARE(ProfileFile(configPath()).readString("Config", "User"), QString("bob"));
        // After login the name field is locked.
        QVERIFY(!tab(*w).edityunname->isEnabled());
        w->TabControl1()->setCurrentWidget(w->cloudTab());
        QTest::mouseDClick(tab(*w).PanelControl, Qt::LeftButton); // the one way to edit the name again
        QVERIFY(tab(*w).edityunname->isEnabled());
        QVERIFY(!tab(*w).CloudState->isHidden()); // the empty home folder says so
        QCOMPARE(tab(*w).CloudState->text(), m_messages->GetText("CloudEmptyFolder"));

        // The next start finds the home folder: no question, its files listed.
        put("Private/bob/arm.tox", "x");
        // The first window is destroyed before the second one reads the same configuration.
        w.reset();
        auto again = makeWindow("bob");
        Q_EMIT again->Timer1Timer();
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*again) == QStringList{"arm.tox"}, 10000);
        // No confirmation box shows, since the folder exists.
        QVERIFY(!visible<QMessageBox>(*again, "CloudConfirm"));
        QVERIFY(tab(*again).CloudState->isHidden());
    }

    void noAccountIsShownAndLoginStaysUsable() {
        // The key id is missing only while the window is made; the test expects the failure
        // although the variable is back before the check runs.
        qunsetenv("OSS_ACCESS_KEY_ID");
        auto w = makeWindow("bob");
        qputenv("OSS_ACCESS_KEY_ID", OssPeer::accessId().toLatin1());
        Q_EMIT w->Timer1Timer();
        // The status failed, and the tab says there is no account while the login controls stay
        // usable.
        QTRY_COMPARE(session(*w).status(), CloudSession::Status::Failed);
        QVERIFY(tab(*w).CloudState->text().contains(m_messages->GetText("CloudNoAccount")));
        QVERIFY(tab(*w).btnlogin->isEnabled());
        QVERIFY(tab(*w).edityunname->isEnabled());
    }

    void failedLoginCanBeRetried() {
        auto w = makeWindow();
        // The peer answers a GET with 404, which fails the first login attempt.
        m_peer.fail(404, 1, "GET");
        tab(*w).edityunname->setText("bob");
        tab(*w).btnlogin->click();
        const QString failure = takePrompt(*w);
        QVERIFY2(failure.contains("404"), qPrintable(failure));
        QCOMPARE(session(*w).status(), CloudSession::Status::Failed);
        QVERIFY(tab(*w).btnlogin->isEnabled());
        QVERIFY(tab(*w).edityunname->isEnabled());
        QVERIFY(tab(*w).CloudState->text().contains("404"));
        // The retry succeeds, so one failed attempt does not block the next.
        QVERIFY(login(*w, "bob", true));
    }

    void keyLimitedToTheHomeFolder() {
        put("Private/bob/arm.tox", "x");
        put("Private/alice/leg.tox", "y");
        // The peer accepts only keys under Private/bob/; login must work with a key limited like
        // this.
        m_peer.limit("Private/bob/");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        QCOMPARE(rowNames(*w), QStringList{"arm.tox"});
        // The limit is lifted again before the test ends.
        m_peer.limit(QString());
    }

    void privateListsOnlyTheUser_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("rows");
        // Names that share a prefix with the user, differ in letter case or live outside Private
        // are not listed; with no name nothing is listed.
        QTest::newRow("bob") << "bob" << QStringList{"bob"};
        QTest::newRow("no name") << "" << QStringList{};
    }
    void privateListsOnlyTheUser() {
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        for (const char *k : {"Private/bob/a", "Private/bobby/b", "Private/Bob/c", "Private/alice/d", "Other/e"})
            put(k, "x");
        auto w = makeWindow();
        QVERIFY(login(*w, user, false));
        // A folder entry for Private, opened as if double-clicked, to list the level above the
        // home folder.
        TListValue root;
        root.FileType = TFileType::ftDir;
        root.FileName = "Private";
        root.Bucket = "zeltrix";
        session(*w).FileItemDblClick(root);
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).FCurrentPath() == "Private/" && idle(*w), 10000);
        QCOMPARE(rowNames(*w), rows);
    }

    void nothingChangesOutsideTheHomeFolder() {
        put("Private/bob/a.tox", "x");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        TListValue root;
        root.FileType = TFileType::ftDir;
        root.FileName = "Private";
        root.Bucket = "zeltrix";
        session(*w).FileItemDblClick(root);
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w) == QStringList{"bob"} && idle(*w), 10000);
        // The check at the end expects no request to reach the peer after this call.
        m_peer.requests();
        // Each of delete, new folder and upload is refused with the no-permission text outside the
        // home folder, and no dialog opens.
        QVERIFY(clickRowButton(*w, "bob", CloudListDelegate::ButtonDelete)); // refused before any question
        QCOMPARE(takePrompt(*w), m_messages->GetText("NoPermission"));
        QVERIFY(!visible<QMessageBox>(*w, "CloudConfirm"));
        tab(*w).BtnNewFolder->click();
        QCOMPARE(takePrompt(*w), m_messages->GetText("NoPermission"));
        QVERIFY(!visible<QInputDialog>(*w, "CloudInput"));
        m_uploadChoice = {localFile("u.tox", 10)};
        tab(*w).BtnUpload->click();
        QCOMPARE(takePrompt(*w), m_messages->GetText("NoPermission"));
        // None of the three refused actions sent a request to the store.
        QCOMPARE(m_peer.requests().size(), 0);
        QVERIFY(m_peer.keys("zeltrix").contains("Private/bob/a.tox"));
    }

    void newFolderAsksAgain() {
        put("Private/bob/Docs/x.tox", "x");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        tab(*w).BtnNewFolder->click();
        QVERIFY(answerInput(input(*w), "docs")); // exists in another letter case
        QCOMPARE(takePrompt(*w), m_messages->GetText("Exists"));
        // After each refused name the input dialog comes back, so the loop answers it again.
        for (const char *bad : {"a/b", "..", "a\\b", "   "}) {
            QVERIFY(answerInput(input(*w), bad));
            QCOMPARE(takePrompt(*w), m_messages->GetText("PleaseFileName"));
        }
        // Spaces around the name are trimmed: "  Arms  " makes the folder key Private/bob/Arms/.
        QVERIFY(answerInput(input(*w), "  Arms  "));
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w).contains("Arms") && idle(*w), 10000);
        QVERIFY(m_peer.keys("zeltrix").contains("Private/bob/Arms/"));
        tab(*w).BtnNewFolder->click();
        // Cancelling the dialog ends the question without another prompt.
        input(*w)->reject(); // Cancel ends it
        QTRY_VERIFY(!visible<QInputDialog>(*w, "CloudInput"));
    }

    void browseDeleteAndRefresh() {
        m_peer.seed("zeltrix", {"Private/bob/a.tox", "Private/bob/dir/x.tox", "Private/bob/dir/sub/y.tox"});
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        // Keys under dir/ and dir/sub/ show as one row named dir.
        QCOMPARE(rowNames(*w), (QStringList{"a.tox", "dir"}));

        // Entering a folder runs in the background: the list is disabled and the busy sign shows meanwhile.
        w->TabControl1()->setCurrentWidget(w->cloudTab());
        tab(*w).ListBoxFile->scrollTo(item(*w, "dir"));
        const QPoint dir = tab(*w).ListBoxFile->visualRect(item(*w, "dir")).center();
        // A click and then a double click on the dir row, as the user does.
        QTest::mouseClick(tab(*w).ListBoxFile->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), dir);
        QTest::mouseDClick(tab(*w).ListBoxFile->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), dir);
        // Straight after the double click the listing is still under way.
        QVERIFY(session(*w).busy());
        QVERIFY(!tab(*w).ListBoxFile->isEnabled());
        QVERIFY(!tab(*w).CloudBusy->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(idle(*w) && session(*w).FCurrentPath() == "Private/bob/dir/", 10000);
        QCOMPARE(rowNames(*w), (QStringList{"sub", "x.tox"})); // in the order the store lists them
        QVERIFY(tab(*w).ListBoxFile->isEnabled());
        QVERIFY(tab(*w).CloudBusy->isHidden());

        // Several refresh requests in one interval cause one listing.
        m_peer.requests();
        tab(*w).MenuItemRefresh->trigger();
        tab(*w).MenuItemRefresh->trigger();
        // A third request, by a direct call instead of the menu.
        session(*w).MenuItemRefreshClick();
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).RefreshListFlag() && idle(*w), 5000);
        QSignalSpy tick(session(*w).TimerRefreshList(), &QTimer::timeout);
        QVERIFY(tick.wait(2000)); // one more tick of the refresh timer finds nothing to do
        // The three requests caused one listing.
        QCOMPARE(m_peer.requests().size(), 1);

        // Delete: No keeps the file, Yes removes it; a folder goes with everything below it.
        QVERIFY(clickRowButton(*w, "x.tox", CloudListDelegate::ButtonDelete));
        QVERIFY(answerConfirm(*w, false));
        QVERIFY(m_peer.keys("zeltrix").contains("Private/bob/dir/x.tox"));
        // The same deletion through the menu acts on the selected row.
        select(*w, {"x.tox"});
        tab(*w).MenuItemDel->trigger();
        QVERIFY(answerConfirm(*w, true));
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w) == QStringList{"sub"} && idle(*w), 10000);
        QVERIFY(!m_peer.keys("zeltrix").contains("Private/bob/dir/x.tox"));

        tab(*w).btnhomefolder->click();
        QTRY_VERIFY_WITH_TIMEOUT(idle(*w) && session(*w).FCurrentPath() == "Private/bob/", 10000);
        QVERIFY(clickRowButton(*w, "dir", CloudListDelegate::ButtonDelete));
        QVERIFY(answerConfirm(*w, true));
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w) == QStringList{"a.tox"} && idle(*w), 10000);
        // Deleting the folder removed every key below it, sub/y.tox included.
        QCOMPARE(m_peer.keys("zeltrix"), QStringList{"Private/bob/a.tox"});

        // A refused deletion is said, not only logged.
        m_peer.failKey(403, 1, "DELETE", "Private/bob/a.tox");
        QVERIFY(clickRowButton(*w, "a.tox", CloudListDelegate::ButtonDelete));
        QVERIFY(answerConfirm(*w, true));
        QVERIFY(takePrompt(*w).contains("403"));
        QTRY_VERIFY(idle(*w));
        QCOMPARE(rowNames(*w), QStringList{"a.tox"});
    }

    void renameFilesAndFolders() {
        for (const char *k :
             {"Private/bob/a.tox", "Private/bob/b.tox", "Private/bob/dir/x.tox", "Private/bob/dir/sub/y.tox"})
            put(k, k);
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));

        select(*w, {"b.tox"});
        // Nothing should reach the peer while the name stays the same.
        m_peer.requests();
        tab(*w).MenuItemRename->trigger();
        QInputDialog *d = input(*w);
        QVERIFY(d);
        // The dialog is filled with the selected row's current name.
        QCOMPARE(d->textValue(), QString("b.tox"));
        QVERIFY(answerInput(d, "b.tox")); // the same name does nothing
        // Lets any started work run before the store is checked for requests.
        QCoreApplication::processEvents();
        QVERIFY(idle(*w));
        QCOMPARE(m_peer.requests().size(), 0);

        select(*w, {"a.tox"});
        tab(*w).MenuItemRename->trigger();
        // B.TOX matches b.tox in another letter case, which counts as taken, and the dialog asks
        // again.
        QVERIFY(answerInput(input(*w), "B.TOX")); // onto an existing name
        QCOMPARE(takePrompt(*w), m_messages->GetText("Exists"));
        QVERIFY(answerInput(input(*w), "c.tox"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w).contains("c.tox") && idle(*w), 10000);
        QVERIFY(!m_peer.keys("zeltrix").contains("Private/bob/a.tox"));
        // c.tox holds a.tox's content, so the rename kept the bytes.
        QCOMPARE(get("Private/bob/c.tox"), QByteArray("Private/bob/a.tox"));

        // Renaming a folder moves every key below it, at any depth.
        select(*w, {"dir"});
        tab(*w).MenuItemRename->trigger();
        QVERIFY(answerInput(input(*w), "moved"));
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w).contains("moved") && idle(*w), 10000);
        const QStringList keys = m_peer.keys("zeltrix");
        QVERIFY(keys.contains("Private/bob/moved/x.tox"));
        QVERIFY(keys.contains("Private/bob/moved/sub/y.tox"));
        for (const QString &k : keys)
            QVERIFY2(!k.startsWith("Private/bob/dir/"), qPrintable(k));

        // A move that fails half-way is undone and reported, not reported as done.
        m_peer.failKey(403, 1, "PUT", "Private/bob/again/x.tox");
        // The keys before the move, to compare with after the undo.
        const QStringList before = m_peer.keys("zeltrix");
        select(*w, {"moved"});
        tab(*w).MenuItemRename->trigger();
        QVERIFY(answerInput(input(*w), "again"));
        const QString report = takePrompt(*w);
        QVERIFY2(report.contains("moved") && report.contains("403"), qPrintable(report));
        QTRY_VERIFY(idle(*w));
        // The store is back as it was before the failed move.
        QCOMPARE(m_peer.keys("zeltrix"), before);
    }

    void uploadSizeLimit() {
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", true));
        // Exactly 5 MiB is accepted and uploaded whole.
        m_uploadChoice = {localFile("exact.tox", 5242880)};
        tab(*w).BtnUpload->click();
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).transfers().jobs().isEmpty() && allDone(*w), 20000);
        QCOMPARE(lastState(*w), CloudTransfers::State::Done);
        QCOMPARE(get("Private/bob/exact.tox").size(), 5242880);

        // One byte over 5 MiB is refused before any job is queued.
        m_uploadChoice = {localFile("over.tox", 5242881)};
        tab(*w).BtnUpload->click();
        QCOMPARE(takePrompt(*w), m_messages->GetText("Dnot5M"));
        QCOMPARE(session(*w).transfers().jobs().size(), 1);

        // Three files, the second too large: the first goes, the third does not.
        m_uploadChoice = {localFile("one.tox", 10), m_dir->filePath("over.tox"), localFile("three.tox", 10)};
        tab(*w).BtnUpload->click();
        QCOMPARE(takePrompt(*w), m_messages->GetText("Dnot5M"));
        // One job from the first round and one from this round, two in all.
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 2 && allDone(*w), 10000);
        QCOMPARE(session(*w).transfers().jobs().last().RemoteFile, QString("Private/bob/one.tox"));
        QVERIFY(!m_peer.keys("zeltrix").contains("Private/bob/three.tox"));
    }

    void overwriteAskedOncePerFile() {
        put("Private/bob/a.tox", "old a");
        put("Private/bob/b.tox", "old b");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        // a and b exist in the store and are asked about in that order; c is new and goes without
        // a question.
        m_uploadChoice = {localFile("a.tox", 3), localFile("b.tox", 4), localFile("c.tox", 5)};
        tab(*w).BtnUpload->click();
        QVERIFY(answerConfirm(*w, true));  // a: overwrite
        QVERIFY(answerConfirm(*w, false)); // b: keep
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 2 && allDone(*w), 10000);
        QVERIFY(!visible<QMessageBox>(*w, "CloudConfirm"));
        // The new content is three 'u' bytes, as made by localFile.
        QCOMPARE(get("Private/bob/a.tox"), QByteArray("uuu"));
        QCOMPARE(get("Private/bob/b.tox"), QByteArray("old b"));
        QCOMPARE(get("Private/bob/c.tox"), QByteArray("uuuuu"));
    }

    void uploadTheOpenActionFile() {
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", true));
        const QString file = m_dir->filePath("arm-wave.tox");
        // A copy of the example file, so opening it does not touch the original.
        QVERIFY(QFile::copy(QFINDTESTDATA("../../../examples/arm-wave.tox"), file));
        QVERIFY(w->posing()->files().MenuopenClick(file));
        // Uploads the action file open in the posing area.
        tab(*w).Btnthisfile->click();
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).transfers().jobs().isEmpty() && allDone(*w), 10000);
        QCOMPARE(lastState(*w), CloudTransfers::State::Done);
        QFile local(file);
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(get("Private/bob/arm-wave.tox"), local.readAll());
        // The transfers view counts it with its bytes in the summary line, and the list shows the new file.
        TransfersView *view = tab(*w).Transfers;
        // A finished job leaves the rows and is counted in the summary with its bytes.
        QTRY_COMPARE(view->model().summary().done, 1);
        QCOMPARE(view->model().summary().doneBytes, local.size());
        QCOMPARE(view->model().rowCount(), 0);
        QVERIFY(!view->Summary->isHidden());
        QCOMPARE(view->Summary->text(), view->model().summaryText());
        QTRY_VERIFY_WITH_TIMEOUT(rowNames(*w).contains("arm-wave.tox"), 10000);
    }

    void downloadsStayInTheChosenFolder() {
        // Seeded straight into the peer: a client does not send dot segments.
        m_peer.seed("zeltrix", {"Private/bob/f/x.tox", "Private/bob/f/sub/y.tox", "Private/bob/f/empty/",
                                "Private/bob/f/../../evil.tox", "Private/bob/f/a\\..\\b.tox", "Private/bob/top.tox"});
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        QDir().mkpath(m_dir->filePath("dl/inner"));
        m_folderChoice = m_dir->filePath("dl/inner");
        select(*w, {"f", "top.tox"});
        // A direct call downloads the selection into the folder from m_folderChoice.
        tab(*w).MenuItemDownClick();
        const QString refused = takePrompt(*w);
        // One prompt names both refused keys.
        QVERIFY2(refused.contains("evil.tox") && refused.contains("b.tox"), qPrintable(refused));
        // Three jobs: f/x.tox, f/sub/y.tox and top.tox; the empty folder marker makes no job.
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 3 && allDone(*w), 10000);
        const QDir inner(m_folderChoice);
        // The file holds its own key, as seeded, so the size is the key's length.
        QCOMPARE(QFile(inner.filePath("f/x.tox")).size(), qint64(strlen("Private/bob/f/x.tox")));
        QVERIFY(QFileInfo::exists(inner.filePath("f/sub/y.tox")));
        QVERIFY(QFileInfo::exists(inner.filePath("top.tox")));
        QVERIFY(!QFileInfo::exists(inner.filePath("f/empty"))); // empty cloud folders make no local folder
        QVERIFY(!QFileInfo::exists(m_dir->filePath("dl/evil.tox")));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("evil.tox")));
        // Nothing was written beside the chosen folder in dl.
        QCOMPARE(QDir(m_dir->filePath("dl")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"inner"});

        // One file: the cloud file's extension stays, whatever was typed.
        tab(*w).ListBoxFile->clearSelection(); // a selected row would take the whole selection along
        // The save dialog answers with a .txt name.
        m_saveChoice = m_dir->filePath("mine.txt");
        QVERIFY(clickRowButton(*w, "top.tox", CloudListDelegate::ButtonDown));
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 4 && allDone(*w), 10000);
        // The cloud file's extension replaced the typed one: mine.txt became mine.tox.
        QVERIFY(QFileInfo::exists(m_dir->filePath("mine.tox")));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("mine.txt")));
    }

    void openCloudActionFiles() {
        QFile example(QFINDTESTDATA("../../../examples/arm-wave.tox"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        const QByteArray tox = example.readAll();
        put("Private/bob/first.tox", tox);
        put("Private/bob/second.tox", tox);
        put("Private/bob/notes.txt", "x");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        // Only .tox rows have an open button; every row can be downloaded.
        QVERIFY(rowButton(*w, "notes.txt", CloudListDelegate::ButtonOpen).isNull());
        QVERIFY(!rowButton(*w, "notes.txt", CloudListDelegate::ButtonDown).isNull());
        QVERIFY(!rowButton(*w, "first.tox", CloudListDelegate::ButtonOpen).isNull());

        QVERIFY(clickRowButton(*w, "second.tox", CloudListDelegate::ButtonOpen));
        // The file is open once its cloud name is set.
        QTRY_VERIFY_WITH_TIMEOUT(w->posing()->files().cloudName() == "Private/bob/second.tox", 10000);
        QVERIFY(w->posing()->model().rowCount() > 0);

        // Two quick opens: the slow first one arrives last and does not open.
        w->posing()->files().MenucloseClick();
        // The first open is slowed so that it ends after the second one.
        m_peer.slow("Private/bob/first.tox", 256, 20);
        QVERIFY(clickRowButton(*w, "first.tox", CloudListDelegate::ButtonOpen));
        QVERIFY(clickRowButton(*w, "second.tox", CloudListDelegate::ButtonOpen));
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w), 20000);
        // The later request wins although the earlier file arrived last.
        QVERIFY(w->posing()->files().cloudName() == "Private/bob/second.tox");
        const auto &jobs = session(*w).transfers().jobs();
        QVERIFY(jobs[jobs.size() - 2].LocalFile != jobs.last().LocalFile); // each open has its own file

        // A failed open opens nothing and says why.
        w->posing()->files().MenucloseClick();
        // The peer refuses the download of first.tox.
        m_peer.failKey(403, 1, "GET", "Private/bob/first.tox");
        QVERIFY(clickRowButton(*w, "first.tox", CloudListDelegate::ButtonOpen));
        QVERIFY(takePrompt(*w).contains("403"));
        // After the failed open no cloud file is open.
        QVERIFY(w->posing()->files().cloudName().isEmpty());
    }

    void cancelledAndFailedTransfersShowTheirState() {
        put("Private/bob/slow.tox", QByteArray(200 * 1024, 's'));
        put("Private/bob/bad.tox", "x");
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        m_peer.slow("Private/bob/slow.tox", 1024, 30);
        m_saveChoice = m_dir->filePath("slow.tox");
        QVERIFY(clickRowButton(*w, "slow.tox", CloudListDelegate::ButtonDown));
        TransfersView *view = tab(*w).Transfers;
        CloudTransfersModel &shown = view->model();
        // Waits for one row with bytes received, so the cancel hits a running job.
        QTRY_VERIFY(shown.rowCount() == 1 &&
                    shown.index(0, CloudTransfersModel::ColProgress).data(CloudTransfersModel::DoneRole).toLongLong() >
                        0);
        const int slowJob = shown.jobId(0);
        // A running job shows the running text in its state column.
        QCOMPARE(shown.index(0, CloudTransfersModel::ColState).data().toString(),
                 m_messages->GetText("TransferRunning"));
        // Cancels through the row's button as a click.
        QVERIFY(clickCancel(*w, 0));
        QTRY_COMPARE(session(*w).transfers().job(slowJob)->state, CloudTransfers::State::Cancelled);
        QTRY_COMPARE(shown.summary().cancelled, 1); // it leaves the rows for the summary line
        QCOMPARE(shown.rowOfJob(slowJob), -1);
        QCOMPARE(view->Summary->text(), shown.summaryText());
        // The cancelled download left no file at the chosen name.
        QVERIFY(!QFileInfo::exists(m_saveChoice));

        m_peer.failKey(403, 1, "GET", "Private/bob/bad.tox");
        m_saveChoice = m_dir->filePath("bad.tox");
        QVERIFY(clickRowButton(*w, "bad.tox", CloudListDelegate::ButtonDown));
        // The failure is reported with the file's name and the status.
        const QString report = takePrompt(*w);
        QVERIFY2(report.contains("bad.tox") && report.contains("403"), qPrintable(report));
        QTRY_COMPARE(shown.summary().failed, 1); // a failure keeps its row, with the reason
        QCOMPARE(shown.rowCount(), 1);
        QVERIFY(shown.index(0, CloudTransfersModel::ColState).data().toString().contains("403"));
        QCOMPARE(shown.index(0, CloudTransfersModel::ColState).data(CloudTransfersModel::StateRole).toInt(),
                 int(CloudTransfers::State::Failed));
        // An ended job's row still draws a cancel button.
        QVERIFY(view->cancelButtonRect(0).isValid());
        QVERIFY(clickCancel(*w, 0)); // an ended job's cancel button does nothing
        QCOMPARE(shown.rowCount(), 1);

        // Clear forgets what ended: the failed row, the summary line and the jobs themselves.
        view->ClearButton->click();
        QCOMPARE(shown.rowCount(), 0);
        QVERIFY(view->Summary->isHidden());
        QVERIFY(view->ClearButton->isHidden());
        QVERIFY(session(*w).transfers().jobs().isEmpty());
    }

    // A folder of 10,000 entries: a refresh, also the one after a finished transfer, keeps the selection and
    // the scroll position; the buttons of rows deep in the list are found by the hit-test and act on their row.
    void tenThousandEntryFolder() {
        QStringList keys;
        for (int i = 0; i < 10000; ++i)
            keys << QStringLiteral("Private/bob/f%1.tox").arg(i, 5, 10, QLatin1Char('0'));
        m_peer.seed("zeltrix", keys);
        auto w = makeWindow();
        w->findChild<QTimer *>("Timer1")->stop(); // no start-up check in the middle (it disables the list)
        // A fixed window size, so the list's height and scroll range do not change during the
        // test.
        w->resize(1000, 700);
        w->TabControl1()->setCurrentWidget(w->cloudTab());
        tab(*w).edityunname->setText("bob");
        tab(*w).btnlogin->click();
        // Logs in by the button, without the login helper, and waits for all 10,000 rows.
        QTRY_VERIFY_WITH_TIMEOUT(rows(*w).rowCount() == 10000 && idle(*w), 60000);
        QListView *list = tab(*w).ListBoxFile;
        // The list shows the session's model directly, so rows and the view share their indexes.
        QCOMPARE(list->model(), static_cast<QAbstractItemModel *>(&rows(*w)));

        // The user scrolls to the middle and selects three rows there.
        list->scrollTo(item(*w, "f06000.tox"), QAbstractItemView::PositionAtTop);
        const int scrolled = list->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        select(*w, {"f06000.tox", "f06001.tox", "f06002.tox"});
        // f06001.tox becomes the current row without changing the selection.
        list->selectionModel()->setCurrentIndex(item(*w, "f06001.tox"), QItemSelectionModel::NoUpdate);

        // Meanwhile a file comes above them and one below goes; a refresh keeps the selection and the place.
        put("Private/bob/f00100b.tox", "new");
        {
            auto fs = m_peer.fileSystem(false);
            fs->ChangeVolumn("zeltrix");
            QVERIFY(fs->RemoveFile("Private/bob/f09000.tox"));
        }
        tab(*w).MenuItemRefresh->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(item(*w, "f00100b.tox").isValid() && idle(*w), 30000);
        QVERIFY(!item(*w, "f09000.tox").isValid());
        // One row added and one taken away: still 10,000.
        QCOMPARE(rows(*w).rowCount(), 10000);
        QCOMPARE(selectedNames(*w), (QStringList{"f06000.tox", "f06001.tox", "f06002.tox"}));
        QCOMPARE(rows(*w).value(list->currentIndex().row()).FileName, QString("f06001.tox"));
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);

        // The download button of a selected row takes the selection; the refresh after the transfers keeps it.
        m_folderChoice = m_dir->filePath("dl");
        QDir().mkpath(m_folderChoice);
        // f06002.tox is selected, so its download button takes all three selected rows into the
        // chosen folder.
        QVERIFY(clickRowButton(*w, "f06002.tox", CloudListDelegate::ButtonDown));
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 3 && allDone(*w), 30000);
        for (const char *name : {"f06000.tox", "f06001.tox", "f06002.tox"})
            QVERIFY(QFileInfo::exists(QDir(m_folderChoice).filePath(name)));
        // Waits for the refresh that follows the ended transfers, then checks the selection and
        // place again.
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).RefreshListFlag() && idle(*w), 10000);
        QCOMPARE(selectedNames(*w), (QStringList{"f06000.tox", "f06001.tox", "f06002.tox"}));
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);

        // The delete button of the last row acts on that row only.
        QVERIFY(clickRowButton(*w, "f09999.tox", CloudListDelegate::ButtonDelete));
        QVERIFY(answerConfirm(*w, true));
        QTRY_VERIFY_WITH_TIMEOUT(!item(*w, "f09999.tox").isValid() && idle(*w), 30000);
        QVERIFY(!m_peer.keys("zeltrix").contains("Private/bob/f09999.tox"));
        QCOMPARE(rows(*w).rowCount(), 9999);
        QCOMPARE(selectedNames(*w), (QStringList{"f06000.tox", "f06001.tox", "f06002.tox"}));
    }

    // A press on a row's button does not select the row, so the selection it acts on is the user's.
    void buttonPressLeavesTheSelection() {
        m_peer.seed("zeltrix", {"Private/bob/a.tox", "Private/bob/b.tox", "Private/bob/c.tox"});
        auto w = makeWindow();
        w->findChild<QTimer *>("Timer1")->stop(); // no start-up check in the middle (it disables the list)
        QVERIFY(login(*w, "bob", false));
        select(*w, {"a.tox", "c.tox"});
        m_folderChoice = m_dir->filePath("both");
        QDir().mkpath(m_folderChoice);
        // c.tox is selected, so its download takes a.tox and c.tox into the folder.
        QVERIFY(clickRowButton(*w, "c.tox", CloudListDelegate::ButtonDown));
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 2 && allDone(*w), 10000);
        QVERIFY(QFileInfo::exists(QDir(m_folderChoice).filePath("a.tox")));
        QVERIFY(QFileInfo::exists(QDir(m_folderChoice).filePath("c.tox")));
        QCOMPARE(selectedNames(*w), (QStringList{"a.tox", "c.tox"}));
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).RefreshListFlag() && idle(*w), 10000); // the list refreshed

        // A row that is not selected downloads alone, and a click beside the buttons selects as ever.
        m_saveChoice = m_dir->filePath("b.tox");
        // b.tox is not selected, so it downloads alone through the save dialog.
        QVERIFY(clickRowButton(*w, "b.tox", CloudListDelegate::ButtonDown));
        QTRY_VERIFY_WITH_TIMEOUT(session(*w).transfers().jobs().size() == 3 && allDone(*w), 10000);
        QVERIFY(QFileInfo::exists(m_saveChoice));
        QCOMPARE(selectedNames(*w), (QStringList{"a.tox", "c.tox"}));
        // 40 pixels right and 5 down from the row's corner lies beside the buttons, so the click
        // selects b.tox only.
        QTest::mouseClick(tab(*w).ListBoxFile->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(),
                          tab(*w).ListBoxFile->visualRect(item(*w, "b.tox")).topLeft() + QPoint(40, 5));
        QCOMPARE(selectedNames(*w), QStringList{"b.tox"});
    }

    void closingWithTransfersRunning() {
        put("Private/bob/slow.tox", QByteArray(400 * 1024, 's'));
        auto w = makeWindow();
        QVERIFY(login(*w, "bob", false));
        m_peer.slow("Private/bob/slow.tox", 512, 50);
        // Five downloads of one slowed object, each saved under its own name.
        for (int i = 0; i < 5; ++i) {
            m_saveChoice = m_dir->filePath(QStringLiteral("s%1.tox").arg(i));
            QVERIFY(clickRowButton(*w, "slow.tox", CloudListDelegate::ButtonDown));
        }
        // Four run and the fifth waits when the window closes.
        QTRY_VERIFY(session(*w).transfers().runningCount() == 4);
        // The window is closed and then destroyed while the four still run.
        w->close();
        w.reset(); // no report into the destroyed window, no deadlock on the synchronise call
        QCoreApplication::processEvents();
        // The first download, cut off by the closing, left no file.
        QVERIFY(!QFileInfo::exists(m_dir->filePath("s0.tox")));
    }
};

// A QApplication, since the test creates widgets.
QTEST_MAIN(TestCloudTab)
#include "tst_cloudtab.moc"
