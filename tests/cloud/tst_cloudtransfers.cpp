/*
 * Runs the download and upload queue against a local object-store peer that checks request
 * signatures, with every test slot building its own CloudTransfers from the shared Messages and
 * pointing it at the peer through access(). Objects are written through the peer's own file system
 * by put(). The peer is then shaped per test with slow(), failKey() or inject() before jobs are
 * queued. Each queue call returns a job id, which the test polls through job(id) with the QTRY
 * macros until the state settles. The peer is reset and reseeded with an empty zeltrix bucket
 * before every slot, while m_dir stays the same for the whole run, so tests keep to their own
 * local file names.
 */
#include "osspeer.h"

#include "cloud/cloudaccess.h"
#include "cloud/cloudtransfers.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/messages.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using State = CloudTransfers::State;

// The transfer queue against the signature-checking local peer: the limit of four running jobs, one writer per
// local file, cancelling, failures with their reason, and shutting down with jobs under way.
class TestCloudTransfers : public QObject {
    Q_OBJECT
    OssPeer m_peer;
    // Gives the queue its reason texts and gives the tests the expected texts through GetText,
    // both in English once initTestCase has run.
    Messages m_messages;
    // One directory for every slot; files written by one test are still there in the next unless
    // it removes them.
    QTemporaryDir m_dir;

    // Credentials and a path-style endpoint of the running peer, with the zeltrix bucket that init
    // seeds; pathStyle puts the bucket in the request path rather than in the host name.
    CloudAccess access() const {
        CloudAccess a;
        a.credentials = {OssPeer::accessId(), OssPeer::accessSecret(), QString()};
        a.settings.endpoint = m_peer.pathStyleEndpoint();
        a.settings.bucket = QStringLiteral("zeltrix");
        a.settings.pathStyle = true;
        return a;
    }
    // An object of size bytes under key.
    void put(const QString &key, int size) {
        // Writes straight through the peer's file system, so no job of the queue under test is
        // involved in seeding.
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        // The body is size copies of 'z', and the size checks in atMostFourRun rely on each of
        // them taking one byte.
        QVERIFY(fs->WriteFile(key, QString(size, QLatin1Char('z')), false));
    }
    // Reads the state of an existing job; every caller passes an id the queue returned.
    static State stateOf(const CloudTransfers &t, int id) { return t.job(id)->state; }

private Q_SLOTS:
    // English is set before any test so that the reason texts compared below match; a peer that
    // cannot start skips every test of the class.
    void initTestCase() {
        m_messages.setLanguage(Messages::English, false);
        QString why;
        if (!m_peer.start(&why))
            QSKIP(qPrintable(why));
    }
    // Runs before each slot, so each test starts from a reset peer and an empty bucket.
    void init() {
        m_peer.reset();
        m_peer.seed("zeltrix", {});
    }

    void atMostFourRun() {
        CloudTransfers t(m_messages);
        t.setAccess(access());
        QList<int> ids;
        // Six 32 KiB downloads, each slowed by the peer so that none can end before all six are
        // queued.
        for (int i = 0; i < 6; ++i) {
            const QString key = QStringLiteral("Private/bob/k%1.tox").arg(i);
            put(key, 32 * 1024);
            m_peer.slow(key, 4096, 40);
            ids << t.DownloadCloudFile("zeltrix", key, m_dir.filePath(QStringLiteral("k%1.tox").arg(i)));
        }
        // Straight after queuing, four run and the last two wait, which is the limit under test.
        QCOMPARE(t.runningCount(), 4);
        QCOMPARE(stateOf(t, ids[4]), State::Waiting);
        QCOMPARE(stateOf(t, ids[5]), State::Waiting);
        int most = 0;
        // Connected after queuing, so most holds the highest running count seen at any later
        // change.
        connect(&t, &CloudTransfers::jobChanged, this, [&] { most = std::max(most, t.runningCount()); });
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(ids.begin(), ids.end(), [&](int id) { return stateOf(t, id) == State::Done; }), 30000);
        // Exactly four: never more were running, and the limit was reached at least once.
        QCOMPARE(most, 4);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("k%1.tox").arg(i))).size(), 32 * 1024);
            // The byte count the job reports equals the object's size, not only the file on disk.
            QCOMPARE(t.job(ids[i])->done, qint64(32 * 1024));
        }
    }

    // Two downloads to one local path: the second waits although only one job runs, so the rule is
    // per local file and not the limit of four.
    void oneWriterPerLocalFile() {
        CloudTransfers t(m_messages);
        t.setAccess(access());
        put("Private/bob/a.tox", 16 * 1024);
        put("Private/bob/b.tox", 100);
        m_peer.slow("Private/bob/a.tox", 2048, 30);
        const QString local = m_dir.filePath("same.tox");
        const int first = t.DownloadCloudFile("zeltrix", "Private/bob/a.tox", local);
        const int second = t.DownloadCloudFile("zeltrix", "Private/bob/b.tox", local);
        QCOMPARE(stateOf(t, first), State::Running);
        QCOMPARE(stateOf(t, second), State::Waiting);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, second), State::Done, 20000);
        QCOMPARE(stateOf(t, first), State::Done);
        // 100 bytes is the size of b.tox, so b's job ran after a's ended and overwrote its file.
        QCOMPARE(QFileInfo(local).size(), 100); // the later job wrote last
    }

    // Five downloads of one slowed object: four start and the fifth waits.
    void cancelRunningAndWaiting() {
        CloudTransfers t(m_messages);
        t.setAccess(access());
        put("Private/bob/slow.tox", 256 * 1024);
        m_peer.slow("Private/bob/slow.tox", 1024, 50);
        QList<int> ids;
        for (int i = 0; i < 5; ++i)
            ids << t.DownloadCloudFile("zeltrix", "Private/bob/slow.tox", m_dir.filePath(QStringLiteral("c%1").arg(i)));
        // The spy exists before the first cancel, so every one of the five endings is counted.
        QSignalSpy finished(&t, &CloudTransfers::jobFinished);
        t.cancel(ids[4]); // waiting: dropped at once
        QCOMPARE(stateOf(t, ids[4]), State::Cancelled);
        // Waits until bytes have arrived, so the cancel below hits a transfer under way and not
        // one still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(t.job(ids[0])->done > 0, 10000);
        t.cancel(ids[0]);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, ids[0]), State::Cancelled, 5000);
        // A running job cut off by cancel leaves no local file behind.
        QVERIFY(!QFileInfo::exists(m_dir.filePath("c0"))); // nothing half-written
        for (int i = 1; i < 4; ++i)
            t.cancel(ids[i]);
        // Five endings, one per cancelled job, the waiting one included, and each reports false as
        // its second argument.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 5, 5000);
        for (const auto &args : finished)
            QCOMPARE(args.at(1).toBool(), false);
    }

    // Each row names the direction, the HTTP status the peer answers with, and the text the reason
    // must contain.
    void failuresCarryTheirReason_data() {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("download refused") << false << 403 << "HTTP 403";
        QTest::newRow("download missing") << false << 404 << "HTTP 404";
        QTest::newRow("upload refused") << true << 403 << "HTTP 403";
    }
    void failuresCarryTheirReason() {
        QFETCH(bool, upload);
        QFETCH(int, status);
        QFETCH(QString, reason);
        CloudTransfers t(m_messages);
        t.setAccess(access());
        const QString key = "Private/bob/f.tox";
        int id = 0;
        if (upload) {
            QFile f(m_dir.filePath("up.tox"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
            f.close();
            m_peer.failKey(status, 1, "PUT", key);
            id = t.UploadCloudFile("zeltrix", f.fileName(), key);
        } else {
            // For 404 nothing is stored, so the object is simply missing; for 403 the object
            // exists and the peer refuses the request for it.
            if (status != 404) {
                put(key, 10);
                m_peer.failKey(status, 1, "GET", key);
            }
            id = t.DownloadCloudFile("zeltrix", key, m_dir.filePath("f.tox"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, id), State::Failed, 10000);
        // On failure the message shows the whole reason the job carried.
        QVERIFY2(t.job(id)->reason.contains(reason), qPrintable(t.job(id)->reason));
    }

    // A 1 MiB upload that works and an upload of a local file that does not exist, queued
    // together.
    void uploadsAndLocalFailures() {
        CloudTransfers t(m_messages);
        t.setAccess(access());
        QFile f(m_dir.filePath("big.tox"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024 * 1024, 'x'));
        f.close();
        const int ok = t.UploadCloudFile("zeltrix", f.fileName(), "Private/bob/big.tox");
        const int missing = t.UploadCloudFile("zeltrix", m_dir.filePath("nothere.tox"), "Private/bob/n.tox");
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, ok), State::Done, 10000);
        QCOMPARE(t.job(ok)->done, qint64(1024 * 1024));
        QVERIFY(m_peer.keys("zeltrix").contains("Private/bob/big.tox"));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, missing), State::Failed, 10000);
        // A failure on the local side names the file it could not read.
        QVERIFY(t.job(missing)->reason.contains("nothere.tox"));

        // No setAccess call, so this queue has no keys and must fail with the no-account text
        // exactly.
        CloudTransfers noKeys(m_messages);
        const int none = noKeys.DownloadCloudFile("zeltrix", "Private/bob/big.tox", m_dir.filePath("x"));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(noKeys, none), State::Failed, 10000);
        QCOMPARE(noKeys.job(none)->reason, m_messages.GetText("CloudNoAccount"));
    }

    void cutDownloadKeepsTheOldFile() {
        // The server announces the whole body and drops the connection after 1,000 bytes.
        put("Private/bob/cut.tox", 300000);
        // A folder of its own, so the entry list at the end sees only this test's files.
        QDir().mkpath(m_dir.filePath("cut"));
        const QString local = m_dir.filePath("cut/cut.tox");
        QFile old(local);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's own file");
        old.close();
        // The next GET is cut after 1,000 bytes, once only.
        m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
        CloudTransfers t(m_messages);
        t.setAccess(access());
        const int id = t.DownloadCloudFile("zeltrix", "Private/bob/cut.tox", local);
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, id), State::Failed, 20000);
        // The reason begins with the broken-transfer text; more detail may follow it.
        QVERIFY2(t.job(id)->reason.startsWith(m_messages.GetText("CloudBroken")), qPrintable(t.job(id)->reason));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's own file"));
        // Nothing of the cut body stays beside it.
        QCOMPARE(QDir(m_dir.filePath("cut")).entryList(QDir::Files | QDir::Hidden), QStringList{"cut.tox"});
    }

    void largeDownloadArrivesWhole() {
        // 200 MiB, as users keep them: streamed to disk, byte for byte.
        const qint64 size = 200 * 1024 * 1024;
        // A 1 MiB block filled with a fixed byte pattern, written 200 times.
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131 + 7) & 0xff);
        const QString source = m_dir.filePath("large.bin");
        // The hash is taken while writing, so the source can be deleted once it is uploaded and
        // only its SHA-1 is kept.
        QCryptographicHash sent(QCryptographicHash::Sha1);
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (qint64 done = 0; done < size; done += block.size()) {
                // done >> 20 is the number of MiB written so far, so the first byte of each block
                // differs: block 3 starts with byte 3, and 200 blocks fit in one byte.
                block[0] = char(done >> 20); // no two blocks alike
                f.write(block);
                sent.addData(block);
            }
        }
        auto fs = m_peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        QVERIFY(fs->UploadFile(source, "Private/bob/large.bin"));
        QFile::remove(source);
        CloudTransfers t(m_messages);
        t.setAccess(access());
        const QString local = m_dir.filePath("large-back.bin");
        const int id = t.DownloadCloudFile("zeltrix", "Private/bob/large.bin", local);
        // Two minutes for the 200 MiB to come back.
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, id), State::Done, 120000);
        QCOMPARE(t.job(id)->done, size);
        QFile back(local);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCryptographicHash got(QCryptographicHash::Sha1);
        // addData reads the whole file and returns false if reading fails.
        QVERIFY(got.addData(&back));
        QCOMPARE(got.result(), sent.result());
        back.close();
        // Removes the 200 MiB copy so that it does not stay in the shared directory.
        QFile::remove(local);
    }

    // Sizes below, at and above one 5 MiB part: 12,000,000 bytes is two whole parts of 5,242,880
    // and a third of 1,514,240.
    void uploadProgressCountsTheFile_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("one request") << qint64(100000);
        QTest::newRow("exactly 5 MiB: one part") << qint64(5242880);
        QTest::newRow("three parts side by side") << qint64(12000000);
    }
    void uploadProgressCountsTheFile() {
        QFETCH(qint64, size);
        QFile f(m_dir.filePath("progress.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(size), 'p'));
        f.close();
        CloudTransfers t(m_messages);
        t.setAccess(access());
        QList<QPair<qint64, qint64>> seen;
        // Records done and total at every change the queue reports for the upload.
        connect(&t, &CloudTransfers::jobChanged, this, [&](int id) {
            seen.append({t.job(id)->done, t.job(id)->total});
        });
        const int id = t.UploadCloudFile("zeltrix", f.fileName(), "Private/bob/progress.bin");
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, id), State::Done, 30000);
        QCOMPARE(t.job(id)->done, size);
        QCOMPARE(t.job(id)->total, size);
        for (const auto &s : seen) {
            QCOMPARE(s.second, size); // never the size of one request (a part, the completion document)
            // done never goes below zero or past the file's size at any report.
            QVERIFY(s.first >= 0 && s.first <= size);
        }
    }

    // Each row has an endpoint, a bucket, whether keys are given, and the start of the expected
    // reason.
    void unusableSettingsSayWhich_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bucket name") << "PEER"
                                     << "My_Bucket" << true << "Not a valid bucket name: \"My_Bucket\"";
        QTest::newRow("endpoint") << "http://exa mple:x"
                                  << "zeltrix" << true << "Not a valid cloud store address: \"http://exa mple:x\"";
        QTest::newRow("no keys") << "PEER"
                                 << "zeltrix" << false << "No cloud account is set up";
        QTest::newRow("no connection") << "http://127.0.0.1:1"
                                       << "zeltrix" << true << "Cannot reach the cloud store";
    }
    void unusableSettingsSayWhich() {
        QFETCH(QString, endpoint);
        QFETCH(QString, bucket);
        QFETCH(bool, keys);
        QFETCH(QString, reason);
        CloudAccess a = access();
        // "PEER" becomes the running peer's address, known only once it has started; any other
        // endpoint text is used as written.
        a.settings.endpoint = endpoint == "PEER" ? m_peer.pathStyleEndpoint() : endpoint;
        a.settings.bucket = bucket;
        // Empty credentials: the job must fail with the no-account text.
        if (!keys)
            a.credentials = {};
        CloudTransfers t(m_messages);
        t.setAccess(a);
        // The same bucket is given to the job as to the settings, so a bad name reaches the job
        // too.
        const int id = t.DownloadCloudFile(bucket, "Private/bob/x.tox", m_dir.filePath("x.tox"));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(t, id), State::Failed, 10000);
        // Only the start of the reason is compared, since the text may go on with detail.
        QVERIFY2(t.job(id)->reason.startsWith(reason), qPrintable(t.job(id)->reason));
    }

    // Six heavily slowed downloads: four run and two wait when the queue is destroyed.
    void shutDownWithJobsRunning() {
        auto t = std::make_unique<CloudTransfers>(m_messages);
        t->setAccess(access());
        put("Private/bob/slow.tox", 512 * 1024);
        m_peer.slow("Private/bob/slow.tox", 512, 100);
        for (int i = 0; i < 6; ++i)
            t->DownloadCloudFile("zeltrix", "Private/bob/slow.tox", m_dir.filePath(QStringLiteral("s%1").arg(i)));
        // Waits on job id 1, which the test takes to be the first job queued on this fresh queue,
        // until it has received bytes.
        QTRY_VERIFY_WITH_TIMEOUT(t->job(1)->done > 0, 10000);
        // The spy is attached before destruction, so any ending reported during it would be
        // counted.
        QSignalSpy finished(t.get(), &CloudTransfers::jobFinished);
        QElapsedTimer clock;
        clock.start();
        t.reset(); // cancels, waits for the tasks, reports nothing
        // Under five seconds, so the slow transfers were cut off rather than waited out.
        QVERIFY2(clock.elapsed() < 5000, "shutting down waited for the slow transfers");
        QCOMPARE(finished.size(), 0);
        QCoreApplication::processEvents(); // queued progress of the ended tasks finds no owner
        // No job of the six leaves a local file.
        for (int i = 0; i < 6; ++i)
            QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("s%1").arg(i))));
    }
};

// A QCoreApplication is enough, since no widget is made.
QTEST_GUILESS_MAIN(TestCloudTransfers)
#include "tst_cloudtransfers.moc"
