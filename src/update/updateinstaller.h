#pragma once

#include <QString>

#include <functional>

struct TFileInfo;

// The swap of the running executable for a verified download, and the clean-up after it.
namespace UpdateInstaller {

// How a swap ended. NotInstalled: it stopped before the program was touched. Restored: the new file could not
// be put in place and the old program went back. NotRestored: the old program could not go back either; it is
// left as the backup file, and the program's own name is empty.
enum class Outcome { Installed, NotInstalled, Restored, NotRestored };

struct Result {
    Outcome outcome = Outcome::NotInstalled;
    QString error; // what failed, for the log
    bool ok() const { return outcome == Outcome::Installed; }
};

// Renames from to to; on failure answers false with the reason in *error. The file system by default.
using Rename = std::function<bool(const QString &from, const QString &to, QString *error)>;

// Moves file.FileName aside to file.BackFile (an old backup is removed first) and puts file.TempFile in its
// place. When the second rename fails the backup is put back; the result says whether that worked.
Result swapFile(const TFileInfo &file, const Rename &rename = Rename());

// Whether this copy may replace itself, and why not.
enum class Replaceable { Yes, SystemFolder, ReadOnlyFolder };
// SystemFolder: the program lives in a folder of installed programs (/usr/bin and friends), which the package
// manager or the administrator keeps; ReadOnlyFolder: its folder cannot be written.
Replaceable replaceability(const QString &executablePath);

// The backup a finished update leaves beside the executable: its own name + ".~bak".
QString backupPath(const QString &executablePath);
// The verified download waiting to be swapped in: its own name + ".~tmp".
QString downloadPath(const QString &executablePath);
// Removes what an earlier update left beside the executable at start: the backup, and a download that was
// never swapped in (the update was closed between its download and its swap). Answers the files removed.
QStringList removeLeftovers(const QString &executablePath);

} // namespace UpdateInstaller
