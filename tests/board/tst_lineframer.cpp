/*
 * Checks LineFramer, which turns incoming chunks into complete lines. feed returns the lines
 * finished by LF or CRLF with that ending removed, and keeps the unfinished tail, whose length
 * pendingSize reports. A bound passed to the constructor limits that tail: a longer line is
 * discarded up to its line end and counted in droppedLines.
 */
#include "board/lineframer.h"

#include <QtTest>

using Lines = QList<QByteArray>;

class TestLineFramer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void feed_data() {
        QTest::addColumn<Lines>("chunks");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("pending");
        QTest::newRow("crlf") << Lines{"#Flist\r\n"} << Lines{"#Flist"} << 0;
        QTest::newRow("lf only") << Lines{"#Flist\n"} << Lines{"#Flist"} << 0;
        QTest::newRow("two in one chunk") << Lines{"#1P1500T100\r\n#STOP\r\n"} << Lines{"#1P1500T100", "#STOP"} << 0;
        QTest::newRow("split across chunks") << Lines{"#5P16", "20T1", "00\r", "\n"} << Lines{"#5P1620T100"} << 0;
        // After "#Down", the three bytes "#1P" wait for their line end.
        QTest::newRow("unfinished kept") << Lines{"#Down\r\n#1P"} << Lines{"#Down"} << 3;
        QTest::newRow("empty line") << Lines{"\r\n"} << Lines{""} << 0;
        // A CR is removed only directly before LF.
        QTest::newRow("lone cr is data") << Lines{"a\rb\n"} << Lines{"a\rb"} << 0;
    }
    void feed() {
        QFETCH(Lines, chunks);
        LineFramer framer;
        Lines lines;
        for (const QByteArray &chunk : chunks)
            lines += framer.feed(chunk);
        QTEST(lines, "lines");
        QTEST(framer.pendingSize(), "pending");
    }

    // A line without end is dropped once it passes the bound, up to its line end; the next line is intact.
    void overlongLineIsBounded() {
        // With a 16-byte bound, the pending tail never grows past it, even though a million bytes
        // arrive.
        LineFramer framer(16);
        QVERIFY(framer.feed(QByteArray(10, 'x')).isEmpty());
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(framer.feed(QByteArray(1000, 'y')).isEmpty());
            QVERIFY(framer.pendingSize() <= 16);
        }
        // The line end after "tail" ends the dropped line, which counts once.
        QCOMPARE(framer.feed("tail\r\n#Flist\r\n"), Lines{"#Flist"});
        QCOMPARE(framer.droppedLines(), 1);
        // A line of exactly 16 bytes is still kept.
        QCOMPARE(framer.feed(QByteArray(16, 'z') + "\n"), Lines{QByteArray(16, 'z')});
    }
};

QTEST_GUILESS_MAIN(TestLineFramer)
#include "tst_lineframer.moc"
