// The file-system view against the local peer, run once in path style and once in virtual-host style.
#include "cloud/oss/aliossfilesystem.h"
#include "osspeer.h"
#include "shell/mythread.h"

#include <QtTest>

#include <QTemporaryDir>

namespace {
// Every test works in this bucket. fs() selects it, and init seeds it before each test.
const QString kBucket = QStringLiteral("zeltrix");

// Returns each entry as "d:" or "f:" plus its name, in the order the listing returned them.
QStringList describe(const TAliOssFileInfoList &files) {
    QStringList out;
    for (const auto &f : files)
        out << (f.isDir ? "d:" : "f:") + f.name;
    return out;
}

// Names in the system temp folder matching zeltrix-rename-*, for checking that a rename left none
// of its own behind.
QStringList renameTemporaries() {
    return QDir(QDir::tempPath()).entryList({"zeltrix-rename-*"}, QDir::Dirs | QDir::Files);
}
} // namespace

// Not default-constructible, so main creates it by hand, once for path style and once for
// virtual-host style, both sharing one peer.
class TestAliOssFileSystem : public QObject {
    Q_OBJECT
public:
    TestAliOssFileSystem(OssPeer *peer, bool virtualHost) : m_peer(peer), m_vhost(virtualHost) {}

private slots:
    void init();
    void rootListingForms_data();
    void rootListingForms();
    void dirNames();
    void prefixIsCaseSensitiveAndNonAsciiWorks();
    void largeFolderAmongThousandsOfKeys();
    void oneLevelInOneRequest();
    void oneLevelPagesThroughFoldersAndFiles();
    void createDirectory();
    void rename_data();
    void rename();
    void removeDirectoryRemovesEverythingBelow();
    void removeDirectoryReportsRefusal();
    void readWriteUploadDownload();
    void cutDownloadKeepsTheDestination_data();
    void cutDownloadKeepsTheDestination();
    void volumes();
    void nothingWithoutVolume();
    void worksOnATaskThread();

private:
    // Each call returns a fresh file system with the test bucket already selected.
    std::unique_ptr<TAliOssFileSystem> fs() {
        auto f = m_peer->fileSystem(m_vhost);
        f->ChangeVolumn(kBucket);
        return f;
    }

    OssPeer *m_peer;
    bool m_vhost;
    // One temporary folder per test object, shared by all of that run's test functions.
    QTemporaryDir m_dir;
};

// Qt Test calls init before every test function, so each test starts from the peer's cleared state
// plus these seven keys. The keys ending in "/" are folder markers.
void TestAliOssFileSystem::init() {
    m_peer->reset();
    m_peer->seed(kBucket, {"Private/", "Private/u/", "Private/u/a.tox", "Private/u/sub/", "Private/u/sub/b.tox",
                           "root.txt", "top/x.tox"});
}

void TestAliOssFileSystem::rootListingForms_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    // Listing is one level deep: "top" shows as a folder although only top/x.tox exists and no
    // "top/" marker was seeded.
    const QStringList root{"d:Private", "f:root.txt", "d:top"};
    const QStringList user{"f:a.tox", "d:sub"};
    QTest::newRow("empty") << "" << root;
    QTest::newRow("slash") << "/" << root;
    QTest::newRow("/Private/u") << "/Private/u" << user;
    QTest::newRow("Private/u/") << "Private/u/" << user;
}

void TestAliOssFileSystem::rootListingForms() {
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    TAliOssFileInfoList files;
    QVERIFY(fs()->ListDirectory(path, files, true));
    QCOMPARE(describe(files), expected);
}

void TestAliOssFileSystem::dirNames() {
    auto f = fs();
    TAliOssFileInfoList files;
    QVERIFY(f->ListDirectory("Private/u", files, true));
    QCOMPARE(files.size(), 2);
    // 15 is the length of "Private/u/a.tox", the content the peer gave that key.
    QCOMPARE(files[0].size, qint64(15)); // the peer stores each seeded key as its own content
    QCOMPARE(files[1].modified, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    // Folders get a fixed date of 1900-01-01 UTC and size 0. Files carry the peer's time, checked
    // to be within ten minutes of now.
    QVERIFY(files[1].isDir && !files[1].isFile && files[1].size == 0);
    QVERIFY(qAbs(files[0].modified.secsTo(QDateTime::currentDateTimeUtc())) < 600);

    // A recursive listing returns names relative to the folder and shows the marker "sub/" as a
    // zero-size file.
    QVERIFY(f->ListDirectory("Private/u", files, false));
    QCOMPARE(describe(files), QStringList({"f:a.tox", "f:sub/", "f:sub/b.tox"}));
    QCOMPARE(files[1].size, qint64(0));
}

void TestAliOssFileSystem::prefixIsCaseSensitiveAndNonAsciiWorks() {
    // These keys test prefix matching. "private" differs only in case, "用户2" and "用x.tox" share
    // the first characters of "用户", and the last folder name holds a space, & and +. None of them
    // may leak into the other listings.
    m_peer->seed(kBucket, {"private/u/lower.tox", "Private/用户/动作.tox", "Private/用户2/other.tox", "Private/用x.tox",
                           "Private/u a&b+c/d.tox"});
    auto f = fs();
    TAliOssFileInfoList files;
    QVERIFY(f->ListDirectory("Private/u", files, true));
    QCOMPARE(describe(files), QStringList({"f:a.tox", "d:sub"}));
    QVERIFY(f->ListDirectory("/Private/用户", files, true));
    QCOMPARE(describe(files), QStringList({"f:动作.tox"}));
    QVERIFY(f->ListDirectory("Private/u a&b+c", files, true));
    QCOMPARE(describe(files), QStringList({"f:d.tox"}));
    // The whole prefix travelled as an encoded query parameter.
    const QJsonArray reqs = m_peer->requests();
    // The peer saw the decoded prefix with the trailing "/" the file system added.
    QCOMPARE(reqs.last().toObject().value("query").toObject().value("prefix").toString(),
             QStringLiteral("Private/u a&b+c/"));
}

void TestAliOssFileSystem::largeFolderAmongThousandsOfKeys() {
    QStringList keys;
    for (int i = 0; i < 2500; ++i)
        keys << QString("Private/big/f%1.tox").arg(i, 4, 10, QChar('0'));
    // "Private/bigger/" starts with "Private/big", so the listing and the removal must stop at the
    // "/" boundary.
    for (int i = 0; i < 1500; ++i)
        keys << QString("Private/a%1.tox").arg(i) << QString("Private/bigger/%1").arg(i);
    m_peer->seed(kBucket, keys);
    auto f = fs();
    TAliOssFileInfoList files;
    QVERIFY(f->ListDirectory("Private/big", files, true));
    QCOMPARE(files.size(), 2500);
    QCOMPARE(files.first().name, QStringLiteral("f0000.tox"));
    QCOMPARE(files.last().name, QStringLiteral("f2499.tox"));
    // Pages of at most 1000 keys, each continued from the previous NextMarker.
    const QJsonArray reqs = m_peer->requests();
    // 2,500 keys take pages of 1,000, 1,000 and 500. The second request continues after f0999, the
    // last key of the first page.
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs[1].toObject().value("query").toObject().value("marker").toString(),
             QStringLiteral("Private/big/f0999.tox"));

    QVERIFY(f->RemoveDirectory("Private/big"));
    const QStringList left = m_peer->keys(kBucket);
    QCOMPARE(left.filter(QRegularExpression("^Private/big/")).size(), 0);
    QCOMPARE(left.filter(QRegularExpression("^Private/bigger/")).size(), 1500);
}

void TestAliOssFileSystem::oneLevelInOneRequest() {
    // Sub-folders holding 10,000 keys: the folder's few rows come in one request, folders as common prefixes.
    QStringList keys{"Private/u/empty/", "Private/u/z.tox"};
    for (int i = 0; i < 5000; ++i)
        keys << QString("Private/u/sub/%1.tox").arg(i) << QString("Private/u/sub2/deep/%1.tox").arg(i);
    m_peer->seed(kBucket, keys);
    // Reading the log here empties it, so the count below covers only the listing.
    m_peer->requests();
    auto f = fs();
    TAliOssFileInfoList files;
    QVERIFY(f->ListDirectory("Private/u", files, true));
    QCOMPARE(describe(files), QStringList({"f:a.tox", "d:empty", "d:sub", "d:sub2", "f:z.tox"}));
    for (const auto &e : files) {
        if (e.isDir) {
            QCOMPARE(e.modified, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
            QCOMPARE(e.size, qint64(0));
        }
    }
    const QJsonArray reqs = m_peer->requests();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].toObject().value("query").toObject().value("delimiter").toString(), QStringLiteral("/"));

    // Recursive work still sees every key below.
    QVERIFY(f->ListDirectory("Private/u", files, false));
    // 10,000 keys under sub and sub2, plus empty/, z.tox and the seeded a.tox, sub/ and sub/b.tox:
    // 10,000 + 5.
    QCOMPARE(files.size(), 10000 + 5);
    QVERIFY(f->RemoveDirectory("Private/u"));
    QCOMPARE(m_peer->keys(kBucket).filter(QRegularExpression("^Private/u/")).size(), 0);
}

void TestAliOssFileSystem::oneLevelPagesThroughFoldersAndFiles() {
    // More than a page of rows at one level, folders and files interleaved in key order.
    QStringList keys;
    QStringList expected;
    // Every third number becomes a folder of two keys, giving 434 folders and 866 files, 1,300
    // rows in all. Zero-padding keeps "0000/" before "0001.tox" in key order.
    for (int i = 0; i < 1300; ++i) {
        const QString n = QString("%1").arg(i, 4, 10, QChar('0'));
        if (i % 3 == 0) {
            keys << "Private/m/" + n + "/x.tox"
                 << "Private/m/" + n + "/y.tox";
            expected << "d:" + n;
        } else {
            keys << "Private/m/" + n + ".tox";
            expected << "f:" + n + ".tox";
        }
    }
    m_peer->seed(kBucket, keys);
    m_peer->requests();
    auto f = fs();
    TAliOssFileInfoList files;
    QVERIFY(f->ListDirectory("Private/m/", files, true));
    QCOMPARE(describe(files), expected);
    // 1,300 rows at one level exceed one page of 1,000, so exactly two requests are needed.
    QCOMPARE(m_peer->requests().size(), 2);
}

void TestAliOssFileSystem::createDirectory() {
    auto f = fs();
    QVERIFY(f->CreateDirectory("a"));
    QVERIFY(f->CreateDirectory("/b/"));
    const QStringList keys = m_peer->keys(kBucket);
    QVERIFY(keys.contains("a/"));
    // A leading "/" is dropped and a "/" is always appended, so "/b/" becomes the key "b//".
    QVERIFY(keys.contains("b//"));
}

void TestAliOssFileSystem::rename_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("copiedBy"); // the request that made the new object
    QTest::newRow("ascii: server-side copy") << "Private/u/a.tox"
                                             << "Private/u/c.tox"
                                             << "PUT copy";
    QTest::newRow("non-ascii: through a local copy") << "Private/u/动作.tox"
                                                     << "Private/u/新动作.tox"
                                                     << "PUT";
}

void TestAliOssFileSystem::rename() {
    QFETCH(QString, src);
    QFETCH(QString, dest);
    QFETCH(QString, copiedBy);
    m_peer->seed(kBucket, {src});
    m_peer->requests();
    const QStringList before = renameTemporaries();
    auto f = fs();
    // The content checked below equals src because the peer stores each seeded key as its own
    // content.
    QVERIFY(f->RenameFile("/" + src, dest));
    const QStringList keys = m_peer->keys(kBucket);
    QVERIFY(!keys.contains(src));
    QVERIFY(keys.contains(dest));
    QString content;
    QVERIFY(f->ReadFile(dest, content));
    QCOMPARE(content, src);
    bool viaCopy = false;
    for (const auto &r : m_peer->requests())
        viaCopy |= r.toObject().value("headers").toObject().contains("x-oss-copy-source");
    // An ASCII name is copied on the server with the x-oss-copy-source header. A non-ASCII name
    // goes through a local zeltrix-rename-* copy and a plain PUT.
    QCOMPARE(viaCopy, copiedBy == "PUT copy");
    // None of ours is left; another test running beside this one may have removed its own meanwhile.
    for (const QString &left : renameTemporaries())
        QVERIFY2(before.contains(left), qPrintable(left));
    QVERIFY(!f->RenameFile("Private/u/missing.tox", "Private/u/x.tox"));

    // Onto its own name (after the leading "/" is dropped): true, the file kept, nothing sent.
    m_peer->requests();
    // Both directions of the slash difference count as the same name.
    QVERIFY(f->RenameFile(dest, "/" + dest));
    QVERIFY(f->RenameFile("/" + dest, dest));
    QVERIFY(m_peer->requests().isEmpty());
    QVERIFY(m_peer->keys(kBucket).contains(dest));
}

void TestAliOssFileSystem::removeDirectoryRemovesEverythingBelow() {
    m_peer->seed(kBucket, {"Private/u2/keep.tox"});
    auto f = fs();
    QVERIFY(f->RemoveDirectory("/Private/u"));
    // Only keys under "Private/u/" go: "Private/u2/" does not match that prefix, and "Private/" is
    // the parent folder's marker.
    QCOMPARE(m_peer->keys(kBucket), QStringList({"Private/", "Private/u2/keep.tox", "root.txt", "top/x.tox"}));
    // The root is no directory to remove: nothing is deleted.
    QVERIFY(!f->RemoveDirectory(""));
    QVERIFY(!f->RemoveDirectory("/"));
    QCOMPARE(m_peer->keys(kBucket).size(), 4);
}

void TestAliOssFileSystem::removeDirectoryReportsRefusal() {
    // Arms the peer to answer 403 to POST requests whose query matches "delete", so the bulk
    // removal of the contents is refused.
    m_peer->fail(403, 1000, "POST", "delete");
    auto f = fs();
    QVERIFY(!f->RemoveDirectory("Private/u"));
    QCOMPARE(f->lastStatus(), 204); // the marker went; the contents did not
    QVERIFY(m_peer->keys(kBucket).contains("Private/u/a.tox"));
}

void TestAliOssFileSystem::readWriteUploadDownload() {
    auto f = fs();
    QVERIFY(f->WriteFile("/Private/u/说明.txt", QStringLiteral("动作 ✓"), false));
    QString text;
    QVERIFY(f->ReadFile("Private/u/说明.txt", text));
    QCOMPARE(text, QStringLiteral("动作 ✓"));
    m_peer->requests();
    // Writing empty text is refused before any request is sent. An empty local file, in contrast,
    // can be uploaded below.
    QVERIFY(!f->WriteFile("Private/u/empty.txt", QString(), false));
    QVERIFY(m_peer->requests().isEmpty());

    const QString emptyLocal = m_dir.filePath("empty.tox");
    QFile(emptyLocal).open(QIODevice::WriteOnly);
    QVERIFY(f->UploadFile(emptyLocal, "Private/u/empty.tox"));
    QVERIFY(f->FileExists("/Private/u/empty.tox"));

    const QString local = m_dir.filePath("deep/er/a.tox");
    // The missing parent folders deep/er are created for the download.
    QVERIFY(f->DownloadFile("Private/u/a.tox", local));
    QFile in(local);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray("Private/u/a.tox"));
    QVERIFY(!f->DownloadFile("Private/u/missing.tox", m_dir.filePath("missing.tox")));
    QVERIFY(!QFile::exists(m_dir.filePath("missing.tox")));

    QVERIFY(f->RemoveFile("Private/u/a.tox"));
    QVERIFY(!f->FileExists("Private/u/a.tox"));
}

void TestAliOssFileSystem::cutDownloadKeepsTheDestination_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("new file") << false;
}

void TestAliOssFileSystem::cutDownloadKeepsTheDestination() {
    QFETCH(bool, existing);
    auto f = fs();
    // 200,000 characters, far more than the 1,000 bytes after which the peer cuts the single GET
    // injected below.
    QVERIFY(f->WriteFile("Private/u/long.tox", QString(200000, QLatin1Char('x')), false));
    const QString local = m_dir.filePath(existing ? "kept.tox" : "fresh.tox");
    QFile::remove(local);
    if (existing) {
        QFile out(local);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("the old content");
    }
    m_peer->inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
    QVERIFY(!f->DownloadFile("Private/u/long.tox", local));
    // -1 marks a transfer that broke without an HTTP status.
    QCOMPARE(f->lastStatus(), -1);
    QCOMPARE(QFile::exists(local), existing);
    if (existing) {
        QFile in(local);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("the old content"));
    }
    // No partial or temporary file (.tox.*, .tmp.* or ~) may be left beside the destination.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("\\.(tox|tmp)\\..*|~")),
             QStringList());
}

void TestAliOssFileSystem::volumes() {
    auto f = fs();
    QVERIFY(f->Validate());
    QVERIFY(f->CreateVolumn("second", TAliOssVolumnPermission::vPublicRead));
    TAliOssVolumnInfoList volumes;
    QVERIFY(f->ListVolumns(volumes));
    QCOMPARE(volumes.size(), 2);
    // The bucket list comes back sorted by name, so "second" comes before "zeltrix".
    QCOMPARE(volumes[0].name, QStringLiteral("second"));
    QVERIFY(qAbs(volumes[0].created.secsTo(QDateTime::currentDateTimeUtc())) < 600);

    // Preset to a different value so the check proves the call overwrote it.
    TAliOssVolumnPermission p = TAliOssVolumnPermission::vPublicReadWrite;
    QVERIFY(f->GetVolumnPermission("ignored", p));
    QCOMPARE(p, TAliOssVolumnPermission::vPrivate);
    QVERIFY(f->SetVolumnPermission("second", TAliOssVolumnPermission::vPublicReadWrite));
    f->ChangeVolumn("second");
    // The name argument is not used: after ChangeVolumn the permission read is that of "second".
    QVERIFY(f->GetVolumnPermission("zeltrix", p));
    QCOMPARE(p, TAliOssVolumnPermission::vPublicReadWrite);

    m_peer->seed("second", {"one.txt", "dir/two.txt"});
    // The top-level key one.txt is removed even though the call fails, which leaves dir/two.txt.
    QVERIFY(!f->RemoveVolumn("second", true)); // holds a key below its top level
    QCOMPARE(m_peer->keys("second"), QStringList({"dir/two.txt"}));
    QVERIFY(f->RemoveDirectory("dir"));
    QVERIFY(f->RemoveVolumn("second", true));
    // Removing the current bucket does not change which bucket is selected.
    QCOMPARE(f->currentVolumn(), QStringLiteral("second"));
    QVERIFY(!f->RemoveVolumn("", true));
}

void TestAliOssFileSystem::nothingWithoutVolume() {
    // No ChangeVolumn here, so no bucket is selected, and each call must fail without a single
    // request reaching the peer.
    auto f = m_peer->fileSystem(m_vhost);
    m_peer->requests();
    TAliOssFileInfoList files;
    TAliOssVolumnPermission p;
    QVERIFY(!f->ListDirectory("", files, true));
    QVERIFY(!f->GetVolumnPermission("zeltrix", p));
    QVERIFY(!f->CreateDirectory("a"));
    QVERIFY(!f->RemoveDirectory("a"));
    QVERIFY(!f->RemoveFile("a"));
    QVERIFY(m_peer->requests().isEmpty());
    // An invalid bucket name raises inside and answers false.
    f->ChangeVolumn("Bad_Name");
    QVERIFY(!f->ListDirectory("", files, true));
}

void TestAliOssFileSystem::worksOnATaskThread() {
    // As a cloud job does: its own client on the task thread, the result reported on the UI thread.
    QThread *ui = QThread::currentThread();
    QStringList listed;
    bool reportedOnUi = false;
    // The lambda runs on the task thread and builds its own file system there. Synchronize runs
    // the report on the UI thread. The references it captures stay valid because the test waits
    // for the thread object to be gone.
    TMyThread *t = RunThreadFunObj(
        [&](TMyThread *, QObject *&) {
            auto f = fs();
            TAliOssFileInfoList files;
            const bool ok = f->ListDirectory("Private/u", files, true);
            TMyThread::Synchronize([&] {
                reportedOnUi = QThread::currentThread() == ui;
                if (ok)
                    listed = describe(files);
            });
            return 1;
        },
        nullptr);
    QVERIFY(t);
    QPointer<TMyThread> alive(t);
    // The QPointer turns null once the thread object is deleted after its work, which is how the
    // end of the task is detected.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 20000);
    QVERIFY(reportedOnUi);
    QCOMPARE(listed, QStringList({"f:a.tox", "d:sub"}));
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Test mode keeps QStandardPaths away from the user's real folders, and ZELTRIX_DATA_DIR
    // points at a fresh temporary folder.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir data;
    qputenv("ZELTRIX_DATA_DIR", data.path().toUtf8());
    OssPeer peer;
    QString error;
    if (!peer.start(&error)) {
        qCritical("%s", qPrintable(error));
        return 1;
    }
    int failures = 0;
    // The same peer serves both styles, since init resets it before every test function. Failures
    // from both runs are summed into the exit code.
    for (bool vhost : {false, true}) {
        qInfo("--- %s style", vhost ? "virtual-host" : "path");
        TestAliOssFileSystem test(&peer, vhost);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "tst_aliossfilesystem.moc"
