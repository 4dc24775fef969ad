// Where settings live: the documented user folder, never beside a program in a system folder, and files
// of the older, deeper folder moved up once.
#include "shell/apppaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// A missing or unreadable file yields "<missing>", so a comparison fails with a visible value
// rather than an empty array.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reads from the source tree; the ZELTRIX_SOURCE_DIR environment variable, when set, overrides the
// directory compiled in under the same name.
QByteArray sourceFile(const QString &relative) {
    return readAll(
        QDir(qEnvironmentVariable("ZELTRIX_SOURCE_DIR", QStringLiteral(ZELTRIX_SOURCE_DIR))).filePath(relative));
}
} // namespace

class TestAppPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userFolderIsTheDocumentedOne();
    void systemFolderNeverHoldsSettings_data();
    void systemFolderNeverHoldsSettings();
    void oldFolderIsMovedUpOnce();

private:
    // Temporary folder that serves as HOME in userFolderIsTheDocumentedOne; it is removed when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void TestAppPaths::userFolderIsTheDocumentedOne() {
    // A home of its own: nothing real is looked at or written.
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    // HOME points at the temporary folder and XDG_CONFIG_HOME is cleared, so both paths derive
    // from HOME alone. Both variables are restored before any QCOMPARE can return early, so a
    // failure leaves the process environment as it found it.
    qputenv("HOME", m_dir.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString folder = AppPaths::userConfigDir();
    const QString old = AppPaths::oldUserConfigDir();
    qputenv("HOME", home);
    if (!xdg.isEmpty())
        qputenv("XDG_CONFIG_HOME", xdg);
    // The user folder is <home>/.config/ZELTRIX; the old folder sits one level deeper under the
    // same name.
    QCOMPARE(folder, m_dir.filePath(QStringLiteral(".config/ZELTRIX")));
    QCOMPARE(old, m_dir.filePath(QStringLiteral(".config/ZELTRIX/ZELTRIX")));

    // The README and the manual pages name that folder.
    const QByteArray documented = "~/" + QDir(m_dir.path()).relativeFilePath(folder).toUtf8() + '/';
    // Here documented comes out as "~/.config/ZELTRIX/". The README must name it in backticks, and
    // the manual pages must name files inside it.
    QVERIFY2(sourceFile(QStringLiteral("README.md")).contains("`" + documented + "`"), documented.constData());
    QVERIFY(sourceFile(QStringLiteral("packaging/zeltrix.1")).contains(documented + "config.ini"));
    QVERIFY(sourceFile(QStringLiteral("packaging/zeltrix-cli.1")).contains(documented + "config.ini"));
    QVERIFY(sourceFile(QStringLiteral("packaging/zeltrix-cli.1")).contains(documented + "oss-credentials.ini"));
}

void TestAppPaths::systemFolderNeverHoldsSettings_data() {
    // exeDir and the system roots, relative to a temporary folder ("" = none); "/..." stays absolute.
    QTest::addColumn<QString>("exeDir");
    // Relative entries are placed inside a per-run temporary folder by place(); rows starting with
    // "/" use the real AppPaths::systemRoots().
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<bool>("beside");
    QTest::newRow("/usr/bin") << "/usr/bin" << AppPaths::systemRoots() << false;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << AppPaths::systemRoots() << false;
    QTest::newRow("/opt") << "/opt/zeltrix" << AppPaths::systemRoots() << false;
    // Writable (even more so for root), yet a system folder: no settings beside the program.
    QTest::newRow("writable folder standing for a system folder") << "sys/bin" << QStringList{"sys"} << false;
    QTest::newRow("the system folder itself") << "sys" << QStringList{"sys"} << false;
    // link is a symbolic link to sys, so link/bin resolves into sys/bin; the expected false
    // requires the check to follow links.
    QTest::newRow("a link into a system folder") << "link/bin" << QStringList{"sys"} << false;
    // "system" begins with the characters "sys" but lies outside it, so the expected true requires
    // matching whole path components rather than string prefixes.
    QTest::newRow("a name that only starts like one") << "system/bin" << QStringList{"sys"} << true;
    QTest::newRow("a portable folder") << "portable" << QStringList{"sys"} << true;
    // This folder is never created. chooseConfigDir still falls back, yet isSystemFolder reports
    // false for it (the exception at the last check).
    QTest::newRow("a missing folder") << "missing" << QStringList{"sys"} << false;
}

void TestAppPaths::systemFolderNeverHoldsSettings() {
    QFETCH(QString, exeDir);
    QFETCH(QStringList, roots);
    QFETCH(bool, beside);
    QTemporaryDir base;
    // Making sys/bin also creates sys itself; the other three paths are left missing.
    for (const char *d : {"sys/bin", "system/bin", "portable"})
        QVERIFY(QDir().mkpath(base.filePath(QLatin1String(d))));
    QVERIFY(QFile::link(base.filePath(QStringLiteral("sys")), base.filePath(QStringLiteral("link"))));
    auto place = [&base](const QString &p) { return p.startsWith(QLatin1Char('/')) ? p : base.filePath(p); };
    for (QString &r : roots)
        r = place(r);
    const QString fallback = base.filePath(QStringLiteral("home/.config/ZELTRIX"));
    // The fallback lies under base, so no real configuration folder is touched.
    const QString chosen = AppPaths::chooseConfigDir(place(exeDir), fallback, roots);
    QCOMPARE(chosen, beside ? place(exeDir) : fallback);
    // Every row whose settings do not go beside the program counts as a system folder, except
    // "missing".
    QCOMPARE(AppPaths::isSystemFolder(place(exeDir), roots), !beside && exeDir != QLatin1String("missing"));
}

void TestAppPaths::oldFolderIsMovedUpOnce() {
    QTemporaryDir base;
    const QString newDir = base.filePath(QStringLiteral("ZELTRIX"));
    const QString oldDir = base.filePath(QStringLiteral("ZELTRIX/ZELTRIX"));
    QVERIFY(QDir().mkpath(oldDir));
    QVERIFY(writeFile(oldDir + "/config.ini", "[Config]\r\nLang=English\r\n"));
    QVERIFY(writeFile(oldDir + "/set.ini", "[Config]\r\nBaud1=9600\r\n"));
    QVERIFY(writeFile(oldDir + "/oss-credentials.ini", "[Credentials]\r\naccessKeyID=x\r\n"));
    // Owner-only permissions let the test check that they survive the move.
    QVERIFY(QFile::setPermissions(oldDir + "/oss-credentials.ini", QFile::ReadOwner | QFile::WriteOwner));

    // Returns the names of the files moved, in this order.
    QCOMPARE(AppPaths::migrateConfig(oldDir, newDir), (QStringList{"config.ini", "set.ini", "oss-credentials.ini"}));
    QCOMPARE(readAll(newDir + "/config.ini"), QByteArray("[Config]\r\nLang=English\r\n"));
    QCOMPARE(readAll(newDir + "/set.ini"), QByteArray("[Config]\r\nBaud1=9600\r\n"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Group and other read/write bits must still be clear after the move.
    QCOMPARE(QFile::permissions(newDir + "/oss-credentials.ini") & others, QFile::Permissions()); // still private
    QVERIFY(!QFileInfo::exists(oldDir));                                                          // emptied and gone
    // A second run finds no old folder and moves nothing; this empty result is what makes the move
    // happen once.
    QVERIFY(AppPaths::migrateConfig(oldDir, newDir).isEmpty());

    // A file at the new place wins; the old one is left alone.
    QVERIFY(QDir().mkpath(oldDir));
    QVERIFY(writeFile(oldDir + "/config.ini", "[Config]\r\nLang=Chinese\r\n"));
    // config.ini already exists at the new place, so nothing moves, the list is empty and neither
    // file changes.
    QVERIFY(AppPaths::migrateConfig(oldDir, newDir).isEmpty());
    QCOMPARE(readAll(newDir + "/config.ini"), QByteArray("[Config]\r\nLang=English\r\n"));
    QCOMPARE(readAll(oldDir + "/config.ini"), QByteArray("[Config]\r\nLang=Chinese\r\n"));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
