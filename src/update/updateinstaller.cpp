/*
 * Swaps a verified download in for the executable with two renames, and undoes the first when the
 * second fails. It also decides whether the executable's folder allows a swap, and names and
 * clears the two side files a swap uses. swapFile checks for the download, clears an old backup,
 * moves the program aside and then moves the download in. The Rename hook replaces the file-system
 * rename, and its error text becomes part of the Result's message.
 */
#include "update/updateinstaller.h"

#include "shell/apppaths.h"
#include "update/updateinfo.h"
#include "update/updatelog.h"

#include <QFile>
#include <QFileInfo>

namespace UpdateInstaller {

namespace {
// The default Rename is QFile::rename, with QFile's error text passed back through error; error is
// dereferenced, so it must not be null.
bool fileRename(const QString &from, const QString &to, QString *error) {
    QFile f(from);
    if (f.rename(to))
        return true;
    *error = f.errorString();
    return false;
}
} // namespace

Result swapFile(const TFileInfo &file, const Rename &renameWith) {
    // An empty std::function means the file system. A supplied rename, for example one that fails
    // on its second call, drives swapFile down the Restored or NotRestored path.
    const Rename rename = renameWith ? renameWith : Rename(fileRename);
    Result r;
    // Checked before anything moves, so a missing download ends as NotInstalled with the program
    // untouched.
    if (!QFileInfo::exists(file.TempFile)) {
        r.error = QStringLiteral("the downloaded file %1 is missing").arg(file.TempFile);
        return r;
    }
    // QFile::rename does not overwrite, so a stale backup would make the move aside fail; if it
    // cannot be removed, nothing has been touched yet.
    if (QFileInfo::exists(file.BackFile) && !QFile::remove(file.BackFile)) {
        r.error = QStringLiteral("cannot remove the old backup %1").arg(file.BackFile);
        return r;
    }
    QString why;
    if (!rename(file.FileName, file.BackFile, &why)) {
        r.error = QStringLiteral("cannot move %1 aside: %2").arg(file.FileName, why);
        return r;
    }
    // Until this rename or the restore below succeeds, nothing exists under the program's own
    // name.
    if (rename(file.TempFile, file.FileName, &why)) {
        r.outcome = Outcome::Installed;
        return r;
    }
    r.error = QStringLiteral("cannot put %1 in place: %2").arg(file.TempFile, why);
    // Put the program back as it was (a copy the failed rename may have left goes first).
    if (QFileInfo::exists(file.FileName))
        QFile::remove(file.FileName);
    if (rename(file.BackFile, file.FileName, &why)) {
        r.outcome = Outcome::Restored;
        return r;
    }
    r.outcome = Outcome::NotRestored;
    // The restore's reason is appended to the first failure, so the log shows both renames and
    // where the program now lies.
    r.error += QStringLiteral("; restoring %1 failed too: %2; the program is left as %3")
                   .arg(file.FileName, why, file.BackFile);
    return r;
}

// A system folder is reported even when it is writable; only otherwise does writability decide
// between Yes and ReadOnlyFolder.
Replaceable replaceability(const QString &executablePath) {
    const QString dir = QFileInfo(executablePath).absolutePath();
    if (AppPaths::isSystemFolder(dir))
        return Replaceable::SystemFolder;
    return AppPaths::folderWritable(dir) ? Replaceable::Yes : Replaceable::ReadOnlyFolder;
}

QString backupPath(const QString &executablePath) {
    return executablePath + QStringLiteral(".~bak");
}

QString downloadPath(const QString &executablePath) {
    return executablePath + QStringLiteral(".~tmp");
}

QStringList removeLeftovers(const QString &executablePath) {
    QStringList removed;
    // Each side file is handled on its own, so failing to remove the backup still lets the
    // download go; a failure is only logged and left out of the answer.
    for (const QString &left : {backupPath(executablePath), downloadPath(executablePath)}) {
        if (!QFileInfo::exists(left))
            continue;
        if (QFile::remove(left))
            removed << left;
        else
            qCInfo(lcUpdate) << left << "left by the last update could not be removed";
    }
    return removed;
}

} // namespace UpdateInstaller
