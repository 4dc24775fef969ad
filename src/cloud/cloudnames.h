#pragma once

#include <QString>
#include <QStringList>

// Pure rules of the cloud folder: names, the home folder, the write permission, local paths of downloads.
namespace CloudNames {

// The largest file an upload takes: 5 MiB; a file of exactly that size is allowed.
constexpr qint64 kMaxUploadBytes = 5 * 1024 * 1024;

// "Private/" + user + "/".
QString homeFolder(const QString &user);
// A folder lies inside the user's home folder (letter case included); never for an empty user.
bool canWrite(const QString &user, const QString &path);
// A name typed by the user for a user, a folder or a new name: not empty, no "/", "\", control characters,
// and not "." or "..".
bool isValidName(const QString &name);
// The last part of a key ("a/b/c.tox" -> "c.tox"; a folder key's trailing "/" is ignored).
QString lastPart(const QString &key);
// The local path for the relative cloud path parts below folder, with the platform's separator; empty when a
// part could leave the folder (empty, ".", "..", holding "\", ":", or a control character).
QString localPathBelow(const QString &folder, const QStringList &parts);
// The path a save dialog answered, with its extension replaced by the cloud file's own.
QString withCloudExtension(const QString &chosen, const QString &cloudName);
// The save dialog's proposal: the cloud name without its extension.
QString withoutExtension(const QString &cloudName);

} // namespace CloudNames
