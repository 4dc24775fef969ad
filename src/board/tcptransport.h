#pragma once

#include "board/lineframer.h"
#include "board/wirepace.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// The board behind a network bridge: listens on 127.0.0.1 only and serves one client at a time; a new
// client replaces the old one. Received bytes come out as lines; replies go to the current client.
class TcpTransport : public QObject {
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);

    // Port 0 lets the system choose; port() then tells which.
    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    bool hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray &data);
    // Read and answer at the speed of a serial wire of this rate (0: as fast as the socket goes).
    void setBaudRate(int baud);

signals:
    void lineReceived(const QByteArray &line);

private:
    void acceptClient();
    void readClient();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    void sendNow(const QByteArray &data);

    LineFramer m_framer;
    WirePace m_in;
    WirePace m_out;
};
