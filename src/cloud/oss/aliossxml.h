#pragma once

#include "cloud/oss/aliossfileinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Request documents sent to the object store and readers of its XML replies. The readers take untrusted
// bytes: they answer nothing (or false) for anything malformed and never raise.
namespace OssXml {

// <Delete>[<Quiet>..</Quiet>]<Object><Key>..</Key></Object>...</Delete>; quiet empty leaves Quiet out.
QByteArray deleteDocument(const QStringList &keys, const QString &quiet);
// <CompleteMultipartUpload><Part><PartNumber>n</PartNumber><ETag>..</ETag></Part>...
QByteArray completeDocument(const QStringList &etags);
// The object group text: plain, unescaped, from (name, etag) pairs already filtered.
QString objectGroupText(const QList<QPair<QString, QString>> &namesAndEtags);

struct ObjectEntry {
    QString key;
    QString lastModified;
    QString size;
};
struct ObjectListPage {
    QList<ObjectEntry> contents;
    QStringList commonPrefixes; // the sub-folders of a listing with a delimiter, "/" included
    bool truncated = false;
    QString nextMarker;
};

std::optional<QString> readUploadId(const QByteArray &xml);
std::optional<TAliOssVolumnInfoList> readBucketList(const QByteArray &xml);
std::optional<ObjectListPage> readObjectList(const QByteArray &xml);
std::optional<QString> readAclGrant(const QByteArray &xml);
// The keys a batch delete could not remove (its Error elements); nothing when the reply is not XML.
std::optional<QStringList> readDeleteErrors(const QByteArray &xml);
// The Code of an error document, empty when there is none.
QString readErrorCode(const QByteArray &xml);

} // namespace OssXml
