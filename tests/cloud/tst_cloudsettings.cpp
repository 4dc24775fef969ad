// Where the cloud store is: the config.ini keys, their checks and the client they set up.
#include "cloud/cloudcredentials.h"
#include "cloud/cloudsettings.h"
#include "session/appsettings.h"
#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossfilesystem.h"

#include <QtTest>

#include <QTemporaryDir>

// load reads variants of config.ini through AppSettings, problem checks each field's validation
// and that openFileSystem needs a clean result, and configure inspects the client that is built.
class TestCloudSettings : public QObject {
    Q_OBJECT
private slots:
    void load_data();
    void load();
    void problem_data();
    void problem();
    void configure();

private:
    // Shared by all rows; load names each file after its data tag so rows never read each other's
    // files.
    QTemporaryDir m_dir;
};

void TestCloudSettings::load_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<bool>("pathStyle");
    QTest::addColumn<QString>("proxy");
    const QString e = CloudSettings::defaultEndpoint();
    const QString b = CloudSettings::defaultBucket();
    QTest::newRow("no file") << QByteArray() << e << b << false << "";
    QTest::newRow("no keys") << QByteArray("[Config]\r\nLang=en\r\n") << e << b << false << "";
    QTest::newRow("all four") << QByteArray("[Config]\r\nOssEndpoint=http://127.0.0.1:9000\r\nOssBucket=robots\r\n"
                                            "OssPathStyle=1\r\nOssProxy=http://proxy.lan:3128\r\n")
                              << "http://127.0.0.1:9000"
                              << "robots" << true << "http://proxy.lan:3128";
    // Section and key names match in any letter case and values are trimmed, so a blank-only proxy
    // becomes empty; a host without a scheme is kept as written.
    QTest::newRow("blanks and letter case")
        << QByteArray("[config]\r\nossendpoint = oss.example.com \r\nOSSPATHSTYLE= 1\r\nossproxy=  \r\n")
        << "oss.example.com" << b << true << "";
    // Path style is on only for the value "1"; "true" leaves it off.
    QTest::newRow("path style only for 1") << QByteArray("[Config]\r\nOssPathStyle=true\r\n") << e << b << false << "";
    // Empty values fall back to the defaults, not to empty strings.
    QTest::newRow("empty values keep the defaults")
        << QByteArray("[Config]\r\nOssEndpoint=\r\nOssBucket=\r\nOssPathStyle=0\r\n") << e << b << false << "";
}

void TestCloudSettings::load() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, endpoint);
    QFETCH(QString, bucket);
    QFETCH(bool, pathStyle);
    QFETCH(QString, proxy);
    // For example the row "no keys" uses "config-no keys.ini".
    const QString path = m_dir.filePath(QString("config-%1.ini").arg(QTest::currentDataTag()));
    // Only a null array skips writing, so "no file" reads a path that does not exist.
    if (!ini.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    const CloudSettings s = AppSettings(path).cloudSettings();
    QCOMPARE(s.endpoint, endpoint);
    QCOMPARE(s.bucket, bucket);
    QCOMPARE(s.pathStyle, pathStyle);
    QCOMPARE(s.proxy, proxy);
}

void TestCloudSettings::problem_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<int>("problem");
    using P = CloudSettings::Problem;
    QTest::newRow("defaults") << CloudSettings::defaultEndpoint() << "zeltrix"
                              << "" << int(P::None);
    // An endpoint may lack a scheme or carry a port and a trailing slash. An ftp scheme, a path or
    // user info is an Endpoint problem.
    QTest::newRow("host without scheme") << "oss.example.com"
                                         << "zeltrix"
                                         << "" << int(P::None);
    QTest::newRow("host and port") << "http://127.0.0.1:9000/"
                                   << "zeltrix"
                                   << "proxy.lan:3128" << int(P::None);
    QTest::newRow("ftp endpoint") << "ftp://oss.example.com"
                                  << "zeltrix"
                                  << "" << int(P::Endpoint);
    QTest::newRow("endpoint with a path") << "https://oss.example.com/x"
                                          << "zeltrix"
                                          << "" << int(P::Endpoint);
    QTest::newRow("endpoint with a user") << "https://u:p@oss.example.com"
                                          << "zeltrix"
                                          << "" << int(P::Endpoint);
    QTest::newRow("empty endpoint") << ""
                                    << "zeltrix"
                                    << "" << int(P::Endpoint);
    // Upper-case letters and a two-character name are Bucket problems.
    QTest::newRow("upper-case bucket") << "oss.example.com"
                                       << "Robots"
                                       << "" << int(P::Bucket);
    QTest::newRow("short bucket") << "oss.example.com"
                                  << "ab"
                                  << "" << int(P::Bucket);
    // A proxy must be http with a port and no path; a bare "proxy.lan:3128" is accepted.
    QTest::newRow("socks proxy") << "oss.example.com"
                                 << "zeltrix"
                                 << "socks5://h:1080" << int(P::Proxy);
    QTest::newRow("proxy without port") << "oss.example.com"
                                        << "zeltrix"
                                        << "http://proxy.lan" << int(P::Proxy);
    QTest::newRow("proxy with a path") << "oss.example.com"
                                       << "zeltrix"
                                       << "http://proxy.lan:1/x" << int(P::Proxy);
}

void TestCloudSettings::problem() {
    QFETCH(QString, endpoint);
    QFETCH(QString, bucket);
    QFETCH(QString, proxy);
    QFETCH(int, problem);
    CloudSettings s;
    s.endpoint = endpoint;
    s.bucket = bucket;
    s.proxy = proxy;
    QCOMPARE(int(s.problem()), problem);
    // With both id and secret given, openFileSystem returns nullptr exactly when problem() is not
    // None.
    CloudCredentials creds{"id", "secret", QString()};
    QCOMPARE(s.openFileSystem(creds) != nullptr, problem == int(CloudSettings::Problem::None));
}

void TestCloudSettings::configure() {
    CloudSettings s;
    s.endpoint = "http://127.0.0.1:9000";
    s.bucket = "robots";
    s.pathStyle = true;
    s.proxy = "http://proxy.lan:3128";
    // Valid settings with an empty secret still open no file system.
    QVERIFY(!s.openFileSystem(CloudCredentials{"id", "", QString()}));
    auto fs = s.openFileSystem(CloudCredentials{"id", "secret", "token"});
    QVERIFY(fs);
    // The bucket becomes the client's current volume.
    QCOMPARE(fs->currentVolumn(), QStringLiteral("robots"));
    // The scheme is stripped from the host name, and an http endpoint turns SSL off.
    QCOMPARE(fs->oss().Hostname(), QStringLiteral("127.0.0.1:9000"));
    QVERIFY(!fs->oss().UseSsl());
    // The URL a request is built for shows the addressing style.
    TAliOssOption presign;
    presign.SetValue("preauth", "0");
    // Called only so that RequestUrl shows the URL built for this request.
    fs->oss().GetObject("robots", "a.tox", &presign);
    // Path style puts the bucket into the path after the host and port.
    QCOMPARE(fs->oss().RequestUrl(), QStringLiteral("http://127.0.0.1:9000/robots/a.tox"));
    const auto proxy = CloudSettings::parseProxy(s.proxy);
    QVERIFY(proxy);
    QCOMPARE(proxy->type(), QNetworkProxy::HttpProxy);
    QCOMPARE(proxy->hostName(), QStringLiteral("proxy.lan"));
    QCOMPARE(proxy->port(), quint16(3128));
    // An empty proxy parses to a NoProxy value, not to an empty result, so "no proxy" counts as
    // valid.
    QCOMPARE(CloudSettings::parseProxy("")->type(), QNetworkProxy::NoProxy);

    s.pathStyle = false;
    s.endpoint = "oss.example.com";
    fs = s.openFileSystem(CloudCredentials{"id", "secret", QString()});
    // A host without a scheme turns SSL on.
    QVERIFY(fs->oss().UseSsl());
    fs->oss().GetObject("robots", "a.tox", &presign);
    // Without path style the bucket becomes a subdomain of the endpoint host.
    QCOMPARE(fs->oss().RequestUrl(), QStringLiteral("https://robots.oss.example.com/a.tox"));
}

QTEST_GUILESS_MAIN(TestCloudSettings)
#include "tst_cloudsettings.moc"
