// Move lines on a slow wire: at most one waits, newer moves of the same channels replace it, the last one always
// goes out, and other lines are never merged or put out of order. The wire's clock is injected.
#include "link/movecoalescer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString T5a = QStringLiteral("#5P1500T100\r\n");
const QString T5b = QStringLiteral("#5P1510T100\r\n");
const QString T5c = QStringLiteral("#5P1520T100\r\n");

struct Wire {
    Wire() : moves([this](const QString &text) -> qint64 {
          if (failNext) {
              failNext = false;
              return -1;
          }
          written << text;
          return text.size();
      }) {
        moves.setClock([this] { return nowNs; });
        moves.setBaudRate(9600);
    }
    // Moves the clock past the end of everything written so far.
    void passWire() { nowNs += moves.wireTimeNs(written.join(QString()).size()) + 1; }
    qint64 nowNs = 1000;
    bool failNext = false;
    QStringList written;
    MoveCoalescer moves;
};
} // namespace

class TestMoveCoalescer : public QObject {
    Q_OBJECT
private slots:
    void merge_data() {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("merged"); // empty: cannot merge
        QTest::newRow("same channel") << T5a << T5b << T5b;
        QTest::newRow("other channel, same time") << T5a << "#6P900T100\r\n" << "#5P1500#6P900T100\r\n";
        QTest::newRow("partial overlap") << "#5P1500#6P900T100\r\n" << "#6P950#7P2000T100\r\n"
                                         << "#5P1500#6P950#7P2000T100\r\n";
        QTest::newRow("all channels cover one, other time")
            << T5a << "#1P1500#5P1600#9P700T1000\r\n" << "#1P1500#5P1600#9P700T1000\r\n";
        QTest::newRow("other channel, other time") << T5a << "#6P900T1000\r\n" << QString();
        QTest::newRow("later lacks a channel, other time") << "#5P1500#6P900T100\r\n" << "#5P1200T1000\r\n"
                                                           << QString();
        QTest::newRow("not a move") << T5a << "#STOP\r\n" << QString();
        QTest::newRow("LED row") << "#LED-L1#LED-R0\r\n" << T5a << QString();
        QTest::newRow("no line end") << QStringLiteral("#5P1500T100") << T5b << QString();
        QTest::newRow("no time") << QStringLiteral("#5P1500\r\n") << T5b << QString();
        QTest::newRow("channel twice") << QStringLiteral("#5P1500#5P1600T100\r\n") << "#6P900T100\r\n"
                                       << QString();
        QTest::newRow("non-ASCII digit") << QStringLiteral("#5P15\u0660\u0660T100\r\n") << T5b << QString();
    }
    void merge() {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        QFETCH(QString, merged);
        const auto got = MoveCoalescer::merge(earlier, later);
        QCOMPARE(got.has_value(), !merged.isEmpty());
        if (got)
            QCOMPARE(*got, merged);
    }

    void wireTime() {
        Wire w;
        QCOMPARE(w.moves.wireTimeNs(13), qint64(13541666)); // "#5P1500T100" CR LF at 9600 baud, 8N1
        w.moves.setBaudRate(115200);
        QCOMPARE(w.moves.wireTimeNs(96), qint64(8333333));
        w.moves.setBaudRate(0); // ignored
        QCOMPARE(w.moves.baudRate(), 115200);
    }

    // A drag faster than the wire: the first move goes at once, the rest collapse into one waiting line
    // holding the newest position, which goes out as soon as the wire is free.
    void lastPositionAlwaysGoesOut() {
        Wire w;
        QVERIFY(w.moves.sendMove(T5a));
        QCOMPARE(w.written, QStringList{T5a});
        QVERIFY(w.moves.wireBusy());
        QVERIFY(w.moves.sendMove(T5b));
        QVERIFY(w.moves.sendMove(T5c));
        QCOMPARE(w.written, QStringList{T5a});
        QCOMPARE(w.moves.waiting(), T5c);
        w.passWire();
        QTRY_COMPARE(w.written, (QStringList{T5a, T5c}));
        QVERIFY(!w.moves.hasWaiting());
        // An idle wire takes a move at once again.
        w.passWire();
        QVERIFY(w.moves.sendMove(T5b));
        QCOMPARE(w.written.last(), T5b);
    }

    // Download rows, settings and played rows go out as they are, in order, after any waiting move.
    void otherLinesNeverMerged_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("download row, same channel") << QStringLiteral("#5P1700T1000\r\n");
        QTest::newRow("play row") << QStringLiteral("#1P1500#5P1600T500\r\n");
        QTest::newRow("settings") << QStringLiteral("#Baud1=9600\r\n");
        QTest::newRow("stop") << QStringLiteral("#STOP\r\n");
    }
    void otherLinesNeverMerged() {
        QFETCH(QString, line);
        Wire w;
        QVERIFY(w.moves.sendMove(T5a));
        QVERIFY(w.moves.sendMove(T5b)); // waits
        QVERIFY(w.moves.send(line));
        QVERIFY(w.moves.send(line));
        QCOMPARE(w.written, (QStringList{T5a, T5b, line, line}));
        QVERIFY(!w.moves.hasWaiting());
        // A move after them waits for the wire they took and is not merged into them.
        QVERIFY(w.moves.sendMove(T5c));
        QCOMPARE(w.written.size(), 4);
        w.passWire();
        QTRY_COMPARE(w.written, (QStringList{T5a, T5b, line, line, T5c}));
    }

    // Moves that cannot share a line keep their order: the older joins the wire, the newer waits.
    void unmergeableMovesKeepOrder() {
        Wire w;
        const QString other = QStringLiteral("#6P900T1000\r\n");
        QVERIFY(w.moves.sendMove(T5a));
        QVERIFY(w.moves.sendMove(T5b));
        QVERIFY(w.moves.sendMove(other));
        QCOMPARE(w.written, (QStringList{T5a, T5b}));
        QCOMPARE(w.moves.waiting(), other);
        w.passWire();
        QTRY_COMPARE(w.written, (QStringList{T5a, T5b, other}));
    }

    // Before the link is flushed and closed, the waiting move goes out without waiting for the wire.
    void releaseNow() {
        Wire w;
        QVERIFY(w.moves.releaseNow());
        QVERIFY(w.moves.sendMove(T5a));
        QVERIFY(w.moves.sendMove(T5b));
        QVERIFY(w.moves.releaseNow());
        QCOMPARE(w.written, (QStringList{T5a, T5b}));
        QVERIFY(!w.moves.hasWaiting());
    }

    void resetDropsWaiting() {
        Wire w;
        QVERIFY(w.moves.sendMove(T5a));
        QVERIFY(w.moves.sendMove(T5b));
        w.moves.reset();
        QVERIFY(!w.moves.hasWaiting());
        QVERIFY(!w.moves.wireBusy());
        QVERIFY(w.moves.sendMove(T5c));
        QCOMPARE(w.written, (QStringList{T5a, T5c}));
    }

    void failedWrites() {
        Wire w;
        w.failNext = true;
        QVERIFY(!w.moves.sendMove(T5a));
        QVERIFY(!w.moves.wireBusy()); // nothing went out, nothing to wait for
        QVERIFY(w.moves.sendMove(T5a));
        QVERIFY(w.moves.sendMove(T5b));
        QSignalSpy failed(&w.moves, &MoveCoalescer::writeFailed);
        w.failNext = true;
        w.passWire();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(w.written, QStringList{T5a});
        QVERIFY(!w.moves.hasWaiting());
        // A line whose waiting move cannot be written is not written either: no reordering.
        QVERIFY(w.moves.sendMove(T5b));
        QVERIFY(w.moves.sendMove(T5c));
        w.failNext = true;
        QVERIFY(!w.moves.send(QStringLiteral("#Stop\r\n")));
        QCOMPARE(w.written, (QStringList{T5a, T5b}));
    }
};

QTEST_GUILESS_MAIN(TestMoveCoalescer)
#include "tst_movecoalescer.moc"
