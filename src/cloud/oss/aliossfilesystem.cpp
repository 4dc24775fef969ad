/*
 * Presents the object store as a file system: a volume is a bucket, a file is a key with its
 * leading slash stripped, and a directory is a key prefix ending in '/'. Operations run their body
 * through guarded(), which resets the m_last* outcome fields and turns thrown exceptions into
 * false. Inside it, note() copies a request's status, error code, cancel, broken, local-write and
 * abort information into those fields and compares the status with the one the operation expects.
 * Operations on files and directories use the volume set by ChangeVolumn and return false at once,
 * without touching the outcome fields, when none is set.
 */
#include "cloud/oss/aliossfilesystem.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossutil.h"
#include "cloud/oss/aliossxml.h"
#include "cloud/oss/osslog.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {
// Keys per DeleteObjects request: 2500 keys go out as batches of 1000, 1000 and 500.
constexpr int kDeleteBatch = 1000;

// Turns a directory path into a listing prefix: "/docs" and "docs/" both give "docs/". When the
// stripped text is empty the result is "/", which callers treat as the volume's root.
QString directoryPrefix(const QString &directory) {
    QString prefix = StripLeadingSlash(directory);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return prefix;
}
} // namespace

// Maps a permission to the canned ACL text that CreateBucket and SetBucketACL send and that
// GetVolumnPermission compares against; the empty return is only reached for a value outside the
// enum.
QString AclText(TAliOssVolumnPermission permission) {
    switch (permission) {
    case TAliOssVolumnPermission::vPrivate:
        return QStringLiteral("private");
    case TAliOssVolumnPermission::vPublicRead:
        return QStringLiteral("public-read");
    case TAliOssVolumnPermission::vPublicReadWrite:
        return QStringLiteral("public-read-write");
    }
    return QString();
}

TAliOssFileSystem::TAliOssFileSystem(const QString &access_id, const QString &access_key, const QString &hostname,
                                     bool debug)
    : m_oss(std::make_unique<TAliOss>(access_id, access_key, hostname)) {
    m_oss->SetDebugMode(debug);
}

TAliOssFileSystem::~TAliOssFileSystem() = default;

// The outcome fields are cleared before body runs so a failure reports only this call. An
// EAliOssException is an argument refused before sending and is logged at debug level; any other
// std::exception is logged as a warning. Both leave status 0, no error code and the message in
// m_lastError.
template <typename F> bool TAliOssFileSystem::guarded(const char *what, F &&body) {
    m_lastError.clear();
    m_lastCancelled = false;
    m_lastBroken = false;
    m_lastLocalWrite = false;
    m_lastAbortStatus = 0;
    try {
        return body();
    } catch (const EAliOssException &e) {
        qCDebug(lcOss).noquote() << what << "refused:" << e.message();
        m_lastError = e.message();
    } catch (const std::exception &e) {
        qCWarning(lcOss) << what << "failed:" << e.what();
        m_lastError = QString::fromLocal8Bit(e.what());
    }
    m_lastStatus = 0;
    m_lastErrorCode.clear();
    return false;
}

// The error text is kept only for status -1, where it is the transport's reason. The match is
// exact: DeleteObject expects 204, so a 200 from it yields false.
bool TAliOssFileSystem::note(const TAliOssReturnType &r, int expected) {
    m_lastStatus = r.status;
    m_lastErrorCode = r.errorCode;
    m_lastError = r.status == -1 ? r.error : QString();
    m_lastCancelled = r.cancelled;
    m_lastBroken = r.broken;
    m_lastLocalWrite = r.sinkFailed;
    m_lastAbortStatus = r.abortStatus;
    return r.status == expected;
}

// Succeeds only when the bucket listing answers 200, which needs a reachable endpoint and accepted
// credentials.
bool TAliOssFileSystem::Validate() {
    return guarded("Validate", [&] { return note(m_oss->ListBucket(), 200); });
}

bool TAliOssFileSystem::ListVolumns(TAliOssVolumnInfoList &volumns) {
    return guarded("ListVolumns", [&] {
        const TAliOssReturnType r = m_oss->ListBucket();
        if (!note(r, 200))
            return false;
        // An unparsable listing yields false while m_lastStatus still reads 200.
        const auto list = OssXml::readBucketList(r.body);
        if (!list)
            return false;
        volumns = *list;
        return true;
    });
}

bool TAliOssFileSystem::CreateVolumn(const QString &volumn, TAliOssVolumnPermission permission) {
    return guarded("CreateVolumn", [&] { return note(m_oss->CreateBucket(volumn, AclText(permission)), 200); });
}

// The volume argument is ignored; the ACL of the current volume is read.
bool TAliOssFileSystem::GetVolumnPermission(const QString &, TAliOssVolumnPermission &permission) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("GetVolumnPermission", [&] {
        const TAliOssReturnType r = m_oss->GetBucketACL(m_currentVolumn);
        if (!note(r, 200))
            return false;
        const auto grant = OssXml::readAclGrant(r.body);
        if (!grant)
            return false;
        // The grant text must equal one of the three ACL texts; any other grant gives false.
        for (auto p : {TAliOssVolumnPermission::vPrivate, TAliOssVolumnPermission::vPublicRead,
                       TAliOssVolumnPermission::vPublicReadWrite})
            if (*grant == AclText(p)) {
                permission = p;
                return true;
            }
        return false;
    });
}

// The current volume must be set, but the ACL is written on the volume passed in.
bool TAliOssFileSystem::SetVolumnPermission(const QString &volumn, TAliOssVolumnPermission permission) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("SetVolumnPermission", [&] { return note(m_oss->SetBucketACL(volumn, AclText(permission)), 200); });
}

// Quiet mode makes the server list only the keys it failed to delete. A batch counts as failed
// when its status is not 200, or when that list cannot be parsed or is not empty. Later batches
// are still sent, and the outcome fields describe the last batch. An empty key list sends nothing
// and returns true.
bool TAliOssFileSystem::deleteKeys(const QString &volumn, const QStringList &keys) {
    bool ok = true;
    for (int i = 0; i < keys.size(); i += kDeleteBatch) {
        TAliOssOption options;
        options.SetValue(QStringLiteral("quiet"), QStringLiteral("true"));
        const TAliOssReturnType r = m_oss->DeleteObjects(volumn, keys.mid(i, kDeleteBatch), &options);
        if (!note(r, 200)) {
            ok = false;
            continue;
        }
        const auto failed = OssXml::readDeleteErrors(r.body);
        if (!failed || !failed->isEmpty()) {
            qCWarning(lcOss) << "the server kept" << (failed ? failed->size() : -1) << "keys of a batch delete";
            ok = false;
        }
    }
    return ok;
}

bool TAliOssFileSystem::RemoveVolumn(const QString &volumn, bool) {
    if (volumn.isEmpty())
        return false;
    return guarded("RemoveVolumn", [&] {
        // The current volume is switched only for the listing and restored before the result is
        // checked, so a failed listing also leaves the caller's volume in place.
        const QString remembered = m_currentVolumn;
        m_currentVolumn = volumn;
        TAliOssFileInfoList entries;
        // A one-level listing of the volume's root, so its names are top-level files and folder
        // names.
        const bool listed = ListDirectory(QString(), entries, true);
        m_currentVolumn = remembered;
        if (!listed)
            return false;
        QStringList names;
        for (const auto &e : entries)
            names << e.name;
        if (!names.isEmpty())
            deleteKeys(volumn, names);
        return note(m_oss->DeleteBucket(volumn), 204);
    });
}

// Only records the name; nothing is sent, so a missing bucket shows up with the next request.
bool TAliOssFileSystem::ChangeVolumn(const QString &volumn) {
    m_currentVolumn = volumn;
    return true;
}

bool TAliOssFileSystem::CreateDirectory(const QString &directory) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("CreateDirectory",
                   [&] { return note(m_oss->CreateObjectDir(m_currentVolumn, StripLeadingSlash(directory)), 200); });
}

bool TAliOssFileSystem::ListDirectory(const QString &directory, TAliOssFileInfoList &files, bool dirNames) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("ListDirectory", [&] {
        const QString prefix = directoryPrefix(directory);
        const bool root = prefix == QLatin1String("/");
        // The fixed timestamp every folder entry carries.
        const QDateTime dirTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        // One level (dirNames): the server folds deeper keys into common prefixes, one request per 1000 rows.
        // Otherwise a flat list of every key below. Entries keep the server's order of their keys.
        QList<QPair<QByteArray, TAliOssFileInfo>> out;
        // Folder names already emitted, kept across pages, so a folder that appears on several
        // pages or as both a prefix and a key is listed once.
        QSet<QString> reported;
        QString marker;
        for (;;) {
            TAliOssOption options;
            if (!root)
                options.SetValue(QStringLiteral("prefix"), prefix);
            // An empty delimiter gives the flat listing.
            options.SetValue(QStringLiteral("delimiter"), dirNames ? QStringLiteral("/") : QString());
            if (!marker.isEmpty())
                options.SetValue(QStringLiteral("marker"), marker);
            const TAliOssReturnType r = m_oss->ListObject(m_currentVolumn, &options);
            if (!note(r, 200))
                return false;
            const auto page = OssXml::readObjectList(r.body);
            if (!page)
                return false;
            // At the root keys stay whole. Otherwise keys outside prefix are skipped, and the
            // directory's own marker key ("docs/" under "docs/") becomes empty and is skipped by
            // the callers.
            auto relative = [&](const QString &key) -> std::optional<QString> {
                if (root)
                    return key;
                if (!key.startsWith(prefix))
                    return std::nullopt;
                return key.mid(prefix.size());
            };
            auto addFolder = [&](const QString &key, const QString &name) {
                if (!reported.contains(name)) {
                    reported.insert(name);
                    out.append({key.toUtf8(), {name, dirTime, 0, true, false}});
                }
            };
            for (const QString &p : page->commonPrefixes) {
                const auto rest = relative(p);
                if (!rest || rest->isEmpty())
                    continue;
                // The common prefix "docs/a/" under "docs/" leaves "a/" and reports the folder
                // "a".
                const int slash = rest->indexOf(QLatin1Char('/'));
                addFolder(p, slash >= 0 ? rest->left(slash) : *rest);
            }
            for (const OssXml::ObjectEntry &c : page->contents) {
                const auto rest = relative(c.key);
                if (!rest || rest->isEmpty())
                    continue;
                const int slash = rest->indexOf(QLatin1Char('/'));
                // In one-level mode a key below a subfolder, such as "docs/a/b.txt", reports only
                // the folder "a"; in flat mode it is a file named "a/b.txt".
                if (slash >= 0 && dirNames) {
                    addFolder(c.key, rest->left(slash));
                    continue;
                }
                const auto modified = ParseOssDateTime(c.lastModified);
                bool sizeOk = false;
                const qint64 size = c.size.toLongLong(&sizeOk);
                // One unparsable date or size fails the whole listing rather than returning a
                // partial one.
                if (!modified || !sizeOk)
                    return false;
                out.append({c.key.toUtf8(), {*rest, *modified, size, false, true}});
            }
            if (!page->truncated)
                break;
            QString next = page->nextMarker;
            if (next.isEmpty()) {
                // No NextMarker: the last key or common prefix of the page, whichever sorts last.
                const QString lastKey = page->contents.isEmpty() ? QString() : page->contents.last().key;
                const QString lastPrefix = page->commonPrefixes.isEmpty() ? QString() : page->commonPrefixes.last();
                // Compared as UTF-8 bytes, the order the server sorts keys in: with last key
                // "a/z.txt" and last prefix "b/", the next page starts after "b/".
                next = lastKey.toUtf8() < lastPrefix.toUtf8() ? lastPrefix : lastKey;
            }
            if (next.isEmpty() || next == marker)
                return false; // a truncated page that does not move on: give up rather than loop
            marker = next;
        }
        // The stable sort keeps insertion order for equal keys. Folders are sorted by the key they
        // were first seen with, their common prefix or a content key.
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        TAliOssFileInfoList list;
        list.reserve(out.size());
        for (const auto &e : out)
            list.append(e.second);
        files = list;
        return true;
    });
}

bool TAliOssFileSystem::RemoveDirectory(const QString &directory) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("RemoveDirectory", [&] {
        const QString prefix = directoryPrefix(directory);
        if (prefix == QLatin1String("/"))
            return false; // the volume's root is no directory to remove
        TAliOssFileInfoList entries;
        // A flat listing, so every key below the directory is deleted, not just its first level.
        if (!ListDirectory(prefix, entries, false))
            return false;
        QStringList keys;
        for (const auto &e : entries)
            keys << prefix + e.name;
        bool ok = deleteKeys(m_currentVolumn, keys);
        // The directory's own marker key is deleted even when a batch failed; both must succeed
        // for true.
        ok = note(m_oss->DeleteObject(m_currentVolumn, prefix), 204) && ok;
        return ok;
    });
}

bool TAliOssFileSystem::ReadFile(const QString &filename, QString &content) {
    QByteArray bytes;
    if (!ReadFile(filename, bytes))
        return false;
    // The bytes are decoded as UTF-8.
    content = QString::fromUtf8(bytes);
    return true;
}

bool TAliOssFileSystem::ReadFile(const QString &filename, QByteArray &content) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("ReadFile", [&] {
        TAliOssReturnType r = m_oss->GetObject(m_currentVolumn, StripLeadingSlash(filename));
        if (!note(r, 200))
            return false;
        // Moved out of the result, so the body is not copied.
        content = std::move(r.body);
        return true;
    });
}

bool TAliOssFileSystem::WriteFile(const QString &filename, QIODevice *content, bool append) {
    if (!content)
        return false;
    // Reads whatever the device still holds and sends it as text; a null device fails without
    // touching the outcome fields.
    return WriteFile(filename, QString::fromUtf8(content->readAll()), append);
}

// The append flag is ignored: the object is always replaced by content, and a 200 is expected.
bool TAliOssFileSystem::WriteFile(const QString &filename, const QString &content, bool) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("WriteFile", [&] {
        TAliOssOption options;
        options.SetValue(QStringLiteral("content"), content);
        return note(m_oss->UploadFileByContent(m_currentVolumn, StripLeadingSlash(filename), &options), 200);
    });
}

bool TAliOssFileSystem::RenameFile(const QString &src, const QString &dest) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("RenameFile", [&] {
        // Onto its own name: nothing to do (a copy and a delete would lose the file).
        if (StripLeadingSlash(src) == StripLeadingSlash(dest)) {
            m_lastStatus = 0;
            m_lastErrorCode.clear();
            return true;
        }
        // ASCII names use a server-side copy followed by deleting the source. Because of the
        // short-circuit, the source is deleted only after the copy answered 200.
        if (IsAsciiText(src)) {
            const TAliOssReturnType r =
                m_oss->CopyObject(m_currentVolumn, StripLeadingSlash(src), m_currentVolumn, StripLeadingSlash(dest));
            return note(r, 200) && RemoveFile(src);
        }
        // Through a temporary copy that is removed again on every path.
        QTemporaryDir tmp(TempDirectory() + QStringLiteral("zeltrix-rename-XXXXXX"));
        if (!tmp.isValid())
            return false;
        const QString local = tmp.filePath(src.mid(src.lastIndexOf(QLatin1Char('/')) + 1));
        return DownloadFile(src, local) && UploadFile(local, dest) && RemoveFile(src);
    });
}

bool TAliOssFileSystem::RemoveFile(const QString &filename) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("RemoveFile",
                   [&] { return note(m_oss->DeleteObject(m_currentVolumn, StripLeadingSlash(filename)), 204); });
}

bool TAliOssFileSystem::UploadFile(const QString &localfile, const QString &filename) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("UploadFile", [&] {
        // A part size of 5242880 bytes (5 MiB), the same size from which TAliOss switches to a
        // multipart upload.
        return note(m_oss->UploadFileByMultipart(m_currentVolumn, StripLeadingSlash(filename), localfile, 5242880),
                    200);
    });
}

bool TAliOssFileSystem::DownloadFile(const QString &filename, const QString &localfile) {
    if (m_currentVolumn.isEmpty())
        return false;
    // Records a local write failure: status 0, no error code, the file name and reason in
    // m_lastError, and m_lastLocalWrite set.
    const auto refuseLocal = [this, &localfile](const QString &why) {
        qCWarning(lcOss) << "cannot write" << localfile << why;
        m_lastStatus = 0;
        m_lastErrorCode.clear();
        m_lastError = localfile + QStringLiteral(": ") + why;
        m_lastLocalWrite = true;
        return false;
    };
    // Creates the destination's parent directories first, or QSaveFile could not create its file
    // beside the destination.
    QDir().mkpath(QFileInfo(localfile).absolutePath());
    // Streamed into a file beside the destination and renamed into place when whole: memory stays small
    // whatever the size, and a failed or cut download leaves an existing local file as it was.
    QSaveFile out(localfile);
    // Without a fallback, QSaveFile never writes into the destination itself, even where it cannot
    // create its own file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return guarded("DownloadFile", [&] { return refuseLocal(out.errorString()); });
    // The sink is attached only for this GET and detached after it, so later requests through the
    // client get their bodies in memory again.
    m_oss->SetResponseSink(&out);
    const bool received = guarded("DownloadFile", [&] {
        const TAliOssReturnType r = m_oss->GetObject(m_currentVolumn, StripLeadingSlash(filename));
        // A refusal by the sink is reported as a local failure ahead of the status, whatever the
        // server answered.
        if (r.sinkFailed)
            return refuseLocal(r.error);
        return note(r, 200);
    });
    m_oss->SetResponseSink(nullptr);
    if (!received) {
        // Discards the partial file; an existing destination stays untouched.
        out.cancelWriting();
        return false;
    }
    // commit() moves the finished file over the destination; if that fails, the download counts as
    // failed.
    if (!out.commit())
        return refuseLocal(out.errorString());
    return true;
}

// A missing object gives false with status 404 recorded, so callers can tell absence from a
// transport failure (status -1).
bool TAliOssFileSystem::FileExists(const QString &filename) {
    if (m_currentVolumn.isEmpty())
        return false;
    return guarded("FileExists", [&] {
        // As ObjectExists, keeping the status for the caller.
        return note(m_oss->GetObjectMeta(m_currentVolumn, StripLeadingSlash(filename)), 200);
    });
}
