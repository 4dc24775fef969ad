#pragma once

#include <QString>
#include <QStringList>

// Registers the .tox action documents with the desktop for the current user, so that opening one starts
// the workbench with the file's path as its first argument (MenufileguanlianClick without the dialogs).
//   Linux: a shared-mime-info type for *.tox under $XDG_DATA_HOME/mime/packages and a .desktop entry under
//   $XDG_DATA_HOME/applications whose Exec line quotes the executable and passes %f; then the desktop's
//   databases are refreshed with update-mime-database / update-desktop-database where they exist.
//   Windows: the per-user classes of the registry (fileassociation_win.cpp).
namespace FileAssociation {

inline QString mimeType() {
    return QStringLiteral("application/x-zeltrix-action");
}
inline QString desktopFileName() {
    return QStringLiteral("zeltrix-workbench.desktop");
}
inline QString mimePackageFileName() {
    return QStringLiteral("zeltrix-action.xml");
}

struct Result {
    bool ok = false;
    QString error;         // why it failed, when it did
    QStringList written;   // files written
    QStringList refreshed; // database tools that ran
};

// The registration is per user and needs no administrator rights; the window shows
// "FileAssociationsAdmin" only when this answers false.
bool hasRequiredRights();

// description: the type's name in the current language (message "ZeltrixFile").
Result registerToxType(const QString &executablePath, const QString &description);

// The Exec value for a .desktop entry: the program quoted and escaped by the desktop-entry quoting rules
// asks, then %f. Empty when the path cannot be written there (a line break in it).
QString desktopExecLine(const QString &executablePath);

} // namespace FileAssociation
