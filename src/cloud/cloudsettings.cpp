/*
 * Holds the cloud connection settings, checks their endpoint, bucket and proxy texts, and builds a
 * configured file system client from them. problem() checks the endpoint, then the bucket, then
 * the proxy, and reports the first that fails. openFileSystem builds a client only when that
 * answer is None and the credentials are complete, then applies hostname, addressing style, proxy
 * and token through configure.
 */
#include "cloud/cloudsettings.h"

#include "cloud/cloudcredentials.h"
#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossexception.h"
#include "cloud/oss/aliossfilesystem.h"
#include "cloud/oss/aliosssigner.h"

#include <QUrl>

CloudSettings::CloudSettings() : endpoint(defaultEndpoint()), bucket(defaultBucket()) {}

QString CloudSettings::defaultEndpoint() { return TAliOss::defaultHostname(); }
QString CloudSettings::defaultBucket() {
    return QStringLiteral("zeltrix");
}

// Empty text means no proxy rather than a failure. A text without a scheme is read as http, so
// "host:8080" gives an HTTP proxy on port 8080. A missing port (port() is -1), or any path other
// than "/", gives nullopt.
std::optional<QNetworkProxy> CloudSettings::parseProxy(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl url(t.contains(QLatin1String("://")) ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty() || url.port() <= 0 || (!url.path().isEmpty() && url.path() != QLatin1String("/")) ||
        url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), quint16(url.port()), url.userName(), url.password());
}

CloudSettings::Problem CloudSettings::problem() const {
    const QString e = endpoint.trimmed();
    // Without a scheme the endpoint is taken as https. User info, a query, a fragment or a path
    // other than "/" all make it Problem::Endpoint.
    const QUrl url(e.contains(QLatin1String("://")) ? e : QStringLiteral("https://") + e, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (e.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment() ||
        !url.userInfo().isEmpty())
        return Problem::Endpoint;
    if (!OssSigning::ValidateBucket(bucket))
        return Problem::Bucket;
    if (!parseProxy(proxy))
        return Problem::Proxy;
    return Problem::None;
}

void CloudSettings::configure(TAliOss &oss, const CloudCredentials &credentials) const {
    oss.SetHostname(endpoint, -1);
    // pathStyle true turns domain-style addressing off.
    oss.SetEnableDomainStyle(!pathStyle);
    // Unparsable proxy text falls back to no proxy here; openFileSystem has already refused such
    // text through problem().
    oss.SetProxy(parseProxy(proxy).value_or(QNetworkProxy(QNetworkProxy::NoProxy)));
    oss.SetSecurityToken(credentials.securityToken);
}

std::unique_ptr<TAliOssFileSystem> CloudSettings::openFileSystem(const CloudCredentials &credentials) const {
    if (problem() != Problem::None || !credentials.isComplete())
        return nullptr;
    auto fs =
        std::make_unique<TAliOssFileSystem>(credentials.accessKeyId, credentials.accessKeySecret, endpoint, false);
    configure(fs->oss(), credentials);
    fs->ChangeVolumn(bucket);
    return fs;
}
