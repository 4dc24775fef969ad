#pragma once

#include <QString>

struct TFileInfo;

// The swap of the running executable for a verified download, and the clean-up after it.
namespace UpdateInstaller {

struct Result {
    bool ok = false;
    QString error; // what failed, for the log
};

// Moves file.FileName aside to file.BackFile (an old backup is removed first) and puts file.TempFile in its
// place. When the second rename fails the backup is put back, so the program stays as it was.
Result swapFile(const TFileInfo &file);

// True when this copy cannot replace itself: its folder is not writable, or it lives in a folder that the
// system's package manager owns (/usr/bin and friends). Such an installation is updated by that manager.
bool packageManaged(const QString &executablePath);

// The backup a finished update leaves beside the executable: its own name + ".~bak".
QString backupPath(const QString &executablePath);
// Removes that backup at start; answers whether one is gone (false also when there was none).
bool removeLeftBackup(const QString &executablePath);

} // namespace UpdateInstaller
