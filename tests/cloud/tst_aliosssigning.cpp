// Known answers for the request pipeline's pure part: URL, headers, string to sign, signature, pre-signed
// URLs. The expected signatures were computed with the ali-oss SDK's signUtils.computeSignature.
#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliosssigner.h"
#include "cloud/oss/aliossutil.h"

#include <QtTest>

// Checks the pure part of request signing against fixed answers: OssSigning::plan, EncodeObjectKey
// with DecodePercent, and GmtDateText. Each data function fills QTest rows (request options,
// client style, token and expected strings), and its test slot builds settings, calls plan with
// the fixed clock and compares the plan's URL, string to sign, signature and headers. The
// anonymous-namespace helpers give every test the same credentials, host and time, so signatures
// match byte for byte. Validation rows expect plan to throw EAliOssException with an exact
// message. The metatype declaration lets TAliOssOption be a QTest column type.
Q_DECLARE_METATYPE(TAliOssOption)

namespace {
// The id shows up in Authorization and in presigned URLs. The secret keys every expected
// signature, so changing it invalidates all of them.
const QString kId = QStringLiteral("LTAIzeltrixTest1");
const QString kSecret = QStringLiteral("zeltrixTestSecret0123456789abc");
// The text fixedNow must render as. It is both the Date header and the fourth line of every string
// to sign.
const QString kDate = QStringLiteral("Wed, 09 Dec 2015 03:54:27 GMT");

// Same instant as kDate, given in UTC. Passing it to plan keeps the Date header, and so each
// signature, the same on every run.
QDateTime fixedNow() {
    return QDateTime(QDate(2015, 12, 9), QTime(3, 54, 27), Qt::UTC);
}

OssClientSettings settings(bool domainStyle) {
    OssClientSettings s;
    s.accessId = kId;
    s.accessKey = kSecret;
    s.hostname = QStringLiteral("oss.zeltrix.test");
    s.useSsl = false;
    s.domainStyle = domainStyle;
    return s;
}

// Sets the three keys plan reads for every request. An object of "/" means a bucket-level request,
// as the listing, ACL and delete rows show.
TAliOssOption request(const QString &method, const QString &bucket, const QString &object) {
    TAliOssOption o;
    o.SetValue(QStringLiteral("method"), method);
    o.SetValue(QStringLiteral("bucket"), bucket);
    o.SetValue(QStringLiteral("object"), object);
    return o;
}

// Keeps the order of p.headers, so comparing it with a QStringList checks header order as well as
// membership.
QStringList headerNames(const OssRequestPlan &p) {
    QStringList names;
    for (const auto &h : p.headers)
        names << h.first;
    return names;
}
} // namespace

class TestAliOssSigning : public QObject {
    Q_OBJECT
private slots:
    void signing_data();
    void signing();
    void headersSentAndSigned();
    void presignedUrls_data();
    void presignedUrls();
    void encodeObjectKey_data();
    void encodeObjectKey();
    void validationErrors_data();
    void validationErrors();
    void gmtDateIsEnglish();
};

// The expected strings to sign read, line by line: method, Content-MD5, Content-Type, date, the
// x-oss headers, then the canonical resource /bucket/key with any signed sub-resource.
void TestAliOssSigning::signing_data() {
    QTest::addColumn<TAliOssOption>("options");
    QTest::addColumn<bool>("domainStyle");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("stringToSign");
    QTest::addColumn<QString>("signature");

    // The worked example: a file body with no known content type, virtual-host style.
    TAliOssOption worked = request("PUT", "zeltrix", "a/b.tox");
    // An empty Content-Type replaces the default, so that line of the string to sign stays empty.
    // The upload path does not exist, yet planning is still expected to succeed and no Content-MD5
    // appears.
    worked.SetValue("Content-Type", "");
    worked.SetValue("fileUpload", "/nonexistent/b.tox");
    QTest::newRow("worked example") << worked << true << ""
                                    << "http://zeltrix.oss.zeltrix.test/a/b.tox"
                                    << "PUT\n\n\n" + kDate + "\n/zeltrix/a/b.tox"
                                    << "3iHLmx5Vkw8jjeIXpqkV47TXCig=";

    // The default content type together with the newlines around it. Rows that set no Content-Type
    // expect an empty MD5 line before it.
    const QString form = "\napplication/x-www-form-urlencoded\n";
    // An empty bucket with object "/" gives the bare host and resource "/" in both styles. The
    // string to sign does not depend on the style, so both rows share one signature.
    QTest::newRow("bucket listing") << request("GET", "", "/") << true << ""
                                    << "http://oss.zeltrix.test"
                                    << "GET\n" + form + kDate + "\n/"
                                    << "sY1DlRJKlVYqftiwCWqgcG8Oyyo=";
    QTest::newRow("bucket listing, path style") << request("GET", "", "/") << false << ""
                                                << "http://oss.zeltrix.test"
                                                << "GET\n" + form + kDate + "\n/"
                                                << "sY1DlRJKlVYqftiwCWqgcG8Oyyo=";

    // The sub-resource becomes ?acl in the URL and in the signed resource. In virtual-host style
    // the URL drops the path, but the signed resource still reads /zeltrix/?acl, so both styles
    // sign the same.
    TAliOssOption acl = request("GET", "zeltrix", "/");
    acl.SetValue("sub_resource", "acl");
    QTest::newRow("bucket acl, virtual host") << acl << true << ""
                                              << "http://zeltrix.oss.zeltrix.test?acl"
                                              << "GET\n" + form + kDate + "\n/zeltrix/?acl"
                                              << "BonF1L993pQD5Rx4bponmxUIHYM=";
    QTest::newRow("bucket acl, path style") << acl << false << ""
                                            << "http://oss.zeltrix.test/zeltrix/?acl"
                                            << "GET\n" + form + kDate + "\n/zeltrix/?acl"
                                            << "BonF1L993pQD5Rx4bponmxUIHYM=";

    // Set as uploadId then partNumber, yet both the URL and the resource list partNumber first, so
    // the parameters are sorted by name.
    TAliOssOption part = request("PUT", "zeltrix", "big.bin");
    part.SetValue("uploadId", "0123ABCD");
    part.SetValue("partNumber", "3");
    QTest::newRow("upload part") << part << true << ""
                                 << "http://zeltrix.oss.zeltrix.test/big.bin?partNumber=3&uploadId=0123ABCD"
                                 << "PUT\n" + form + kDate + "\n/zeltrix/big.bin?partNumber=3&uploadId=0123ABCD"
                                 << "DNAh/6gVHgeeJ71O+kXONc3Mk2Y=";

    TAliOssOption two = request("GET", "zeltrix", "k.txt");
    // The headers are given in mixed case and in the order b then a. The string to sign lowercases
    // them and sorts them: x-oss-meta-a:1 comes before x-oss-meta-b:2.
    two.GetList("headers").SetValue("x-oss-meta-b", "2");
    two.GetList("headers").SetValue("X-OSS-Meta-A", "1");
    QTest::newRow("two x-oss headers") << two << true << ""
                                       << "http://zeltrix.oss.zeltrix.test/k.txt"
                                       << "GET\n" + form + kDate + "\nx-oss-meta-a:1\nx-oss-meta-b:2\n/zeltrix/k.txt"
                                       << "tjU1h+hMO4saoiRkoh207Jt8BGQ=";

    TAliOssOption empty = request("DELETE", "zeltrix", "k.txt");
    empty.SetValue("Content-Type", "");
    QTest::newRow("empty headers") << empty << false << ""
                                   << "http://oss.zeltrix.test/zeltrix/k.txt"
                                   << "DELETE\n\n\n" + kDate + "\n/zeltrix/k.txt"
                                   << "bUnIkCE8xM/66wwUsQ073+PUT1A=";

    // The key is percent-encoded in the URL and raw in the string to sign; query parameters are not signed.
    TAliOssOption chinese = request("GET", "zeltrix", "Private/用户/a b&c+d?.tox");
    // Query parameters are percent-encoded into the URL, with the space as %20, but they are left
    // out of the signed resource.
    chinese.GetList("query_string").SetValue("prefix", "a b");
    QTest::newRow("encoded key")
        << chinese << true << ""
        << "http://zeltrix.oss.zeltrix.test/Private/%E7%94%A8%E6%88%B7/a%20b%26c%2Bd%3F.tox?prefix=a%20b"
        << "GET\n" + form + kDate + "\n/zeltrix/Private/用户/a b&c+d?.tox"
        << "dltFyC3BxZnp+gfQ7Fg7kHAsw20=";

    // A security token in the settings, not in the options, adds an x-oss-security-token line
    // among the signed headers.
    QTest::newRow("security token") << request("GET", "zeltrix", "k.txt") << true << "tok-123"
                                    << "http://zeltrix.oss.zeltrix.test/k.txt"
                                    << "GET\n" + form + kDate + "\nx-oss-security-token:tok-123\n/zeltrix/k.txt"
                                    << "02AoQWQHxCm1BI9ztFQhaFjCrlg=";

    TAliOssOption content = request("POST", "zeltrix", "/");
    content.SetValue("sub_resource", "delete");
    content.SetValue("Content-Type", "application/xml");
    // A content value makes plan fill the Content-MD5 line with a digest of the body, next to the
    // explicit application/xml type.
    content.SetValue("content", "hello world");
    QTest::newRow("body with Content-MD5")
        << content << false << ""
        << "http://oss.zeltrix.test/zeltrix/?delete"
        << "POST\nXrY7u+Ae7tCTyyK7j1rNww==\napplication/xml\n" + kDate + "\n/zeltrix/?delete"
        << "ezg353BHHJ7TUpgLH8wLrc9fYS0=";
}

void TestAliOssSigning::signing() {
    QFETCH(TAliOssOption, options);
    QFETCH(bool, domainStyle);
    QFETCH(QString, token);
    QFETCH(QString, url);
    QFETCH(QString, stringToSign);
    QFETCH(QString, signature);
    // The token is set before plan is called, because plan reads it from the settings.
    OssClientSettings s = settings(domainStyle);
    s.securityToken = token;
    const OssRequestPlan p = OssSigning::plan(options, s, fixedNow());
    QCOMPARE(p.url, url);
    QCOMPARE(p.stringToSign, stringToSign);
    QCOMPARE(p.signature, signature);
    // The Authorization value is "OSS ", the access id, a colon and the signature, with no spaces
    // around the colon.
    QCOMPARE(p.header("Authorization"), "OSS " + kId + ":" + signature);
    QCOMPARE(p.header("Date"), kDate);
}

void TestAliOssSigning::headersSentAndSigned() {
    // Empty headers are not sent; the default content type is sent and signed.
    TAliOssOption worked = request("PUT", "zeltrix", "a/b.tox");
    worked.SetValue("Content-Type", "");
    worked.SetValue("fileUpload", "/x/b.tox");
    OssRequestPlan p = OssSigning::plan(worked, settings(true), fixedNow());
    // The empty Content-Type is not sent, so only these three headers remain, in this order.
    QCOMPARE(headerNames(p), QStringList({"Date", "Host", "Authorization"}));
    QCOMPARE(p.header("Host"), QStringLiteral("zeltrix.oss.zeltrix.test"));

    TAliOssOption get = request("HEAD", "zeltrix", "k");
    p = OssSigning::plan(get, settings(false), fixedNow());
    // HEAD with no Content-Type option still sends the default type. In path style the Host header
    // is the bare hostname.
    QCOMPARE(p.header("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    QCOMPARE(p.header("Host"), QStringLiteral("oss.zeltrix.test"));
    QVERIFY(get.HasList("headers") && get.HasList("query_string")); // added for the caller

    // An empty content still yields a body of zero bytes and its digest.
    TAliOssOption init = request("POST", "zeltrix", "k");
    init.SetValue("content", "");
    p = OssSigning::plan(init, settings(true), fixedNow());
    // A zero-length content still yields a Content-MD5 header, even though the body stays empty.
    QCOMPARE(p.header("Content-Md5"), QStringLiteral("1B2M2Y8AsgTpgAmY7PhCfg=="));
    QVERIFY(p.body.isEmpty());

    // A caller header replaces the default of the same name, whatever its letter case.
    TAliOssOption ct = request("PUT", "zeltrix", "k");
    // The lowercase caller header replaces the default Content-Type, so the string to sign has an
    // empty MD5 line and then text/plain.
    ct.GetList("headers").SetValue("content-type", "text/plain");
    p = OssSigning::plan(ct, settings(true), fixedNow());
    QCOMPARE(p.header("Content-Type"), QStringLiteral("text/plain"));
    QVERIFY(p.stringToSign.startsWith("PUT\n\ntext/plain\n"));
}

void TestAliOssSigning::presignedUrls_data() {
    QTest::addColumn<QString>("preauth");
    QTest::addColumn<QString>("expected");
    // A preauth of "0" still marks the plan presigned but yields the plain URL with no query. A
    // time stamp becomes Expires, and the signature is URL-encoded, with + as %2B and = as %3D.
    QTest::newRow("zero: plain URL") << "0"
                                     << "http://zeltrix.oss.zeltrix.test/a/b.tox";
    QTest::newRow("time stamp") << "1450000000"
                                << "http://zeltrix.oss.zeltrix.test/a/b.tox?OSSAccessKeyId=" + kId +
                                       "&Expires=1450000000&Signature=q5k9SOZPqa5TrxKUu%2BTPoiN1MXg%3D";
}

void TestAliOssSigning::presignedUrls() {
    QFETCH(QString, preauth);
    QFETCH(QString, expected);
    TAliOssOption o = request("GET", "zeltrix", "a/b.tox");
    o.SetValue("preauth", preauth);
    const OssRequestPlan p = OssSigning::plan(o, settings(true), fixedNow());
    QVERIFY(p.presigned);
    QCOMPARE(p.presignedUrl, expected);
}

void TestAliOssSigning::encodeObjectKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("encoded");
    // A slash and the printable characters listed below stay as they are. Everything else becomes
    // %XX of its UTF-8 bytes in uppercase hex: two Chinese characters give six escapes.
    QTest::newRow("space") << "a b"
                           << "a%20b";
    QTest::newRow("ampersand") << "a&b"
                               << "a%26b";
    QTest::newRow("plus") << "a+b"
                          << "a%2Bb";
    QTest::newRow("question mark") << "a?b"
                                   << "a%3Fb";
    QTest::newRow("chinese") << "动作.tox"
                             << "%E5%8A%A8%E4%BD%9C.tox";
    QTest::newRow("slash stays") << "a/b/c"
                                 << "a/b/c";
    QTest::newRow("other printable stays") << "~!$'(),;=@:-._"
                                           << "~!$'(),;=@:-._";
    QTest::newRow("fifteen specials") << "*<>#%\"{}|\\^[]`"
                                      << "%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60";
    // Built as a QString so the DEL and tab control characters stay in the key and come out as %7F
    // and %09.
    QTest::newRow("DEL and tab") << QString("a\x7f\tb") << "a%7F%09b";
}

void TestAliOssSigning::encodeObjectKey() {
    QFETCH(QString, key);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeObjectKey(key), encoded);
    // Each row also checks the reverse direction: decoding the expected text gives the key back.
    QCOMPARE(DecodePercent(encoded), key);
}

void TestAliOssSigning::validationErrors_data() {
    QTest::addColumn<TAliOssOption>("options");
    QTest::addColumn<QString>("message");
    // The message quotes the rejected name. An uppercase name and the three-letter name "ze" both
    // fail the bucket rule.
    QTest::newRow("bucket") << request("GET", "Zeltrix", "k") << "\"Zeltrix\"未通过Bucket名称规则校验";
    QTest::newRow("short bucket") << request("GET", "ze", "k") << "\"ze\"未通过Bucket名称规则校验";
    // An empty bucket passes only for a GET of "/" (the bucket-listing row). A PUT of the same is
    // rejected.
    QTest::newRow("empty bucket, not a listing") << request("PUT", "", "/") << "\"\"未通过Bucket名称规则校验";
    QTest::newRow("empty key") << request("GET", "zeltrix", "") << "\"\"未通过Object名称规则校验";
    // A key of 1,024 characters, an empty key and a key with a line break all fail the object
    // rule.
    QTest::newRow("long key") << request("GET", "zeltrix", QString(1024, 'k'))
                              << "\"" + QString(1024, 'k') + "\"未通过Object名称规则校验";
    QTest::newRow("line break") << request("GET", "zeltrix", "a\nb") << "\"a\nb\"未通过Object名称规则校验";
    TAliOssOption acl = request("PUT", "zeltrix", "/");
    // An x-oss-acl header is checked too: "Public" is not one of the three allowed values.
    acl.GetList("headers").SetValue("x-oss-acl", "Public");
    QTest::newRow("acl") << acl << "Public:ACL不在允许范围,目前仅允许(private,public-read,public-read-write三种权限)";
}

void TestAliOssSigning::validationErrors() {
    QFETCH(TAliOssOption, options);
    QFETCH(QString, message);
    try {
        OssSigning::plan(options, settings(true), fixedNow());
        // Reached only if plan returns normally. QFAIL then ends the test as failed.
        QFAIL("no exception");
    } catch (const EAliOssException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestAliOssSigning::gmtDateIsEnglish() {
    // A Chinese default locale would give localised day and month names if the default locale were
    // used, so the expected English text proves it is not.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCOMPARE(GmtDateText(fixedNow()), kDate);
    // The second date checks zero padding of the day, hour, minute and second.
    QCOMPARE(GmtDateText(QDateTime(QDate(2024, 2, 4), QTime(23, 5, 9), Qt::UTC)),
             QStringLiteral("Sun, 04 Feb 2024 23:05:09 GMT"));
    // Restores the C locale so the Chinese setting does not carry over into code that runs
    // afterwards.
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestAliOssSigning)
#include "tst_aliosssigning.moc"
