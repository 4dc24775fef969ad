/*
 * Checks the pure functions of CloudNames with data-driven rows, one input and its expected result
 * per row. isValidName checks a single typed name, and canWrite checks whether a user may write to
 * a folder path. localPathBelow maps cloud path parts under a download folder. The remaining
 * helpers deal with extensions, last path parts and the home folder.
 */
#include "cloud/cloudnames.h"

#include <QDir>
#include <QtTest>

// The pure rules of the cloud folder: typed names, the write permission, and local paths of downloads.
class TestCloudNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Blanks, non-Latin letters and inner dots are accepted; empty, "." and "..", either slash
        // and control characters such as newline, tab and NUL are refused.
        QTest::newRow("plain") << "bob" << true;
        QTest::newRow("blank inside") << "my arm" << true;
        QTest::newRow("chinese") << QString::fromUtf8("机械臂") << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("trailing slash") << "a/" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("nul") << QString(QChar(0)) << false;
    }
    void typedNames() {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(CloudNames::isValidName(name), valid);
    }

    void writePermission_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("writable");
        // Writing is allowed only in Private/<user>/ and below. The match is exact and
        // case-sensitive, so bobby and Bob fail, and an empty user fails even on "Private//".
        QTest::newRow("home") << "bob"
                              << "Private/bob/" << true;
        QTest::newRow("below home") << "bob"
                                    << "Private/bob/arm/legs/" << true;
        QTest::newRow("longer name") << "bob"
                                     << "Private/bobby/" << false;
        QTest::newRow("other case") << "bob"
                                    << "Private/Bob/" << false;
        QTest::newRow("Private itself") << "bob"
                                        << "Private/" << false;
        QTest::newRow("root") << "bob"
                              << "" << false;
        QTest::newRow("elsewhere") << "bob"
                                   << "Public/bob/" << false;
        QTest::newRow("empty user") << ""
                                    << "Private//" << false;
    }
    void writePermission() {
        QFETCH(QString, user);
        QFETCH(QString, path);
        QFETCH(bool, writable);
        QCOMPARE(CloudNames::canWrite(user, path), writable);
    }

    void localPaths_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("below"); // relative to the folder, "/" separated; empty: refused
        // Any part that is "." or "..", empty, holds a backslash, a drive prefix or a control
        // character refuses the whole path. "f/./a.tox" is refused too, even though it would stay
        // inside the folder.
        QTest::newRow("file") << QStringList{"a.tox"} << "a.tox";
        QTest::newRow("nested") << QStringList{"f", "sub", "a.tox"} << "f/sub/a.tox";
        QTest::newRow("dot dot") << QStringList{"f", "..", "..", "evil.tox"} << "";
        QTest::newRow("dot") << QStringList{"f", ".", "a.tox"} << "";
        QTest::newRow("empty part") << QStringList{"f", "", "a.tox"} << "";
        QTest::newRow("backslash") << QStringList{"f", "..\\..\\evil.tox"} << "";
        QTest::newRow("drive") << QStringList{"C:", "evil.tox"} << "";
        QTest::newRow("control") << QStringList{"a\rb.tox"} << "";
    }
    void localPaths() {
        QFETCH(QStringList, parts);
        QFETCH(QString, below);
        const QString folder = QDir::tempPath() + QStringLiteral("/dl");
        const QString got = CloudNames::localPathBelow(folder, parts);
        // The expected path uses native separators, and a refused row expects a null QString.
        QCOMPARE(got, below.isEmpty() ? QString() : QDir::toNativeSeparators(folder + QLatin1Char('/') + below));
    }

    void cloudExtensionStays_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<QString>("saved");
        // The saved path keeps the chosen folder and base name but takes the cloud name's
        // extension, so arm.txt with wave.tox gives arm.tox. A dot in a folder such as u.v is no
        // extension. A cloud name without one strips the chosen extension: arm.txt gives arm.
        QTest::newRow("other extension") << "/home/u/arm.txt"
                                         << "wave.tox"
                                         << "/home/u/arm.tox";
        QTest::newRow("no extension") << "/home/u/arm"
                                      << "wave.tox"
                                      << "/home/u/arm.tox";
        QTest::newRow("dot in folder") << "/home/u.v/arm"
                                       << "wave.tox"
                                       << "/home/u.v/arm.tox";
        QTest::newRow("cloud has none") << "/home/u/arm.txt"
                                        << "README"
                                        << "/home/u/arm";
    }
    void cloudExtensionStays() {
        QFETCH(QString, chosen);
        QFETCH(QString, cloud);
        QFETCH(QString, saved);
        QCOMPARE(CloudNames::withCloudExtension(chosen, cloud), saved);
    }

    void proposalAndLastPart() {
        QCOMPARE(CloudNames::withoutExtension("wave.tox"), QString("wave"));
        // lastPart ignores a trailing slash, so a folder path yields the folder's name.
        QCOMPARE(CloudNames::lastPart("Private/bob/arm/wave.tox"), QString("wave.tox"));
        QCOMPARE(CloudNames::lastPart("Private/bob/arm/"), QString("arm"));
        // homeFolder gives the prefix that writePermission treats as the user's writable root.
        QCOMPARE(CloudNames::homeFolder("bob"), QString("Private/bob/"));
    }
};

QTEST_GUILESS_MAIN(TestCloudNames)
#include "tst_cloudnames.moc"
