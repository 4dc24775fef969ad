// Drives the built zeltrix-cli against the local peer, in path style and in virtual-host style through
// --proxy, and checks its output and exit status.
#include "osspeer.h"

#include "cloud/oss/aliossfilesystem.h"

#include <QtTest>

#include <QTemporaryDir>

#include <csignal>

namespace {
// Result of one run of the CLI. exit stays -1 when the process timed out or did not end normally
// (see cli), and out and err stay empty after a timeout.
struct Run {
    int exit = -1;
    QString out;
    QString err;
};
} // namespace

// Each test starts the binary named by ZELTRIX_CLI as a child process against m_peer, then checks
// its exit status, output and the peer's stored keys.
class TestCloudCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void commands_data();
    void commands();
    void exitStatus_data();
    void exitStatus();
    void credentialsFile();
    void help_data();
    void help();
    void cutDownload();
    void configKeys_data();
    void configKeys();
    void interruptAbortsTheUpload();
    void existingKeysAreKept_data();
    void existingKeysAreKept();
    void moveFolders_data();
    void moveFolders();
    void failedFolderMoveIsUndone();

private:
    Run cli(const QStringList &args, const QProcessEnvironment &env);
    QProcessEnvironment env(const QString &secret = OssPeer::accessSecret()) const;
    QStringList styleArgs(bool vhost) const;

    // Started once in initTestCase, then reset and reseeded before each test by init.
    OssPeer m_peer;
    // Holds the test's local files plus the config and data folders handed to the CLI. It is
    // shared by all tests in a run, which is why configKeys removes its config.ini again.
    QTemporaryDir m_dir;
};

// Either failure stops the whole run: without the peer or the CLI binary no test can work.
void TestCloudCli::initTestCase() {
    QString error;
    if (!m_peer.start(&error))
        QFAIL(qPrintable(error));
    QVERIFY(QFileInfo(qEnvironmentVariable("ZELTRIX_CLI")).isExecutable());
}

void TestCloudCli::init() {
    m_peer.reset();
    // Every test starts with bucket zeltrix holding only the Private/ folder marker. That is why
    // ls prints "d\tPrivate" and why commands expects 6000 + 1 keys at the end.
    m_peer.seed("zeltrix", {"Private/"});
}

// Starts from the system environment and then overrides everything the CLI reads for its account
// and storage. The session token is removed, config and data go under m_dir, and the credentials
// file points at a path that does not exist; credentialsFile swaps in a real one.
QProcessEnvironment TestCloudCli::env(const QString &secret) const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("OSS_ACCESS_KEY_ID", OssPeer::accessId());
    e.insert("OSS_ACCESS_KEY_SECRET", secret);
    e.remove("OSS_SESSION_TOKEN");
    e.insert("ZELTRIX_CONFIG_DIR", m_dir.filePath("config"));
    e.insert("ZELTRIX_DATA_DIR", m_dir.filePath("data"));
    e.insert("OSS_CREDENTIALS_FILE", m_dir.filePath("no-such-file"));
    return e;
}

QStringList TestCloudCli::styleArgs(bool vhost) const {
    // Virtual-host style uses the public endpoint name, which puts the bucket in the host, and
    // routes the request through the peer acting as proxy. Path style talks to the peer's endpoint
    // directly.
    if (vhost)
        return {"--endpoint", "http://" + OssPeer::endpointHost(), "--proxy", m_peer.proxyUrl()};
    return {"--endpoint", m_peer.pathStyleEndpoint(), "--path-style"};
}

// Builds the command line as global options, then "cloud", then the rest. For example
// ["--endpoint", E, "--lang", "en", "ls"] becomes ["--lang", "en", "cloud", "--endpoint", E,
// "ls"]. Only --lang and its value are moved.
Run TestCloudCli::cli(const QStringList &args, const QProcessEnvironment &env) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Global options (--lang) go before the command word.
    const int lang = args.indexOf("--lang");
    QStringList words = args;
    QStringList global;
    // A trailing --lang with no value is not moved; it stays among the command words.
    if (lang >= 0 && lang + 1 < words.size()) {
        global = words.mid(lang, 2);
        words.remove(lang, 2);
    }
    p.start(qEnvironmentVariable("ZELTRIX_CLI"), global + QStringList{"cloud"} + words);
    Run r;
    // After 60 s the process is killed, and the Run returns with exit -1 and no output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash counts as -1, so it can never match an expected exit code of 0 to 3.
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestCloudCli::commands_data() {
    QTest::addColumn<bool>("vhost");
    QTest::newRow("path style") << false;
    QTest::newRow("virtual-host style through --proxy") << true;
}

void TestCloudCli::commands() {
    QFETCH(bool, vhost);
    const QStringList style = styleArgs(vhost);
    const QProcessEnvironment e = env();
    // Thousands of other keys around the user's folder.
    QStringList others;
    for (int i = 0; i < 3000; ++i)
        others << QString("Private/other%1/x.tox").arg(i) << QString("Private/u-%1.tox").arg(i);
    m_peer.seed("zeltrix", others);

    // A non-ASCII local file name and cloud key, checked all the way from put through mv and ls.
    const QString small = m_dir.filePath("动作.tox");
    QFile f(small);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<tox/>");
    f.close();
    const QString big = m_dir.filePath("big.bin");
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(QByteArray(6 * 1024 * 1024, 'z'));
    b.close();

    auto run = [&](const QStringList &args) {
        const Run r = cli(style + args, e);
        if (r.exit != 0)
            qWarning() << args << r.exit << r.err;
        return r;
    };
    // After these six steps the folder holds b.tox, 动作2.tox and sub/big.bin: both renames move the
    // object and leave no source behind.
    QCOMPARE(run({"mkdir", "Private/u/"}).exit, 0);
    QCOMPARE(run({"put", small, "Private/u/动作.tox"}).exit, 0);
    QCOMPARE(run({"put", big, "Private/u/sub/big.bin"}).exit, 0);
    QCOMPARE(run({"mv", "Private/u/动作.tox", "Private/u/动作2.tox"}).exit, 0);
    QCOMPARE(run({"put", small, "Private/u/a.tox"}).exit, 0);
    QCOMPARE(run({"mv", "Private/u/a.tox", "Private/u/b.tox"}).exit, 0);

    Run ls = run({"ls", "Private/u"});
    QCOMPARE(ls.exit, 0);
    // Each line is tab separated: type, size, UTC time and name for files, or "d" and the name for
    // folders. In byte order "b.tox" and "sub" come before 动作2.tox, whose first UTF-8 byte is
    // above every ASCII byte.
    const QStringList lines = ls.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(QRegularExpression("^f\\t6\\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\tb\\.tox$")
                .match(lines[0])
                .hasMatch());
    QCOMPARE(lines[1], QStringLiteral("d\tsub")); // the server's key order: UTF-8 bytes
    QVERIFY2(lines[2].startsWith("f\t6\t") && lines[2].endsWith("\t动作2.tox"), qPrintable(lines[2]));

    // The back folder is not created by the test, so get has to write into a folder that did not
    // exist before.
    const QString back = m_dir.filePath("back/big.bin");
    QCOMPARE(run({"get", "Private/u/sub/big.bin", back}).exit, 0);
    QCOMPARE(QFileInfo(back).size(), qint64(6 * 1024 * 1024));

    QCOMPARE(run({"rm", "Private/u/b.tox"}).exit, 0);
    // rmdir is expected to remove everything under Private/u/, including sub/big.bin and the
    // folder marker.
    QCOMPARE(run({"rmdir", "Private/u"}).exit, 0);
    QCOMPARE(m_peer.keys("zeltrix").filter(QRegularExpression("^Private/u/")).size(), 0);
    // 6000 seeded keys plus the Private/ marker. None of the neighbours that start like Private/u
    // are removed.
    QCOMPARE(m_peer.keys("zeltrix").size(), 6001);
    ls = run({"ls", "Private/u"});
    QCOMPARE(ls.exit, 0);
    QCOMPARE(ls.out, QString());
    // No multipart upload may be left open, for example after the 6 MiB put.
    QCOMPARE(m_peer.uploads("zeltrix"), 0);
}

// Exit 1 means the server refused, 2 means the command line or a name was rejected before any
// request, and 3 means no connection or no usable credentials. Rows without --lang en expect the
// default Chinese text. PEER and LOCAL are replaced in exitStatus.
void TestCloudCli::exitStatus_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");
    const QString ok = OssPeer::accessSecret();
    const QStringList path{"--endpoint", "PEER", "--path-style"};
    const QStringList en{"--lang", "en"};
    QTest::newRow("missing file") << en + path + QStringList{"get", "nope.tox", "LOCAL"} << ok << 1
                                  << "HTTP 404 NoSuchKey (no such file in the cloud store)";
    QTest::newRow("missing file, Chinese") << path + QStringList{"get", "nope.tox", "LOCAL"} << ok << 1
                                           << "失败：服务器回答 HTTP 404 NoSuchKey（云存储中没有这个文件）";
    QTest::newRow("wrong secret") << en + path + QStringList{"ls"} << "wrong" << 1
                                  << "cloud ls failed: the server answered HTTP 403 SignatureDoesNotMatch (the "
                                     "signature does not match: wrong access key secret)";
    // Port 1 on the loopback address serves as an address that cannot be reached.
    QTest::newRow("no connection") << en + QStringList{"--endpoint", "http://127.0.0.1:1", "--path-style", "ls"} << ok
                                   << 3 << "Cannot reach the cloud store http://127.0.0.1:1: ";
    QTest::newRow("no connection, Chinese")
        << QStringList{"--endpoint", "http://127.0.0.1:1", "--path-style", "ls"} << ok << 3 << "无法连接云存储";
    // An empty secret makes exitStatus remove both credential variables rather than set an empty
    // secret.
    QTest::newRow("no credentials") << en + path + QStringList{"ls"} << "" << 3
                                    << "Cloud account: no cloud credentials";
    QTest::newRow("no command") << en + path << ok << 2 << "No cloud command given";
    QTest::newRow("unknown command") << en + QStringList{"cp", "a", "b"} << ok << 2 << "Unknown cloud command \"cp\"";
    QTest::newRow("missing operand") << en + QStringList{"put", "a"} << ok << 2
                                     << "Command cloud put is missing an argument";
    QTest::newRow("extra operand") << en + QStringList{"rm", "a", "b"} << ok << 2 << "Command cloud rm does not take";
    QTest::newRow("bad option") << en + QStringList{"--region", "x", "ls"} << ok << 2 << "Unknown option \"--region\"";
    QTest::newRow("option without value")
        << en + QStringList{"ls", "--bucket"} << ok << 2 << "Option --bucket needs a value";
    QTest::newRow("bad bucket name") << en + path + QStringList{"--bucket", "My_Bucket", "ls"} << ok << 2
                                     << "Not a valid bucket name: \"My_Bucket\"";
    QTest::newRow("bad bucket name, Chinese")
        << path + QStringList{"--bucket", "ab", "ls"} << ok << 2 << "存储空间名称无效：\"ab\"";
    QTest::newRow("key too long") << en + path + QStringList{"rm", QString(1024, 'k')} << ok << 2
                                  << "Not a valid name in the cloud store";
    QTest::newRow("dot segment") << en + path + QStringList{"get", "Private/../x.tox", "LOCAL"} << ok << 2
                                 << "The name \"Private/../x.tox\" has a \".\" or \"..\" segment";
    QTest::newRow("dot segment, Chinese")
        << path + QStringList{"mv", "a.tox", "./a.tox"} << ok << 2 << "含有 \".\" 或 \"..\" 路径段";
    QTest::newRow("root folder") << en + path + QStringList{"rmdir", "/"} << ok << 2 << "Not a valid name";
    QTest::newRow("no local file") << en + path + QStringList{"put", "LOCAL", "a.tox"} << ok << 2
                                   << "No such local file";
    QTest::newRow("bad proxy") << en + QStringList{"--proxy", "socks5://h:1", "ls"} << ok << 2
                               << "A proxy is http://HOST:PORT, not \"socks5://h:1\"";
    QTest::newRow("bad endpoint") << en + QStringList{"--endpoint", "ftp://x", "ls"} << ok << 2
                                  << "Not a valid cloud store address: \"ftp://x\"";
}

void TestCloudCli::exitStatus() {
    QFETCH(QStringList, args);
    QFETCH(QString, secret);
    QFETCH(int, exit);
    QFETCH(QString, message);
    args.replaceInStrings("PEER", m_peer.pathStyleEndpoint());
    args.replaceInStrings("LOCAL", m_dir.filePath("x.tox"));
    QProcessEnvironment e = env(secret);
    // With the variables removed and the credentials file absent, the CLI has no account at all.
    if (secret.isEmpty()) {
        e.remove("OSS_ACCESS_KEY_ID");
        e.remove("OSS_ACCESS_KEY_SECRET");
    }
    const Run r = cli(args, e);
    QCOMPARE(r.exit, exit);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No message may echo the peer's secret, not even the wrong-secret one.
    QVERIFY(!r.err.contains(OssPeer::accessSecret()));
    QVERIFY(!r.err.contains("usage", Qt::CaseInsensitive)); // the reason, not the whole help
    // No row may leave a local x.tox behind, including the failed get of a missing cloud file.
    QVERIFY(!QFile::exists(m_dir.filePath("x.tox")));
}

void TestCloudCli::help_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("first");
    // Help goes to standard output with exit 0 and nothing on standard error. It is Chinese by
    // default, and a --help after a subcommand still prints the cloud usage.
    QTest::newRow("cloud --help") << QStringList{"--help"} << "用法：zeltrix-cli cloud";
    QTest::newRow("cloud -h, English") << QStringList{"--lang", "en", "-h"} << "Usage: zeltrix-cli cloud";
    QTest::newRow("after a subcommand") << QStringList{"--lang", "en", "put", "--help"} << "Usage: zeltrix-cli cloud";
}

void TestCloudCli::help() {
    QFETCH(QStringList, args);
    QFETCH(QString, first);
    const Run r = cli(args, env());
    QCOMPARE(r.exit, 0);
    QVERIFY2(r.out.startsWith(first), qPrintable(r.out));
    QVERIFY(r.out.contains("OssPathStyle"));
    QCOMPARE(r.err, QString());
}

void TestCloudCli::configKeys_data() {
    QTest::addColumn<QString>("ini"); // PEER: the peer's path-style endpoint, PROXY: the peer as proxy
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("out");
    // Each body is written under [Config] with CRLF line ends. Expected output "d\tPrivate\n" is
    // the seeded folder marker, listed at the bucket root.
    QTest::newRow("path style from config.ini") << "OssEndpoint=PEER\r\nOssBucket=zeltrix\r\nOssPathStyle=1\r\n"
                                                << QStringList{"ls"} << 0 << "d\tPrivate\n";
    QTest::newRow("virtual-host style through OssProxy") << "OssEndpoint=http://oss.zeltrix.test\r\nOssProxy=PROXY\r\n"
                                                         << QStringList{"ls"} << 0 << "d\tPrivate\n";
    // The bucket "other" does not exist on the peer, so exit 1 with NoSuchBucket shows that the
    // option won over the config key.
    QTest::newRow("--bucket overrides OssBucket") << "OssEndpoint=PEER\r\nOssBucket=zeltrix\r\nOssPathStyle=1\r\n"
                                                  << QStringList{"--bucket", "other", "ls"} << 1 << "";
    // The config points at the unreachable port 1, so success shows the command-line options won.
    QTest::newRow("--endpoint and --path-style override")
        << "OssEndpoint=http://127.0.0.1:1\r\nOssProxy=http://127.0.0.1:1\r\n"
        << QStringList{"--endpoint", "PEER", "--path-style", "--proxy", "PEER", "ls"} << 0 << "d\tPrivate\n";
    QTest::newRow("--virtual-host overrides OssPathStyle")
        << "OssEndpoint=http://oss.zeltrix.test\r\nOssPathStyle=1\r\nOssProxy=PROXY\r\n"
        << QStringList{"--virtual-host", "ls"} << 0 << "d\tPrivate\n";
    QTest::newRow("a bad OssProxy is named") << "OssProxy=ftp://x:1\r\n" << QStringList{"ls"} << 2 << "";
}

void TestCloudCli::configKeys() {
    QFETCH(QString, ini);
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QString, out);
    QVERIFY(QDir().mkpath(m_dir.filePath("config")));
    QFile f(m_dir.filePath("config/config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // QString::replace returns a reference to ini, so both placeholders are replaced in place.
    ini.replace("PEER", m_peer.pathStyleEndpoint()).replace("PROXY", m_peer.proxyUrl());
    f.write("[Config]\r\n" + ini.toUtf8());
    f.close();
    args.replaceInStrings("PEER", m_peer.pathStyleEndpoint());
    const Run r = cli(args, env());
    // Removed before the comparisons: a failing QCOMPARE returns at once, and a leftover
    // config.ini in the shared config folder would be read by later runs.
    QFile::remove(f.fileName());
    QCOMPARE(r.exit, exit);
    QCOMPARE(r.out, out);
    if (exit == 1)
        QVERIFY2(r.err.contains("HTTP 404 NoSuchBucket"), qPrintable(r.err));
    if (exit == 2)
        QVERIFY2(r.err.contains("\"ftp://x:1\""), qPrintable(r.err));
}

void TestCloudCli::cutDownload() {
    // The server announces the whole length and drops the connection after 1,000 bytes.
    const QString big = m_dir.filePath("cut.bin");
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(QByteArray(300000, 'c'));
    b.close();
    const QStringList style = styleArgs(false);
    QCOMPARE(cli(style + QStringList{"put", big, "Private/cut.bin"}, env()).exit, 0);
    QVERIFY(QDir().mkpath(m_dir.filePath("cut")));
    const QString local = m_dir.filePath("cut/cut-back.bin");
    // Set only after the put, so the upload is complete. The fault applies to one GET and cuts it
    // after 1,000 of the announced 300,000 bytes.
    m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
    Run r = cli(QStringList{"--lang", "en"} + style + QStringList{"get", "Private/cut.bin", local}, env());
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains("cloud get failed: the transfer broke off"), qPrintable(r.err));
    // The broken transfer leaves no partial file at the target path.
    QVERIFY(!QFile::exists(local));

    // An existing local file stays as it was, and nothing of the cut body stays beside it.
    QFile old(local);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    m_peer.inject({{"cut", 1000}, {"method", "GET"}, {"count", 1}});
    r = cli(style + QStringList{"get", "Private/cut.bin", local}, env());
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains("传输中断"), qPrintable(r.err));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("kept"));
    // Hidden files are listed as well, so a temporary part file left beside the kept file would
    // show up here.
    QCOMPARE(QDir(m_dir.filePath("cut")).entryList(QDir::Files | QDir::Hidden), QStringList{"cut-back.bin"});
}

void TestCloudCli::credentialsFile() {
    QProcessEnvironment e = env();
    e.remove("OSS_ACCESS_KEY_ID");
    e.remove("OSS_ACCESS_KEY_SECRET");
    const QString file = m_dir.filePath("creds.ini");
    e.insert("OSS_CREDENTIALS_FILE", file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString("[Credentials]\naccessKeyID=%1\naccessKeySecret=%2\n")
                .arg(OssPeer::accessId(), OssPeer::accessSecret())
                .toUtf8());
    f.close();
    const QStringList args = styleArgs(false) + QStringList{"ls"};
    // Readable by others: the CLI refuses the file with exit 3. The same file with owner-only
    // permissions then succeeds.
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    Run r = cli(args, e);
    QCOMPARE(r.exit, 3);
    QVERIFY(r.err.contains("others can read it"));
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    r = cli(args, e);
    QCOMPARE(r.exit, 0);
    QCOMPARE(r.out, QStringLiteral("d\tPrivate\n"));
}

void TestCloudCli::interruptAbortsTheUpload() {
    const QString big = m_dir.filePath("interrupted.bin");
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    // 12 MiB, large enough that the put opens a multipart upload on the peer, which the uploads
    // count then shows.
    b.write(QByteArray(12 * 1024 * 1024, 'i'));
    b.close();
    // Parts are held long enough that Ctrl-C finds the upload open.
    m_peer.inject({{"delay", 60000}, {"method", "PUT"}, {"query", "partNumber"}, {"count", 100}});
    QProcess p;
    p.setProcessEnvironment(env());
    // Started directly rather than through cli, which would block until the process ends; the test
    // has to signal it while it runs.
    p.start(qEnvironmentVariable("ZELTRIX_CLI"),
            QStringList{"--lang", "en", "cloud"} + styleArgs(false) + QStringList{"put", big, "Private/big.bin"});
    QVERIFY(p.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_peer.uploads("zeltrix"), 1, 20000);
    // Sends SIGINT through POSIX kill, as Ctrl-C would. The CLI must then abort the open upload,
    // leaving no upload and no object.
    QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains("Interrupted.") && err.contains("The multipart upload was aborted on the server."),
             qPrintable(err));
    QCOMPARE(m_peer.uploads("zeltrix"), 0);
    QVERIFY(!m_peer.keys("zeltrix").contains("Private/big.bin"));
}

void TestCloudCli::existingKeysAreKept_data() {
    // --force is added before the command word by existingKeysAreKept. The folder row runs only
    // without --force.
    QTest::addColumn<QStringList>("args"); // LOCAL: a local file of 5 bytes
    QTest::addColumn<bool>("force");
    QTest::newRow("put") << QStringList{"put", "LOCAL", "Private/u/walk.tox"} << false;
    QTest::newRow("put --force") << QStringList{"put", "LOCAL", "Private/u/walk.tox"} << true;
    QTest::newRow("mv") << QStringList{"mv", "Private/u/x+y.tox", "Private/u/walk.tox"} << false;
    QTest::newRow("mv --force") << QStringList{"mv", "Private/u/x+y.tox", "Private/u/walk.tox"} << true;
    QTest::newRow("mv of a folder onto a folder") << QStringList{"mv", "Private/u/f", "Private/u/g"} << false;
}

void TestCloudCli::existingKeysAreKept() {
    QFETCH(QStringList, args);
    QFETCH(bool, force);
    // Seeded objects hold their own key as content. Reading walk.tox then tells which object sits
    // there: its own key if it was kept, "fresh" after a put, "Private/u/x+y.tox" after a move.
    m_peer.seed("zeltrix", {"Private/u/walk.tox", "Private/u/x+y.tox", "Private/u/f/a.tox", "Private/u/g/b.tox"});
    QFile f(m_dir.filePath("new.tox"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("fresh");
    f.close();
    args.replaceInStrings("LOCAL", f.fileName());
    if (force)
        args.prepend("--force");
    const QStringList before = m_peer.keys("zeltrix");
    const Run r = cli(QStringList{"--lang", "en"} + styleArgs(false) + args, env());
    auto fs = m_peer.fileSystem(false);
    fs->ChangeVolumn("zeltrix");
    QByteArray walk;
    QVERIFY(fs->ReadFile("Private/u/walk.tox", walk));
    if (!force) {
        QCOMPARE(r.exit, 1);
        QVERIFY2(r.err.contains("exists already in the cloud store and was kept (add --force to replace it)"),
                 qPrintable(r.err));
        // A refused command must add or remove no key at all.
        QCOMPARE(m_peer.keys("zeltrix"), before);
        QCOMPARE(walk, QByteArray("Private/u/walk.tox")); // the seeded object holds its own key
        return;
    }
    QCOMPARE(r.exit, 0);
    QCOMPARE(walk, args.contains("put") ? QByteArray("fresh") : QByteArray("Private/u/x+y.tox"));
    // After a forced mv the source key is gone; after a put nothing is required of it.
    QVERIFY(!m_peer.keys("zeltrix").contains("Private/u/x+y.tox") || args.contains("put"));
}

void TestCloudCli::moveFolders_data() {
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dest");
    // The rows cover plain names, trailing slashes, and a leading slash with a target inside a
    // folder that does not exist yet.
    QTest::newRow("names") << "Private/u/f"
                           << "Private/u/moved";
    QTest::newRow("with trailing slashes") << "Private/u/f/"
                                           << "Private/u/moved/";
    QTest::newRow("into another folder") << "/Private/u/f"
                                         << "Private/u/deep/moved";
}

void TestCloudCli::moveFolders() {
    QFETCH(QString, src);
    QFETCH(QString, dest);
    // The folder holds a nested folder marker, a name with a space and Chinese characters, and a
    // plus sign. Private/u/fx.tox shares the prefix Private/u/f without being inside the folder.
    const QStringList inside{"a.tox", "sub/", "sub/b.tox", "sub/动作 1.tox", "x+y.tox"};
    QStringList seeded{"Private/u/", "Private/u/f/", "Private/u/fx.tox"};
    for (const QString &k : inside)
        seeded << "Private/u/f/" + k;
    m_peer.seed("zeltrix", seeded);
    const Run r = cli(QStringList{"--lang", "en"} + styleArgs(false) + QStringList{"mv", src, dest}, env());
    QVERIFY2(r.exit == 0, qPrintable(r.err));
    const QStringList keys = m_peer.keys("zeltrix");
    // Turns dest into the expected folder key: strip one leading slash and add a trailing one. For
    // example "Private/u/moved" becomes "Private/u/moved/".
    QString to = dest.startsWith('/') ? dest.mid(1) : dest;
    if (!to.endsWith('/'))
        to += '/';
    QVERIFY2(keys.contains(to), qPrintable(keys.join(' ')));
    for (const QString &k : inside)
        QVERIFY2(keys.contains(to + k), qPrintable(to + k));
    QCOMPARE(keys.filter(QRegularExpression("^Private/u/f/")), QStringList());
    QVERIFY(keys.contains("Private/u/fx.tox")); // a neighbour sharing the name's start stays
    QByteArray moved;
    auto fs = m_peer.fileSystem(false);
    fs->ChangeVolumn("zeltrix");
    // Content equal to the old key shows the object was copied with its data, not recreated empty.
    QVERIFY(fs->ReadFile(to + "sub/b.tox", moved));
    QCOMPARE(moved, QByteArray("Private/u/f/sub/b.tox"));

    // Moving the folder into a folder of its own must be refused with exit 1.
    const Run again =
        cli(QStringList{"--lang", "en"} + styleArgs(false) + QStringList{"mv", dest, dest + "/in"}, env());
    QCOMPARE(again.exit, 1);
    QVERIFY2(again.err.contains("into itself"), qPrintable(again.err));
}

void TestCloudCli::failedFolderMoveIsUndone() {
    const QStringList inside{"a.tox", "b.tox", "c.tox"};
    QStringList seeded{"Private/", "Private/u/f/"};
    for (const QString &k : inside)
        seeded << "Private/u/f/" + k;
    m_peer.seed("zeltrix", seeded);
    // The copy of the second file is refused: the first is moved back, nothing is lost or left at the target.
    m_peer.failKey(403, 1, "PUT", "Private/u/g/b.tox");
    const Run r =
        cli(QStringList{"--lang", "en"} + styleArgs(false) + QStringList{"mv", "Private/u/f", "Private/u/g"}, env());
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains("cloud mv failed: the server answered HTTP 403"), qPrintable(r.err));
    QStringList keys = m_peer.keys("zeltrix");
    // Both lists are sorted before comparing, so only the set of keys counts. It has to equal the
    // seed exactly: a.tox is back in place and nothing remains under Private/u/g/.
    keys.sort();
    seeded.sort();
    QCOMPARE(keys, seeded);
}

QTEST_GUILESS_MAIN(TestCloudCli)
#include "tst_cloudcli.moc"
