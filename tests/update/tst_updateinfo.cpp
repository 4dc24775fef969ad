/*
 * Table-driven Qt tests for the update helpers: version comparison, parsing of the update
 * description XML, the HTTP Range header of a chunked download, and the check on which update
 * addresses may be fetched. Each _data slot lays out rows of inputs with the expected result. Its
 * paired slot fetches one row at a time and compares it against the static helper. No row depends
 * on another, so rows share no state.
 */
#include "update/updatedownload.h"
#include "update/updateinfo.h"
#include "update/updatesettings.h"

#include <QtTest>

class TestUpdateInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compareVersion_data();
    void compareVersion();
    void parse_data();
    void parse();
    void rangeHeader_data();
    void rangeHeader();
    void fetchableUrl_data();
    void fetchableUrl();
};

void TestUpdateInfo::compareVersion_data() {
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("own");
    QTest::addColumn<int>("sign");
    QTest::newRow("same") << "6.6.2.1"
                          << "6.6.2.1" << 0;
    // Parts compare as numbers: 10 beats 9 in the third part, where a text comparison would put
    // "10" before "9".
    QTest::newRow("numbers, not text") << "6.6.10.0"
                                       << "6.6.9.9" << 1;
    QTest::newRow("one part") << "7"
                              << "6.9.9.9" << 1;
    QTest::newRow("missing parts are 0") << "6.6"
                                         << "6.6.0.1" << -1;
    // Only the first four parts count, so the trailing 9 makes no difference.
    QTest::newRow("fifth part ignored") << "1.2.3.4.9"
                                        << "1.2.3.4" << 0;
    // The x reads as 0, leaving 1.0.3 against 1.0.3.
    QTest::newRow("not a number is 0") << "1.x.3"
                                       << "1.0.3" << 0;
    QTest::newRow("empty is 0.0.0.0") << ""
                                      << "0.0.0.1" << -1;
    QTest::newRow("blanks around parts") << " 2 . 1 "
                                         << "2.0.9.9" << 1;
    // A first part too large to convert is taken as 0, like text, leaving 0.1 against 0.2 and
    // hence -1.
    QTest::newRow("huge part does not overflow") << "99999999999999999999999.1"
                                                 << "0.2" << -1;
    // A part this large must still compare above 0 rather than turn negative.
    QTest::newRow("large parts") << "4294967295.0"
                                 << "0.0" << 1;
}

void TestUpdateInfo::compareVersion() {
    QFETCH(QString, offered);
    QFETCH(QString, own);
    QFETCH(int, sign);
    const qint64 d = UpdateInfo::CompareVersion(UpdateInfo::SplitVersion(offered), UpdateInfo::SplitVersion(own));
    // Only the sign is checked, folded to -1, 0 or 1, so any magnitude CompareVersion returns will
    // pass.
    QCOMPARE(d > 0 ? 1 : d < 0 ? -1 : 0, sign);
}

void TestUpdateInfo::parse_data() {
    // 64 hex characters, the length of a SHA-256 digest; the full row feeds it in upper case and
    // expects it back in lower case.
    const QByteArray sha = QByteArray(64, 'a');
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("digests");
    // The URL loses its surrounding blanks, the message keeps its line break, and the digest comes
    // back lower-cased.
    QTest::newRow("full") << QByteArray("<Root><Version>1.2.3.4</Version><Message>line 1\nline 2</Message>"
                                        "<FileList><FILE><FileURL>  http://h/z  </FileURL><SHA256>" +
                                        sha.toUpper() + "</SHA256></FILE></FileList></Root>")
                          << "1.2.3.4"
                          << "line 1\nline 2" << QStringList{"http://h/z"} << QStringList{QString::fromLatin1(sha)};
    // The root element's name is not checked and FILE matches in any case, but a FileURL under
    // Files is not read; the too-short digest 12 comes back empty, as does the absent one for a.
    QTest::newRow("any root, file in any case, Files does not count")
        << QByteArray("<Update><Version>2</Version><FileList><file><FileURL>a</FileURL></file>"
                      "<Files><FileURL>b</FileURL></Files><File><FileURL>c</FileURL><SHA256>12</SHA256></File>"
                      "</FileList></Update>")
        << "2"
        << "" << QStringList{"a", "c"} << QStringList{"", ""};
    // Element names are case-sensitive: version is skipped, so Version stays empty while Message
    // is still read.
    QTest::newRow("names match exactly") << QByteArray("<R><version>9</version><Message>m</Message></R>") << ""
                                         << "m" << QStringList{} << QStringList{};
    QTest::newRow("not XML") << QByteArray("HTTP/1.1 502 Bad Gateway") << ""
                             << "" << QStringList{} << QStringList{};
    // XML that ends early yields nothing, not even the Version that was complete before the cut.
    QTest::newRow("cut off") << QByteArray("<R><Version>9</Version><FileList><FILE>") << ""
                             << "" << QStringList{} << QStringList{};
    QTest::newRow("empty") << QByteArray() << ""
                           << "" << QStringList{} << QStringList{};
    // Entities are decoded and CDATA text is appended as it stands, blanks included.
    QTest::newRow("entities and CDATA") << QByteArray("<R><Message>a &amp; b<![CDATA[ <c> ]]></Message></R>") << ""
                                        << "a & b <c> " << QStringList{} << QStringList{};
    QByteArray gb = "<?xml version=\"1.0\" encoding=\"GB2312\"?><R><Message>";
    gb += QByteArray::fromHex("c9fdbcb6"); // 升级
    gb += "</Message></R>";
    // The encoding named in the XML declaration is used to decode the bytes.
    QTest::newRow("GB2312 declared") << gb << "" << QString::fromUtf8("升级") << QStringList{} << QStringList{};
}

void TestUpdateInfo::parse() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, version);
    QFETCH(QString, message);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, digests);
    const TUpdateInfo info = UpdateInfo::ParseUpdateInfo(xml);
    QCOMPARE(info.Version, version);
    QCOMPARE(info.UpdateMsg, message);
    QStringList gotUrls, gotDigests;
    for (const TFileInfo &f : info.FileList) {
        gotUrls << f.FileURL;
        gotDigests << f.Sha256;
    }
    QCOMPARE(gotUrls, urls);
    QCOMPARE(gotDigests, digests);
    // WinningFile is expected to pick the last entry, and to return -1 when the list is empty.
    QCOMPARE(UpdateInfo::WinningFile(info), int(urls.size()) - 1);
}

void TestUpdateInfo::rangeHeader_data() {
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("range");
    // Chunks are 10240 bytes; when what is left fits in one chunk the range is left open, so a
    // 10240-byte file takes one request.
    QTest::newRow("10240: one open range") << qint64(0) << qint64(10240) << QByteArray("bytes=0-");
    // One byte over: the first request covers bytes 0 to 10239, exactly one chunk.
    QTest::newRow("10241: first chunk") << qint64(0) << qint64(10241) << QByteArray("bytes=0-10239");
    // From 10240 only one byte is left, which fits, so the range is open again.
    QTest::newRow("10241: open last") << qint64(10240) << qint64(10241) << QByteArray("bytes=10240-");
    // 20480 + 10240 - 1 = 30719, a full chunk well before the end.
    QTest::newRow("middle") << qint64(20480) << qint64(100000) << QByteArray("bytes=20480-30719");
}

void TestUpdateInfo::rangeHeader() {
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(QByteArray, range);
    QCOMPARE(UpdateDownload::rangeHeader(position, length), range);
}

void TestUpdateInfo::fetchableUrl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Only http and https addresses with a host are accepted; file, ftp, relative and hostless
    // ones give an empty string, which the test reads as refused.
    QTest::newRow("https") << "https://update.zeltrix.com/Update.ini" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/Update.ini" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://host/Update.ini" << false;
    QTest::newRow("relative") << "Update.ini" << false;
    QTest::newRow("no host") << "http:///Update.ini" << false;
}

void TestUpdateInfo::fetchableUrl() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(!UpdateSettings::fetchableUrl(text).isEmpty(), ok);
}

QTEST_GUILESS_MAIN(TestUpdateInfo)
#include "tst_updateinfo.moc"
