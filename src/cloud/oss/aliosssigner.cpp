#include "cloud/oss/aliosssigner.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossutil.h"

#include <QRegularExpression>

namespace {
const QString kDefaultContentType = QStringLiteral("application/x-www-form-urlencoded");

QString lower(const QString &s) {
    return s.toLower();
}
} // namespace

QString OssRequestPlan::header(const QString &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

bool OssSigning::ValidateBucket(const QString &text) {
    // The class after the first character admits "_", "\" and "-" besides lower-case letters and digits.
    static const QRegularExpression re(QStringLiteral("\\A[a-z0-9][a-z0-9_\\\\\\-]{2,254}\\z"));
    return re.match(text).hasMatch();
}

bool OssSigning::ValidateObject(const QString &text) {
    static const QRegularExpression re(QStringLiteral("\\A[^\\n\\r]{1,1023}\\z"));
    return !text.isEmpty() && re.match(text).hasMatch();
}

QString OssSigning::redactedHeaderValue(const QString &name, const QString &value) {
    const QString n = lower(name);
    if (n == QLatin1String("authorization"))
        return QStringLiteral("OSS [redacted]");
    if (n == QLatin1String("x-oss-security-token"))
        return QStringLiteral("[redacted]");
    return value;
}

OssRequestPlan OssSigning::plan(TAliOssOption &options, const OssClientSettings &s, const QDateTime &now) {
    OssRequestPlan p;
    const QString bucket = options.GetValue(QStringLiteral("bucket"));
    const QString object = options.GetValue(QStringLiteral("object"));
    const QString method = options.GetValue(QStringLiteral("method"));
    const bool hasObject = options.HasValue(QStringLiteral("object"));

    // Validation.
    const bool bucketListing = object == QLatin1String("/") && bucket.isEmpty() && method == QLatin1String("GET");
    if (!bucketListing && !ValidateBucket(bucket))
        throw EAliOssException(QLatin1Char('"') + bucket + QLatin1Char('"') +
                               QStringLiteral("未通过Bucket名称规则校验"));
    if (hasObject && !ValidateObject(object))
        throw EAliOssException(QLatin1Char('"') + object + QLatin1Char('"') +
                               QStringLiteral("未通过Object名称规则校验"));
    if (hasObject && HasDotSegment(object))
        throw EAliOssException(QLatin1Char('"') + object + QLatin1Char('"') +
                               QStringLiteral("含有\".\"或\"..\"路径段，无法按原样访问"));
    TAliOssOption &extraHeaders = options.GetList(QStringLiteral("headers"));
    const QString acl = extraHeaders.GetValue(QStringLiteral("x-oss-acl"));
    if (!acl.isEmpty()) {
        static const QStringList allowed{QStringLiteral("private"), QStringLiteral("public-read"),
                                         QStringLiteral("public-read-write")};
        if (!allowed.contains(acl.toLower()))
            throw EAliOssException(acl + QStringLiteral(":ACL不在允许范围,目前仅允许(private,public-read,public-read-"
                                                        "write三种权限)"));
    }

    // URL and Host.
    const QString scheme = s.useSsl ? QStringLiteral("https://") : QStringLiteral("http://");
    QString hostPart;
    QString hostHeader;
    if (s.domainStyle) {
        hostPart =
            !s.vhost.isEmpty() ? s.vhost : (!bucket.isEmpty() ? bucket + QLatin1Char('.') + s.hostname : s.hostname);
        hostHeader = hostPart;
    } else {
        hostPart = bucket.isEmpty() ? s.hostname : s.hostname + QLatin1Char('/') + bucket;
        hostHeader = s.hostname;
    }

    const bool presign = options.HasValue(QStringLiteral("preauth"));
    const QString preauth = options.GetValue(QStringLiteral("preauth"));

    TAliOssOption headerList;
    headerList.SetValue(QStringLiteral("Content-Md5"), QString());
    if (options.HasValue(QStringLiteral("Content-Type")))
        headerList.SetValue(QStringLiteral("Content-Type"), options.GetValue(QStringLiteral("Content-Type")));
    else
        headerList.SetValue(QStringLiteral("Content-Type"), presign ? QString() : kDefaultContentType);
    if (options.HasValue(QStringLiteral("Date")))
        headerList.SetValue(QStringLiteral("Date"), options.GetValue(QStringLiteral("Date")));
    else
        headerList.SetValue(QStringLiteral("Date"), GmtDateText(now));
    headerList.SetValue(QStringLiteral("Host"), hostHeader);
    if (!s.securityToken.isEmpty())
        headerList.SetValue(QStringLiteral("x-oss-security-token"), s.securityToken);

    QString path;
    if (hasObject && object != QLatin1String("/"))
        path = QLatin1Char('/') + EncodeObjectKey(object);
    else if (!bucket.isEmpty() && !s.domainStyle)
        path = QStringLiteral("/"); // path style: a bucket-level request addresses "/bucket/"

    // Query parameters travel unsigned and percent-encoded.
    QStringList queryParts;
    for (const auto &q : options.GetList(QStringLiteral("query_string")).values())
        queryParts << EncodeQueryValue(q.first) + QLatin1Char('=') + EncodeQueryValue(q.second);
    QString queryText = queryParts.join(QLatin1Char('&'));

    QString multipart;
    if (options.HasValue(QStringLiteral("partNumber")))
        multipart = QStringLiteral("partNumber=") + options.GetValue(QStringLiteral("partNumber"));
    if (options.HasValue(QStringLiteral("uploadId"))) {
        if (!multipart.isEmpty())
            multipart += QLatin1Char('&');
        multipart += QStringLiteral("uploadId=") + options.GetValue(QStringLiteral("uploadId"));
    }

    if (!extraHeaders.isEmpty())
        headerList.Merge(extraHeaders);

    QString conjunction = QStringLiteral("?");
    if (options.HasValue(QStringLiteral("sub_resource"))) {
        path += QLatin1Char('?') + options.GetValue(QStringLiteral("sub_resource"));
        conjunction = QStringLiteral("&");
    }
    if (!multipart.isEmpty()) {
        multipart = conjunction + multipart;
        conjunction = QStringLiteral("&");
    }
    if (!queryText.isEmpty()) {
        queryText = conjunction + queryText;
        conjunction = QStringLiteral("&");
    }
    p.url = scheme + hostPart + path + multipart + queryText;

    // Body.
    if (options.HasValue(QStringLiteral("fileUpload"))) {
        p.fileUpload = options.GetValue(QStringLiteral("fileUpload"));
        if (options.HasValue(QStringLiteral("seekTo"))) {
            p.seekTo = options.GetValue(QStringLiteral("seekTo")).toLongLong();
            p.length = options.GetValue(QStringLiteral("length")).toLongLong();
        }
    }
    QString toSign;
    if (options.HasValue(QStringLiteral("method"))) {
        p.method = method;
        toSign = method + QLatin1Char('\n');
    }
    if (options.HasValue(QStringLiteral("content"))) {
        p.body = options.GetValue(QStringLiteral("content")).toUtf8();
        headerList.SetValue(QStringLiteral("Content-Md5"), Md5Base64(p.body));
    }

    // Headers and the string to sign.
    headerList.SortByName();
    for (const auto &h : headerList.values()) {
        const QString name = lower(h.first);
        QString value = h.second;
        if (presign && name == QLatin1String("date"))
            value = preauth; // a pre-signed URL signs its expiry time in the place of the date
        if (!h.second.isEmpty() && !(presign && name == QLatin1String("date")))
            p.headers.append(h);
        if (name == QLatin1String("content-md5") || name == QLatin1String("content-type") ||
            name == QLatin1String("date"))
            toSign += value + QLatin1Char('\n');
        else if (name.startsWith(QLatin1String("x-oss-")) && !value.isEmpty())
            toSign += name + QLatin1Char(':') + value + QLatin1Char('\n');
    }

    // Canonical resource: the raw key and the signed sub-resources; the query parameters are not part of it.
    QString resource = QLatin1Char('/') + bucket;
    const bool bucketLevel = !hasObject || object == QLatin1String("/");
    if (!bucket.isEmpty() && bucketLevel)
        resource += QLatin1Char('/');
    QString rawPath = path;
    if (!s.domainStyle && bucketLevel && rawPath.startsWith(QLatin1Char('/')))
        rawPath.remove(0, 1); // the "/" after the bucket is already there
    resource += DecodePercent(rawPath) + DecodePercent(multipart);
    toSign += resource;
    p.stringToSign = toSign;
    p.signature = HmacSha1Base64(s.accessKey.toUtf8(), toSign.toUtf8());

    if (presign) {
        p.presigned = true;
        if (preauth.compare(QLatin1String("0")) > 0)
            p.presignedUrl = p.url + conjunction + QStringLiteral("OSSAccessKeyId=") + EncodeQueryValue(s.accessId) +
                             QStringLiteral("&Expires=") + EncodeQueryValue(preauth) + QStringLiteral("&Signature=") +
                             EncodeQueryValue(p.signature);
        else
            p.presignedUrl = p.url;
        return p;
    }
    p.headers.append(
        {QStringLiteral("Authorization"), QStringLiteral("OSS ") + s.accessId + QLatin1Char(':') + p.signature});
    return p;
}
