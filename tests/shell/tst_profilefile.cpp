/*
 * Checks how ProfileFile reads and writes INI-style files, and how AppPaths chooses the config
 * folder. Each test writes raw bytes into a shared temporary folder and reads them back through a
 * fresh ProfileFile. Reads are probed row by row, with "<def>" as the default that marks an absent
 * key. Writes are compared byte for byte: order, comments and CRLF endings must survive, and a
 * refused or failed write must leave the file unchanged.
 */
#include "shell/apppaths.h"
#include "shell/profilefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProfileFile : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole run, so each test uses its own file name. The rows of read all
    // overwrite r.ini, since WriteOnly truncates it.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static void writeRaw(const QString &p, const QByteArray &bytes) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readRaw(const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // No comment syntax is stripped: the '#', ';', backslash and quotes in values must come
        // back verbatim, and the last key has an empty value rather than a missing one.
        const QByteArray base = "[Config]\r\nLang=English\r\nPS2_L_U=#0GC1\r\nX=a;b\\c \"q\"\r\nDonotTipAGF=\r\n";
        QTest::newRow("plain") << base << "Config" << "Lang" << "English";
        QTest::newRow("section case") << base << "CONFIG" << "Lang" << "English";
        QTest::newRow("key case") << base << "config" << "lang" << "English";
        QTest::newRow("hash verbatim") << base << "Config" << "PS2_L_U" << "#0GC1";
        QTest::newRow("semicolon backslash quotes verbatim") << base << "Config" << "X" << "a;b\\c \"q\"";
        QTest::newRow("empty value") << base << "Config" << "DonotTipAGF" << "";
        QTest::newRow("missing key") << base << "Config" << "Nope" << "<def>";
        QTest::newRow("missing section") << base << "Other" << "Lang" << "<def>";
        QTest::newRow("other section not leaking") << QByteArray("[A]\r\nk=1\r\n[Config]\r\nj=2\r\n") << "Config"
                                                   << "k" << "<def>";
        QTest::newRow("LF only") << QByteArray("[Config]\nk=v\n") << "Config" << "k" << "v";
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF[Config]\r\nk=v\r\n") << "Config" << "k" << "v";
        // Spaces and tabs around the key and the value are trimmed on read, but inner blanks stay,
        // so "\t a b \t" reads as "a b".
        QTest::newRow("blanks around key and value") << QByteArray("[Config]\r\n  k  =v \r\n") << "Config" << "k" << "v";
        QTest::newRow("hand-edited spaced value") << QByteArray("[Config]\r\nDonotTipAGF = 0\r\n") << "Config"
                                                  << "DonotTipAGF" << "0";
        QTest::newRow("tabs around value, inner blanks kept") << QByteArray("[Config]\r\nk=\t a b \t\r\n") << "Config"
                                                              << "k" << "a b";
        QTest::newRow("GBK file") << QByteArray("[Config]\r\nUser=\xD5\xC5\xC8\xFD\r\n") << "Config" << "User"
                                  << QString::fromUtf8("张三");
    }
    void read() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeRaw(path("r.ini"), content);
        // "<def>" comes back only when the section or key is absent, which tells a missing key
        // apart from the empty value of the DonotTipAGF row.
        QCOMPARE(ProfileFile(path("r.ini")).readString(section, key, "<def>"), expected);
    }

    void longValueNotCut() {
        QString big;
        // Entries run 22 to 24 characters (10×22 + 90×23 + 300×24), so the value is 9490
        // characters long and must round-trip uncut.
        for (int i = 0; i < 400; ++i)
            big += QStringLiteral("Name:%1.txt--Size:100--").arg(i);
        ProfileFile f(path("long.ini"));
        QVERIFY(f.writeString("Config", "FileList", big));
        QCOMPARE(ProfileFile(path("long.ini")).readString("Config", "FileList"), big);
    }

    void writeKeepsOrderCommentsAndCrLf() {
        writeRaw(path("w.ini"), "; comment\r\n[Config]\r\nA=1\r\nB=2\r\n\r\n[Other]\r\nC=3\r\n");
        ProfileFile f(path("w.ini"));
        // Lookup ignores case but keeps the stored spelling: writing "config"/"b" rewrites the
        // existing B line in place instead of adding a line.
        QVERIFY(f.writeString("config", "b", "#5P1500T100"));
        // A new key goes at the end of its section, before the blank line, and the '=' inside its
        // value reads back whole.
        QVERIFY(f.writeString("Config", "New", "x=y"));
        // A missing section is appended at the end of the file, here holding an empty value.
        QVERIFY(f.writeString("Third", "K", ""));
        QCOMPARE(readRaw(path("w.ini")),
                 QByteArray("; comment\r\n[Config]\r\nA=1\r\nB=#5P1500T100\r\nNew=x=y\r\n\r\n[Other]\r\nC=3\r\n[Third]\r\nK=\r\n"));
        QCOMPARE(f.readString("Config", "New"), QString("x=y"));
    }

    void lineBreakInValueRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("LF in value") << "Baud1" << "9600\nHelpUrl=http://evil";
        QTest::newRow("lone CR in value") << "FileList" << "Name:a\rTcpHost=1.2.3.4";
        QTest::newRow("CR LF in value") << "COM" << "x\r\n[Other]";
        QTest::newRow("LF in key") << "A\nB" << "1";
    }
    void lineBreakInValueRefused() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[Config]\r\nA=1\r\n";
        writeRaw(path("lb.ini"), before);
        ProfileFile f(path("lb.ini"));
        // The valid pair B=2 is refused along with the bad one: the batch is written whole or not
        // at all.
        QVERIFY(!f.writeStrings("Config", {{"B", "2"}, {key, value}}));
        QVERIFY(!f.errorString().isEmpty());
        QCOMPARE(readRaw(path("lb.ini")), before); // nothing of the refused write reached the file
        QVERIFY(f.writeString("Config", "A", "3"));
        QVERIFY(f.errorString().isEmpty());
    }

    void createsFile() {
        ProfileFile f(path("new.ini"));
        // The file does not exist before the first write; writeStrings creates it with the section
        // header and the pairs in the given order.
        QVERIFY(!QFile::exists(f.path()));
        QVERIFY(f.writeStrings("Config", {{"TcpHost", "1.2.3.4"}, {"TcpPort", "77"}}));
        QCOMPARE(readRaw(f.path()), QByteArray("[Config]\r\nTcpHost=1.2.3.4\r\nTcpPort=77\r\n"));
    }

    void failedWriteLeavesOldFile() {
        // A folder where the new file cannot be created: the write fails and says so.
        QTemporaryDir ro;
        const QString p = ro.filePath("c.ini");
        writeRaw(p, "[Config]\r\nA=1\r\n");
        // With read and execute only on the folder, the existing file stays readable, but no new
        // entry can be made in the folder.
        QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::ExeOwner);
        ProfileFile f(p);
        const bool wrote = f.writeString("Config", "A", "2");
        QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (wrote)
            QSKIP("running with rights that ignore folder permissions (root)");
        QVERIFY(!f.errorString().isEmpty());
        QCOMPARE(readRaw(p), QByteArray("[Config]\r\nA=1\r\n"));
    }

    void locationRule() {
        QTemporaryDir writable;
        // A writable existing folder is returned as is; a missing one, or below one without write
        // permission, falls back to the second argument.
        QCOMPARE(AppPaths::chooseConfigDir(writable.path(), "/fallback"), writable.path());
        QCOMPARE(AppPaths::chooseConfigDir(m_dir.filePath("does-not-exist"), "/fallback"), QString("/fallback"));
        QTemporaryDir ro;
        QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QString chosen = AppPaths::chooseConfigDir(ro.path(), "/fallback");
        QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (chosen == ro.path())
            QSKIP("running with rights that ignore folder permissions (root)");
        QCOMPARE(chosen, QString("/fallback"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
