#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files. config.ini and set.ini live beside the executable when that folder is
// writable and is not a system folder (a portable install); otherwise in the user's configuration folder
// ~/.config/ZELTRIX/. ZELTRIX_CONFIG_DIR overrides both (the demo run and the tests use it).
class AppPaths {
public:
    // The folder for config.ini and set.ini; created when missing. Files an older version kept in
    // ~/.config/ZELTRIX/ZELTRIX/ move up to ~/.config/ZELTRIX/ the first time it is used.
    static QString configDir();
    static QString configIni();
    static QString setIni();
    // The section of both files that holds the settings: [Config].
    static const QString &settingsSection();
    // The application's data folder (logs, traces, downloads); created when missing.
    static QString dataDir();
    // The folder holding the running executable.
    static QString executableDir();

    // The user's configuration folder (~/.config/ZELTRIX) and the one older versions used beneath it.
    static QString userConfigDir();
    static QString oldUserConfigDir();

    // Folders that hold installed programs (/usr, /bin, /opt, ...): nothing of the user's is written there,
    // and a program there is updated the way it was installed.
    static const QStringList &systemRoots();
    // True when dir (links resolved) is one of roots or lies beneath one.
    static bool isSystemFolder(const QString &dir, const QStringList &roots = systemRoots());
    // Whether a file can be created in dir; asks the file system, not the permission bits.
    static bool folderWritable(const QString &dir);

    // The rule itself, for tests: exeDir when it is writable and not a system folder, else fallback.
    static QString chooseConfigDir(const QString &exeDir, const QString &fallback,
                                   const QStringList &roots = systemRoots());
    // Moves config.ini, set.ini and oss-credentials.ini from oldDir to newDir where newDir lacks them (a file
    // already in newDir wins and the old one stays). Answers the names moved.
    static QStringList migrateConfig(const QString &oldDir, const QString &newDir);
};
