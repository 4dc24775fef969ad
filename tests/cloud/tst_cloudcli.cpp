// Drives the built zeltrix-cli against the local peer, in path style and in virtual-host style through
// --proxy, and checks its output and exit status.
#include "osspeer.h"

#include <QtTest>

#include <QTemporaryDir>

namespace {
struct Run {
    int exit = -1;
    QString out;
    QString err;
};
} // namespace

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

private:
    Run cli(const QStringList &args, const QProcessEnvironment &env);
    QProcessEnvironment env(const QString &secret = OssPeer::accessSecret()) const;
    QStringList styleArgs(bool vhost) const;

    OssPeer m_peer;
    QTemporaryDir m_dir;
};

void TestCloudCli::initTestCase() {
    QString error;
    if (!m_peer.start(&error))
        QFAIL(qPrintable(error));
    QVERIFY(QFileInfo(qEnvironmentVariable("ZELTRIX_CLI")).isExecutable());
}

void TestCloudCli::init() {
    m_peer.reset();
    m_peer.seed("zeltrix", {"Private/"});
}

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
    if (vhost)
        return {"--endpoint", "http://" + OssPeer::endpointHost(), "--proxy", m_peer.proxyUrl()};
    return {"--endpoint", m_peer.pathStyleEndpoint(), "--path-style"};
}

Run TestCloudCli::cli(const QStringList &args, const QProcessEnvironment &env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZELTRIX_CLI"), QStringList{"cloud"} + args);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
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
    QCOMPARE(run({"mkdir", "Private/u/"}).exit, 0);
    QCOMPARE(run({"put", small, "Private/u/动作.tox"}).exit, 0);
    QCOMPARE(run({"put", big, "Private/u/sub/big.bin"}).exit, 0);
    QCOMPARE(run({"mv", "Private/u/动作.tox", "Private/u/动作2.tox"}).exit, 0);
    QCOMPARE(run({"put", small, "Private/u/a.tox"}).exit, 0);
    QCOMPARE(run({"mv", "Private/u/a.tox", "Private/u/b.tox"}).exit, 0);

    Run ls = run({"ls", "Private/u"});
    QCOMPARE(ls.exit, 0);
    const QStringList lines = ls.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(QRegularExpression("^f\\t6\\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\tb\\.tox$")
                .match(lines[0])
                .hasMatch());
    QCOMPARE(lines[1], QStringLiteral("d\tsub")); // the server's key order: UTF-8 bytes
    QVERIFY2(lines[2].startsWith("f\t6\t") && lines[2].endsWith("\t动作2.tox"), qPrintable(lines[2]));

    const QString back = m_dir.filePath("back/big.bin");
    QCOMPARE(run({"get", "Private/u/sub/big.bin", back}).exit, 0);
    QCOMPARE(QFileInfo(back).size(), qint64(6 * 1024 * 1024));

    QCOMPARE(run({"rm", "Private/u/b.tox"}).exit, 0);
    QCOMPARE(run({"rmdir", "Private/u"}).exit, 0);
    QCOMPARE(m_peer.keys("zeltrix").filter(QRegularExpression("^Private/u/")).size(), 0);
    QCOMPARE(m_peer.keys("zeltrix").size(), 6001);
    ls = run({"ls", "Private/u"});
    QCOMPARE(ls.exit, 0);
    QCOMPARE(ls.out, QString());
    QCOMPARE(m_peer.uploads("zeltrix"), 0);
}

void TestCloudCli::exitStatus_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("message");
    const QStringList path{"--endpoint", "PEER", "--path-style"};
    QTest::newRow("missing file") << path + QStringList{"get", "nope.tox", "LOCAL"} << OssPeer::accessSecret() << 1
                                  << "HTTP 404 NoSuchKey";
    QTest::newRow("wrong secret") << path + QStringList{"ls"} << "wrong" << 1 << "HTTP 403 SignatureDoesNotMatch";
    QTest::newRow("no connection") << QStringList{"--endpoint", "http://127.0.0.1:1", "--path-style", "ls"}
                                   << OssPeer::accessSecret() << 3 << "no connection";
    QTest::newRow("no credentials") << path + QStringList{"ls"} << "" << 3 << "no cloud credentials";
    QTest::newRow("no command") << path << OssPeer::accessSecret() << 2 << "usage";
    QTest::newRow("unknown command") << QStringList{"cp", "a", "b"} << OssPeer::accessSecret() << 2 << "usage";
    QTest::newRow("missing operand") << QStringList{"put", "a"} << OssPeer::accessSecret() << 2 << "usage";
    QTest::newRow("bad option") << QStringList{"--region", "x", "ls"} << OssPeer::accessSecret() << 2 << "usage";
}

void TestCloudCli::exitStatus() {
    QFETCH(QStringList, args);
    QFETCH(QString, secret);
    QFETCH(int, exit);
    QFETCH(QString, message);
    args.replaceInStrings("PEER", m_peer.pathStyleEndpoint());
    args.replaceInStrings("LOCAL", m_dir.filePath("x.tox"));
    QProcessEnvironment e = env(secret);
    if (secret.isEmpty()) {
        e.remove("OSS_ACCESS_KEY_ID");
        e.remove("OSS_ACCESS_KEY_SECRET");
    }
    const Run r = cli(args, e);
    QCOMPARE(r.exit, exit);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!r.err.contains(OssPeer::accessSecret()));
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
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    Run r = cli(args, e);
    QCOMPARE(r.exit, 3);
    QVERIFY(r.err.contains("others can read it"));
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    r = cli(args, e);
    QCOMPARE(r.exit, 0);
    QCOMPARE(r.out, QStringLiteral("d\tPrivate\n"));
}

QTEST_GUILESS_MAIN(TestCloudCli)
#include "tst_cloudcli.moc"
