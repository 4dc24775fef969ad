#include "shell/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
bool folderWritable(const QString &dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    // Ask the file system, not the permission bits: they lie on network shares and read-only mounts.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zeltrix-write-probe-XXXXXX")));
    return probe.open();
}
} // namespace

QString AppPaths::executableDir() { return QCoreApplication::applicationDirPath(); }

QString AppPaths::chooseConfigDir(const QString &exeDir, const QString &fallback) {
    return folderWritable(exeDir) ? exeDir : fallback;
}

QString AppPaths::configDir() {
    QString dir = qEnvironmentVariable("ZELTRIX_CONFIG_DIR");
    if (dir.isEmpty())
        dir = chooseConfigDir(executableDir(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::configIni() { return QDir(configDir()).filePath(QStringLiteral("config.ini")); }
const QString &AppPaths::settingsSection() {
    static const QString s = QStringLiteral("Config");
    return s;
}

QString AppPaths::setIni() { return QDir(configDir()).filePath(QStringLiteral("set.ini")); }

QString AppPaths::dataDir() {
    QString dir = qEnvironmentVariable("ZELTRIX_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}
