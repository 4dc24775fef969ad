/*
 * Tests the Exec line built for a program path and the per-user registration of the .tox type
 * under a temporary XDG data directory. initTestCase must run first: it points XDG_DATA_HOME at
 * the temporary directory. registerToxType then writes the MIME package and the .desktop file
 * there, and the test reads them back from that directory.
 */
#include "posing/fileassociation.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestFileAssociation : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An unreadable file gives an empty string, so the contains checks fail.
    static QString readText(const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Set before any registration, so the files are written under the temporary directory.
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    }

    void execLine_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/zeltrix"
                               << "\"/usr/bin/zeltrix\" %f";
        QTest::newRow("blanks") << "/opt/my tools/zeltrix"
                                << "\"/opt/my tools/zeltrix\" %f";
        QTest::newRow("shell characters") << "/a$b\"c\\d`e"
                                          << "\"/a\\$b\\\"c\\\\d\\`e\" %f";
        // A literal % is doubled, because % starts a field code such as the trailing %f.
        QTest::newRow("percent") << "/x/100%/z"
                                 << "\"/x/100%%/z\" %f";
        // A path with a line break cannot go on one Exec line, so no line is produced.
        QTest::newRow("line break") << "/x\n/z"
                                    << "";
    }
    void execLine() {
        QFETCH(QString, program);
        QTEST(FileAssociation::desktopExecLine(program), "exec");
    }

    void registersForTheUser() {
        QVERIFY(FileAssociation::hasRequiredRights());
        const auto result = FileAssociation::registerToxType("/opt/my tools/zel\\trix", "Zeltrix <File>");
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString mime = readText(m_dir.filePath("mime/packages/zeltrix-action.xml"));
        QVERIFY(mime.contains("<mime-type type=\"application/x-zeltrix-action\">"));
        QVERIFY(mime.contains("<glob pattern=\"*.tox\"/>"));
        // The comment text is XML-escaped, with < and > turned into entities.
        QVERIFY(mime.contains("<comment>Zeltrix &lt;File&gt;</comment>"));
        const QString desktop = readText(m_dir.filePath("applications/zeltrix-workbench.desktop"));
        QVERIFY(desktop.startsWith("[Desktop Entry]\n"));
        // The single backslash in the path shows as four: the Exec quoting doubles it, then the
        // desktop file's own string escaping doubles it again.
        QVERIFY2(desktop.contains("\nExec=\"/opt/my tools/zel\\\\\\\\trix\" %f\n"), qPrintable(desktop));
        QVERIFY(desktop.contains("\nMimeType=application/x-zeltrix-action;\n"));
        QVERIFY(desktop.contains("\nType=Application\n"));

        // Where the desktop's tool is installed, the database now knows the extension.
        if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
            // Only where the tool exists does the result list it as run and its globs2 file name
            // the type.
            QVERIFY(result.refreshed.contains("update-mime-database"));
            QVERIFY(readText(m_dir.filePath("mime/globs2")).contains("application/x-zeltrix-action:*.tox"));
        }
    }

    void refusesAPathItCannotWrite() {
        // The same line-break path that yields no Exec line makes the whole registration fail with
        // a message.
        const auto result = FileAssociation::registerToxType("/x\n/z", "Zeltrix File");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileAssociation)
#include "tst_fileassociation.moc"
