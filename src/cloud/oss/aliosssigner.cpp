#include "cloud/oss/aliosssigner.h"

#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossutil.h"

#include <QRegularExpression>

namespace {
const QString kDefaultContentType = QStringLiteral("application/x-www-form-urlencoded");

QString lower(const QString &s) {
    return s.toLower();
}

// What the option list addresses.
struct Target {
    QString bucket;
    QString object;
    QString method;
    bool hasObject = false;

    // The request addresses the bucket (or the service), not an object in it.
    bool bucketLevel() const { return !hasObject || object == QLatin1String("/"); }
};

Target targetOf(const TAliOssOption &options) {
    Target t;
    t.bucket = options.GetValue(QStringLiteral("bucket"));
    t.object = options.GetValue(QStringLiteral("object"));
    t.method = options.GetValue(QStringLiteral("method"));
    t.hasObject = options.HasValue(QStringLiteral("object"));
    return t;
}

QString quoted(const QString &s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Raises EAliOssException for a bucket name or object key the service would refuse, before anything is sent.
// Listing the buckets ("GET /" without a bucket) needs no bucket name.
void validateNames(const Target &t) {
    const bool bucketListing = t.object == QLatin1String("/") && t.bucket.isEmpty() && t.method == QLatin1String("GET");
    if (!bucketListing && !OssSigning::ValidateBucket(t.bucket))
        throw EAliOssException(quoted(t.bucket) + QStringLiteral("未通过Bucket名称规则校验"));
    if (t.hasObject && !OssSigning::ValidateObject(t.object))
        throw EAliOssException(quoted(t.object) + QStringLiteral("未通过Object名称规则校验"));
    if (t.hasObject && HasDotSegment(t.object))
        throw EAliOssException(quoted(t.object) + QStringLiteral("含有\".\"或\"..\"路径段，无法按原样访问"));
}

// Raises EAliOssException for an x-oss-acl header other than the three the service knows.
void validateAcl(const TAliOssOption &extraHeaders) {
    const QString acl = extraHeaders.GetValue(QStringLiteral("x-oss-acl"));
    if (acl.isEmpty())
        return;
    static const QStringList allowed{QStringLiteral("private"), QStringLiteral("public-read"),
                                     QStringLiteral("public-read-write")};
    if (!allowed.contains(acl.toLower()))
        throw EAliOssException(acl + QStringLiteral(":ACL不在允许范围,目前仅允许(private,public-read,public-read-"
                                                    "write三种权限)"));
}

// The host part of the URL and the Host header: the bucket in the host name (virtual-host style, or the
// vhost that replaces it) or in the path.
struct Host {
    QString urlPart;
    QString header;
};

Host hostOf(const OssClientSettings &s, const QString &bucket) {
    Host h;
    if (s.domainStyle) {
        h.urlPart =
            !s.vhost.isEmpty() ? s.vhost : (!bucket.isEmpty() ? bucket + QLatin1Char('.') + s.hostname : s.hostname);
        h.header = h.urlPart;
    } else {
        h.urlPart = bucket.isEmpty() ? s.hostname : s.hostname + QLatin1Char('/') + bucket;
        h.header = s.hostname;
    }
    return h;
}

// The headers every request carries: Content-Md5 (filled in from a text body), Content-Type, Date, Host and
// the security token when there is one.
TAliOssOption standardHeaders(const TAliOssOption &options, const OssClientSettings &s, const QString &host,
                              bool presign, const QDateTime &now) {
    TAliOssOption headers;
    headers.SetValue(QStringLiteral("Content-Md5"), QString());
    if (options.HasValue(QStringLiteral("Content-Type")))
        headers.SetValue(QStringLiteral("Content-Type"), options.GetValue(QStringLiteral("Content-Type")));
    else
        headers.SetValue(QStringLiteral("Content-Type"), presign ? QString() : kDefaultContentType);
    if (options.HasValue(QStringLiteral("Date")))
        headers.SetValue(QStringLiteral("Date"), options.GetValue(QStringLiteral("Date")));
    else
        headers.SetValue(QStringLiteral("Date"), GmtDateText(now));
    headers.SetValue(QStringLiteral("Host"), host);
    if (!s.securityToken.isEmpty())
        headers.SetValue(QStringLiteral("x-oss-security-token"), s.securityToken);
    return headers;
}

// The URL after the host: the path (with the sub-resource), the multipart parameters and the query, each
// after "?" or "&"; conjunction is what joins the next parameter.
struct Address {
    QString path;
    QString multipart;
    QString query;
    QString conjunction = QStringLiteral("?");
};

Address addressOf(TAliOssOption &options, const OssClientSettings &s, const Target &t) {
    Address a;
    if (t.hasObject && t.object != QLatin1String("/"))
        a.path = QLatin1Char('/') + EncodeObjectKey(t.object);
    else if (!t.bucket.isEmpty() && !s.domainStyle)
        a.path = QStringLiteral("/"); // path style: a bucket-level request addresses "/bucket/"

    // Query parameters travel unsigned and percent-encoded.
    QStringList queryParts;
    for (const auto &q : options.GetList(QStringLiteral("query_string")).values())
        queryParts << EncodeQueryValue(q.first) + QLatin1Char('=') + EncodeQueryValue(q.second);
    a.query = queryParts.join(QLatin1Char('&'));

    if (options.HasValue(QStringLiteral("partNumber")))
        a.multipart = QStringLiteral("partNumber=") + options.GetValue(QStringLiteral("partNumber"));
    if (options.HasValue(QStringLiteral("uploadId"))) {
        if (!a.multipart.isEmpty())
            a.multipart += QLatin1Char('&');
        a.multipart += QStringLiteral("uploadId=") + options.GetValue(QStringLiteral("uploadId"));
    }

    if (options.HasValue(QStringLiteral("sub_resource"))) {
        a.path += QLatin1Char('?') + options.GetValue(QStringLiteral("sub_resource"));
        a.conjunction = QStringLiteral("&");
    }
    if (!a.multipart.isEmpty()) {
        a.multipart = a.conjunction + a.multipart;
        a.conjunction = QStringLiteral("&");
    }
    if (!a.query.isEmpty()) {
        a.query = a.conjunction + a.query;
        a.conjunction = QStringLiteral("&");
    }
    return a;
}

// The body: a file (or a slice of one), or a text whose MD5 goes into Content-Md5.
void takeBody(const TAliOssOption &options, OssRequestPlan &p, TAliOssOption &headers) {
    if (options.HasValue(QStringLiteral("fileUpload"))) {
        p.fileUpload = options.GetValue(QStringLiteral("fileUpload"));
        if (options.HasValue(QStringLiteral("seekTo"))) {
            p.seekTo = options.GetValue(QStringLiteral("seekTo")).toLongLong();
            p.length = options.GetValue(QStringLiteral("length")).toLongLong();
        }
    }
    if (options.HasValue(QStringLiteral("content"))) {
        p.body = options.GetValue(QStringLiteral("content")).toUtf8();
        headers.SetValue(QStringLiteral("Content-Md5"), Md5Base64(p.body));
    }
}

// Sorts the headers, appends the ones with a value to sent, and answers their part of the string to sign:
// Content-Md5, Content-Type and Date by value, the x-oss- headers by name and value.
QString signedHeaders(TAliOssOption &headers, bool presign, const QString &preauth,
                      QList<QPair<QString, QString>> &sent) {
    QString toSign;
    headers.SortByName();
    for (const auto &h : headers.values()) {
        const QString name = lower(h.first);
        QString value = h.second;
        if (presign && name == QLatin1String("date"))
            value = preauth; // a pre-signed URL signs its expiry time in the place of the date
        if (!h.second.isEmpty() && !(presign && name == QLatin1String("date")))
            sent.append(h);
        if (name == QLatin1String("content-md5") || name == QLatin1String("content-type") ||
            name == QLatin1String("date"))
            toSign += value + QLatin1Char('\n');
        else if (name.startsWith(QLatin1String("x-oss-")) && !value.isEmpty())
            toSign += name + QLatin1Char(':') + value + QLatin1Char('\n');
    }
    return toSign;
}

// Canonical resource: the raw key and the signed sub-resources; the query parameters are not part of it.
QString canonicalResource(const OssClientSettings &s, const Target &t, const Address &a) {
    QString resource = QLatin1Char('/') + t.bucket;
    if (!t.bucket.isEmpty() && t.bucketLevel())
        resource += QLatin1Char('/');
    QString rawPath = a.path;
    if (!s.domainStyle && t.bucketLevel() && rawPath.startsWith(QLatin1Char('/')))
        rawPath.remove(0, 1); // the "/" after the bucket is already there
    return resource + DecodePercent(rawPath) + DecodePercent(a.multipart);
}

// A pre-signed URL carries the key id, the expiry time and the signature; an expiry of "0" or less signs nothing.
QString presignedUrl(const OssRequestPlan &p, const OssClientSettings &s, const QString &preauth,
                     const QString &conjunction) {
    if (preauth.compare(QLatin1String("0")) <= 0)
        return p.url;
    return p.url + conjunction + QStringLiteral("OSSAccessKeyId=") + EncodeQueryValue(s.accessId) +
           QStringLiteral("&Expires=") + EncodeQueryValue(preauth) + QStringLiteral("&Signature=") +
           EncodeQueryValue(p.signature);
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
    const Target t = targetOf(options);
    validateNames(t);
    TAliOssOption &extraHeaders = options.GetList(QStringLiteral("headers"));
    validateAcl(extraHeaders);

    const bool presign = options.HasValue(QStringLiteral("preauth"));
    const QString preauth = options.GetValue(QStringLiteral("preauth"));
    const Host host = hostOf(s, t.bucket);
    TAliOssOption headerList = standardHeaders(options, s, host.header, presign, now);

    const Address address = addressOf(options, s, t);
    if (!extraHeaders.isEmpty())
        headerList.Merge(extraHeaders);
    p.url = (s.useSsl ? QStringLiteral("https://") : QStringLiteral("http://")) + host.urlPart + address.path +
            address.multipart + address.query;

    takeBody(options, p, headerList);
    QString toSign;
    if (options.HasValue(QStringLiteral("method"))) {
        p.method = t.method;
        toSign = t.method + QLatin1Char('\n');
    }
    toSign += signedHeaders(headerList, presign, preauth, p.headers);
    toSign += canonicalResource(s, t, address);
    p.stringToSign = toSign;
    p.signature = HmacSha1Base64(s.accessKey.toUtf8(), toSign.toUtf8());

    if (presign) {
        p.presigned = true;
        p.presignedUrl = presignedUrl(p, s, preauth, address.conjunction);
        return p;
    }
    p.headers.append(
        {QStringLiteral("Authorization"), QStringLiteral("OSS ") + s.accessId + QLatin1Char(':') + p.signature});
    return p;
}
