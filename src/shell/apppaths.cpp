/*
 * Works out where settings and data live. configDir takes an environment override first. Without
 * one, it takes the executable's folder when that folder is writable and outside the system roots,
 * and otherwise the per-user config folder, into which files from the older nested folder are
 * moved. Every path getter calls configDir again, so the choice, the migration check and mkpath
 * are repeated on each call.
 */
#include "shell/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
const char *const kOwnFolder = "ZELTRIX";

// A canonical path exists only for an existing file; otherwise the cleaned absolute path is used,
// so "/usr/../usr/bin" still compares as "/usr/bin".
QString resolved(const QString &dir) {
    const QString absolute = QFileInfo(dir).absoluteFilePath();
    const QString canonical = QFileInfo(absolute).canonicalFilePath(); // links resolved, when it exists
    return QDir::cleanPath(canonical.isEmpty() ? absolute : canonical);
}
} // namespace

QString AppPaths::executableDir() {
    return QCoreApplication::applicationDirPath();
}

const QStringList &AppPaths::systemRoots() {
    static const QStringList roots{QStringLiteral("/usr"),    QStringLiteral("/bin"),    QStringLiteral("/sbin"),
                                   QStringLiteral("/lib"),    QStringLiteral("/lib32"),  QStringLiteral("/lib64"),
                                   QStringLiteral("/libx32"), QStringLiteral("/opt"),    QStringLiteral("/snap"),
                                   QStringLiteral("/etc"),    QStringLiteral("/var/lib")};
    return roots;
}

bool AppPaths::isSystemFolder(const QString &dir, const QStringList &roots) {
    if (dir.isEmpty())
        return false;
    const QString path = resolved(dir);
    for (const QString &root : roots) {
        const QString r = resolved(root);
        // The slash boundary makes "/usr/local" fall inside "/usr", while "/usrdata" does not.
        if (path == r || path.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool AppPaths::folderWritable(const QString &dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    // Ask the file system, not the permission bits: they lie on network shares and read-only mounts.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zeltrix-write-probe-XXXXXX")));
    // The probe is removed again when it goes out of scope; only whether it could be opened
    // matters.
    return probe.open();
}

QString AppPaths::chooseConfigDir(const QString &exeDir, const QString &fallback, const QStringList &roots) {
    // A program in a system folder never gets its settings beside it, even when run with the rights to.
    if (isSystemFolder(exeDir, roots))
        return fallback;
    return folderWritable(exeDir) ? exeDir : fallback;
}

QString AppPaths::userConfigDir() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QLatin1String(kOwnFolder));
}

QString AppPaths::oldUserConfigDir() {
    // The older location is the same folder name nested once more inside the current one.
    return QDir(userConfigDir()).filePath(QLatin1String(kOwnFolder));
}

QStringList AppPaths::migrateConfig(const QString &oldDir, const QString &newDir) {
    QStringList moved;
    const QDir from(oldDir), to(newDir);
    for (const char *name : {"config.ini", "set.ini", "oss-credentials.ini"}) {
        const QString source = from.filePath(QLatin1String(name));
        const QString target = to.filePath(QLatin1String(name));
        // A file already at the target is left in place on both sides, so an existing setting is
        // never overwritten.
        if (!QFileInfo(source).isFile() || QFileInfo::exists(target))
            continue;
        // Once the new folder cannot be created, no later file could be moved there either.
        if (!QDir().mkpath(newDir))
            break;
        // A rename keeps the file's mode (the credentials file must stay readable by its owner only).
        if (QFile::rename(source, target))
            moved << QLatin1String(name);
    }
    if (!moved.isEmpty())
        QDir().rmdir(oldDir); // only when nothing else is left there
    return moved;
}

QString AppPaths::configDir() {
    QString dir = qEnvironmentVariable("ZELTRIX_CONFIG_DIR");
    if (dir.isEmpty()) {
        dir = chooseConfigDir(executableDir(), userConfigDir());
        // Migration runs only when the per-user folder was chosen, never for an override or for
        // the executable's folder.
        if (dir == userConfigDir())
            migrateConfig(oldUserConfigDir(), dir);
    }
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::configIni() {
    return QDir(configDir()).filePath(QStringLiteral("config.ini"));
}
const QString &AppPaths::settingsSection() {
    static const QString s = QStringLiteral("Config");
    return s;
}

QString AppPaths::setIni() {
    return QDir(configDir()).filePath(QStringLiteral("set.ini"));
}

// Uses the data-dir environment override when it is set, else the platform's app data location,
// and creates the folder before returning it.
QString AppPaths::dataDir() {
    QString dir = qEnvironmentVariable("ZELTRIX_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}
