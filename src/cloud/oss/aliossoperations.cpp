// The single-request operations of the object-storage client.
#include "cloud/oss/alioss.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossutil.h"
#include "cloud/oss/aliossxml.h"
#include "cloud/oss/contenttypes.h"

#include <QFileInfo>

namespace {
const QString kBucketRequired = QStringLiteral("Bucket不允许为空");
const QString kObjectRequired = QStringLiteral("Object不允许为空");

// Builds the table each request starts from. The caller's options travel beside it to
// ExecuteRequest.
TAliOssOption ownList(const QString &bucket, const char *method, const QString &object) {
    TAliOssOption o;
    o.SetValue(QStringLiteral("bucket"), bucket);
    o.SetValue(QStringLiteral("method"), QString::fromLatin1(method));
    o.SetValue(QStringLiteral("object"), object);
    return o;
}

// The extension of a key's last segment, or the whole segment when it has no ".".
QString keyExtension(const QString &key) {
    const QString segment = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = segment.lastIndexOf(QLatin1Char('.'));
    // Example: "dir/a.tar.gz" gives "gz", and "dir/README" gives "README".
    return dot < 0 ? segment : segment.mid(dot + 1);
}
} // namespace

TAliOssReturnType TAliOss::ListBucket(TAliOssOption *options) {
    // No bucket and the object "/" make this list the account's buckets.
    TAliOssOption own = ownList(QString(), "GET", QStringLiteral("/"));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::CreateBucket(const QString &bucket, const QString &acl, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "PUT", QStringLiteral("/"));
    // The ACL travels as the x-oss-acl header of the bucket PUT.
    own.GetList(QStringLiteral("headers")).SetValue(QStringLiteral("x-oss-acl"), acl);
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::DeleteBucket(const QString &bucket, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "DELETE", QStringLiteral("/"));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::GetBucketACL(const QString &bucket, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "GET", QStringLiteral("/"));
    own.SetValue(QStringLiteral("sub_resource"), QStringLiteral("acl"));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::SetBucketACL(const QString &bucket, const QString &acl, TAliOssOption *options) {
    // Sends the same PUT as a creation, so it also creates the bucket when none exists.
    return CreateBucket(bucket, acl, options);
}

TAliOssReturnType TAliOss::ListObject(const QString &bucket, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "GET", QStringLiteral("/"));
    // Query parameters go out only when options are given. The caller's values override the
    // defaults, and empty ones are dropped. Example: only prefix "docs/" given → delimiter=/,
    // prefix=docs/, max-keys=1000, and no marker.
    if (options) {
        // The service reads the listing parameters from the query only; an empty one is not sent.
        const QList<QPair<const char *, const char *>> params{
            {"delimiter", "/"}, {"prefix", ""}, {"max-keys", "1000"}, {"marker", ""}};
        TAliOssOption &query = own.GetList(QStringLiteral("query_string"));
        for (const auto &p : params) {
            const QString name = QString::fromLatin1(p.first);
            const QString value = options->HasValue(name) ? options->GetValue(name) : QString::fromLatin1(p.second);
            if (!value.isEmpty())
                query.SetValue(name, value);
        }
    }
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::CreateObjectDir(const QString &bucket, const QString &obj, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    // A directory is a key ending in "/", so a name given with its own trailing slash gets a
    // second one.
    TAliOssOption own = ownList(bucket, "PUT", obj + QLatin1Char('/'));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::UploadFileByContent(const QString &bucket, const QString &obj, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    ValidateContent(options);
    TAliOssOption own = ownList(bucket, "PUT", obj);
    // The type is looked up from the key's extension. The caller's non-empty Content-Type still
    // wins, because own receives the table's type only when the caller's value is empty.
    const QString type = ContentTypeOf(keyExtension(obj));
    if (options->GetValue(QStringLiteral("Content-Type")).isEmpty() && !type.isEmpty())
        own.SetValue(QStringLiteral("Content-Type"), type);
    // A copy, so removing the empty entry below leaves the caller's table as it was.
    TAliOssOption caller = *options;
    if (caller.HasValue(QStringLiteral("Content-Type")) && caller.GetValue(QStringLiteral("Content-Type")).isEmpty() &&
        !type.isEmpty())
        caller.Remove(QStringLiteral("Content-Type")); // an empty caller value does not blank the table's type
    return ExecuteRequest(&caller, own);
}

TAliOssReturnType TAliOss::UploadFileByFile(const QString &bucket, const QString &obj, const QString &path,
                                            TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    CheckNotEmpty(path, QStringLiteral("上传文件路径为空"));
    if (!QFileInfo(path).isFile())
        throw EAliOssException(QStringLiteral("文件不存在"));
    TAliOssOption own = ownList(bucket, "PUT", obj);
    own.SetValue(QStringLiteral("fileUpload"), path);
    // The type comes from the local path rather than the key. The dot is searched in the whole
    // path, and own always gets a Content-Type value.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    own.SetValue(QStringLiteral("Content-Type"), ContentTypeOf(dot < 0 ? path : path.mid(dot + 1)));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::CopyObject(const QString &from_bucket, const QString &from_obj, const QString &to_bucket,
                                      const QString &to_obj, TAliOssOption *options) {
    CheckNotEmpty(from_bucket, kBucketRequired);
    CheckNotEmpty(from_obj, kObjectRequired);
    CheckNotEmpty(to_bucket, kBucketRequired);
    CheckNotEmpty(to_obj, kObjectRequired);
    // The request is a PUT on the destination; the source is named only in the header, with its
    // key percent-encoded.
    TAliOssOption own = ownList(to_bucket, "PUT", to_obj);
    // The service percent-decodes the copy source, so any key (not only ASCII) travels intact.
    own.GetList(QStringLiteral("headers"))
        .SetValue(QStringLiteral("x-oss-copy-source"),
                  QLatin1Char('/') + from_bucket + QLatin1Char('/') + EncodeQueryValue(from_obj));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::GetObjectMeta(const QString &bucket, const QString &obj, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    // A HEAD request, so the reply carries headers but no body; ObjectExists and
    // BuildObjectGroupXml read only its status and ETag.
    TAliOssOption own = ownList(bucket, "HEAD", obj);
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::DeleteObject(const QString &bucket, const QString &obj, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    TAliOssOption own = ownList(bucket, "DELETE", obj);
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::DeleteObjects(const QString &bucket, const QStringList &objs, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "POST", QStringLiteral("/"));
    own.SetValue(QStringLiteral("sub_resource"), QStringLiteral("delete"));
    own.SetValue(QStringLiteral("Content-Type"), QStringLiteral("application/xml"));
    // The quiet option is copied into the delete document; without options the document gets an
    // empty value.
    const QString quiet = options ? options->GetValue(QStringLiteral("quiet")) : QString();
    own.SetValue(QStringLiteral("content"), QString::fromUtf8(OssXml::deleteDocument(objs, quiet)));
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::GetObject(const QString &bucket, const QString &obj, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    TAliOssOption own = ownList(bucket, "GET", obj);
    // Each non-empty option becomes a header, and the option is then blanked in the caller's own
    // table. A reused table therefore does not repeat the condition. Example: range "0-99" becomes
    // "Range: bytes=0-99".
    if (options) {
        const QList<QPair<const char *, const char *>> conditional{
            {"lastmodified", "If-Modified-Since"}, {"etag", "If-None-Match"}, {"range", "Range"}};
        for (const auto &c : conditional) {
            const QString name = QString::fromLatin1(c.first);
            const QString value = options->GetValue(name);
            if (value.isEmpty())
                continue;
            own.GetList(QStringLiteral("headers"))
                .SetValue(QString::fromLatin1(c.second), name == QLatin1String("range") ? "bytes=" + value : value);
            options->SetValue(name, QString());
        }
    }
    return ExecuteRequest(options, own);
}

bool TAliOss::ObjectExists(const QString &bucket, const QString &obj, TAliOssOption *) {
    // Any status but 200 reads as absent: 404, 403 and a failed connection (-1) alike. Exceptions
    // for empty names still propagate.
    return GetObjectMeta(bucket, obj).status == 200;
}

TAliOssReturnType TAliOss::ListMultipartUploads(const QString &bucket, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    TAliOssOption own = ownList(bucket, "GET", QStringLiteral("/"));
    own.SetValue(QStringLiteral("sub_resource"), QStringLiteral("uploads"));
    // Unlike ListObject, the paging values are written into the caller's query_string list. Each
    // is then blanked as an option so it is not sent twice.
    if (options) {
        for (const char *n : {"key-marker", "max-uploads", "upload-id-marker"}) {
            const QString name = QString::fromLatin1(n);
            const QString value = options->GetValue(name);
            if (value.isEmpty())
                continue;
            options->GetList(QStringLiteral("query_string")).SetValue(name, value);
            options->SetValue(name, QString());
        }
    }
    return ExecuteRequest(options, own);
}

TAliOssReturnType TAliOss::AbortMultipartUpload(const QString &bucket, const QString &obj, const QString &upload_id,
                                                TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(obj, kObjectRequired);
    TAliOssOption own = ownList(bucket, "DELETE", obj);
    // The uploadId turns this DELETE into an abort of that upload instead of a deletion of the
    // object.
    own.SetValue(QStringLiteral("uploadId"), upload_id);
    return ExecuteRequest(options, own);
}

QString TAliOss::BuildObjectGroupXml(const QString &bucket, const QStringList &object_array) {
    // More than 1000 names throws before any request is made.
    if (object_array.size() > 1000)
        throw EAliOssException(QStringLiteral("每个Object Group最多包含1000个Object"));
    QList<QPair<QString, QString>> parts;
    for (const QString &name : object_array) {
        // One HEAD per name before the group is posted. Names whose HEAD fails or carries no ETag
        // are silently left out of the group.
        const TAliOssReturnType meta = GetObjectMeta(bucket, name);
        const QString etag = meta.headerValue(QStringLiteral("etag"));
        if (meta.status == 200 && !etag.isEmpty())
            parts.append({name, etag});
    }
    return OssXml::objectGroupText(parts);
}

TAliOssReturnType TAliOss::CreateObjectGroup(const QString &bucket, const QString &object_group,
                                             const QStringList &object_array, TAliOssOption *options) {
    CheckNotEmpty(bucket, kBucketRequired);
    CheckNotEmpty(object_group, QStringLiteral("Object Group不允许为空"));
    TAliOssOption own = ownList(bucket, "POST", object_group);
    // The type text is sent as written here, not looked up in the content-type table.
    own.SetValue(QStringLiteral("Content-Type"), QStringLiteral("txt/xml"));
    own.SetValue(QStringLiteral("sub_resource"), QStringLiteral("group"));
    own.SetValue(QStringLiteral("content"), BuildObjectGroupXml(bucket, object_array));
    return ExecuteRequest(options, own);
}
