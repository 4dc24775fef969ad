/*
 * Checks that SetIniSnapshot::read turns a set.ini file into baud rates and a list of PS2 lines,
 * and falls back to defaults for missing keys or a missing file. Each data row is written to the
 * same temporary file by write() and then read back.
 */
#include "link/setinisnapshot.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSetIniSnapshot : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Truncate empties set.ini before each write, so a row never sees keys left over from an
    // earlier row.
    QString write(const QByteArray &content) {
        const QString p = m_dir.filePath("set.ini");
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return p;
    }
private Q_SLOTS:
    void snapshot_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("baud1");
        QTest::addColumn<QString>("baud2");
        QTest::addColumn<QString>("lu");
        QTest::addColumn<QString>("ld");
        QTest::newRow("board file as read") << QByteArray("[Config]\r\nBaud1=115200\r\nBaud2=19200\r\nPS2_L_U=#1GC1\r\n"
                                                          "PS2_L_D=#2GC1\r\n#End\r\n")
                                            << "115200" << "19200" << "#1GC1" << "#2GC1";
        // With only Baud1 present, Baud2 reads 9600. The two PS2 defaults differ: the first entry
        // reads "#0GC1" and the second reads "#GC1".
        QTest::newRow("PS2_L_D missing takes #GC1") << QByteArray("[Config]\r\nBaud1=9600\r\n#End\r\n") << "9600"
                                                    << "9600" << "#0GC1" << "#GC1";
        QTest::newRow("keys in any case") << QByteArray("[config]\r\nbaud1=57600\r\nps2_l_u=#7GC2\r\n") << "57600"
                                          << "9600" << "#7GC2" << "#GC1";
    }
    void snapshot() {
        QFETCH(QByteArray, content);
        const SetIniSnapshot b = SetIniSnapshot::read(write(content));
        QTEST(b.Baud1, "baud1");
        QTEST(b.Baud2, "baud2");
        QTEST(b.Ps2.value(0), "lu");
        QTEST(b.Ps2.value(1), "ld");
        // The list holds 12 entries whatever the file gives. The last one is set by no row and
        // reads "#0GC1".
        QCOMPARE(b.Ps2.size(), 12);
        QCOMPARE(b.Ps2.value(11), QString("#0GC1"));
    }
    void missingFileGivesDefaults() {
        const SetIniSnapshot b = SetIniSnapshot::read(m_dir.filePath("nope.ini"));
        QCOMPARE(b.Baud1, QString("9600"));
        QCOMPARE(b.Ps2.value(1), QString("#GC1"));
    }
};

QTEST_GUILESS_MAIN(TestSetIniSnapshot)
#include "tst_setinisnapshot.moc"
