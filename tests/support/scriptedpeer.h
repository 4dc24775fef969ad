#pragma once

#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// A board on 127.0.0.1 that answers command lines from a script. An answer is a list of pieces, each written
// after its own pause; a piece may instead close the connection. Lines the script does not name get nothing.
class ScriptedPeer : public QObject {
public:
    struct Piece {
        QByteArray bytes;
        int pauseMs = 0;
        bool close = false;
    };
    using Answer = QList<Piece>;

    ScriptedPeer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_peer.reset(m_server.nextPendingConnection());
            m_peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(m_peer.get(), &QTcpSocket::readyRead, this, &ScriptedPeer::onCommand);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    void answer(const QByteArray &line, const Answer &answer) { m_script.insert(line, answer); }

    // text one byte at a time, pauseMs before each.
    static Answer bytesApart(const QByteArray &text, int pauseMs) {
        Answer a;
        for (const char c : text)
            a.append({QByteArray(1, c), pauseMs, false});
        return a;
    }
    static Piece closeLink() { return {QByteArray(), 0, true}; }

    QByteArray received; // every byte the peer got, in order

private:
    void onCommand() {
        const QByteArray bytes = m_peer->readAll();
        received += bytes;
        m_pending += bytes;
        for (int end = m_pending.indexOf("\r\n"); end >= 0; end = m_pending.indexOf("\r\n")) {
            m_out += m_script.value(m_pending.left(end));
            m_pending.remove(0, end + 2);
        }
        sendNext();
    }
    void sendNext() {
        if (m_out.isEmpty() || m_sending)
            return;
        m_sending = true;
        QTimer::singleShot(m_out.first().pauseMs, this, [this] {
            m_sending = false;
            if (!m_peer || m_out.isEmpty())
                return;
            const Piece piece = m_out.takeFirst();
            if (piece.close) {
                m_peer->disconnectFromHost();
                m_out.clear();
                return;
            }
            m_peer->write(piece.bytes);
            m_peer->flush();
            sendNext();
        });
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_peer;
    QHash<QByteArray, Answer> m_script;
    QByteArray m_pending;
    Answer m_out;
    bool m_sending = false;
};
