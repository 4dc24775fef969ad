/*
 * Checks ReplyQueue, which emits enqueued replies on output in the order they were given. Without
 * a delay or split mode, a reply is emitted during enqueue itself. A delayed reply holds back
 * everything queued after it. Split mode cuts the byte stream into pieces whose sizes follow from
 * the seed, and setMaxPending caps the bytes held back.
 */
#include "board/replyqueue.h"

#include <QElapsedTimer>
#include <QtTest>

class TestReplyQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plainRepliesGoOutWholeAndAtOnce() {
        ReplyQueue queue;
        QList<QByteArray> pieces;
        connect(&queue, &ReplyQueue::output, this, [&](const QByteArray &p) { pieces.append(p); });
        queue.enqueue("A");
        queue.enqueue("Down+OK+000\r\n");
        QCOMPARE(pieces, (QList<QByteArray>{"A", "Down+OK+000\r\n"}));
        // Nothing stays queued after synchronous delivery.
        QVERIFY(queue.isIdle());
    }

    // A delayed acknowledgement must not be overtaken by the reply that follows it.
    void delayKeepsOrder() {
        ReplyQueue queue;
        QByteArray out;
        connect(&queue, &ReplyQueue::output, this, [&](const QByteArray &p) { out += p; });
        QElapsedTimer clock;
        clock.start();
        queue.enqueue("A", 50);
        queue.enqueue("Down+OK+000\r\n");
        // The undelayed reply waits behind the delayed A instead of going out at once.
        QVERIFY(out.isEmpty());
        QTRY_COMPARE(out, QByteArray("ADown+OK+000\r\n"));
        QVERIFY(clock.elapsed() >= 50);
    }

    void split_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 42u, 1234567u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    // Split mode cuts the replies into pieces but delivers the same bytes in the same order.
    void split() {
        QFETCH(quint32, seed);
        const QList<QByteArray> replies = {"A", "Name:0.txt--Size:120--Name:desktop.ini--Size:80--\r\n",
                                           "#Start\r\n#1P1500T100\r\n#End\r\n", "AGF\r\n"};
        QByteArray expected;
        ReplyQueue queue;
        // Pieces are at most 4 bytes, as the checks below require.
        queue.setSplit(true, seed, 4, 3);
        QList<QByteArray> pieces;
        connect(&queue, &ReplyQueue::output, this, [&](const QByteArray &p) { pieces.append(p); });
        for (const QByteArray &reply : replies) {
            queue.enqueue(reply);
            expected += reply;
        }
        QTRY_VERIFY(queue.isIdle());
        QCOMPARE(pieces.join(), expected);
        // With at most 4 bytes per piece, the count cannot fall below a quarter of the total.
        QVERIFY(pieces.size() >= expected.size() / 4);
        for (const QByteArray &piece : pieces)
            QVERIFY(!piece.isEmpty() && piece.size() <= 4);
    }

    void sameSeedSamePieces() {
        auto cut = [](quint32 seed) {
            ReplyQueue queue;
            queue.setSplit(true, seed, 6, 0);
            QList<int> sizes;
            connect(&queue, &ReplyQueue::output, &queue, [&](const QByteArray &p) { sizes.append(int(p.size())); });
            queue.enqueue(QByteArray(100, 'x'));
            // The queue lives inside the lambda, so events are processed here until it is idle.
            while (!queue.isIdle())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return sizes;
        };
        QCOMPARE(cut(7), cut(7));
        // Seeds 7 and 8 cut the same 100 bytes differently.
        QVERIFY(cut(7) != cut(8));
    }

    void boundedBacklog() {
        ReplyQueue queue;
        queue.setMaxPending(10);
        // The ten bytes fill the cap and are held by the 1000 ms delay, so "more" is not added.
        queue.enqueue("0123456789", 1000);
        queue.enqueue("more");
        QCOMPARE(queue.pendingBytes(), qsizetype(10));
        // clear drops the held bytes without waiting for the delay.
        queue.clear();
        QVERIFY(queue.isIdle());
    }
};

QTEST_GUILESS_MAIN(TestReplyQueue)
#include "tst_replyqueue.moc"
