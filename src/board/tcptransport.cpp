#include "board/tcptransport.h"

#include "board/boardlog.h"

namespace {
// A client that stops reading must not make the board buffer without limit.
constexpr qint64 maxUnsent = 1024 * 1024;
} // namespace

TcpTransport::TcpTransport(QObject *parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TcpTransport::acceptClient);
}

bool TcpTransport::listen(quint16 port, QString *error) {
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(m_server.errorString());
    return false;
}

void TcpTransport::acceptClient() {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client) {
            qCInfo(lcBoard) << "tcp client replaced";
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = socket;
        m_framer.clear();
        qCInfo(lcBoard) << "tcp client" << socket->peerAddress().toString() << socket->peerPort();
        connect(socket, &QTcpSocket::readyRead, this, &TcpTransport::readClient);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            qCInfo(lcBoard) << "tcp client left";
            socket->deleteLater();
        });
    }
}

void TcpTransport::readClient() {
    if (!m_client)
        return;
    const QList<QByteArray> lines = m_framer.feed(m_client->readAll());
    for (const QByteArray &line : lines)
        emit lineReceived(line);
}

void TcpTransport::write(const QByteArray &data) {
    if (!hasClient())
        return;
    if (m_client->bytesToWrite() + data.size() > maxUnsent) {
        qCWarning(lcBoard) << "tcp client is not reading, reply dropped";
        return;
    }
    m_client->write(data);
}
