/*
 * Tests how cloud access keys are found and where the cloud store settings come from. Each test
 * writes an INI file into the object's temporary directory and passes its path, and an explicit
 * QProcessEnvironment, to LoadCloudCredentials, so neither the real environment nor a real home
 * file is read. The environment pair is checked before the file. The file counts only when it is
 * readable by its owner alone and holds both key and secret. A failed lookup carries an error text
 * that must not repeat any secret or id it saw.
 */
#include "cloud/cloudcredentials.h"
#include "cloud/cloudsettings.h"
#include "session/appsettings.h"

#include <QtTest>

#include <QTemporaryDir>

class TestCloudCredentials : public QObject {
    Q_OBJECT
private slots:
    void environmentComesFirst();
    void fileMustBePrivate_data();
    void fileMustBePrivate();
    void settingsDefaultsAndOverrides();

private:
    // Every call writes the same file name, truncating what an earlier call left. The mode is set
    // only after the bytes are written and the file closed, so a read-only mode such as 0400 is
    // what the loader sees.
    QString writeCredentials(const QString &body, QFile::Permissions perms) {
        const QString path = m_dir.filePath("oss-credentials.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(body.toUtf8());
        f.close();
        f.setPermissions(perms);
        return path;
    }
    // One temporary directory for the whole test object, shared by all rows and removed with the
    // object.
    QTemporaryDir m_dir;
};

void TestCloudCredentials::environmentComesFirst() {
    const QString file = writeCredentials("[Credentials]\naccessKeyID=fileid\naccessKeySecret=filesecret\n",
                                          QFile::ReadOwner | QFile::WriteOwner);
    QProcessEnvironment env;
    env.insert("OSS_ACCESS_KEY_ID", "envid");
    env.insert("OSS_ACCESS_KEY_SECRET", "envsecret");
    env.insert("OSS_SESSION_TOKEN", "tok");
    // Both OSS_ACCESS_KEY_ID and OSS_ACCESS_KEY_SECRET are set, so "envid" wins over the file's
    // "fileid", and the token comes from OSS_SESSION_TOKEN.
    CloudCredentialsLookup c = LoadCloudCredentials(env, file);
    QVERIFY(c.found);
    QCOMPARE(c.credentials.accessKeyId, QStringLiteral("envid"));
    QCOMPARE(c.credentials.securityToken, QStringLiteral("tok"));

    env.remove("OSS_ACCESS_KEY_SECRET"); // half a pair is an error, not a fall-back to the file
    c = LoadCloudCredentials(env, file);
    QVERIFY(!c.found);
    QVERIFY(!c.error.isEmpty());
    // The error may name what is missing but must not echo the remaining environment value.
    QVERIFY(!c.error.contains("envid"));
}

void TestCloudCredentials::fileMustBePrivate_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("perms");
    QTest::addColumn<bool>("found");
    // CRLF line ends and blanks around '=' must still parse for the two accepted rows; the
    // stsToken value is present but not checked.
    const QString full = "[Credentials]\r\naccessKeyID = fileid\r\naccessKeySecret = filesecret\r\nstsToken=t\r\n";
    QTest::newRow("0600") << full << int(QFile::ReadOwner | QFile::WriteOwner) << true;
    QTest::newRow("0400") << full << int(QFile::ReadOwner) << true;
    // Any group or other read bit refuses the file even though its contents are complete.
    QTest::newRow("0644 refused") << full
                                  << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
                                  << false;
    QTest::newRow("0640 refused") << full << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) << false;
    // A private file with the id alone is not enough.
    QTest::newRow("no secret") << "[Credentials]\naccessKeyID=fileid\n"
                               << int(QFile::ReadOwner | QFile::WriteOwner) << false;
}

void TestCloudCredentials::fileMustBePrivate() {
    QFETCH(QString, body);
    QFETCH(int, perms);
    QFETCH(bool, found);
    const QString file = writeCredentials(body, QFile::Permissions(perms));
    // An empty environment leaves the file as the only possible source.
    const CloudCredentialsLookup c = LoadCloudCredentials(QProcessEnvironment(), file);
    QCOMPARE(c.found, found);
    if (found) {
        QCOMPARE(c.credentials.accessKeyId, QStringLiteral("fileid"));
        QCOMPARE(c.credentials.accessKeySecret, QStringLiteral("filesecret"));
    } else {
        QVERIFY(!c.error.isEmpty());
        QVERIFY(!c.error.contains("filesecret"));
    }
}

void TestCloudCredentials::settingsDefaultsAndOverrides() {
    // A config path that does not exist yields the defaults: bucket zeltrix and an https endpoint.
    const CloudSettings none = AppSettings(m_dir.filePath("missing.ini")).cloudSettings();
    QCOMPARE(none.bucket, QStringLiteral("zeltrix"));
    QVERIFY(none.endpoint.startsWith("https://"));
    const QString ini = m_dir.filePath("config.ini");
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Keys in [Config] override both defaults; the endpoint is taken as written, with its http
    // scheme and port.
    f.write("[Config]\r\nOssEndpoint=http://127.0.0.1:9000\r\nOssBucket=robots\r\n");
    f.close();
    const CloudSettings s = AppSettings(ini).cloudSettings();
    QCOMPARE(s.endpoint, QStringLiteral("http://127.0.0.1:9000"));
    QCOMPARE(s.bucket, QStringLiteral("robots"));
}

QTEST_GUILESS_MAIN(TestCloudCredentials)
#include "tst_cloudcredentials.moc"
