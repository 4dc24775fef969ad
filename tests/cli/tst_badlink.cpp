// Bad input from the link keeps memory bounded: random bytes, a reply that never ends and a flood of "A",
// pushed through a real TCP connection into the board session's transport and receive dispatcher, walked on
// arrival as the window and the CLI both do.

#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "support/sessionrig.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class TestBadLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bounded_data() {
        QTest::addColumn<QByteArray>("pattern");
        QByteArray noise(4096, '\0');
        QRandomGenerator rng(7);
        for (char &c : noise)
            c = char(rng.bounded(256));
        const QByteArray endless = QByteArray("Name:") + QByteArray(4091, 'x'); // a file list that never ends
        QTest::addRow("random bytes") << noise;
        QTest::addRow("endless reply") << endless;
        QTest::addRow("flood of A") << QByteArray(4096, 'A');
    }
    void bounded() {
        QFETCH(QByteArray, pattern);

        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        SessionRig s(SessionRig::OverTransport);
        Transport &transport = s.transport();
        transport.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(server.serverPort()));
        QVERIFY(transport.tcpConnect());
        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *peer = server.nextPendingConnection();
        qint64 answered = 0;
        connect(peer, &QTcpSocket::readyRead, this, [&] { answered += peer->readAll().size(); });

        ReceiveDispatcher &dispatcher = s.dispatcher();
        dispatcher.setIntervals(DispatcherIntervals{});
        qsizetype largestBuffer = 0;
        qint64 receivedChars = 0;
        connect(&dispatcher, &ReceiveDispatcher::walked, this,
                [&] { largestBuffer = qMax(largestBuffer, dispatcher.usbrxdata().size()); });
        connect(&transport, &Transport::received, this, [&](const QString &chunk) { receivedChars += chunk.size(); });

        // 16 MiB, written as fast as the peer takes it; the event loop keeps running throughout.
        constexpr qint64 total = 16 * 1024 * 1024;
        qint64 written = 0;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(0);
        auto pump = [&] {
            while (written < total && peer->bytesToWrite() < 256 * 1024)
                written += peer->write(pattern);
        };
        connect(peer, &QTcpSocket::bytesWritten, this, pump);
        pump();
        QTRY_VERIFY_WITH_TIMEOUT(written >= total && peer->bytesToWrite() == 0, 120000);
        // The flood arrived and was walked as it came (decoding may merge bytes into fewer characters).
        QTRY_VERIFY(receivedChars > 0);

        QVERIFY2(largestBuffer <= ReceiveDispatcher::MaxBuffer, qPrintable(QString::number(largestBuffer)));
        QVERIFY(dispatcher.usbrxdata().size() <= ReceiveDispatcher::MaxBuffer);
        // The loop stayed responsive: other events were served while the flood came in.
        QVERIFY(ticks > 0);
        // Nothing outside a download is answered: not even a flood of "A".
        QCOMPARE(answered, qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestBadLink)
#include "tst_badlink.moc"
