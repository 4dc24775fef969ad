#pragma once

#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossfileinfo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// The object store seen as volumes (buckets), directories (key prefixes ending in "/") and files (objects).
// Every method answers true or false; no exception leaves it except from the constructor.
class TAliOssFileSystem {
public:
    // An empty hostname takes the installation's endpoint. Raises EAliOssException for an empty id or secret.
    TAliOssFileSystem(const QString &access_id, const QString &access_key, const QString &hostname, bool debug);
    ~TAliOssFileSystem();

    // The client underneath, for its connection settings (path style, proxy, security token).
    TAliOss &oss() { return *m_oss; }
    // The status of the last request made (-1: no connection, 0: none sent).
    int lastStatus() const { return m_lastStatus; }
    // The server's error code of the last refused request, if it gave one.
    QString lastErrorCode() const { return m_lastErrorCode; }
    QString currentVolumn() const { return m_currentVolumn; }
    // Why the last call failed when no server status tells it: an argument refused before sending, a broken
    // transfer, a local file that could not be written. Empty otherwise.
    QString lastError() const { return m_lastError; }
    // Whether the last request was ended by oss().Cancel().
    bool lastCancelled() const { return m_lastCancelled; }
    // Whether the last request failed (status -1) after the server had begun to answer.
    bool lastBroken() const { return m_lastBroken; }
    // Whether the last call failed because a local file could not be written.
    bool lastLocalWriteFailed() const { return m_lastLocalWrite; }
    // After a failed or cancelled multipart upload: the status of its abort (204: removed; 0: none sent).
    int lastAbortStatus() const { return m_lastAbortStatus; }

    bool Validate();
    bool ListVolumns(TAliOssVolumnInfoList &volumns);
    bool CreateVolumn(const QString &volumn, TAliOssVolumnPermission permission);
    // Reads the permission of the current volume; volumn is not consulted.
    bool GetVolumnPermission(const QString &volumn, TAliOssVolumnPermission &permission);
    bool SetVolumnPermission(const QString &volumn, TAliOssVolumnPermission permission);
    bool RemoveVolumn(const QString &volumn, bool force);
    bool ChangeVolumn(const QString &volumn);

    bool CreateDirectory(const QString &directory);
    // Lists every key below directory (all pages). dirNames true folds deeper keys into directory entries.
    bool ListDirectory(const QString &directory, TAliOssFileInfoList &files, bool dirNames);
    // Removes every key below directory and its marker; false when the server refused any deletion.
    bool RemoveDirectory(const QString &directory);

    bool ReadFile(const QString &filename, QString &content);
    bool ReadFile(const QString &filename, QByteArray &content);
    bool WriteFile(const QString &filename, QIODevice *content, bool append);
    bool WriteFile(const QString &filename, const QString &content, bool append);
    bool RenameFile(const QString &src, const QString &dest);
    bool RemoveFile(const QString &filename);
    bool UploadFile(const QString &localfile, const QString &filename);
    // Streams the object into a temporary file beside localfile and renames it into place once whole, so a
    // failed or cut download leaves an existing local file as it was.
    bool DownloadFile(const QString &filename, const QString &localfile);
    bool FileExists(const QString &filename);

private:
    template <typename F> bool guarded(const char *what, F &&body);
    bool note(const TAliOssReturnType &r, int expected);
    bool deleteKeys(const QString &volumn, const QStringList &keys);

    QString m_currentVolumn;
    std::unique_ptr<TAliOss> m_oss;
    int m_lastStatus = 0;
    QString m_lastErrorCode;
    QString m_lastError;
    bool m_lastCancelled = false;
    bool m_lastBroken = false;
    bool m_lastLocalWrite = false;
    int m_lastAbortStatus = 0;
};

// The ACL text of a permission ("private", "public-read", "public-read-write").
QString AclText(TAliOssVolumnPermission permission);
