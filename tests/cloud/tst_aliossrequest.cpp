// The request layer and the operations against the local peer, whose signature check is the SDK's.
#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossexception.h"
#include "osspeer.h"

#include <QtTest>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace {
// Bucket used by every test. The peer stores each seeded object with its own key as the body, as
// the later reads of "hello.txt" show.
const QString kBucket = QStringLiteral("zeltrix");

// Writes size bytes to a file in dir by repeating a 1 MiB block of letters, and returns the path,
// or an empty string if the file can't be opened. The i/4093 term shifts the 26-letter cycle every
// 4093 bytes, so the content is not a plain 26-byte repeat.
QString writeFile(const QTemporaryDir &dir, const QString &name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char('a' + (i * 7 + i / 4093) % 26);
    // The last write is cut to what is left. For 12,000,000 bytes that is eleven full blocks of
    // 1048576 and a final write of 465664. A size of 0 writes nothing and leaves an empty file.
    for (qint64 left = size; left > 0; left -= block.size())
        f.write(block.constData(), qMin<qint64>(left, block.size()));
    return path;
}

// Returns the whole content of the file, or an empty array if it can't be opened. Used to compare
// downloads against what was uploaded.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the logged requests that use method. If queryName is given, a request also needs that
// query name present, whatever its value, so "uploads" with an empty value still counts.
int countRequests(const QJsonArray &requests, const QString &method, const QString &queryName = QString()) {
    int n = 0;
    for (const auto &r : requests) {
        const QJsonObject o = r.toObject();
        if (o.value("method").toString() == method &&
            (queryName.isEmpty() || o.value("query").toObject().contains(queryName)))
            ++n;
    }
    return n;
}
} // namespace

// Drives TAliOss end to end against a local OssPeer. The peer re-checks every signature, and
// init() resets it before each slot.
class TestAliOssRequest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void retrySchedule_data();
    void retrySchedule();
    void connectionFailureIsStatusMinusOne();
    void redirectsAreNotFollowed();
    void downloadCutShortFails();
    void wrongSecretIsRefused();
    void signedHeadersReachTheServerUnchanged();
    void rangedGet();
    void multipart_data();
    void multipart();
    void failedPartAbortsTheUpload();
    void partsGoInParallel();
    void cancelAbortsTheUpload();
    void copyAndBatchDelete();
    void bucketAcl();
    void presignedUrlIsAccepted();
    void securityTokenIsSignedAndTraceHidesSecrets();
    void argumentErrorsSendNothing();
    void dotSegments_data();
    void dotSegments();
    void uploadContentType_data();
    void uploadContentType();
    void listingParameters();
    void directoryUpload();
    void objectGroupSkipsMissingNames();
    void traceGoesToTheDataFolder();

private:
    // One peer serves the whole run: it is started once in initTestCase and reset before each
    // test. m_dir holds the generated files and the data folder.
    OssPeer m_peer;
    QTemporaryDir m_dir;
};

void TestAliOssRequest::initTestCase() {
    // Test mode keeps QStandardPaths away from the user's real folders. The environment variable
    // places the data folder inside m_dir, where traceGoesToTheDataFolder reads log.txt.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("ZELTRIX_DATA_DIR", m_dir.filePath("data").toUtf8());
    QString error;
    // Without a running peer every slot would fail, so the run stops here with the peer's own
    // error text.
    if (!m_peer.start(&error))
        QFAIL(qPrintable(error));
}

// Each test starts from a bucket that holds only "hello.txt". requests() returns the log and
// clears it, as the loops expecting a fresh count of three show, so each test's first read holds
// only its own requests.
void TestAliOssRequest::init() {
    m_peer.reset();
    m_peer.seed(kBucket, {"hello.txt"});
    m_peer.requests();
}

void TestAliOssRequest::retrySchedule_data() {
    QTest::addColumn<int>("maxRetries");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QList<int>>("pauses");
    // Pauses grow fourfold from 100 ms. With three retries a 503 is sent five times and slept on
    // four times, so each row has one pause fewer than sends. No retries still sends twice, one
    // retry on a 500 sends three times, and a 404 goes out once with no pause.
    QTest::newRow("503, default retries") << 3 << 503 << 5 << QList<int>{100, 400, 1600, 6400};
    QTest::newRow("503, no retries") << 0 << 503 << 2 << QList<int>{100};
    QTest::newRow("500") << 1 << 500 << 3 << QList<int>{100, 400};
    QTest::newRow("404 is not repeated") << 3 << 404 << 1 << QList<int>{};
}

void TestAliOssRequest::retrySchedule() {
    QFETCH(int, maxRetries);
    QFETCH(int, status);
    QFETCH(int, sends);
    QFETCH(QList<int>, pauses);
    // With 100 failures queued for GET, more than any row sends, every attempt fails and the retry
    // limit alone decides the count.
    m_peer.fail(status, 100, "GET");
    auto oss = m_peer.client(false);
    oss->SetMaxRetries(maxRetries);
    QList<int> slept;
    // The sleeper replaces real waiting: pauses are recorded instead of spent, which would be
    // 100+400+1600+6400 = 8500 ms on the first row.
    oss->SetSleeper([&](int ms) { slept << ms; });
    const TAliOssReturnType r = oss->GetObject(kBucket, "hello.txt");
    QCOMPARE(r.status, status);
    // A final failed attempt leaves the body empty rather than returning the error document.
    QVERIFY(r.body.isEmpty());
    QCOMPARE(slept, pauses);
    QCOMPARE(countRequests(m_peer.requests(), "GET"), sends);
    // The counter starts again for the next request.
    m_peer.reset();
    m_peer.seed(kBucket, {"hello.txt"});
    slept.clear();
    QCOMPARE(oss->GetObject(kBucket, "hello.txt").status, 200);
    QVERIFY(slept.isEmpty());
}

void TestAliOssRequest::connectionFailureIsStatusMinusOne() {
    // Nothing answers on loopback port 1, so the connection itself fails. That is reported as
    // status -1, and the sleeper never runs, so the failure is not retried.
    TAliOss oss(OssPeer::accessId(), OssPeer::accessSecret(), QStringLiteral("http://127.0.0.1:1"));
    // Path-style addressing keeps the host as given instead of prefixing it with the bucket.
    oss.SetEnableDomainStyle(false);
    int sleeps = 0;
    oss.SetSleeper([&](int) { ++sleeps; });
    const TAliOssReturnType r = oss.GetObject(kBucket, "hello.txt");
    QCOMPARE(r.status, -1);
    QVERIFY(r.body.isEmpty());
    QCOMPARE(sleeps, 0);
}

void TestAliOssRequest::downloadCutShortFails() {
    // The full length announced, 1,000 bytes sent, the connection dropped: a failure, not a short success.
    const QString path = writeFile(m_dir, "cut.bin", 300000);
    auto oss = m_peer.client(false);
    QCOMPARE(oss->UploadFileByFile(kBucket, "cut.bin", path).status, 200);
    // Only the next GET is cut, after 1000 of its 300000 bytes. Status -1 shows the short read is
    // neither accepted nor retried into success.
    m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
    const TAliOssReturnType r = oss->GetObject(kBucket, "cut.bin");
    QCOMPARE(r.status, -1);
    QVERIFY(r.body.isEmpty());
    // Only one GET was cut, so a second download returns the whole object.
    QCOMPARE(oss->GetObject(kBucket, "cut.bin").body.size(), 300000);
}

void TestAliOssRequest::redirectsAreNotFollowed() {
    // One GET is answered with a 302 and a Location. A single logged request shows the client
    // hands the redirect back instead of following it.
    m_peer.fail(302, 1, "GET", QString(), "/zeltrix/hello.txt?moved");
    auto oss = m_peer.client(false);
    const TAliOssReturnType r = oss->GetObject(kBucket, "hello.txt");
    QCOMPARE(r.status, 302);
    QCOMPARE(r.headerValue("location"), QStringLiteral("/zeltrix/hello.txt?moved"));
    QCOMPARE(m_peer.requests().size(), 1);
}

void TestAliOssRequest::wrongSecretIsRefused() {
    // The peer doesn't know this secret, so its signature check fails. The 403's code is parsed
    // into errorCode while the body stays empty.
    TAliOss oss(OssPeer::accessId(), QStringLiteral("not-the-secret"), m_peer.pathStyleEndpoint());
    oss.SetEnableDomainStyle(false);
    const TAliOssReturnType r = oss.GetObject(kBucket, "hello.txt");
    QCOMPARE(r.status, 403);
    QCOMPARE(r.errorCode, QStringLiteral("SignatureDoesNotMatch"));
    QVERIFY(r.body.isEmpty());
}

void TestAliOssRequest::signedHeadersReachTheServerUnchanged() {
    // The peer recomputes each signature from the headers it received: any header the stack added or
    // changed would fail it. Check the bodies' framing too.
    for (bool vhost : {false, true}) {
        // The loop runs once in path style and once with the bucket in the host name; the host
        // check below tells the two apart.
        auto oss = m_peer.client(vhost);
        QCOMPARE(oss->CreateObjectDir(kBucket, "folder").status, 200); // PUT, no body
        TAliOssOption content;
        content.SetValue("content", "动作");
        QCOMPARE(oss->UploadFileByContent(kBucket, "a.txt", &content).status, 200); // PUT, text
        QCOMPARE(oss->DeleteObjects(kBucket, {"a.txt"}).status, 200);               // POST, MD5
        const QJsonArray reqs = m_peer.requests();
        QCOMPARE(reqs.size(), 3);
        const QJsonObject put = reqs[0].toObject().value("headers").toObject();
        // A PUT with no body still sends an explicit zero length and the form-urlencoded type.
        QCOMPARE(put.value("content-length").toString(), QStringLiteral("0"));
        QCOMPARE(put.value("content-type").toString(), QStringLiteral("application/x-www-form-urlencoded"));
        const QJsonObject text = reqs[1].toObject().value("headers").toObject();
        // The type comes from the ".txt" extension, and the batch delete below posts XML.
        QCOMPARE(text.value("content-type").toString(), QStringLiteral("text/plain"));
        const QJsonObject post = reqs[2].toObject().value("headers").toObject();
        QCOMPARE(post.value("content-type").toString(), QStringLiteral("application/xml"));
        // In host style the bucket name leads the endpoint host; in path style the request goes
        // straight to the peer's loopback port.
        QCOMPARE(reqs[0].toObject().value("host").toString(),
                 vhost ? "zeltrix." + OssPeer::endpointHost() : "127.0.0.1:" + QString::number(m_peer.port()));
        // "folder" is stored as "folder/" and a.txt was deleted again, so the second pass ends
        // with the same sorted keys.
        QCOMPARE(m_peer.keys(kBucket), QStringList({"folder/", "hello.txt"}));
    }
}

void TestAliOssRequest::rangedGet() {
    auto oss = m_peer.client(true);
    TAliOssOption options;
    // The caller writes the range without "bytes=" and the client adds it. The result is a 206
    // carrying bytes 1 to 3 inclusive of "hello.txt", which is "ell".
    options.SetValue("range", "1-3");
    const TAliOssReturnType r = oss->GetObject(kBucket, "hello.txt", &options);
    QCOMPARE(r.status, 206);
    QCOMPARE(r.body, QByteArray("ell"));
    QVERIFY(options.HasValue("range") && options.GetValue("range").isEmpty()); // used up in the caller's list
    QCOMPARE(m_peer.requests().at(0).toObject().value("headers").toObject().value("range").toString(),
             QStringLiteral("bytes=1-3"));
}

void TestAliOssRequest::multipart_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("parts"); // 0: a single PUT
    // The part size is 5242880 bytes. One byte less goes as a single PUT, and exactly that size
    // becomes a one-part upload. 12,000,000 bytes splits into 5242880 + 5242880 + 1514240, which
    // is three parts.
    QTest::newRow("just below 5 MiB") << qint64(5242879) << 0;
    QTest::newRow("exactly 5 MiB") << qint64(5242880) << 1;
    QTest::newRow("12,000,000 bytes") << qint64(12000000) << 3;
    QTest::newRow("empty file") << qint64(0) << 0;
}

void TestAliOssRequest::multipart() {
    QFETCH(qint64, size);
    QFETCH(int, parts);
    const QString path = writeFile(m_dir, "upload.bin", size);
    auto oss = m_peer.client(false);
    const TAliOssReturnType r = oss->UploadFileByMultipart(kBucket, "dir/upload.bin", path, 5242880);
    QCOMPARE(r.status, 200);
    const QJsonArray reqs = m_peer.requests();
    // Parts are PUTs carrying partNumber, and only a multipart upload starts with a POST carrying
    // "uploads". Counting all PUTs therefore gives the part count, or 1 for a single upload.
    QCOMPARE(countRequests(reqs, "PUT", "partNumber"), parts);
    QCOMPARE(countRequests(reqs, "POST", "uploads"), parts ? 1 : 0);
    QCOMPARE(countRequests(reqs, "PUT"), parts ? parts : 1);
    QCOMPARE(oss->GetObject(kBucket, "dir/upload.bin").body, fileBytes(path));
    // No unfinished multipart upload is left on the peer.
    QCOMPARE(m_peer.uploads(kBucket), 0);
}

void TestAliOssRequest::failedPartAbortsTheUpload() {
    const QString path = writeFile(m_dir, "big.bin", 12000000);
    // Every part PUT fails with 500, retries included. The upload returns that status and sends
    // exactly one DELETE with uploadId, so no parts remain and no object appears.
    m_peer.fail(500, 1000, "PUT", "partNumber");
    auto oss = m_peer.client(true);
    const TAliOssReturnType r = oss->UploadFileByMultipart(kBucket, "big.bin", path, 5242880);
    QCOMPARE(r.status, 500);
    QCOMPARE(m_peer.uploads(kBucket), 0);
    QVERIFY(!m_peer.keys(kBucket).contains("big.bin"));
    QCOMPARE(countRequests(m_peer.requests(), "DELETE", "uploadId"), 1);

    // A completion the server refuses aborts as well.
    m_peer.reset();
    m_peer.seed(kBucket, {});
    // This time the parts succeed but the completing POST, which carries uploadId, is refused with
    // 400; the abort still leaves nothing pending.
    m_peer.fail(400, 1000, "POST", "uploadId");
    QCOMPARE(oss->UploadFileByMultipart(kBucket, "big.bin", path, 5242880).status, 400);
    QCOMPARE(m_peer.uploads(kBucket), 0);
}

void TestAliOssRequest::partsGoInParallel() {
    // Six parts, each held a little at the peer: four travel at once, never more; the object is whole.
    const QString path = writeFile(m_dir, "six.bin", 6 * 5242880 - 1000);
    // Each part is held 300 ms, long enough for parts started together to overlap. With six parts
    // and a peak of four in flight, two of them wait for a free slot.
    m_peer.inject({{"delay", 300}, {"method", "PUT"}, {"query", "partNumber"}, {"count", 6}});
    auto oss = m_peer.client(true);
    QCOMPARE(oss->UploadFileByMultipart(kBucket, "six.bin", path, 5242880).status, 200);
    QCOMPARE(m_peer.maxPartsInFlight(), 4);
    QCOMPARE(countRequests(m_peer.requests(), "PUT", "partNumber"), 6);
    QCOMPARE(oss->GetObject(kBucket, "six.bin").body, fileBytes(path));
    QCOMPARE(m_peer.uploads(kBucket), 0);
}

void TestAliOssRequest::cancelAbortsTheUpload() {
    // Cancelled from another thread while its parts are under way: the upload is aborted on the server.
    const QString path = writeFile(m_dir, "cancel.bin", 3 * 5242880);
    // Parts are held 60 s, well past the canceller's 20 s deadline, so the upload can only end
    // through Cancel.
    m_peer.inject({{"delay", 60000}, {"method", "PUT"}, {"query", "partNumber"}, {"count", 3}});
    auto oss = m_peer.client(false);
    // While UploadFileByMultipart blocks the test thread, this thread polls every 20 ms. Once the
    // peer holds all three parts, or 20 s have passed, it calls Cancel on the same client.
    std::unique_ptr<QThread> canceller(QThread::create([&] {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_peer.maxPartsInFlight() < 3) // all three parts are held
            QThread::msleep(20);
        oss->Cancel();
    }));
    canceller->start();
    const TAliOssReturnType r = oss->UploadFileByMultipart(kBucket, "cancel.bin", path, 5242880);
    // The canceller is joined before the unique_ptr destroys its thread object.
    canceller->wait();
    // A cancelled result has cancelled set and status -1, while abortStatus keeps the 204 the peer
    // gave the aborting DELETE.
    QVERIFY(r.cancelled);
    QCOMPARE(r.status, -1);
    QCOMPARE(r.abortStatus, 204);
    QCOMPARE(m_peer.uploads(kBucket), 0);
    QCOMPARE(countRequests(m_peer.requests(), "DELETE", "uploadId"), 1);
    // Nothing goes out until the client is reset.
    QCOMPARE(oss->GetObject(kBucket, "hello.txt").status, -1);
    // ResetCancel clears the cancelled state, so the same client reaches the peer again.
    oss->ResetCancel();
    QCOMPARE(oss->GetObject(kBucket, "hello.txt").status, 200);
}

void TestAliOssRequest::copyAndBatchDelete() {
    auto oss = m_peer.client(false);
    // Keys containing '&', '<', spaces, '+', '?' and non-ASCII text test escaping both in request
    // paths and in the XML of the batch delete.
    m_peer.seed(kBucket, {"a&b", "x<y", "keep", "动作 1+1?.tox"});
    QCOMPARE(oss->CopyObject(kBucket, "动作 1+1?.tox", kBucket, "copy/动作.tox").status, 200);
    // Seeded bodies equal their keys, so the copy's content is the source key.
    QCOMPARE(oss->GetObject(kBucket, "copy/动作.tox").body, QString("动作 1+1?.tox").toUtf8());
    TAliOssOption quiet;
    quiet.SetValue("quiet", "true");
    const TAliOssReturnType r = oss->DeleteObjects(kBucket, {"a&b", "x<y"}, &quiet);
    QCOMPARE(r.status, 200);
    QCOMPARE(m_peer.keys(kBucket), QStringList({"copy/动作.tox", "hello.txt", "keep", "动作 1+1?.tox"}));
    // A single delete answers 204, unlike the batch delete's 200.
    QCOMPARE(oss->DeleteObject(kBucket, "keep").status, 204);
    QVERIFY(oss->ObjectExists(kBucket, "hello.txt"));
    QVERIFY(!oss->ObjectExists(kBucket, "keep"));
}

void TestAliOssRequest::bucketAcl() {
    for (bool vhost : {false, true}) {
        auto oss = m_peer.client(vhost);
        const QString bucket = vhost ? "acl-vhost" : "acl-path";
        // The ACL passed at creation is stored, then replaced through SetBucketACL. The ACL read
        // returns it as a Grant element, and the seeded bucket is still listed after the deletion.
        QCOMPARE(oss->CreateBucket(bucket, "public-read").status, 200);
        QCOMPARE(m_peer.acl(bucket), QStringLiteral("public-read"));
        QCOMPARE(oss->SetBucketACL(bucket, "private").status, 200);
        const TAliOssReturnType r = oss->GetBucketACL(bucket);
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.contains("<Grant>private</Grant>"));
        QCOMPARE(oss->DeleteBucket(bucket).status, 204);
        QVERIFY(oss->ListBucket().body.contains("<Name>zeltrix</Name>"));
    }
}

// With "preauth", an expiry in epoch seconds set here 600 s ahead, Auth builds a signed URL
// instead of sending a request.
void TestAliOssRequest::presignedUrlIsAccepted() {
    auto oss = m_peer.client(false);
    TAliOssOption o;
    o.SetValue("bucket", kBucket);
    o.SetValue("object", "hello.txt");
    o.SetValue("method", "GET");
    o.SetValue("preauth", QString::number(QDateTime::currentSecsSinceEpoch() + 600));
    // The URL is returned in body, with its signature carried as a query parameter.
    const QString url = QString::fromUtf8(oss->Auth(o).body);
    QVERIFY(url.contains("&Signature="));
    QVERIFY(m_peer.requests().isEmpty()); // nothing was sent

    QNetworkAccessManager nam;
    // A plain QNetworkAccessManager fetches the URL without the client. fromEncoded keeps the
    // escaping exactly as it was signed.
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl::fromEncoded(url.toUtf8())));
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->readAll(), QByteArray("hello.txt"));
    delete reply;
}

void TestAliOssRequest::securityTokenIsSignedAndTraceHidesSecrets() {
    OssPeer tokenPeer;
    QString error;
    // This peer requires the given security token. Without it the GET is refused with 403; after
    // SetSecurityToken it succeeds, in both addressing styles.
    QVERIFY2(tokenPeer.start(&error, "sts-token-secret-42"), qPrintable(error));
    tokenPeer.seed(kBucket, {"k"});
    const QString log = m_dir.filePath("trace.txt");
    for (bool vhost : {false, true}) {
        auto oss = tokenPeer.client(vhost);
        oss->SetDebugMode(true);
        // Both passes trace into one file. The checks then need the trace markers and the redacted
        // token and Authorization, and forbid the id, the secret and the token anywhere in the
        // file.
        oss->SetDebugLogPath(log);
        QCOMPARE(oss->GetObject(kBucket, "k").status, 403); // no token: refused
        oss->SetSecurityToken("sts-token-secret-42");
        QCOMPARE(oss->GetObject(kBucket, "k").status, 200);
    }
    const QString trace = QString::fromUtf8(fileBytes(log));
    QVERIFY(trace.contains("--REQUEST URL:"));
    QVERIFY(trace.contains("---LOG END"));
    QVERIFY(trace.contains("x-oss-security-token:[redacted]"));
    QVERIFY(trace.contains("Authorization: OSS [redacted]"));
    QVERIFY(!trace.contains(OssPeer::accessSecret()));
    QVERIFY(!trace.contains(OssPeer::accessId()));
    QVERIFY(!trace.contains("sts-token-secret-42"));
}

void TestAliOssRequest::argumentErrorsSendNothing() {
    auto oss = m_peer.client(false);
    // Runs call and returns the message of any EAliOssException it throws, or an empty string if
    // it throws none, so a call that fails to raise shows up as a mismatch.
    auto message = [](auto &&call) -> QString {
        try {
            call();
        } catch (const EAliOssException &e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(message([&] { oss->GetObject("", "k"); }), QStringLiteral("Bucket不允许为空"));
    QCOMPARE(message([&] { oss->DeleteObject(kBucket, ""); }), QStringLiteral("Object不允许为空"));
    QCOMPARE(message([&] { oss->UploadFileByFile(kBucket, "k", m_dir.filePath("missing")); }),
             QStringLiteral("文件不存在"));
    QCOMPARE(message([&] { oss->UploadFileByContent(kBucket, "k", nullptr); }), QStringLiteral("为设置Http Body"));
    TAliOssOption empty;
    empty.SetValue("content", "");
    QCOMPARE(message([&] { oss->UploadFileByContent(kBucket, "k", &empty); }), QStringLiteral("Http Body的内容非法"));
    // 1001 names is one more than the stated limit of 1000.
    QCOMPARE(message([&] { oss->CreateObjectGroup(kBucket, "g", QStringList(1001, "x")); }),
             QStringLiteral("每个Object Group最多包含1000个Object"));
    // The constructor itself refuses an empty access id or key.
    QCOMPARE(message([&] { TAliOss("", "s", "h"); }), QStringLiteral("未设置OSS服务的ACCESS ID"));
    QCOMPARE(message([&] { TAliOss("i", "", "h"); }), QStringLiteral("未设置OSS服务的ACCESS KEY"));
    // None of the refused calls reached the peer.
    QVERIFY(m_peer.requests().isEmpty());

    // Not raised, but not sent either: an unknown method, a file that vanished before it was read.
    TAliOssOption patch;
    patch.SetValue("bucket", kBucket);
    patch.SetValue("object", "k");
    patch.SetValue("method", "PATCH");
    // An unknown method yields status 0 and no headers instead of an exception.
    TAliOssReturnType r = oss->Auth(patch);
    QCOMPARE(r.status, 0);
    QVERIFY(!r.hasHeader);
    TAliOssOption gone;
    gone.SetValue("bucket", kBucket);
    gone.SetValue("object", "k");
    gone.SetValue("method", "PUT");
    // "fileUpload" names a file that doesn't exist. The result is status 0 again, with nothing
    // sent and no object created.
    gone.SetValue("fileUpload", m_dir.filePath("vanished"));
    r = oss->Auth(gone);
    QCOMPARE(r.status, 0);
    QVERIFY(m_peer.requests().isEmpty());
    QVERIFY(!m_peer.keys(kBucket).contains("k"));
}

void TestAliOssRequest::dotSegments_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("reachable"); // false: refused before anything is sent
    // Keys with a "." or ".." segment are refused, including one after an empty segment as in
    // "a//../b". Keys where dots are only part of a segment's name reach the peer.
    for (const char *key : {"a/../b.txt", "a/./b.txt", "./a.txt", "../a.txt", "a/..", "a/.", ".", "..", "a//../b"})
        QTest::newRow(key) << QString::fromLatin1(key) << false;
    for (const char *key : {"a/.b", "a..b/c.txt", "a/.../b", ".hidden", "a/b..", "..x/y"})
        QTest::newRow(key) << QString::fromLatin1(key) << true;
}

void TestAliOssRequest::dotSegments() {
    // The stack would send such a path normalised while the signature covers it as written.
    QFETCH(QString, key);
    QFETCH(bool, reachable);
    for (bool vhost : {false, true}) {
        auto oss = m_peer.client(vhost);
        TAliOssOption content;
        content.SetValue("content", "dots");
        QString refusal;
        int status = 0;
        try {
            status = oss->UploadFileByContent(kBucket, key, &content).status;
        } catch (const EAliOssException &e) {
            refusal = e.message();
        }
        if (!reachable) {
            // The refusal message must name the key, and nothing may be sent in either style.
            QVERIFY2(refusal.contains(key) && refusal.contains(QStringLiteral("路径段")), qPrintable(refusal));
            QVERIFY(m_peer.requests().isEmpty());
            continue;
        }
        QCOMPARE(status, 200);
        QVERIFY(m_peer.keys(kBucket).contains(key));
        QCOMPARE(oss->GetObject(kBucket, key).body, QByteArray("dots"));
        QCOMPARE(oss->DeleteObject(kBucket, key).status, 204);
        // Clears the log of this key's put, get and delete before the next style runs.
        m_peer.requests();
    }
}

void TestAliOssRequest::uploadContentType_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("callerType");
    QTest::addColumn<QString>("received");
    const QString form = QStringLiteral("application/x-www-form-urlencoded");
    // With no caller type, the type comes from the extension of the last segment only.
    // "dir/readme" and "a.b/c" get the form type, "x/a.b.TXT" maps to text/plain despite the upper
    // case, and ".tox" falls back to the form type.
    QTest::newRow("dir/readme: no type of its own") << "dir/readme" << QString() << form;
    QTest::newRow("a.b/c: extension c") << "a.b/c" << QString() << form;
    QTest::newRow("x/a.b.TXT") << "x/a.b.TXT" << QString() << "text/plain";
    QTest::newRow(".tox has none") << "a/b.tox" << QString() << form;
    QTest::newRow("caller wins") << "a.txt"
                                 << "application/json"
                                 << "application/json";
}

void TestAliOssRequest::uploadContentType() {
    QFETCH(QString, key);
    QFETCH(QString, callerType);
    QFETCH(QString, received);
    auto oss = m_peer.client(true);
    TAliOssOption options;
    options.SetValue("content", "x");
    if (!callerType.isEmpty())
        options.SetValue("Content-Type", callerType);
    QCOMPARE(oss->UploadFileByContent(kBucket, key, &options).status, 200);
    QCOMPARE(m_peer.requests().at(0).toObject().value("headers").toObject().value("content-type").toString(), received);
}

void TestAliOssRequest::listingParameters() {
    auto oss = m_peer.client(false);
    // No option list sends no query at all. An empty list gets delimiter "/" and max-keys 1000.
    // Given values become query parameters, where an empty delimiter is dropped while max-keys
    // keeps its default.
    QCOMPARE(oss->ListObject(kBucket).status, 200);
    TAliOssOption empty;
    QCOMPARE(oss->ListObject(kBucket, &empty).status, 200);
    TAliOssOption some;
    some.SetValue("prefix", "动作 &+/");
    some.SetValue("marker", "a");
    some.SetValue("delimiter", "");
    QCOMPARE(oss->ListObject(kBucket, &some).status, 200);
    const QJsonArray reqs = m_peer.requests();
    QCOMPARE(reqs[0].toObject().value("query").toObject(), QJsonObject());
    QCOMPARE(reqs[1].toObject().value("query").toObject(), QJsonObject({{"delimiter", "/"}, {"max-keys", "1000"}}));
    QCOMPARE(reqs[2].toObject().value("query").toObject(),
             QJsonObject({{"prefix", "动作 &+/"}, {"marker", "a"}, {"max-keys", "1000"}}));
    // Listing parameters must travel in the query and never as headers.
    for (const auto &r : reqs)
        QVERIFY(!r.toObject().value("headers").toObject().contains("prefix"));

    // Multipart listing parameters move into the caller's query list; "uploads" stays the signed sub-resource.
    TAliOssOption uploads;
    uploads.SetValue("key-marker", "a b");
    uploads.SetValue("max-uploads", "5");
    QCOMPARE(oss->ListMultipartUploads(kBucket, &uploads).status, 200);
    // The call empties the caller's top-level "key-marker" and moves its value into the nested
    // "query_string" list.
    QVERIFY(uploads.GetValue("key-marker").isEmpty());
    QCOMPARE(uploads.GetList("query_string").GetValue("key-marker"), QStringLiteral("a b"));
    // The log holds only this request, because the earlier requests() call cleared it.
    QCOMPARE(m_peer.requests().at(0).toObject().value("query").toObject(),
             QJsonObject({{"uploads", ""}, {"key-marker", "a b"}, {"max-uploads", "5"}}));
}

void TestAliOssRequest::directoryUpload() {
    QTemporaryDir local;
    QDir(local.path()).mkpath("sub/deeper");
    QDir(local.path()).mkpath("skip");
    for (const QString &name : QStringList{"a.txt", "sub/b.tox", "sub/deeper/c.bin", "skip/d.txt", "Thumbs.db"}) {
        QFile f(local.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    auto oss = m_peer.client(false);
    // A recursive upload where the "skip|Thumbs.db" pattern excludes the "skip" folder and
    // "Thumbs.db". Keys are paths relative to the folder, with or without the trailing slash.
    oss->UploadDirByMultipart(kBucket, local.path() + "/", true, "skip|Thumbs.db");
    QCOMPARE(m_peer.keys(kBucket), QStringList({"a.txt", "hello.txt", "sub/b.tox", "sub/deeper/c.bin"}));
    m_peer.reset();
    m_peer.seed(kBucket, {});
    // Without recursion only top-level files go up, and an empty pattern excludes nothing, so
    // Thumbs.db is uploaded.
    oss->UploadDirByMultipart(kBucket, local.path(), false, "");
    QCOMPARE(m_peer.keys(kBucket), QStringList({"Thumbs.db", "a.txt"}));
    try {
        // A folder that doesn't exist raises an exception instead of uploading nothing.
        oss->UploadDirByMultipart(kBucket, local.filePath("missing"), true, "");
        QFAIL("no exception");
    } catch (const EAliOssException &e) {
        QCOMPARE(e.message(), QStringLiteral("目录不存在"));
    }
}

void TestAliOssRequest::objectGroupSkipsMissingNames() {
    m_peer.seed(kBucket, {"a", "c"});
    auto oss = m_peer.client(true);
    // Only names present in the bucket are kept, so "b" is left out. Numbering counts kept parts,
    // which makes "c" part 2, and each part's ETag is quoted.
    const QString text = oss->BuildObjectGroupXml(kBucket, {"a", "b", "c"});
    QVERIFY(text.startsWith("<CreateFileGroup><Part><PartNumber>1</PartNumber><PartName>a</PartName><ETag>\""));
    QVERIFY(text.contains("<Part><PartNumber>2</PartNumber><PartName>c</PartName>"));
    QVERIFY(!text.contains("<PartName>b</PartName>"));
    QVERIFY(text.endsWith("</Part></CreateFileGroup>"));
}

void TestAliOssRequest::traceGoesToTheDataFolder() {
    auto oss = m_peer.client(false);
    oss->SetDebugMode(true);
    QCOMPARE(oss->GetObject(kBucket, "hello.txt").status, 200);
    // With debug mode on and no log path set, the trace goes to log.txt in the data folder chosen
    // in initTestCase. It includes the response data but not the access id.
    const QString trace = QString::fromUtf8(fileBytes(m_dir.filePath("data/log.txt")));
    QVERIFY(trace.contains("--RESPONSE DATA:"));
    QVERIFY(trace.contains("hello.txt"));
    QVERIFY(!trace.contains(OssPeer::accessId()));
}

QTEST_GUILESS_MAIN(TestAliOssRequest)
#include "tst_aliossrequest.moc"
