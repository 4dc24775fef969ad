/*
 * Exercises the update below its user interface and then along its whole path: UpdateDownload
 * fetching a file in ranged chunks with retries, pauses and a digest check; UpdateInstaller
 * swapping program, download and backup, removing leftovers and judging whether a folder can be
 * written; and UpdateController taking a check through download and swap to a restart. Each test
 * gets a fresh HttpFixture and a temporary folder whose program holds old program. Downloads go
 * through run, which waits for DownLoadFinished and returns its state, data and error, and
 * controllers come from controller, whose restarter only records the path.
 */
#include "httpfixture.h"
#include "updatetestfiles.h"

#include "update/updatecontroller.h"
#include "update/updatedownload.h"
#include "update/updateinfo.h"
#include "update/updateinstaller.h"

#include <QtTest>

using namespace UpdateTestFiles;

class TestUpdateDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void chunks_data();
    void chunks();
    void failures_data();
    void failures();
    void tenFailuresInARowFail();
    void droppedTransferIsAskedAgain();
    void staleFileIsRemovedFirst();
    void stopEndsTheDownload();

    void swapReplacesAndKeepsBackup();
    void failingRenameIsRolledBack();
    void swapOutcomes_data();
    void swapOutcomes();
    void leftoversAreRemovedAtStart();
    void replaceability();

    void goodUpdateIsInstalledAndRestarts();
    void tamperedUpdateIsRefused();
    void updateWithoutDigestIsRefused();
    void severalEntriesFetchOnlyTheLast();
    void installThatCannotMoveTheProgramReportsFailure();
    void restartRunsTheNewProgram();
    void noNewerVersion_data();
    void noNewerVersion();
    void failedCheckOffersRetry();

private:
    // Holds the three arguments of DownLoadFinished; the state stays dsNone when the download
    // refused to start or no finish came within the wait.
    struct Outcome {
        TsvDownState state = dsNone;
        QByteArray data;
        QString error;
    };
    Outcome run(UpdateDownload &d, const QByteArray &url, const QString &local = QString(),
                const QString &digest = QString());
    UpdateController *controller(const QByteArray &descriptionPath);

    HttpFixture *m_http = nullptr;
    QTemporaryDir *m_dir = nullptr;
    QString m_exe;
    QStringList m_restarted;
};

void TestUpdateDownload::init() {
    m_http = new HttpFixture(this);
    QVERIFY(m_http->start());
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_exe = m_dir->filePath(QStringLiteral("zeltrix"));
    QVERIFY(writeFile(m_exe, "old program"));
    m_restarted.clear();
}

void TestUpdateDownload::cleanup() {
    delete m_http;
    delete m_dir;
}

// An empty local makes the download keep the body in memory and hand it over as data, as chunks
// checks. The spy exists before the start, so a finish emitted during DownLoadFileup itself is
// still caught.
TestUpdateDownload::Outcome TestUpdateDownload::run(UpdateDownload &d, const QByteArray &url, const QString &local,
                                                    const QString &digest) {
    Outcome out;
    QSignalSpy finished(&d, &UpdateDownload::DownLoadFinished);
    if (!d.DownLoadFileup(QString::fromLatin1(url), local, digest))
        return out;
    if (!finished.wait(20000))
        return out;
    out.state = finished.at(0).at(0).value<TsvDownState>();
    out.data = finished.at(0).at(1).toByteArray();
    out.error = finished.at(0).at(2).toString();
    return out;
}

// The chunk is 10240 bytes and the last range is asked open-ended: 10241 bytes give bytes=0-10239
// and then bytes=10240- for the one byte left, 30721 give three full chunks and bytes=30720-, and
// 10240 bytes or fewer go out as a single bytes=0-.
void TestUpdateDownload::chunks_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<QByteArray>>("ranges");
    QTest::newRow("10240") << 10240 << QList<QByteArray>{"bytes=0-"};
    QTest::newRow("10241") << 10241 << QList<QByteArray>{"bytes=0-10239", "bytes=10240-"};
    QTest::newRow("1 byte") << 1 << QList<QByteArray>{"bytes=0-"};
    QTest::newRow("30721") << 30721
                           << QList<QByteArray>{"bytes=0-10239", "bytes=10240-20479", "bytes=20480-30719",
                                                "bytes=30720-"};
}

// Expects one HEAD before the chunks, the file written whole and executable, progress ending at
// the full size and DownState back to dsNone, which lets the same object run a second, in-memory
// download of the same URL.
void TestUpdateDownload::chunks() {
    QFETCH(int, size);
    QFETCH(QList<QByteArray>, ranges);
    const QByteArray body = bytes(size);
    m_http->setFile("/f", body);
    UpdateDownload d;
    QSignalSpy progress(&d, &UpdateDownload::ShowDownProgress);
    const QString local = m_dir->filePath(QStringLiteral("f.~tmp"));
    const Outcome o = run(d, m_http->url("/f"), local, sha(body));
    QCOMPARE(o.state, dsOK);
    QCOMPARE(m_http->count("HEAD", "/f"), 1);
    QCOMPARE(m_http->rangesOf("/f"), ranges);
    QCOMPARE(readAll(local), body);
    QVERIFY(QFileInfo(local).isExecutable());
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(size));
    QCOMPARE(d.DownState(), dsNone);

    const Outcome inMemory = run(d, m_http->url("/f"));
    QCOMPARE(inMemory.state, dsOK);
    QCOMPARE(inMemory.data, body);
}

// gets is how many GETs of /f the server sees. 404, 403, a missing file and a HEAD without length
// fail before any GET. A server ignoring ranges answers the first GET with the whole body,
// accepted at either size. A shifted Content-Range or extra bytes fail on the first GET, while a
// wrong digest shows only after all three chunks of 25000 bytes: 0-10239, 10240-20479 and 20480-.
void TestUpdateDownload::failures_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("gets");
    QTest::newRow("404") << 100 << "404" << int(dsError) << 0;
    QTest::newRow("403") << 100 << "403" << int(dsError) << 0;
    QTest::newRow("missing file") << 100 << "missing" << int(dsError) << 0;
    QTest::newRow("no length") << 100 << "nolength" << int(dsError) << 0;
    QTest::newRow("ignores ranges, small file: once") << 5000 << "ignore" << int(dsOK) << 1;
    QTest::newRow("ignores ranges, large file: once") << 25000 << "ignore" << int(dsOK) << 1;
    QTest::newRow("wrong Content-Range") << 25000 << "shift" << int(dsError) << 1;
    QTest::newRow("more than announced") << 25000 << "extra" << int(dsError) << 1;
    QTest::newRow("wrong digest") << 25000 << "digest" << int(dsError) << 3;
}

void TestUpdateDownload::failures() {
    QFETCH(int, size);
    QFETCH(QString, fault);
    QFETCH(int, state);
    QFETCH(int, gets);
    const QByteArray body = bytes(size);
    if (fault != QLatin1String("missing"))
        m_http->setFile("/f", body);
    QString digest = sha(body);
    if (fault == QLatin1String("404"))
        m_http->faults().forbidden = 404;
    else if (fault == QLatin1String("403"))
        m_http->faults().forbidden = 403;
    else if (fault == QLatin1String("nolength"))
        m_http->faults().noLength = true;
    else if (fault == QLatin1String("ignore"))
        m_http->faults().ignoreRanges = true;
    else if (fault == QLatin1String("shift"))
        m_http->faults().rangeShift = 1;
    else if (fault == QLatin1String("extra"))
        m_http->faults().extraBody = "tail";
    else if (fault == QLatin1String("digest"))
        digest = sha("something else");
    UpdateDownload d;
    const QString local = m_dir->filePath(QStringLiteral("f.~tmp"));
    const Outcome o = run(d, m_http->url("/f"), local, digest);
    QCOMPARE(int(o.state), state);
    QCOMPARE(m_http->count("GET", "/f"), gets);
    if (o.state == dsOK)
        QCOMPARE(readAll(local), body); // the whole body once, never twice
    else
        QVERIFY2(!QFileInfo::exists(local), "a failed download leaves no file behind");
    // Nothing but the file itself lands in the folder (no half-written temporaries).
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files);
    // On success the folder holds the program and f.~tmp, otherwise the program alone; any other
    // file would be a leftover temporary.
    QCOMPARE(left.size(), o.state == dsOK ? 2 : 1);
}

// Every GET answers 500 and the pause unit of 1 keeps it short, so the download gives up after
// exactly MaxFailuresInRow GETs, all of the first chunk, since 20000 bytes need more than one.
void TestUpdateDownload::tenFailuresInARowFail() {
    m_http->setFile("/f", bytes(20000));
    m_http->faults().failGets = 1000;
    UpdateDownload d;
    d.setPauseUnit(1);
    const Outcome o = run(d, m_http->url("/f"), m_dir->filePath(QStringLiteral("f.~tmp")), sha(bytes(20000)));
    QCOMPARE(o.state, dsError);
    QCOMPARE(m_http->count("GET", "/f"), UpdateDownload::MaxFailuresInRow);
    QCOMPARE(m_http->rangesOf("/f").first(), QByteArray("bytes=0-10239"));
}

// 30000 bytes make three ranges. GETs 0 to 8 fail on the first range and GET 9 brings it, so
// bytes=0-10239 is asked ten times; dropGet 10 then cuts the first attempt at the second range
// halfway. That success must reset the run of failures, and the cut range must be asked for again.
void TestUpdateDownload::droppedTransferIsAskedAgain() {
    // Nine failures, a break half-way through the second chunk: the count starts again after a success.
    const QByteArray body = bytes(30000);
    m_http->setFile("/f", body);
    m_http->faults().failGets = 9;
    m_http->faults().dropGet = 10;
    UpdateDownload d;
    d.setPauseUnit(1);
    const QString local = m_dir->filePath(QStringLiteral("f.~tmp"));
    const Outcome o = run(d, m_http->url("/f"), local, sha(body));
    QCOMPARE(o.state, dsOK);
    QCOMPARE(readAll(local), body);
    const QList<QByteArray> ranges = m_http->rangesOf("/f");
    QCOMPARE(ranges.count("bytes=0-10239"), 10);
    QVERIFY(ranges.count("bytes=10240-20479") >= 2); // the broken range is asked again, not skipped
    QCOMPARE(ranges.last(), QByteArray("bytes=20480-"));
}

// A file already at the download's name is gone afterwards even though the download fails at once
// with 404.
void TestUpdateDownload::staleFileIsRemovedFirst() {
    const QString local = m_dir->filePath(QStringLiteral("f.~tmp"));
    QVERIFY(writeFile(local, "left from last time"));
    m_http->faults().forbidden = 404;
    UpdateDownload d;
    QCOMPARE(run(d, m_http->url("/f"), local).state, dsError);
    QVERIFY(!QFileInfo::exists(local));
}

// A pause unit of 60000 keeps the download waiting after its first failed GET. While it waits a
// second start is refused, and stop ends it at once: DownLoadFinished is emitted once with dsError
// before stop returns, and DownState is back to dsNone.
void TestUpdateDownload::stopEndsTheDownload() {
    m_http->setFile("/f", bytes(50000));
    m_http->faults().failGets = 1000; // keeps it pausing between attempts
    UpdateDownload d;
    d.setPauseUnit(60000);
    QSignalSpy finished(&d, &UpdateDownload::DownLoadFinished);
    QVERIFY(d.DownLoadFileup(QString::fromLatin1(m_http->url("/f")), m_dir->filePath(QStringLiteral("f.~tmp"))));
    QTRY_COMPARE(m_http->count("GET", "/f"), 1);
    QVERIFY(!d.DownLoadFileup(QString::fromLatin1(m_http->url("/f")), QString())); // one at a time
    d.stop();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<TsvDownState>(), dsError);
    QCOMPARE(d.DownState(), dsNone);
}

// swapFile moves the program to BackFile, replacing the older backup there, and the download to
// the program's name, which leaves the download's name free.
void TestUpdateDownload::swapReplacesAndKeepsBackup() {
    TFileInfo f;
    f.FileName = m_exe;
    f.TempFile = m_exe + ".~tmp";
    f.BackFile = m_exe + ".~bak";
    QVERIFY(writeFile(f.TempFile, "new program"));
    QVERIFY(writeFile(f.BackFile, "older backup"));
    QVERIFY(UpdateInstaller::swapFile(f).ok());
    QCOMPARE(readAll(m_exe), QByteArray("new program"));
    QCOMPARE(readAll(f.BackFile), QByteArray("old program"));
    QVERIFY(!QFileInfo::exists(f.TempFile));
}

// The rename into place fails after the program was moved aside, so the program is moved back: the
// outcome is Restored with an error text, the program is unchanged and no backup remains.
void TestUpdateDownload::failingRenameIsRolledBack() {
    // A source that cannot be moved here: another file system, and it cannot be removed there.
    if (!QFileInfo(QStringLiteral("/proc/version")).isFile())
        QSKIP("needs /proc");
    TFileInfo f;
    f.FileName = m_exe;
    f.TempFile = QStringLiteral("/proc/version");
    f.BackFile = m_exe + ".~bak";
    const UpdateInstaller::Result r = UpdateInstaller::swapFile(f);
    QCOMPARE(r.outcome, UpdateInstaller::Outcome::Restored);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readAll(m_exe), QByteArray("old program"));
    QVERIFY(!QFileInfo::exists(f.BackFile));
}

void TestUpdateDownload::swapOutcomes_data() {
    // Which of the three renames of a swap fail: moving the program aside, putting the new file in place,
    // putting the program back.
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<UpdateInstaller::Outcome>("outcome");
    QTest::addColumn<QByteArray>("program"); // what is at the program's name afterwards
    QTest::addColumn<QByteArray>("backup");  // and at the backup's
    QTest::newRow("all work") << QList<int>{} << UpdateInstaller::Outcome::Installed << QByteArray("new program")
                              << QByteArray("old program");
    QTest::newRow("cannot move the program aside")
        << QList<int>{1} << UpdateInstaller::Outcome::NotInstalled << QByteArray("old program") << QByteArray();
    QTest::newRow("cannot put the new one in place, program put back")
        << QList<int>{2} << UpdateInstaller::Outcome::Restored << QByteArray("old program") << QByteArray();
    QTest::newRow("cannot put it back either")
        << QList<int>{2, 3} << UpdateInstaller::Outcome::NotRestored << QByteArray() << QByteArray("old program");
}

// The hook counts renames in the order of the data comment and refuses the listed ones. An absent
// file is compared as an empty array, so each row states which of program and backup survive. ok()
// holds only for Installed, and an error text is set exactly when it does not.
void TestUpdateDownload::swapOutcomes() {
    QFETCH(QList<int>, failing);
    QFETCH(UpdateInstaller::Outcome, outcome);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, backup);
    TFileInfo f;
    f.FileName = m_exe;
    f.TempFile = UpdateInstaller::downloadPath(m_exe);
    f.BackFile = UpdateInstaller::backupPath(m_exe);
    QVERIFY(writeFile(f.TempFile, "new program"));
    int call = 0;
    const UpdateInstaller::Result r =
        UpdateInstaller::swapFile(f, [&](const QString &from, const QString &to, QString *error) {
            if (failing.contains(++call)) {
                *error = QStringLiteral("refused");
                return false;
            }
            return QFile::rename(from, to);
        });
    QCOMPARE(r.outcome, outcome);
    QCOMPARE(r.ok(), outcome == UpdateInstaller::Outcome::Installed);
    QCOMPARE(r.error.isEmpty(), r.ok());
    QCOMPARE(QFileInfo::exists(m_exe) ? readAll(m_exe) : QByteArray(), program);
    QCOMPARE(QFileInfo::exists(f.BackFile) ? readAll(f.BackFile) : QByteArray(), backup);
    if (outcome == UpdateInstaller::Outcome::NotRestored)
        QVERIFY2(r.error.contains(f.BackFile), "the log names where the program was left");
}

void TestUpdateDownload::leftoversAreRemovedAtStart() {
    // The backup and a verified download that was never swapped in (closed between the two) go at start;
    // files of other names stay.
    QVERIFY(writeFile(m_exe + ".~bak", "x"));
    QVERIFY(writeFile(m_exe + ".~tmp", "verified, never installed"));
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("ZELTRIX.exe.~bak")), "someone else's"));
    // removeLeftovers returns the paths it removed, backup first; ZELTRIX.exe.~bak is not the
    // program's name plus a suffix and stays, and a second call finds nothing.
    QCOMPARE(UpdateInstaller::removeLeftovers(m_exe), (QStringList{m_exe + ".~bak", m_exe + ".~tmp"}));
    QVERIFY(!QFileInfo::exists(m_exe + ".~bak"));
    QVERIFY(!QFileInfo::exists(m_exe + ".~tmp"));
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("ZELTRIX.exe.~bak"))));
    QVERIFY(QFileInfo::exists(m_exe));
    QVERIFY(UpdateInstaller::removeLeftovers(m_exe).isEmpty());
}

// Programs under /usr/bin and /usr/local/bin count as system folders, one in a writable temporary
// folder as replaceable. For a folder without its write bit the answer is read first and the
// permission given back before any check, so QTemporaryDir can still remove the folder if a check
// fails.
void TestUpdateDownload::replaceability() {
    QCOMPARE(UpdateInstaller::replaceability(QStringLiteral("/usr/bin/zeltrix")),
             UpdateInstaller::Replaceable::SystemFolder);
    QCOMPARE(UpdateInstaller::replaceability(QStringLiteral("/usr/local/bin/zeltrix")),
             UpdateInstaller::Replaceable::SystemFolder);
    QCOMPARE(UpdateInstaller::replaceability(m_exe), UpdateInstaller::Replaceable::Yes);
    QTemporaryDir ro;
    QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::ExeOwner);
    const UpdateInstaller::Replaceable r = UpdateInstaller::replaceability(ro.filePath(QStringLiteral("zeltrix")));
    QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (r == UpdateInstaller::Replaceable::Yes)
        QSKIP("running with rights that ignore folder permissions (root)");
    QCOMPARE(r, UpdateInstaller::Replaceable::ReadOnlyFolder);
}

// Like the controller test's helper, but takes the description as a path on the fixture and uses a
// pause unit of 1, so retries cost almost no time.
UpdateController *TestUpdateDownload::controller(const QByteArray &descriptionPath) {
    auto *c =
        new UpdateController(QString::fromLatin1(m_http->url(descriptionPath)), QStringLiteral("1.0.0.1"), m_exe, this);
    c->download()->setPauseUnit(1);
    c->setRestarter([this](const QString &exe) {
        m_restarted << exe;
        return true;
    });
    return c;
}

// A stale download at m_exe.~tmp must not get in the way. The click moves the state to usDown at
// once; after the restart the program is the served file and still executable, the backup holds
// the old one and the download's name is free.
void TestUpdateDownload::goodUpdateIsInstalledAndRestarts() {
    const QByteArray program = bytes(25000, 'A');
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("1.0.1.0", m_http->url("/zeltrix"), sha(program)));
    QVERIFY(writeFile(m_exe + ".~tmp", "stale"));
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy restart(c.get(), &UpdateController::restartRequested);
    QSignalSpy installed(c.get(), &UpdateController::installFinished);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    QCOMPARE(c->FUpdateState(), usDown);
    QVERIFY(restart.wait(20000));
    QCOMPARE(installed.at(0).at(0).value<UpdateInstaller::Outcome>(), UpdateInstaller::Outcome::Installed);
    QCOMPARE(c->FUpdateState(), usUpdateOK);
    QCOMPARE(readAll(m_exe), program);
    QVERIFY(QFileInfo(m_exe).isExecutable());
    QCOMPARE(readAll(m_exe + ".~bak"), QByteArray("old program"));
    QVERIFY(!QFileInfo::exists(m_exe + ".~tmp"));
    QCOMPARE(m_restarted, QStringList{m_exe});
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 1);
}

void TestUpdateDownload::tamperedUpdateIsRefused() {
    const QByteArray program = bytes(25000, 'A');
    QByteArray tampered = program;
    // Byte 12345 of the served file differs from the program the digest was made from, so every
    // chunk arrives and only the digest check refuses it.
    tampered[12345] = 'X';
    m_http->setFile("/zeltrix", tampered);
    m_http->setFile("/Update.ini", description("2", m_http->url("/zeltrix"), sha(program)));
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy failed(c.get(), &UpdateController::fileFailed);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.at(0).at(0).value<UpdateReason>(), UpdateReason::DigestMismatch);
    QCOMPARE(c->FUpdateState(), usDown);
    QVERIFY(!c->TimerDown()->isActive());
    QCOMPARE(readAll(m_exe), QByteArray("old program"));
    QVERIFY(!QFileInfo::exists(m_exe + ".~tmp"));
    QVERIFY(!QFileInfo::exists(m_exe + ".~bak"));
    QVERIFY(m_restarted.isEmpty());

    // The same file would be refused again: the button fetches nothing.
    c->BtnUpdateClick();
    QVERIFY(!c->TimerDown()->isActive());
    QCOMPARE(c->job(), UpdateController::Job::None);
    // Still the single HEAD of the first attempt.
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 1);
}

// A description without SHA256 is refused before the file is asked for: no HEAD of /zeltrix at
// all.
void TestUpdateDownload::updateWithoutDigestIsRefused() {
    m_http->setFile("/zeltrix", "new");
    m_http->setFile("/Update.ini", description("2", m_http->url("/zeltrix"), QString()));
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy failed(c.get(), &UpdateController::fileFailed);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.at(0).at(0).value<UpdateReason>(), UpdateReason::NoDigest);
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 0);
    QCOMPARE(readAll(m_exe), QByteArray("old program"));
}

// Two FILE entries are listed; only the last one, /b, is fetched and installed, and /a is never
// requested.
void TestUpdateDownload::severalEntriesFetchOnlyTheLast() {
    const QByteArray program = bytes(3000, 'B');
    m_http->setFile("/a", "first");
    m_http->setFile("/b", program);
    m_http->setFile("/Update.ini", "<R><Version>3</Version><FileList>"
                                   "<FILE><FileURL>" +
                                       m_http->url("/a") + "</FileURL><SHA256>" + sha("first").toLatin1() +
                                       "</SHA256></FILE>"
                                       "<FILE><FileURL>" +
                                       m_http->url("/b") + "</FileURL><SHA256>" + sha(program).toLatin1() +
                                       "</SHA256></FILE></FileList></R>");
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy restart(c.get(), &UpdateController::restartRequested);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    c->BtnUpdateClick(); // a second press while it runs starts nothing
    QVERIFY(restart.wait(20000));
    QCOMPARE(readAll(m_exe), program);
    QCOMPARE(m_http->count("HEAD", "/a"), 0);
    QCOMPARE(m_http->count("HEAD", "/b"), 1);
}

void TestUpdateDownload::installThatCannotMoveTheProgramReportsFailure() {
    // The old backup cannot be removed (a folder with something in it), so the program cannot be moved aside.
    QVERIFY(QDir().mkpath(m_exe + ".~bak/inside"));
    const QByteArray program = bytes(100, 'C');
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("2", m_http->url("/zeltrix"), sha(program)));
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy installed(c.get(), &UpdateController::installFinished);
    c->MenuUpdateClick();
    QTRY_COMPARE(c->FUpdateState(), usInfo);
    c->BtnUpdateClick();
    // The swap reports NotInstalled; the state still moves to usUpdateOK, the program stays old,
    // the download is removed and nothing restarts.
    QVERIFY(installed.wait(20000));
    QCOMPARE(installed.at(0).at(0).value<UpdateInstaller::Outcome>(), UpdateInstaller::Outcome::NotInstalled);
    QCOMPARE(c->FUpdateState(), usUpdateOK);
    QCOMPARE(readAll(m_exe), QByteArray("old program"));
    QVERIFY(!QFileInfo::exists(m_exe + ".~tmp"));
    QVERIFY(m_restarted.isEmpty());
}

// With no setRestarter the controller's own restarter runs. The served program is a shell script
// writing its $0 into the mark file, so the mark must hold the program's path once the new program
// has really started.
void TestUpdateDownload::restartRunsTheNewProgram() {
    // The new program is a script that leaves a mark: the default restarter really starts it.
    const QString mark = m_dir->filePath(QStringLiteral("started"));
    const QByteArray program = "#!/bin/sh\necho \"$0\" > '" + mark.toUtf8() + "'\n";
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("2", m_http->url("/zeltrix"), sha(program)));
    UpdateController c(QString::fromLatin1(m_http->url("/Update.ini")), QStringLiteral("1.0.0.1"), m_exe);
    QSignalSpy restart(&c, &UpdateController::restartRequested);
    c.MenuUpdateClick();
    QTRY_COMPARE(c.FUpdateState(), usInfo);
    c.BtnUpdateClick();
    QVERIFY(restart.wait(20000));
    QTRY_VERIFY(QFileInfo::exists(mark));
    QCOMPARE(readAll(mark).trimmed(), m_exe.toUtf8());
}

void TestUpdateDownload::noNewerVersion_data() {
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic") << true;
    QTest::newRow("menu") << false;
}

// The served version is the controller's own. latestVersion carries whether the panel shows, true
// only for the menu, and the state ends on usUpdateOK either way.
void TestUpdateDownload::noNewerVersion() {
    QFETCH(bool, automatic);
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
    m_http->setFile("/Update.ini", description("1.0.0.1", m_http->url("/zeltrix"), sha("x")));
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy latest(c.get(), &UpdateController::latestVersion);
    if (automatic)
        c->autoCheck();
    else
        c->MenuUpdateClick();
    QVERIFY(latest.wait(10000));
    QCOMPARE(latest.at(0).at(0).toBool(), !automatic); // the panel shows only when asked for
    QCOMPARE(c->FUpdateState(), usUpdateOK);
}

// The first check gets 404 and ends on usCheck with the failure shown; with the fault cleared and
// a description of the same version, the button acts as Retry and the new check reports the latest
// version.
void TestUpdateDownload::failedCheckOffersRetry() {
    m_http->faults().forbidden = 404;
    std::unique_ptr<UpdateController> c(controller("/Update.ini"));
    QSignalSpy failed(c.get(), &UpdateController::checkFailed);
    c->MenuUpdateClick();
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.at(0).at(0).value<UpdateReason>(), UpdateReason::ServerUnreachable);
    QCOMPARE(failed.at(0).at(1).toBool(), true); // asked for by the user: shown
    QCOMPARE(c->FUpdateState(), usCheck);
    m_http->faults().forbidden = 0;
    m_http->setFile("/Update.ini", description("1.0.0.1", "", QString()));
    QSignalSpy latest(c.get(), &UpdateController::latestVersion);
    c->BtnUpdateClick(); // Retry
    QVERIFY(latest.wait(10000));
}

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
