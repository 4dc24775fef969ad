/*
 * Listens on loopback at a port the system picks, which port() reads back once listen succeeds. It
 * appends everything the accepted connection sends to received and never writes back.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A board stand-in on 127.0.0.1 that answers nothing and keeps every byte it receives.
struct RecordingPeer {
    QTcpServer server;
    std::unique_ptr<QTcpSocket> client;
    QByteArray received;
    bool listen() {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // A later connection replaces the socket; the earlier one is deleted.
            client.reset(server.nextPendingConnection());
            QObject::connect(client.get(), &QTcpSocket::readyRead, client.get(),
                             [this] { received += client->readAll(); });
        });
        return true;
    }
    QString port() const { return QString::number(server.serverPort()); }
};
