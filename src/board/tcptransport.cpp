/*
 * Serves the board over TCP on localhost with one current client socket. Its bytes pass through
 * the inbound WirePace and the LineFramer into lineReceived, and replies pass through the outbound
 * WirePace to sendNow. readClient takes no more than room(), and the drained signal calls it
 * again, so when paced, unread bytes wait in the socket until the wire has space.
 */
#include "board/tcptransport.h"

#include "board/boardlog.h"

namespace {
// A client that stops reading must not make the board buffer without limit.
constexpr qint64 maxUnsent = 1024 * 1024;
} // namespace

TcpTransport::TcpTransport(QObject *parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TcpTransport::acceptClient);
    connect(&m_in, &WirePace::released, this, [this](const QByteArray &data) {
        const QList<QByteArray> lines = m_framer.feed(data);
        for (const QByteArray &line : lines)
            emit lineReceived(line);
    });
    // After a paced wire empties, this reads on; readyRead alone would not fire again for bytes
    // already buffered.
    connect(&m_in, &WirePace::drained, this, &TcpTransport::readClient);
    connect(&m_out, &WirePace::released, this, &TcpTransport::sendNow);
}

void TcpTransport::setBaudRate(int baud) {
    m_in.setBaudRate(baud);
    m_out.setBaudRate(baud);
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
            // Detached first so the old socket's readyRead and disconnected no longer reach this
            // object, then dropped at once.
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = socket;
        m_framer.clear();
        m_in.clear();
        m_out.clear();
        // Paced, the bytes not yet taken stay in the socket, as they would wait in the sender's serial driver.
        if (m_in.paced())
            socket->setReadBufferSize(WirePace::capacity());
        qCInfo(lcBoard) << "tcp client" << socket->peerAddress().toString() << socket->peerPort();
        connect(socket, &QTcpSocket::readyRead, this, &TcpTransport::readClient);
        // Once the socket is deleted, the QPointer m_client becomes null, so hasClient and
        // readClient see no client.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            qCInfo(lcBoard) << "tcp client left";
            socket->deleteLater();
        });
    }
}

void TcpTransport::readClient() {
    if (!m_client)
        return;
    const qsizetype room = m_in.room();
    // Paced with 200 bytes pending, at most 56 are read. Unpaced, room is 256 but readAll takes
    // everything buffered.
    if (room > 0)
        m_in.push(m_in.paced() ? m_client->read(room) : m_client->readAll());
}

void TcpTransport::write(const QByteArray &data) {
    if (!hasClient())
        return;
    m_out.push(data);
}

void TcpTransport::sendNow(const QByteArray &data) {
    if (!hasClient())
        return;
    // bytesToWrite counts what the socket still holds unsent; a reply that would push it past 1
    // MiB is dropped whole.
    if (m_client->bytesToWrite() + data.size() > maxUnsent) {
        qCWarning(lcBoard) << "tcp client is not reading, reply dropped";
        return;
    }
    m_client->write(data);
}
