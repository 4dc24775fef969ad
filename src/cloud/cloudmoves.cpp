/*
 * Moves keys on the object store through TAliOssFileSystem. A file moves with one rename; a folder
 * moves key by key, and what was already moved is moved back when a step fails. isFolder and
 * exists answer questions about a key before a move and set *ok false when the store could not be
 * asked. They tell a real "no" from a failed request by the last status being 404. Each failure is
 * read from the file system right after the failing call.
 */
#include "cloud/cloudmoves.h"

#include "cloud/oss/aliossfilesystem.h"

namespace CloudMoves {

namespace {
QString asFolder(const QString &key) {
    return key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
}
// Removes every trailing slash, because the calls below pass folder names to CreateDirectory
// without one: "a/b//" becomes "a/b".
QString withoutSlash(QString key) {
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}
} // namespace

bool isFolder(TAliOssFileSystem &fs, const QString &key, bool *ok) {
    *ok = true;
    if (key.endsWith(QLatin1Char('/')))
        return true;
    if (fs.FileExists(key))
        return false;
    // A missing file leaves status 404; any other status after a failed FileExists means the
    // question got no answer.
    if (fs.lastStatus() != 404) {
        *ok = false;
        return false;
    }
    TAliOssFileInfoList below;
    // One entry below key + "/" is enough to call the key a folder.
    if (!fs.ListDirectory(asFolder(key), below, true)) {
        *ok = false;
        return false;
    }
    return !below.isEmpty();
}

bool exists(TAliOssFileSystem &fs, const QString &dest, bool folder, bool *ok) {
    *ok = true;
    if (!folder) {
        if (fs.FileExists(dest))
            return true;
        *ok = fs.lastStatus() == 404;
        return false;
    }
    TAliOssFileInfoList below;
    if (!fs.ListDirectory(asFolder(dest), below, true)) {
        *ok = false;
        return false;
    }
    // The folder's own marker object lists as nothing; look for it by its key.
    if (!below.isEmpty() || fs.FileExists(asFolder(dest)))
        return true;
    *ok = fs.lastStatus() == 404;
    return false;
}

Result moveFile(TAliOssFileSystem &fs, const QString &src, const QString &dest) {
    Result r;
    // One rename and nothing else changed, so there is nothing to undo.
    r.ok = fs.RenameFile(src, dest);
    if (!r.ok)
        r.failure = CloudFailure::ofFileSystem(fs);
    return r;
}

Result moveFolder(TAliOssFileSystem &fs, const QString &fromKey, const QString &toKey) {
    const QString from = asFolder(fromKey);
    const QString to = asFolder(toKey);
    Result r;
    TAliOssFileInfoList files;
    // Lists every key below from with the flat listing (false). The names come back relative to
    // from and are joined to both from and to below.
    if (!fs.ListDirectory(from, files, false)) {
        r.failure = CloudFailure::ofFileSystem(fs);
        return r;
    }
    // The target marker is made before any key moves; a later failure removes it again.
    if (!fs.CreateDirectory(withoutSlash(to))) {
        r.failure = CloudFailure::ofFileSystem(fs);
        return r;
    }
    QStringList moved;
    for (const auto &f : files) {
        if (f.name.endsWith(QLatin1Char('/'))) {
            // An inner folder marker: made anew below to, the old one removed.
            if (fs.CreateDirectory(withoutSlash(to + f.name)) && fs.RemoveFile(from + f.name)) {
                moved << f.name;
                continue;
            }
        } else if (fs.RenameFile(from + f.name, to + f.name)) {
            moved << f.name;
            continue;
        }
        // The first failure stops the move. Its failure is saved before the undo calls replace the
        // file system's last status.
        r.failure = CloudFailure::ofFileSystem(fs);
        // Undoes in reverse order. Each undo call runs before the && with r.undone, so every step
        // is tried even after one failed, and undone stays true only when all of them worked.
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            if (it->endsWith(QLatin1Char('/')))
                r.undone = fs.CreateDirectory(withoutSlash(from + *it)) && fs.RemoveFile(to + *it) && r.undone;
            else
                r.undone = fs.RenameFile(to + *it, from + *it) && r.undone;
        }
        r.undone = fs.RemoveFile(to) && r.undone;
        return r;
    }
    // Once every key below has moved, the old marker is removed last; a failure here is reported
    // with the keys already at their new place.
    r.ok = fs.RemoveFile(from);
    if (!r.ok)
        r.failure = CloudFailure::ofFileSystem(fs);
    return r;
}

} // namespace CloudMoves
