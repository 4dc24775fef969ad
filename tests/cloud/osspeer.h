#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class TAliOss;
class TAliOssFileSystem;

// The local object-store server of tests/cloud/peer, run with node on 127.0.0.1 and a free port. It checks
// every signature with the ali-oss SDK. Its test hooks seed keys, inject failures and report what it saw.
class OssPeer {
public:
    static QString accessId() { return QStringLiteral("LTAIzeltrixPeer1"); }
    static QString accessSecret() { return QStringLiteral("peerSecret0123456789abcdefghij"); }
    // The endpoint host of virtual-host style requests (reached through the peer as HTTP proxy).
    static QString endpointHost() { return QStringLiteral("oss.zeltrix.test"); }

    OssPeer() = default;
    ~OssPeer();
    // Starts node; false (and why in error) when it cannot.
    bool start(QString *error, const QString &securityToken = QString());
    void stop();

    quint16 port() const { return m_port; }
    QString pathStyleEndpoint() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString proxyUrl() const { return pathStyleEndpoint(); }

    // A client set up for path style, or for virtual-host style through the peer as proxy.
    void configure(TAliOss &oss, bool virtualHost) const;
    std::unique_ptr<TAliOss> client(bool virtualHost) const;
    std::unique_ptr<TAliOssFileSystem> fileSystem(bool virtualHost) const;

    void reset();
    void seed(const QString &bucket, const QStringList &keys);
    void fail(int status, int count, const QString &method = QString(), const QString &query = QString(),
              const QString &location = QString());
    // Any failure entry of the peer's fail hook ({"cut":1000,"method":"GET"}, {"delay":30000,...}).
    void inject(const QJsonObject &failure);
    // The same for one key only.
    void failKey(int status, int count, const QString &method, const QString &key);
    // Act as a key limited to prefix (empty: no limit).
    void limit(const QString &prefix);
    // Send key's body in chunks of chunk bytes, one every ms.
    void slow(const QString &key, int chunk, int ms);
    QStringList keys(const QString &bucket);
    int uploads(const QString &bucket);
    // The most part uploads the peer had in flight at once since the last reset.
    int maxPartsInFlight();
    QString acl(const QString &bucket);
    QJsonArray requests();

private:
    QJsonObject hook(const QByteArray &method, const QString &path, const QJsonObject &body = QJsonObject());

    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};
