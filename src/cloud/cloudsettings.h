#pragma once

#include <QNetworkProxy>
#include <QString>

#include <memory>
#include <optional>

class TAliOss;
class TAliOssFileSystem;
struct CloudCredentials;

// Where the cloud store is: settings of the installation, kept in config.ini ([Config] OssEndpoint, OssBucket,
// OssPathStyle, OssProxy). The window and zeltrix-cli read them here and set up their client with
// openFileSystem() (or configure()); the CLI's options replace single fields first. The account keys are not
// among them (see cloudcredentials.h).
struct CloudSettings {
    QString endpoint; // with scheme; HTTPS when none is given
    QString bucket;
    bool pathStyle = false; // the bucket in the path instead of in the host name
    QString proxy;          // an HTTP proxy, "http://HOST:PORT"; empty: a direct connection

    enum class Problem { None, Endpoint, Bucket, Proxy };

    CloudSettings();
    static QString defaultEndpoint();
    static QString defaultBucket();
    // "" gives no proxy; "http://HOST:PORT" (or "HOST:PORT") an HTTP proxy; nothing when malformed.
    static std::optional<QNetworkProxy> parseProxy(const QString &text);

    // The first field that cannot be used, or None.
    Problem problem() const;
    // Sets up a client: endpoint and scheme, addressing style, proxy, and the credentials' security token.
    // Call only when problem() is None.
    void configure(TAliOss &oss, const CloudCredentials &credentials) const;
    // A file system on the bucket, set up by configure(); null when problem() is not None or the credentials
    // are incomplete.
    std::unique_ptr<TAliOssFileSystem> openFileSystem(const CloudCredentials &credentials) const;
};
