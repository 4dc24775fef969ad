// Pure helpers of the operations: part plans, content types, request documents, reply readers, dates.
#include "cloud/oss/aliossutil.h"
#include "cloud/oss/aliossxml.h"
#include "cloud/oss/contenttypes.h"
#include "cloud/oss/partplan.h"

#include <QtTest>

using Parts = QList<QPair<qint64, qint64>>;

class TestAliOssDocuments : public QObject {
    Q_OBJECT
private slots:
    void planParts_data();
    void planParts();
    void contentTypes();
    void deleteDocumentEscapesOnce();
    void completeDocument();
    void objectGroupText();
    void readers();
    void malformedRepliesAreRejected_data();
    void malformedRepliesAreRejected();
    void parseDate_data();
    void parseDate();
};

void TestAliOssDocuments::planParts_data() {
    QTest::addColumn<qint64>("partSize");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<Parts>("parts");
    // The part size 5,242,880 equals 5 × 1,048,576. A file one byte smaller, or exactly that size,
    // becomes a single part covering the whole file.
    QTest::newRow("5,242,879") << qint64(5242880) << qint64(5242879) << Parts{{0, 5242879}};
    QTest::newRow("5,242,880") << qint64(5242880) << qint64(5242880) << Parts{{0, 5242880}};
    // Two full parts end at 10,485,760, and the remaining 12,000,000 - 10,485,760 = 1,514,240
    // bytes form the third part.
    QTest::newRow("12,000,000") << qint64(5242880) << qint64(12000000)
                                << Parts{{0, 5242880}, {5242880, 5242880}, {10485760, 1514240}};
    // A requested part size of 1 still gives 5,242,880-byte parts: 6,000,000 splits into 5,242,880
    // and 757,120.
    QTest::newRow("small request") << qint64(1) << qint64(6000000) << Parts{{0, 5242880}, {5242880, 757120}};
    // The requested 100,000,000 yields parts of 52,428,800. A 60,000,000-byte file therefore
    // splits into 52,428,800 and 7,571,200.
    QTest::newRow("100,000,000 part size")
        << qint64(100000000) << qint64(60000000) << Parts{{0, 52428800}, {52428800, 7571200}};
    // The requested 600,000,000 yields 524,288,000-byte parts, leaving 75,712,000 for the second
    // part.
    QTest::newRow("600,000,000 part size")
        << qint64(600000000) << qint64(600000000) << Parts{{0, 524288000}, {524288000, 75712000}};
    // An empty file gives no parts at all, not one empty part.
    QTest::newRow("empty") << qint64(5242880) << qint64(0) << Parts{};
}

void TestAliOssDocuments::planParts() {
    QFETCH(qint64, partSize);
    QFETCH(qint64, fileSize);
    QFETCH(Parts, parts);
    Parts got;
    // Each planned part is reduced to its (seekTo, length) pair, so the comparison covers both
    // offset and order.
    for (const auto &p : PlanParts(partSize, fileSize))
        got.append({p.seekTo, p.length});
    QCOMPARE(got, parts);
}

void TestAliOssDocuments::contentTypes() {
    // Lookup ignores case ("TXT" finds text/plain). An unknown extension or an empty one gives an
    // empty string.
    QCOMPARE(ContentTypeCount(), 177);
    QCOMPARE(ContentTypeOf("TXT"), QStringLiteral("text/plain"));
    QCOMPARE(ContentTypeOf("tox"), QString());
    QCOMPARE(ContentTypeOf("jpg"), QStringLiteral("image/jpeg"));
    QCOMPARE(ContentTypeOf("ice"), QStringLiteral("x-conference/x-cooltalk"));
    QCOMPARE(ContentTypeOf(""), QString());
}

void TestAliOssDocuments::deleteDocumentEscapesOnce() {
    // Each key is escaped exactly once: & becomes &amp;, not &amp;amp;. The document ends with a
    // newline.
    const QByteArray doc = OssXml::deleteDocument({"a&b", "x<y"}, "true");
    QCOMPARE(doc, QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><Delete><Quiet>true</Quiet>"
                             "<Object><Key>a&amp;b</Key></Object><Object><Key>x&lt;y</Key></Object></Delete>\n"));
    // Any Quiet value other than "true" is written as false. An empty value leaves out the Quiet
    // element entirely.
    QVERIFY(OssXml::deleteDocument({"k"}, "yes").contains("<Quiet>false</Quiet>"));
    QVERIFY(!OssXml::deleteDocument({"k"}, "").contains("Quiet"));
}

void TestAliOssDocuments::completeDocument() {
    // Part numbers count from 1 in list order, and the quotes in the ETags are escaped as &quot;.
    QCOMPARE(
        OssXml::completeDocument({"\"E1\"", "\"E2\""}),
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><CompleteMultipartUpload>"
                   "<Part><PartNumber>1</PartNumber><ETag>&quot;E1&quot;</ETag></Part>"
                   "<Part><PartNumber>2</PartNumber><ETag>&quot;E2&quot;</ETag></Part></CompleteMultipartUpload>\n"));
}

void TestAliOssDocuments::objectGroupText() {
    // Numbering follows list position, so a and c become parts 1 and 2. Unlike completeDocument,
    // the ETag quotes stay unescaped here.
    QCOMPARE(OssXml::objectGroupText({{"a", "\"1\""}, {"c", "\"3\""}}),
             QStringLiteral("<CreateFileGroup><Part><PartNumber>1</PartNumber><PartName>a</PartName><ETag>\"1\"</ETag>"
                            "</Part><Part><PartNumber>2</PartNumber><PartName>c</PartName><ETag>\"3\"</ETag></Part>"
                            "</CreateFileGroup>"));
}

void TestAliOssDocuments::readers() {
    QCOMPARE(OssXml::readUploadId("<?xml version=\"1.0\"?><InitiateMultipartUploadResult><Bucket>b</Bucket>"
                                  "<UploadId>0004B9894A22E5B1888A1E29F823</UploadId></InitiateMultipartUploadResult>"),
             std::optional<QString>("0004B9894A22E5B1888A1E29F823"));
    const auto buckets = OssXml::readBucketList(
        "<ListAllMyBucketsResult><Owner><ID>x</ID></Owner><Buckets><Bucket><CreationDate>2015-12-09T03:54:27.000Z"
        "</CreationDate><Name>zeltrix</Name></Bucket></Buckets></ListAllMyBucketsResult>");
    QVERIFY(buckets && buckets->size() == 1);
    QCOMPARE(buckets->at(0).name, QStringLiteral("zeltrix"));
    QCOMPARE(buckets->at(0).created, QDateTime(QDate(2015, 12, 9), QTime(3, 54, 27), Qt::UTC));
    // Entities are decoded in both NextMarker and Key, so a&amp;b reads as a&b. Size is kept as
    // the string "12".
    const auto page = OssXml::readObjectList(
        "<ListBucketResult><Name>b</Name><IsTruncated>true</IsTruncated><NextMarker>a&amp;b</NextMarker>"
        "<Contents><Key>a&amp;b</Key><LastModified>2015-12-09T03:54:27.000Z</LastModified><Size>12</Size>"
        "</Contents><CommonPrefixes><Prefix>d/</Prefix></CommonPrefixes></ListBucketResult>");
    QVERIFY(page && page->truncated);
    QCOMPARE(page->nextMarker, QStringLiteral("a&b"));
    QCOMPARE(page->contents.size(), 1);
    QCOMPARE(page->contents[0].key, QStringLiteral("a&b"));
    QCOMPARE(page->contents[0].size, QStringLiteral("12"));
    QCOMPARE(OssXml::readAclGrant("<AccessControlPolicy><AccessControlList><Grant>public-read</Grant>"
                                  "</AccessControlList></AccessControlPolicy>"),
             std::optional<QString>("public-read"));
    // An empty body means no delete errors: the result is an empty list, not an empty optional.
    QCOMPARE(OssXml::readDeleteErrors(""), std::optional<QStringList>(QStringList()));
    QCOMPARE(OssXml::readDeleteErrors("<DeleteResult><Error><Key>k</Key></Error></DeleteResult>"),
             std::optional<QStringList>(QStringList{"k"}));
    QCOMPARE(OssXml::readErrorCode("<Error><Code>NoSuchKey</Code></Error>"), QStringLiteral("NoSuchKey"));
}

void TestAliOssDocuments::malformedRepliesAreRejected_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("hello");
    QTest::newRow("truncated") << QByteArray("<ListBucketResult><Contents><Key>a</Key>");
    QTest::newRow("wrong root") << QByteArray("<Error><Code>x</Code></Error>");
    QTest::newRow("deep nesting") << QByteArray(QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000));
    QTest::newRow("bad date") << QByteArray("<ListAllMyBucketsResult><Buckets><Bucket><Name>n</Name><CreationDate>"
                                            "yesterday</CreationDate></Bucket></Buckets></ListAllMyBucketsResult>");
}

// Every row must be refused by all four readers. Deep nesting (5,000 levels) and an unparsable
// CreationDate count as failure just like bad XML.
void TestAliOssDocuments::malformedRepliesAreRejected() {
    QFETCH(QByteArray, xml);
    QVERIFY(!OssXml::readUploadId(xml));
    QVERIFY(!OssXml::readBucketList(xml));
    QVERIFY(!OssXml::readObjectList(xml));
    QVERIFY(!OssXml::readAclGrant(xml));
}

void TestAliOssDocuments::parseDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("with ms") << "2015-12-09T03:54:27.120Z"
                             << QDateTime(QDate(2015, 12, 9), QTime(3, 54, 27, 120), Qt::UTC);
    QTest::newRow("no ms") << "2015-12-09T03:54:27Z" << QDateTime(QDate(2015, 12, 9), QTime(3, 54, 27), Qt::UTC);
    QTest::newRow("1900") << "1900-01-01T00:00:00.000Z" << QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("garbage") << "09/12/2015" << QDateTime();
    QTest::newRow("month 13") << "2015-13-09T03:54:27Z" << QDateTime();
}

void TestAliOssDocuments::parseDate() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto got = ParseOssDateTime(text);
    // A valid expected date demands a value, and an invalid one demands an empty optional.
    // Milliseconds are optional, 1900 is accepted, and month 13 is rejected.
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected);
}

QTEST_GUILESS_MAIN(TestAliOssDocuments)
#include "tst_aliossdocuments.moc"
