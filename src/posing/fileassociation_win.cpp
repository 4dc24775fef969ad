/*
 * On Windows, registers the .tox extension for the current user by writing a file class under the
 * per-user Classes key, with an open command that points at the given executable, and then tells
 * the shell that associations changed. The rights check answers true without looking at anything,
 * and the desktop exec line is empty on this platform.
 */
#include "posing/fileassociation.h"

#ifdef Q_OS_WIN

#include <QDir>
#include <QSettings>

#include <shlobj.h>

namespace FileAssociation {

bool hasRequiredRights() {
    return true;
} // HKEY_CURRENT_USER needs none

QString desktopExecLine(const QString &) {
    return QString();
}

Result registerToxType(const QString &executablePath, const QString &description) {
    Result result;
    if (executablePath.isEmpty()) {
        result.error = QStringLiteral("No program path to register.");
        return result;
    }
    // Per-user classes; both the program and the file are quoted so that paths with blanks work.
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    classes.setValue(QStringLiteral("ZeltrixFile/Default"), description);
    classes.setValue(QStringLiteral(".tox/Default"), QStringLiteral("ZeltrixFile"));
    // The trailing %1 is plain text here, not a QString argument, because the string is joined by
    // concatenation; the shell puts the opened file's path in its place.
    classes.setValue(QStringLiteral("ZeltrixFile/shell/open/command/Default"),
                     QLatin1Char('"') + QDir::toNativeSeparators(executablePath) + QStringLiteral("\" \"%1\""));
    // Flushes the writes now, so that status() shows a failed registry write before success is
    // reported.
    classes.sync();
    if (classes.status() != QSettings::NoError) {
        result.error = QStringLiteral("Could not write the file type to the registry.");
        return result;
    }
    // Lets the shell drop its cached associations, so the new handler can take effect without a
    // restart.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    result.ok = true;
    return result;
}

} // namespace FileAssociation

#endif
