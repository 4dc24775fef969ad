#include "osspeer.h"

#include "cloud/oss/alioss.h"
#include "cloud/oss/aliossfilesystem.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QStandardPaths>

OssPeer::~OssPeer() {
    stop();
}

// error must not be null: it is written on each failure path. Node and the peer's ali-oss module
// are checked before anything is launched.
bool OssPeer::start(QString *error, const QString &securityToken) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // If ZELTRIX_SOURCE_DIR is unset, the folder becomes "/tests/cloud/peer", and the ali-oss
    // check below reports it.
    const QString dir = qEnvironmentVariable("ZELTRIX_SOURCE_DIR") + QStringLiteral("/tests/cloud/peer");
    if (node.isEmpty()) {
        *error = QStringLiteral("node is not installed");
        return false;
    }
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules/ali-oss"))) {
        *error = QStringLiteral("run 'npm ci' in %1 first").arg(dir);
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(dir);
    // The peer's stderr is forwarded to the test's own stderr, so stdout carries only what is
    // parsed here.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PEER_ACCESS_KEY_ID"), accessId());
    env.insert(QStringLiteral("PEER_ACCESS_KEY_SECRET"), accessSecret());
    // The security token is passed only when given; without it the peer gets just the key pair.
    if (!securityToken.isEmpty())
        env.insert(QStringLiteral("PEER_SECURITY_TOKEN"), securityToken);
    m_process->setProcessEnvironment(env);
    // --port 0 lets the peer take any free port and report it back.
    m_process->start(node, {QStringLiteral("server.js"), QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--endpoint"), endpointHost()});
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // Reads until a full line arrives, within 20 s in total. waitForReadyRead returns false on
    // timeout or when the process ends, and the loop then stops with what it has.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_process->waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process->readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("LISTENING ")) {
        *error = QStringLiteral("the peer did not start: ") + QString::fromLocal8Bit(out);
        stop();
        return false;
    }
    // Skips the ten characters of "LISTENING ". For example, "LISTENING 40123" gives port 40123.
    m_port = quint16(line.mid(10).toUInt());
    return true;
}

void OssPeer::stop() {
    if (!m_process)
        return;
    m_process->closeWriteChannel(); // the peer ends when its stdin closes
    // Waits 5 s for a clean exit before killing the process, then waits again so no process is
    // left behind.
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    // Dropping the process makes a second stop, such as the destructor's after an explicit stop,
    // return at once.
    m_process.reset();
}

void OssPeer::configure(TAliOss &oss, bool virtualHost) const {
    // The client's sleeper does nothing, so any pause it asks for returns immediately during
    // tests.
    oss.SetSleeper([](int) {});
    if (virtualHost) {
        oss.SetHostname(QStringLiteral("http://") + endpointHost(), -1);
        oss.SetEnableDomainStyle(true);
        // The virtual-host name is not a real host, so requests are sent to the peer as HTTP proxy
        // on its port.
        oss.SetProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port));
    } else {
        oss.SetHostname(pathStyleEndpoint(), -1);
        oss.SetEnableDomainStyle(false);
        oss.SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
}

std::unique_ptr<TAliOss> OssPeer::client(bool virtualHost) const {
    // The client is built for path style first, and configure then switches it when virtualHost is
    // set.
    auto oss = std::make_unique<TAliOss>(accessId(), accessSecret(), pathStyleEndpoint());
    configure(*oss, virtualHost);
    return oss;
}

std::unique_ptr<TAliOssFileSystem> OssPeer::fileSystem(bool virtualHost) const {
    auto fs = std::make_unique<TAliOssFileSystem>(accessId(), accessSecret(), pathStyleEndpoint(), false);
    configure(fs->oss(), virtualHost);
    return fs;
}

// Blocks in a local event loop until the reply finishes, with no timeout. The proxy is disabled so
// the hook reaches the peer directly. An empty body sends no payload. An array reply is wrapped as
// {"array": ...} because the result is an object, and requests unwraps it.
QJsonObject OssPeer::hook(const QByteArray &method, const QString &path, const QJsonObject &body) {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest req(QUrl(pathStyleEndpoint() + path));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray data = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = nam.sendCustomRequest(req, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return doc.isArray() ? QJsonObject{{QStringLiteral("array"), doc.array()}} : doc.object();
}

void OssPeer::reset() {
    hook("POST", QStringLiteral("/__peer/reset"));
}

void OssPeer::seed(const QString &bucket, const QStringList &keys) {
    hook("POST", QStringLiteral("/__peer/seed"),
         {{QStringLiteral("bucket"), bucket}, {QStringLiteral("keys"), QJsonArray::fromStringList(keys)}});
}

// The method, query and location filters go into the failure entry only when non-empty.
void OssPeer::fail(int status, int count, const QString &method, const QString &query, const QString &location) {
    QJsonObject o{{QStringLiteral("status"), status}, {QStringLiteral("count"), count}};
    if (!method.isEmpty())
        o.insert(QStringLiteral("method"), method);
    if (!query.isEmpty())
        o.insert(QStringLiteral("query"), query);
    if (!location.isEmpty())
        o.insert(QStringLiteral("location"), location);
    hook("POST", QStringLiteral("/__peer/fail"), o);
}

void OssPeer::inject(const QJsonObject &failure) {
    hook("POST", QStringLiteral("/__peer/fail"), failure);
}

void OssPeer::failKey(int status, int count, const QString &method, const QString &key) {
    hook("POST", QStringLiteral("/__peer/fail"),
         {{QStringLiteral("status"), status},
          {QStringLiteral("count"), count},
          {QStringLiteral("method"), method},
          {QStringLiteral("key"), key}});
}

void OssPeer::limit(const QString &prefix) {
    hook("POST", QStringLiteral("/__peer/limit"), {{QStringLiteral("prefix"), prefix}});
}

void OssPeer::slow(const QString &key, int chunk, int ms) {
    hook("POST", QStringLiteral("/__peer/slow"),
         {{QStringLiteral("key"), key}, {QStringLiteral("chunk"), chunk}, {QStringLiteral("ms"), ms}});
}

QStringList OssPeer::keys(const QString &bucket) {
    QStringList out;
    // The bucket is appended to the query as it stands, without encoding.
    const QJsonObject o = hook("GET", QStringLiteral("/__peer/state?bucket=") + bucket);
    for (const auto &k : o.value(QStringLiteral("keys")).toArray())
        out << k.toString();
    return out;
}

int OssPeer::uploads(const QString &bucket) {
    return hook("GET", QStringLiteral("/__peer/state?bucket=") + bucket).value(QStringLiteral("uploads")).toInt();
}

int OssPeer::maxPartsInFlight() {
    // The "-" bucket is just a placeholder here: only the maxPartsInFlight field is read from the
    // state reply.
    return hook("GET", QStringLiteral("/__peer/state?bucket=-")).value(QStringLiteral("maxPartsInFlight")).toInt();
}

QString OssPeer::acl(const QString &bucket) {
    return hook("GET", QStringLiteral("/__peer/state?bucket=") + bucket).value(QStringLiteral("acl")).toString();
}

QJsonArray OssPeer::requests() {
    return hook("GET", QStringLiteral("/__peer/requests")).value("array").toArray();
}
