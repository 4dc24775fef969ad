#pragma once

#include <QString>

// Where the program keeps its files. config.ini and set.ini live beside the executable when that folder is
// writable (a portable install); otherwise in the user's configuration folder. ZELTRIX_CONFIG_DIR overrides
// both (the demo run and the tests use it).
class AppPaths {
public:
    // The folder for config.ini and set.ini; created when missing.
    static QString configDir();
    static QString configIni();
    static QString setIni();
    // The section of both files that holds the settings: [Config].
    static const QString &settingsSection();
    // The application's data folder (logs, traces, downloads); created when missing.
    static QString dataDir();
    // The folder holding the running executable.
    static QString executableDir();

    // The rule itself, for tests: exeDir when writable, else fallback.
    static QString chooseConfigDir(const QString &exeDir, const QString &fallback);
};
