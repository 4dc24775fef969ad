/*
 * Maps the board's file operations onto one host folder. groups() scans for names BoardCommands
 * turns into group numbers, and files, nextFreeGroup and format build on that scan. owns() gates
 * readRows and remove, so a name from the wire reaches a path only after it passes the name
 * checks. Writes go through writeFile's QSaveFile, so a failed write leaves the old file in place.
 * Settings go through BoardSettingsFile, and reads fall back to the defaults.
 */
#include "board/boardstore.h"

#include "board/boardcommands.h"
#include "board/boardlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

const QString BoardStore::settingsFileName = QStringLiteral("desktop.ini");

// The path is made absolute once, so a later change of the process's working directory does not
// move the store.
BoardStore::BoardStore(const QString &folder) : m_folder(QDir(folder).absolutePath()) {}

bool BoardStore::open(QString *error) {
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot create the store folder %1").arg(m_folder);
        return false;
    }
    // An existing desktop.ini is left as it is; only a missing one is written from the defaults.
    if (!QFileInfo::exists(pathOf(settingsFileName)) && !saveSettings(BoardSettingsFile::defaults())) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(pathOf(settingsFileName));
        return false;
    }
    return true;
}

bool BoardStore::isBoardFileName(const QString &name) {
    // Both checks must hold: the name must be safe and must also be either desktop.ini or a name
    // groupOfFileName maps to a group number.
    return BoardCommands::isSafeFileName(name) &&
           (name == settingsFileName || BoardCommands::groupOfFileName(name) >= 0);
}

bool BoardStore::owns(const QString &name) const {
    if (isBoardFileName(name))
        return true;
    return m_foreignNames && BoardCommands::isSafeFileName(name) && name.endsWith(QLatin1String(".txt"));
}

QStringList BoardStore::foreignFiles() const {
    QStringList names;
    if (!m_foreignNames)
        return names;
    // Board names are filtered out so the foreign list never repeats a group or desktop.ini, which
    // files() and format() list separately; QDir::Name sorts the result.
    const QStringList all = QDir(m_folder).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : all)
        if (!isBoardFileName(name) && owns(name))
            names.append(name);
    return names;
}

QString BoardStore::pathOf(const QString &name) const {
    return m_folder + QLatin1Char('/') + name;
}

bool BoardStore::writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcBoard) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

QList<int> BoardStore::groups() const {
    QList<int> numbers;
    // No sort is asked of QDir here, because the numbers are sorted below; "10.txt" then follows
    // "2.txt", not "1.txt".
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const int group = BoardCommands::groupOfFileName(name);
        if (group >= 0)
            numbers.append(group);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<QPair<QString, qint64>> BoardStore::files() const {
    QList<QPair<QString, qint64>> list;
    // The resulting order is groups by ascending number, then foreign names sorted by name, then
    // desktop.ini last if it is a regular file.
    for (int group : groups()) {
        const QString name = QString::number(group) + QStringLiteral(".txt");
        list.append({name, QFileInfo(pathOf(name)).size()});
    }
    for (const QString &name : foreignFiles())
        list.append({name, QFileInfo(pathOf(name)).size()});
    const QFileInfo settingsInfo(pathOf(settingsFileName));
    if (settingsInfo.isFile())
        list.append({settingsFileName, settingsInfo.size()});
    return list;
}

std::optional<QList<QByteArray>> BoardStore::readRows(const QString &name) const {
    if (!owns(name))
        return std::nullopt;
    QFile file(pathOf(name));
    // isFile rejects missing paths and directories before any open is tried.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Lines are cut the same way as in BoardSettingsFile::fromBytes: the empty piece after a final
    // LF is dropped and each trailing CR is chopped.
    QList<QByteArray> rows = file.readAll().split('\n');
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    for (QByteArray &row : rows) {
        if (row.endsWith('\r'))
            row.chop(1);
    }
    return rows;
}

int BoardStore::nextFreeGroup() const {
    // This walks the sorted numbers for the first gap. Groups 0, 1 and 3 give 2; groups 1 and 2
    // give 0; no groups give 0. A number already below next is passed over.
    int next = 0;
    for (int group : groups()) {
        if (group == next)
            ++next;
        else if (group > next)
            break;
    }
    return next;
}

std::optional<int> BoardStore::storeGroup(const QList<QByteArray> &rows) {
    const int group = nextFreeGroup();
    QByteArray bytes;
    for (const QByteArray &row : rows)
        bytes += row + "\r\n";
    if (!writeFile(pathOf(QString::number(group) + QStringLiteral(".txt")), bytes))
        return std::nullopt;
    return group;
}

bool BoardStore::remove(const QString &name) {
    if (!owns(name))
        return false;
    const QString path = pathOf(name);
    // False for a missing path or a directory; otherwise the result is whatever QFile::remove
    // reports.
    return QFileInfo(path).isFile() && QFile::remove(path);
}

bool BoardStore::format(QString *error) {
    bool ok = true;
    QStringList names = foreignFiles();
    for (int group : groups())
        names.append(QString::number(group) + QStringLiteral(".txt"));
    // Deleting goes on after a failure, so as many files as possible are removed; error keeps only
    // the message of the last failure.
    for (const QString &name : std::as_const(names)) {
        const QString path = pathOf(name);
        if (!QFile::remove(path)) {
            ok = false;
            if (error)
                *error = QStringLiteral("cannot delete %1").arg(path);
        }
    }
    // The defaults are written even when some deletions failed, so the settings are reset in
    // either case.
    if (!saveSettings(BoardSettingsFile::defaults())) {
        ok = false;
        if (error)
            *error = QStringLiteral("cannot write %1").arg(pathOf(settingsFileName));
    }
    return ok;
}

BoardSettingsFile BoardStore::settings() const {
    QFile file(pathOf(settingsFileName));
    // A missing or unreadable desktop.ini yields the defaults instead of an error.
    if (!file.open(QIODevice::ReadOnly))
        return BoardSettingsFile::defaults();
    return BoardSettingsFile::fromBytes(file.readAll());
}

bool BoardStore::saveSettings(const BoardSettingsFile &settings) {
    return writeFile(pathOf(settingsFileName), settings.toBytes());
}
