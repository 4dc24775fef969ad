// The update's one job at a time, its reasons, its install outcomes and its restart, against the local
// HTTP server (httpfixture) on 127.0.0.1.
#include "httpfixture.h"
#include "updatetestfiles.h"

#include "update/updatecontroller.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace UpdateTestFiles;
using Job = UpdateController::Job;
using UpdateInstaller::Outcome;
using UpdateInstaller::Replaceable;

// Each test builds an UpdateController aimed at the fixture, with a restarter that only records
// the program path, and follows it through QSignalSpy on its signals and through FUpdateState()
// and job().
class TestUpdateController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void oneJobWhateverStartsIt_data();
    void oneJobWhateverStartsIt();
    void menuDuringTheAutomaticCheckShowsItsResult();
    void checkFailures_data();
    void checkFailures();
    void fileRefusals_data();
    void fileRefusals();
    void installationThatCannotReplaceItself_data();
    void installationThatCannotReplaceItself();
    void failedSwapIsReportedAsItEnded_data();
    void failedSwapIsReportedAsItEnded();
    void restartWaitsForTheWindow_data();
    void restartWaitsForTheWindow();

private:
    UpdateController *controller(const QByteArray &descriptionUrl);
    // Serves a newer version whose file is program, and brings the controller to the message page.
    bool reachOffer(UpdateController *c, const QByteArray &program);

    HttpFixture *m_http = nullptr;
    QTemporaryDir *m_dir = nullptr;
    QString m_exe;
    QStringList m_restarted;
};

// Every test gets its own server and its own folder whose program holds the text old program, so
// readAll(m_exe) tells whether a swap happened. The environment variable is cleared first so that
// a value set where the tests run cannot change what autoCheck does.
void TestUpdateController::init() {
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
    m_http = new HttpFixture(this);
    QVERIFY(m_http->start());
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_exe = m_dir->filePath(QStringLiteral("zeltrix"));
    QVERIFY(writeFile(m_exe, "old program"));
    m_restarted.clear();
}

// Deleting the server closes its port, and deleting the QTemporaryDir removes the folder with
// whatever the test left in it, so no file carries over to the next test.
void TestUpdateController::cleanup() {
    delete m_http;
    delete m_dir;
}

// The restarter starts no process: it appends the path and reports success, so a restart shows
// only in m_restarted and restartRequested. A pause unit of 100 makes retry pauses long enough to
// catch the download between attempts. Callers hold the result in a unique_ptr, which deletes it
// before this parent would.
UpdateController *TestUpdateController::controller(const QByteArray &descriptionUrl) {
    auto *c = new UpdateController(QString::fromLatin1(descriptionUrl), QStringLiteral("1.0.0.1"), m_exe, this);
    c->download()->setPauseUnit(100);
    c->setRestarter([this](const QString &exe) {
        m_restarted << exe;
        return true;
    });
    return c;
}

bool TestUpdateController::reachOffer(UpdateController *c, const QByteArray &program) {
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("1.0.1.0", m_http->url("/zeltrix"), sha(program)));
    c->MenuUpdateClick();
    return QTest::qWaitFor([c] { return c->FUpdateState() == usInfo; }, 10000);
}

void TestUpdateController::oneJobWhateverStartsIt_data() {
    // The moment the check after start fires, relative to an update the user started from the menu.
    QTest::addColumn<QString>("when");
    QTest::newRow("during the menu's check") << "check";
    QTest::newRow("between Upgrade and the download") << "gap";
    QTest::newRow("during the download") << "download";
    QTest::newRow("after the swap") << "after";
}

// Whatever moment autoCheck comes in, the run must end with the description fetched once, one HEAD
// of the program file and one restart; a second, parallel job would show in the request counts at
// the end.
void TestUpdateController::oneJobWhateverStartsIt() {
    QFETCH(QString, when);
    const QByteArray program = bytes(25000, 'A');
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("1.0.1.0", m_http->url("/zeltrix"), sha(program)));
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    QSignalSpy restart(c.get(), &UpdateController::restartRequested);
    bool swappedAtOnce = false; // a verified file never waits for a later turn to be swapped in
    // Counts only a successful finish seen with no job running and outside usCheck, and records
    // whether the state is already usUpdateOK then, so a verified file that waits for a later turn
    // before its swap leaves the flag false.
    connect(c->download(), &UpdateDownload::DownLoadFinished, this, [&](TsvDownState state) {
        if (state == dsOK && c->job() == Job::None && c->FUpdateState() != usCheck)
            swappedAtOnce = c->FUpdateState() == usUpdateOK;
    });

    c->MenuUpdateClick();
    if (when == QLatin1String("check"))
        c->autoCheck();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    // The description is fetched by now, so the two failing GETs hit the file's first chunk; each
    // failure costs a pause, which keeps the download running long enough to be seen.
    m_http->faults().failGets = 2; // the download pauses twice, so that it is seen running
    c->BtnUpdateClick();
    // Right after the button the download waits on TimerDown before its first request; autoCheck
    // in that gap must not start a check of its own.
    if (when == QLatin1String("gap")) {
        QVERIFY(c->TimerDown()->isActive());
        c->autoCheck();
    }
    if (when == QLatin1String("download")) {
        // Waits until the file transfer itself is the running job before sending autoCheck, the
        // menu and the button over it.
        QTRY_COMPARE(c->job(), Job::File);
        c->autoCheck();
        c->MenuUpdateClick(); // the menu only brings the panel back
        c->BtnUpdateClick();  // and the button starts nothing
    }
    QVERIFY(restart.wait(20000));
    // Once the restart is signalled the job is None, and autoCheck still starts nothing.
    if (when == QLatin1String("after")) {
        c->autoCheck();
        QCOMPARE(c->job(), Job::None);
    }
    // One HEAD and one GET of Update.ini mean no autoCheck in any row added a second check.
    QCOMPARE(m_http->count("HEAD", "/Update.ini"), 1);
    QCOMPARE(m_http->count("GET", "/Update.ini"), 1);
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 1);
    QCOMPARE(restart.size(), 1);
    QCOMPARE(m_restarted, QStringList{m_exe});
    QCOMPARE(readAll(m_exe), program);
    QVERIFY(swappedAtOnce);
    // The download's name, the program's name plus .~tmp, is free again after the swap.
    QVERIFY(!QFileInfo::exists(m_exe + ".~tmp"));
}

// The served version equals the controller's own, so nothing is newer. autoCheck starts Job::Check
// at once; the menu click during it shows the panel and joins that check instead of starting
// another, which the single GET of Update.ini confirms.
void TestUpdateController::menuDuringTheAutomaticCheckShowsItsResult() {
    m_http->setFile("/Update.ini", description("1.0.0.1", m_http->url("/zeltrix"), sha("x")));
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    QSignalSpy latest(c.get(), &UpdateController::latestVersion);
    QSignalSpy shown(c.get(), &UpdateController::showPanel);
    c->autoCheck();
    QCOMPARE(c->job(), Job::Check);
    c->MenuUpdateClick();
    QCOMPARE(shown.size(), 1);
    QVERIFY(latest.wait(10000));
    QCOMPARE(latest.at(0).at(0).toBool(), true); // the user asked meanwhile: the answer shows
    QCOMPARE(m_http->count("GET", "/Update.ini"), 1);
}

void TestUpdateController::checkFailures_data() {
    QTest::addColumn<QByteArray>("url"); // "@" stands for the local server
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<UpdateReason>("reason");
    QTest::addColumn<bool>("retry");
    QTest::newRow("server answers 404") << QByteArray("@/missing.ini") << false << UpdateReason::ServerUnreachable
                                        << true;
    QTest::newRow("nobody listens") << QByteArray("http://127.0.0.1:1/Update.ini") << false
                                    << UpdateReason::ServerUnreachable << true;
    QTest::newRow("file:// address") << QByteArray("file:///etc/passwd") << false << UpdateReason::BadDescriptionAddress
                                     << false;
    QTest::newRow("relative address") << QByteArray("Update.ini") << false << UpdateReason::BadDescriptionAddress
                                      << false;
    QTest::newRow("automatic check: quiet")
        << QByteArray("@/missing.ini") << true << UpdateReason::ServerUnreachable << true;
}

// The second argument of checkFailed is whether the failure is shown, true only for the menu;
// either way the controller falls back to usCheck with no job running.
void TestUpdateController::checkFailures() {
    QFETCH(QByteArray, url);
    QFETCH(bool, automatic);
    QFETCH(UpdateReason, reason);
    QFETCH(bool, retry);
    // For example @/missing.ini becomes the fixture's url of /missing.ini, since mid(1) drops only
    // the @.
    if (url.startsWith('@'))
        url = m_http->url(url.mid(1));
    std::unique_ptr<UpdateController> c(controller(url));
    QSignalSpy failed(c.get(), &UpdateController::checkFailed);
    if (automatic)
        c->autoCheck();
    else
        c->MenuUpdateClick();
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).value<UpdateReason>(), reason);
    QCOMPARE(failed.at(0).at(1).toBool(), !automatic);
    QCOMPARE(UpdateReasons::retryHelps(reason), retry);
    QCOMPARE(c->FUpdateState(), usCheck);
    QCOMPARE(c->job(), Job::None);
}

// Faults in the description or the file that make the download refuse, with the reason fileFailed
// must carry; only a missing file and an unwritable folder are reasons a retry can help with.
void TestUpdateController::fileRefusals_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<UpdateReason>("reason");
    QTest::addColumn<bool>("retry");
    QTest::newRow("no SHA256") << "nodigest" << UpdateReason::NoDigest << false;
    QTest::newRow("file:// address") << "fileurl" << UpdateReason::BadFileAddress << false;
    QTest::newRow("relative address") << "relative" << UpdateReason::BadFileAddress << false;
    QTest::newRow("no file listed") << "nofile" << UpdateReason::NoFile << false;
    QTest::newRow("tampered file") << "tampered" << UpdateReason::DigestMismatch << false;
    QTest::newRow("larger than allowed") << "large" << UpdateReason::FileTooLarge << false;
    QTest::newRow("file gone (404)") << "gone" << UpdateReason::FileUnreachable << true;
    QTest::newRow("cannot write beside the program") << "unwritable" << UpdateReason::CannotWrite << true;
}

// After the refusal the controller stays on usDown with the old program in place and no restart. A
// second press retries only where retryHelps says so: then TimerDown runs and the same reason
// comes back, otherwise nothing starts and no further HEAD reaches the server.
void TestUpdateController::fileRefusals() {
    QFETCH(QString, fault);
    QFETCH(UpdateReason, reason);
    QFETCH(bool, retry);
    const QByteArray program = bytes(25000, 'F');
    QByteArray url = m_http->url("/zeltrix");
    QString digest = sha(program);
    if (fault == QLatin1String("nodigest"))
        digest.clear();
    else if (fault == QLatin1String("fileurl"))
        url = "file://" + m_exe.toUtf8();
    else if (fault == QLatin1String("relative"))
        url = "zeltrix";
    else if (fault == QLatin1String("tampered"))
        digest = sha("the file that was meant");
    else if (fault == QLatin1String("unwritable"))
        QVERIFY(QDir().mkpath(m_exe + ".~tmp/inside")); // the download's name is taken and cannot be removed
    // For gone the server holds no /zeltrix, so the request for the file fails.
    if (fault != QLatin1String("gone"))
        m_http->setFile("/zeltrix", program);
    // nofile serves a newer version with an empty FileList; every other row uses the usual
    // description with version 2 and the altered address or digest.
    m_http->setFile("/Update.ini", fault == QLatin1String("nofile")
                                       ? QByteArray("<Root><Version>2</Version><FileList/></Root>")
                                       : description("2", url, digest));
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    // A limit of 10000 bytes is below the 25000-byte file, which gives FileTooLarge.
    if (fault == QLatin1String("large"))
        c->download()->setFileLimit(10000);
    QSignalSpy failed(c.get(), &UpdateController::fileFailed);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.at(0).at(0).value<UpdateReason>(), reason);
    QCOMPARE(UpdateReasons::retryHelps(reason), retry);
    QCOMPARE(c->FUpdateState(), usDown);
    QCOMPARE(readAll(m_exe), QByteArray("old program"));
    QVERIFY(m_restarted.isEmpty());
    // Kept so that the no-retry branch can show the second press sent no HEAD.
    const int heads = m_http->count("HEAD", "/zeltrix");

    c->BtnUpdateClick(); // Retry, where it is offered
    QCOMPARE(c->TimerDown()->isActive(), retry);
    if (!retry) {
        QCOMPARE(c->job(), Job::None);
        QCOMPARE(m_http->count("HEAD", "/zeltrix"), heads);
        return;
    }
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.at(1).at(0).value<UpdateReason>(), reason);
}

void TestUpdateController::installationThatCannotReplaceItself_data() {
    QTest::addColumn<Replaceable>("kind");
    QTest::addColumn<UpdateReason>("reason");
    QTest::newRow("system folder") << Replaceable::SystemFolder << UpdateReason::SystemFolder;
    QTest::newRow("read-only folder") << Replaceable::ReadOnlyFolder << UpdateReason::ReadOnlyFolder;
}

// The install check reports kind for any path. autoCheck then sends nothing and changes no state,
// while the menu still reaches the offer with cannotInstall, and the button repeats cannotInstall
// instead of starting the download.
void TestUpdateController::installationThatCannotReplaceItself() {
    QFETCH(Replaceable, kind);
    QFETCH(UpdateReason, reason);
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    c->setInstallCheck([kind](const QString &) { return kind; });
    QSignalSpy cannot(c.get(), &UpdateController::cannotInstall);
    QSignalSpy states(c.get(), &UpdateController::stateChanged);

    // No check at start: nothing is offered that this copy cannot carry out.
    c->autoCheck();
    QCOMPARE(c->job(), Job::None);
    QVERIFY(states.isEmpty());
    QVERIFY(m_http->requests().isEmpty());

    // The menu still tells about a newer version, with the reason instead of an Upgrade.
    QVERIFY(reachOffer(c.get(), bytes(100)));
    QCOMPARE(cannot.size(), 1);
    QCOMPARE(cannot.at(0).at(0).value<UpdateReason>(), reason);
    c->BtnUpdateClick();
    QCOMPARE(c->FUpdateState(), usInfo);
    QCOMPARE(cannot.size(), 2);
    QVERIFY(!c->TimerDown()->isActive());
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 0);
}

void TestUpdateController::failedSwapIsReportedAsItEnded_data() {
    QTest::addColumn<QList<int>>("failing"); // renames refused: 1 aside, 2 into place, 3 back
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("new file not put in place, program put back")
        << QList<int>{2} << Outcome::Restored << QByteArray("old program");
    QTest::newRow("program not put back") << QList<int>{2, 3} << Outcome::NotRestored << QByteArray("<missing>");
}

// installFinished carries how the swap ended; the state is usUpdateOK and no restart happens
// whatever the outcome. With only the second rename refused the program is put back, so just the
// download must be gone.
void TestUpdateController::failedSwapIsReportedAsItEnded() {
    QFETCH(QList<int>, failing);
    QFETCH(Outcome, outcome);
    QFETCH(QByteArray, program);
    const QByteArray fresh = bytes(3000, 'N');
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    int call = 0;
    c->setRename([&](const QString &from, const QString &to, QString *error) {
        // call numbers every rename the swap asks for from 1, so {2} refuses putting the new file
        // in place and {2, 3} also the way back; the others run through QFile::rename.
        if (failing.contains(++call)) {
            *error = QStringLiteral("refused");
            return false;
        }
        return QFile::rename(from, to);
    });
    QSignalSpy installed(c.get(), &UpdateController::installFinished);
    QVERIFY(reachOffer(c.get(), fresh));
    c->BtnUpdateClick();
    QVERIFY(installed.wait(10000));
    QCOMPARE(installed.at(0).at(0).value<Outcome>(), outcome);
    QCOMPARE(c->FUpdateState(), usUpdateOK);
    QCOMPARE(readAll(m_exe), program);
    QVERIFY(m_restarted.isEmpty());
    if (outcome == Outcome::NotRestored) {
        // Nothing more is deleted: the old program is the backup, the new one the download.
        QCOMPARE(readAll(UpdateInstaller::backupPath(m_exe)), QByteArray("old program"));
        QCOMPARE(readAll(UpdateInstaller::downloadPath(m_exe)), fresh);
    } else {
        QVERIFY(!QFileInfo::exists(UpdateInstaller::downloadPath(m_exe)));
    }
}

void TestUpdateController::restartWaitsForTheWindow_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the window allows it") << true;
    QTest::newRow("the user cancels") << false;
}

// The guard hands over a callback instead of restarting; the test keeps it and answers later.
// Until then nothing restarts and the menu starts no job. answer(false) gives restartDeferred,
// answer(true) gives restartRequested and a restarter call, and only the first answer counts.
void TestUpdateController::restartWaitsForTheWindow() {
    QFETCH(bool, allowed);
    std::unique_ptr<UpdateController> c(controller(m_http->url("/Update.ini")));
    std::function<void(bool)> answer;
    c->setRestartGuard([&answer](std::function<void(bool)> a) { answer = std::move(a); });
    QSignalSpy restart(c.get(), &UpdateController::restartRequested);
    QSignalSpy deferred(c.get(), &UpdateController::restartDeferred);
    QSignalSpy installed(c.get(), &UpdateController::installFinished);
    QVERIFY(reachOffer(c.get(), bytes(500, 'R')));
    c->BtnUpdateClick();
    QVERIFY(installed.wait(10000));
    QVERIFY(answer); // asked, and nothing started before the answer
    QVERIFY(m_restarted.isEmpty());
    QVERIFY(restart.isEmpty());
    c->MenuUpdateClick(); // no new check while the answer is awaited
    QCOMPARE(c->job(), Job::None);
    answer(allowed);
    answer(true); // a second answer changes nothing
    QCOMPARE(restart.size(), allowed ? 1 : 0);
    QCOMPARE(deferred.size(), allowed ? 0 : 1);
    QCOMPARE(m_restarted.size(), allowed ? 1 : 0);
    QCOMPARE(readAll(m_exe), bytes(500, 'R')); // installed either way
}

QTEST_GUILESS_MAIN(TestUpdateController)
#include "tst_updatecontroller.moc"
