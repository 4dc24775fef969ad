/*
 * Runs the main window's cloud tab end to end against a local OssPeer that is started once, with
 * its keys placed in the environment. init gives each test a fresh temporary folder, which is also
 * the config folder, and resets the peer to hold only the user's home folder. makeWindow writes a
 * config that points at the peer and swaps the tab's file dialogs for lambdas that return
 * m_saveChoice and m_folderChoice. login then waits until the session settles in Private/bob/.
 * Helpers find the window's visible question boxes by object name and click them, while put, get,
 * writeLocal and readLocal set up and check bytes in the cloud and on disk.
 */
#include "cloud/osspeer.h"

#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "cloud/cloudsession.h"
#include "cloud/cloudtransfers.h"
#include "cloud/oss/aliossfilesystem.h"
#include "cloud/ui/cloudtab.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/actionfilecontroller.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Cloud work in the real window, offscreen, against the signature-checking local peer: nothing the user made
// is lost (files opened from the cloud, existing local files, actions confirmed while the tab is busy) and
// nothing is misreported (byte totals, reasons, stale messages). The tab's actions are driven through the
// session with the values of its list, the questions answered in the window's own dialogs.
class TestCloudWork : public QObject {
    Q_OBJECT
    OssPeer m_peer;
    // Created once in initTestCase and shared by every window, so expected prompt texts come from
    // its GetText in English.
    std::unique_ptr<Messages> m_messages;
    // Replaced in init, so each test starts with an empty config, empty local files and empty
    // download folders; the previous QTemporaryDir is deleted and removed on reassignment.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_saveChoice;   // what the cloud tab's save dialog answers
    QString m_folderChoice; // what its folder dialog answers

    // The same folder that init exports as ZELTRIX_CONFIG_DIR, so the window reads the file
    // written here.
    QString configPath() const { return m_dir->filePath("config.ini"); }
    // Returns nullptr when the config cannot be written. The bucket defaults to the one the peer
    // is seeded with, and unusableBucketIsNamed passes a bad one.
    std::unique_ptr<Tmain> makeWindow(const QString &bucket = QStringLiteral("zeltrix")) {
        ProfileFile ini(configPath());
        // With path-style addressing the bucket goes in the request path, not the host name. User
        // "bob" gives the home folder Private/bob/ that login waits for.
        if (!ini.writeStrings("Config", {{"OssEndpoint", m_peer.pathStyleEndpoint()},
                                         {"OssBucket", bucket},
                                         {"OssPathStyle", "1"},
                                         {"User", "bob"},
                                         {"Lang", "English"}}))
            return nullptr;
        auto w = std::make_unique<Tmain>(*m_messages, configPath());
        CloudTab::FileDialogs d;
        // The lambdas read the members when the dialog is asked, not when the window is built, so
        // tests may set the choices after makeWindow.
        d.saveFile = [this](const QString &) { return m_saveChoice; };
        d.saveFolder = [this](const QString &) { return m_folderChoice; };
        w->cloudTab()->setDialogs(d);
        w->show();
        return w;
    }
    static CloudSession &session(Tmain &w) { return *w.cloud(); }
    // Emits the window's timer signal to start signing in, then waits up to 10 s until the session
    // is logged in, idle and listing Private/bob/. It returns false on timeout.
    static bool login(Tmain &w) {
        Q_EMIT w.Timer1Timer();
        return QTest::qWaitFor(
            [&] { return session(w).loggedIn() && !session(w).busy() && session(w).FCurrentPath() == "Private/bob/"; },
            10000);
    }
    // Looks only in the current listing. It returns a default TListValue with an empty FileName
    // when the name is absent, which actionsConfirmedDuringARefreshAreCarriedOut checks.
    static TListValue entry(Tmain &w, const QString &name) {
        for (const TListValue &v : session(w).list())
            if (v.FileName == name)
                return v;
        return TListValue();
    }
    // Polls for up to 10 s for a visible child of type T with that object name. If several are
    // visible, the last one found wins; on timeout it returns nullptr. The qWaitFor result is
    // ignored because found carries the answer.
    template <typename T> static T *visible(Tmain &w, const char *name) {
        T *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (T *d : w.findChildren<T *>(QLatin1String(name)))
                    if (d->isVisible())
                        found = d;
                return found != nullptr;
            },
            10000);
        return found;
    }
    // Returns false if no CloudConfirm box shows within 10 s, so a missing question fails the
    // caller's QVERIFY.
    static bool answerConfirm(Tmain &w, bool yes) {
        QMessageBox *box = visible<QMessageBox>(w, "CloudConfirm");
        if (!box)
            return false;
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        return true;
    }
    // Clicks the button of the replace question named button ("CloudReplaceOne", "CloudSkipAll", ...).
    static bool answerReplace(Tmain &w, const char *button) {
        QMessageBox *box = visible<QMessageBox>(w, "CloudReplace");
        // A null result also covers buttons the box does not offer, e.g. CloudReplaceAll when only
        // one file is asked about.
        QPushButton *b = box ? box->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
        if (!b)
            return false;
        b->click();
        return true;
    }
    // Checks once without waiting; callers wrap it in qWaitFor.
    static bool noQuestion(Tmain &w, const char *name) {
        for (QMessageBox *d : w.findChildren<QMessageBox *>(QLatin1String(name)))
            if (d->isVisible())
                return false;
        return true;
    }
    // The exact count stops the check from passing before a later job is queued. Jobs build up
    // over a window's life, so existingLocalFilesAsk expects 1 and later 4.
    static bool allDone(Tmain &w, int count) {
        const auto &jobs = session(w).transfers().jobs();
        return jobs.size() == count &&
               std::all_of(jobs.begin(), jobs.end(), [](const auto &j) { return CloudTransfers::isFinished(j.state); });
    }
    // Uploads through the peer's own file system object and bypasses the window. The bytes go
    // through a temporary file because UploadFile takes a path. QVERIFY here returns only from
    // put, after recording the failure.
    void put(const QString &key, const QByteArray &bytes) {
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        QFile f(m_dir->filePath("upload.tmp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(fs->UploadFile(f.fileName(), key));
        f.remove();
    }
    // ReadFile's result is ignored: on failure the array stays empty and the caller's comparison
    // fails.
    QByteArray get(const QString &key) {
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        QByteArray bytes;
        fs->ReadFile(key, bytes);
        return bytes;
    }
    // Creates missing parent folders and returns an empty path if the file cannot be opened. The
    // QFile closes on leaving scope, so the bytes are on disk before the path is used.
    QString writeLocal(const QString &relative, const QByteArray &bytes) {
        const QString path = m_dir->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }
    static QByteArray readLocal(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        // Test mode sends QStandardPaths lookups to test locations, away from the user's real
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        QString why;
        if (!m_peer.start(&why))
            QSKIP(qPrintable(why));
        // The peer checks signatures, so the window and the CLI must sign with its keys. A session
        // token from the surrounding environment is removed so it is not sent.
        qputenv("OSS_ACCESS_KEY_ID", OssPeer::accessId().toLatin1());
        qputenv("OSS_ACCESS_KEY_SECRET", OssPeer::accessSecret().toLatin1());
        qunsetenv("OSS_SESSION_TOKEN");
        m_messages = std::make_unique<Messages>();
        m_messages->setLanguage(Messages::English, false);
    }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("ZELTRIX_CONFIG_DIR", m_dir->path().toLocal8Bit());
        // Each test starts from a peer holding only the home folder that login expects; tests seed
        // more or use put.
        m_peer.reset();
        m_peer.seed("zeltrix", {"Private/bob/"});
        m_saveChoice.clear();
        m_folderChoice.clear();
    }

    void listOpenedFromTheCloudIsSavedLocallyAndUploadedBack() {
        QFile example(QFINDTESTDATA("../../../examples/arm-wave.tox"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        put("Private/bob/walk.tox", example.readAll());
        auto w = makeWindow();
        QVERIFY(login(*w));
        ActionFiles &files = w->posing()->files();
        // The list is downloaded and loaded into the posing model. Its cloud name, not a local
        // file name, then identifies it.
        session(*w).FileItemOpenClick(entry(*w, "walk.tox"));
        QTRY_COMPARE_WITH_TIMEOUT(files.cloudName(), QString("Private/bob/walk.tox"), 10000);
        QVERIFY(w->posing()->model().rowCount() > 0);
        // An empty FFileName means Save must ask for a local place rather than write into the
        // download's temporary copy.
        QVERIFY(files.FFileName().isEmpty()); // no temporary file to save into
        QVERIFY(w->windowTitle().contains("Private/bob/walk.tox"));
        // The last job is the download, and its LocalFile is the temporary copy whose folder must
        // already be removed.
        const QString temporary = session(*w).transfers().jobs().last().LocalFile;
        QVERIFY(!QFileInfo::exists(QFileInfo(temporary).absolutePath())); // its private folder is gone already

        // Save asks for a local place, then offers the upload back, asking before replacing the cloud file.
        const int rows = w->posing()->model().rowCount();
        const QString local = m_dir->filePath("mine/walk.tox");
        QDir().mkpath(m_dir->filePath("mine"));
        int asked = 0;
        ActionFileController::FileDialogs dialogs;
        dialogs.saveAction = [&] {
            ++asked;
            return local;
        };
        w->posing()->fileController()->setDialogs(dialogs);
        QVERIFY(w->posing()->fileController()->MenusaveClick());
        QCOMPARE(asked, 1);
        QCOMPARE(files.FFileName(), local);
        // Two questions in order: whether to upload the saved file, then whether to replace the
        // existing cloud object.
        QVERIFY(answerConfirm(*w, true)); // upload it back
        QVERIFY(answerConfirm(*w, true)); // replace what is there
        // Two jobs: the earlier download and this upload.
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 2), 10000);
        QCOMPARE(session(*w).transfers().jobs().last().state, CloudTransfers::State::Done);
        QCOMPARE(get("Private/bob/walk.tox"), readLocal(local));

        // A restart finds the saved list where it was saved.
        w.reset();
        auto again = makeWindow();
        QVERIFY(again->posing()->files().MenuopenClick(local));
        QCOMPARE(again->posing()->model().rowCount(), rows);
    }

    // With unsaved work the window asks before the cloud copy replaces it; the copy is still there however late
    // the answer comes after its download ended, and its folder goes once the question is answered.
    void cloudOpenOverUnsavedWorkWaitsForTheAnswer_data() {
        // Each row names the prompt panel button to click.
        QTest::addColumn<QString>("button");
        QTest::newRow("Discard opens the cloud copy") << "btndiscard";
        QTest::newRow("Cancel keeps the list") << "btnCancel";
    }
    void cloudOpenOverUnsavedWorkWaitsForTheAnswer() {
        QFETCH(QString, button);
        QFile example(QFINDTESTDATA("../../../examples/arm-wave.tox"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        put("Private/bob/walk.tox", example.readAll());
        auto w = makeWindow();
        QVERIFY(login(*w));
        // Setting texts directly marks the list modified, so opening from the cloud must ask
        // first.
        w->posing()->model().setTexts({"#1P1700T1000"}); // unsaved work
        ActionFiles &files = w->posing()->files();
        QVERIFY(files.isModified());
        session(*w).FileItemOpenClick(entry(*w, "walk.tox"));
        auto *prompt = w->findChild<PromptPanel *>();
        QVERIFY(prompt);
        QTRY_VERIFY_WITH_TIMEOUT(prompt->isVisible() && prompt->kind() == PromptKind::SaveChanges, 10000);
        // Waits for the download to finish while the SaveChanges question stays unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 1), 10000);
        const QString temporary = session(*w).transfers().jobs().last().LocalFile;
        QVERIFY(QFileInfo::exists(temporary)); // the download has ended; the copy waits for the answer

        auto *answer = prompt->findChild<QPushButton *>(button);
        QVERIFY(answer && answer->isVisible());
        QTest::mouseClick(answer, Qt::LeftButton);
        if (button == "btndiscard") {
            QCOMPARE(files.cloudName(), QString("Private/bob/walk.tox"));
            QVERIFY(w->posing()->model().rowCount() > 1);
        } else {
            QCOMPARE(w->posing()->model().texts(), QStringList{"#1P1700T1000"});
            QVERIFY(files.cloudName().isEmpty());
        }
        // The temporary folder goes whichever button was clicked.
        QVERIFY(!QFileInfo::exists(QFileInfo(temporary).absolutePath()));
    }

    void existingLocalFilesAsk() {
        put("Private/bob/one.tox", "cloud one");
        put("Private/bob/d/a.tox", "cloud a");
        put("Private/bob/d/b.tox", "cloud b");
        put("Private/bob/d/c.tox", "cloud c");
        auto w = makeWindow();
        QVERIFY(login(*w));

        // One file: the name checked is the one written, with the cloud file's extension added.
        const QString mine = writeLocal("mine.tox", "mine");
        // Given without extension; the question must name mine.tox, the cloud file's extension
        // added.
        m_saveChoice = m_dir->filePath("mine");
        session(*w).downloadEntries({entry(*w, "one.tox")});
        QMessageBox *box = visible<QMessageBox>(*w, "CloudReplace");
        QVERIFY(box);
        QVERIFY(box->text().contains("mine.tox"));
        QVERIFY(!box->findChild<QPushButton *>("CloudReplaceAll")); // one file: replace or cancel
        QVERIFY(answerReplace(*w, "CloudReplaceCancel"));
        // Cancel starts no job at all, and the local file keeps its bytes.
        QCOMPARE(session(*w).transfers().jobs().size(), 0);
        QCOMPARE(readLocal(mine), QByteArray("mine"));
        session(*w).downloadEntries({entry(*w, "one.tox")});
        QVERIFY(answerReplace(*w, "CloudReplaceOne"));
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 1), 10000);
        QCOMPARE(readLocal(mine), QByteArray("cloud one"));

        // A folder with three files of which two exist: skip, then replace all.
        m_folderChoice = m_dir->filePath("dl");
        const QString a = writeLocal("dl/d/a.tox", "old a");
        const QString c = writeLocal("dl/d/c.tox", "old c");
        session(*w).downloadEntries({entry(*w, "d"), entry(*w, "one.tox")});
        // The first question is about a, so skipping keeps old a; Replace all then covers c with
        // no further question.
        QVERIFY(answerReplace(*w, "CloudSkipOne"));
        QVERIFY(answerReplace(*w, "CloudReplaceAll"));
        // Four jobs: the earlier one.tox download plus b, c and one.tox here; skipped a adds none.
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 4), 10000);
        QCOMPARE(readLocal(a), QByteArray("old a"));
        QCOMPARE(readLocal(c), QByteArray("cloud c"));
        QCOMPARE(readLocal(m_dir->filePath("dl/d/b.tox")), QByteArray("cloud b"));
        QCOMPARE(readLocal(m_dir->filePath("dl/one.tox")), QByteArray("cloud one"));

        // Skip all keeps every existing file; Cancel starts nothing more.
        writeLocal("dl/d/b.tox", "mine b");
        session(*w).downloadEntries({entry(*w, "d")});
        QVERIFY(answerReplace(*w, "CloudSkipAll"));
        QVERIFY(QTest::qWaitFor([&] { return noQuestion(*w, "CloudReplace"); }, 5000));
        // Still four: Skip all found a, b and c existing and queued nothing.
        QCOMPARE(session(*w).transfers().jobs().size(), 4);
        QCOMPARE(readLocal(m_dir->filePath("dl/d/b.tox")), QByteArray("mine b"));
        // Now c is missing and only a and b exist; Cancel on the first question starts nothing,
        // not even c, so the job count stays at four.
        QFile::remove(c);
        session(*w).downloadEntries({entry(*w, "d")});
        QVERIFY(answerReplace(*w, "CloudReplaceCancel"));
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 4), 10000);
        QCOMPARE(readLocal(a), QByteArray("old a"));
    }

    void actionsConfirmedDuringARefreshAreCarriedOut() {
        m_peer.seed("zeltrix", {"Private/bob/gone.tox", "Private/bob/old.tox", "Private/bob/keep.tox"});
        auto w = makeWindow();
        QVERIFY(login(*w));
        const TListValue gone = entry(*w, "gone.tox");
        const TListValue old = entry(*w, "old.tox");
        QVERIFY(!gone.FileName.isEmpty() && !old.FileName.isEmpty());

        // Every listing is held a while: the questions are answered while one runs.
        m_peer.inject({{"delay", 1500}, {"method", "GET"}, {"query", "delimiter"}, {"count", 20}});
        session(*w).btnhomefolderClick();
        QVERIFY(session(*w).busy());
        // Delete is asked and confirmed while the refresh is still running; rename and new folder
        // follow while it is busy.
        session(*w).deleteEntry(gone);
        QVERIFY(answerConfirm(*w, true));
        QVERIFY(session(*w).busy());
        session(*w).renameEntry(old);
        QInputDialog *rename = visible<QInputDialog>(*w, "CloudInput");
        QVERIFY(rename);
        rename->setTextValue("new.tox");
        rename->accept();
        session(*w).BtnNewFolderClick();
        QInputDialog *folder = visible<QInputDialog>(*w, "CloudInput");
        QVERIFY(folder);
        folder->setTextValue("made");
        folder->accept();

        // 30 s because each held listing takes 1.5 s and the queued actions may each list again.
        QTRY_VERIFY_WITH_TIMEOUT(m_peer.keys("zeltrix").contains("Private/bob/made/"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!session(*w).busy(), 30000);
        const QStringList keys = m_peer.keys("zeltrix");
        QVERIFY(!keys.contains("Private/bob/gone.tox"));
        QVERIFY(!keys.contains("Private/bob/old.tox"));
        QVERIFY(keys.contains("Private/bob/new.tox"));
        QVERIFY(keys.contains("Private/bob/keep.tox"));
    }

    void severalFilesDownloadWithoutAFalseFailure() {
        m_peer.seed("zeltrix", {"Private/bob/a.tox", "Private/bob/b.tox"});
        auto w = makeWindow();
        QVERIFY(login(*w));
        m_folderChoice = m_dir->filePath("two");
        QDir().mkpath(m_folderChoice);
        session(*w).downloadEntries({entry(*w, "a.tox"), entry(*w, "b.tox")});
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 2), 10000);
        // Lets a failure prompt queued after the last job finishes appear before the check.
        QCoreApplication::processEvents();
        QVERIFY2(!w->prompt()->isVisible(), qPrintable(w->prompt()->text()));
        // Objects seeded by key alone hold their own key as content, as this comparison shows.
        QCOMPARE(readLocal(m_dir->filePath("two/b.tox")), QByteArray("Private/bob/b.tox"));
    }

    void retriedNameTakesTheStaleMessageAway() {
        m_peer.seed("zeltrix", {"Private/bob/taken/"});
        auto w = makeWindow();
        QVERIFY(login(*w));
        session(*w).BtnNewFolderClick();
        QInputDialog *first = visible<QInputDialog>(*w, "CloudInput");
        QVERIFY(first);
        // Only the case differs from the existing taken/, yet the session answers Exists.
        first->setTextValue("TAKEN");
        first->accept();
        QTRY_VERIFY_WITH_TIMEOUT(w->prompt()->isVisible(), 10000);
        QCOMPARE(w->prompt()->text(), m_messages->GetText("Exists"));
        // After the Exists message the name dialog is shown again for a retry.
        QInputDialog *second = visible<QInputDialog>(*w, "CloudInput");
        QVERIFY(second);
        second->setTextValue("free");
        second->accept();
        QTRY_VERIFY_WITH_TIMEOUT(m_peer.keys("zeltrix").contains("Private/bob/free/"), 10000);
        // A successful retry must hide the earlier Exists message.
        QTRY_VERIFY_WITH_TIMEOUT(!w->prompt()->isVisible(), 5000);
    }

    void fiveMebibyteUploadReportsItsBytes() {
        auto w = makeWindow();
        QVERIFY(login(*w));
        // 5242880 bytes is 5 × 1024 × 1024; done and total must both reach it.
        const QString file = writeLocal("five.bin", QByteArray(5242880, 'f'));
        session(*w).uploadFiles({file});
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 1), 20000);
        const CloudTransfers::Job &job = session(*w).transfers().jobs().last();
        QCOMPARE(job.state, CloudTransfers::State::Done);
        QCOMPARE(job.done, qint64(5242880));
        QCOMPARE(job.total, qint64(5242880));
    }

    void unusableBucketIsNamed() {
        auto w = makeWindow("My_Bucket");
        // Emits the timer signal directly, not through login, because signing in cannot succeed
        // with this bucket.
        Q_EMIT w->Timer1Timer();
        QLabel *state = w->cloudTab()->CloudState;
        QTRY_VERIFY_WITH_TIMEOUT(state->text().contains("Not a valid bucket name: \"My_Bucket\""), 10000);
        // The state must name the bad bucket, not report a missing account.
        QVERIFY(!state->text().contains(m_messages->GetText("CloudNoAccount")));
    }

    // The same cut download through the window and zeltrix-cli: the same reason, the old file kept by both.
    void cutDownloadSameReasonInWindowAndCli() {
        // 300000 bytes; the injection below cuts one GET after 1000 bytes, so the body stays
        // incomplete.
        put("Private/bob/cut.tox", QByteArray(300000, 'c'));
        const QString local = writeLocal("cut/cut.tox", "old");
        auto w = makeWindow();
        QVERIFY(login(*w));
        m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
        m_saveChoice = local;
        session(*w).downloadEntries({entry(*w, "cut.tox")});
        // The local file exists with "old", so the replace question comes first.
        QVERIFY(answerReplace(*w, "CloudReplaceOne"));
        QTRY_VERIFY_WITH_TIMEOUT(allDone(*w, 1), 20000);
        const QString windowReason = session(*w).transfers().jobs().last().reason;
        QVERIFY2(windowReason.startsWith(m_messages->GetText("CloudBroken")), qPrintable(windowReason));
        // The cut download must leave the replaced file untouched.
        QCOMPARE(readLocal(local), QByteArray("old"));

        // Injected again because the first injection had count 1 and was used up by the window.
        m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the credentials file at a path that does not exist in the test folder.
        env.insert("OSS_CREDENTIALS_FILE", m_dir->filePath("no-such-file"));
        cli.setProcessEnvironment(env);
        // The CLI binary path comes from ZELTRIX_CLI.
        cli.start(qEnvironmentVariable("ZELTRIX_CLI"),
                  {"--lang", "en", "cloud", "--endpoint", m_peer.pathStyleEndpoint(), "--path-style", "get",
                   "Private/bob/cut.tox", local});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 1);
        const QString cliText = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cliText.contains("cloud get failed: " + m_messages->GetText("CloudBroken")), qPrintable(cliText));
        QCOMPARE(readLocal(local), QByteArray("old"));
        // Hidden files are listed too, so a leftover partial download next to cut.tox would show
        // here.
        QCOMPARE(QDir(m_dir->filePath("cut")).entryList(QDir::Files | QDir::Hidden), QStringList{"cut.tox"});
    }
};

// Creates the application object the window needs and runs every private slot in order.
QTEST_MAIN(TestCloudWork)
#include "tst_cloudwork.moc"
