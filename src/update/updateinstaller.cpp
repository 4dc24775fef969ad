#include "update/updateinstaller.h"

#include "update/updateinfo.h"
#include "update/updatelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace UpdateInstaller {

namespace {
bool folderWritable(const QString &dir) {
    // Ask the file system, not the permission bits: they do not tell about read-only mounts.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zeltrix-update-probe-XXXXXX")));
    return probe.open();
}

QString describe(const QFile &f) {
    return f.errorString();
}
} // namespace

Result swapFile(const TFileInfo &file) {
    Result r;
    if (!QFileInfo::exists(file.TempFile)) {
        r.error = QStringLiteral("the downloaded file %1 is missing").arg(file.TempFile);
        return r;
    }
    if (QFileInfo::exists(file.BackFile) && !QFile::remove(file.BackFile)) {
        r.error = QStringLiteral("cannot remove the old backup %1").arg(file.BackFile);
        return r;
    }
    QFile current(file.FileName);
    if (!current.rename(file.BackFile)) {
        r.error = QStringLiteral("cannot move %1 aside: %2").arg(file.FileName, describe(current));
        return r;
    }
    QFile fresh(file.TempFile);
    if (!fresh.rename(file.FileName)) {
        r.error = QStringLiteral("cannot put %1 in place: %2").arg(file.TempFile, describe(fresh));
        // Put the program back as it was (a copy the failed rename may have left goes first).
        if (QFileInfo::exists(file.FileName))
            QFile::remove(file.FileName);
        QFile back(file.BackFile);
        if (!back.rename(file.FileName))
            r.error += QStringLiteral("; restoring %1 failed too: %2").arg(file.FileName, describe(back));
        return r;
    }
    r.ok = true;
    return r;
}

bool packageManaged(const QString &executablePath) {
    const QString absolute = QFileInfo(executablePath).absolutePath();
    const QString canonical = QFileInfo(absolute).canonicalFilePath(); // links resolved, when the folder exists
    const QString dir = canonical.isEmpty() ? absolute : canonical;
    static const char *const systemDirs[] = {"/usr/bin",   "/usr/sbin", "/bin",         "/sbin",
                                             "/usr/games", "/usr/lib",  "/usr/libexec", "/opt"};
    for (const char *d : systemDirs) {
        const QString s = QLatin1String(d);
        if (dir == s || dir.startsWith(s + QLatin1Char('/')))
            return true;
    }
    return !folderWritable(dir);
}

QString backupPath(const QString &executablePath) {
    return executablePath + QStringLiteral(".~bak");
}

bool removeLeftBackup(const QString &executablePath) {
    const QString bak = backupPath(executablePath);
    if (!QFileInfo::exists(bak))
        return false;
    if (!QFile::remove(bak)) {
        qCInfo(lcUpdate) << "the backup" << bak << "of the last update could not be removed";
        return false;
    }
    return true;
}

} // namespace UpdateInstaller
