#pragma once

#include "board/boardsettingsfile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The board's file store in a folder of the host: action groups as "N.txt" (one row per line, CR LF) and the
// settings file desktop.ini. Only those files belong to the board, so a store in a folder that holds other
// files (the default is the current folder) never lists, reads, deletes or formats them. Names from the wire
// are checked before any path is built from them.
class BoardStore {
public:
    static const QString settingsFileName; // "desktop.ini"

    explicit BoardStore(const QString &folder);

    // Files of other names ending in ".txt" (a card written elsewhere) are listed, read, deleted and formatted
    // too; a download is still stored under the next group number.
    void setForeignNames(bool on) { m_foreignNames = on; }

    // Creates the folder and desktop.ini with default settings when they are missing.
    bool open(QString *error = nullptr);
    QString folder() const { return m_folder; }

    // The board's files with their sizes: groups by number, then desktop.ini.
    QList<QPair<QString, qint64>> files() const;
    // The rows of a board file, or nullopt when the name is not one of the board's files or cannot be read.
    std::optional<QList<QByteArray>> readRows(const QString &name) const;
    // Stores rows as the lowest free group number; answers that number, or nullopt when writing failed.
    std::optional<int> storeGroup(const QList<QByteArray> &rows);
    int nextFreeGroup() const;
    // Deletes one board file; false when it is not a board file, does not exist or could not be deleted.
    bool remove(const QString &name);
    // Deletes every group and writes the default settings file.
    bool format(QString *error = nullptr);

    BoardSettingsFile settings() const; // the defaults when desktop.ini is missing or unreadable
    bool saveSettings(const BoardSettingsFile &settings);

    // True for the names the store owns: canonical group names ("0.txt", "12.txt") and desktop.ini.
    static bool isBoardFileName(const QString &name);
    // The names this store owns: the board's own, and with foreign names any safe name ending in ".txt".
    bool owns(const QString &name) const;

private:
    QString pathOf(const QString &name) const;
    static bool writeFile(const QString &path, const QByteArray &bytes);
    QList<int> groups() const;
    QStringList foreignFiles() const; // sorted

    bool m_foreignNames = false;

    QString m_folder;
};
