/*
 * Checks that per-row easing survives saving and reopening an action file, and that it is stored
 * so a reader of the plain format still sees every row. Each test builds fresh Fixtures and saves
 * with SaveConfig into the shared temporary directory. It then reads the file back either with
 * OpenConfig or with plainRows, a small XML reader that only picks out Cmd texts. The last test
 * writes a file by hand that has an unknown easing name and elements in an unusual order.
 */
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Eased rows in action files: they round-trip, and a reader that knows nothing of easing still gets every
// row unchanged.
class TestEasedFiles : public QObject {
    Q_OBJECT

    struct Fixture {
        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        // files is declared last, so the three members it is built from are constructed before it
        // and destroyed after it.
        ActionFiles files{ch, model, cankao};
    };

    QTemporaryDir m_dir;

    static QByteArray readRaw(const QString &p) {
        QFile f(p);
        // An unreadable file gives an empty array, which then fails the byte comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A reader of the plain format: the Cmd text of every Table1, any element it does not know skipped.
    static QStringList plainRows(const QByteArray &bytes) {
        QStringList rows;
        QXmlStreamReader xml(bytes);
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("NewDataSet"))
            return {"<wrong root>"};
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Table1")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Cmd"))
                    rows << xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        }
        // A wrong root or a parse error comes back as a one-item marker list, so a failed
        // comparison shows what went wrong.
        return xml.hasError() ? QStringList{"<error " + xml.errorString() + ">"} : rows;
    }

    static void fill(CommandListModel &model) {
        model.AddCmd("#1P1500#2P1500T1000");
        model.AddCmd("#1P2000T500");
        model.AddCmd("#MP3=0001");
        model.AddCmd("#2P1000T300");
        model.AddCmd("#LED-L1#LED-R0");
    }

private Q_SLOTS:
    void roundTrip() {
        Fixture f;
        fill(f.model);
        // Rows 1 and 3 are eased and rows 0, 2 and 4 stay linear, so the easings compared below
        // mix both.
        f.model.setRowEasing(1, Easing::EaseInOut);
        f.model.setRowEasing(3, Easing::EaseOut);
        const QString p = m_dir.filePath("eased.tox");
        QVERIFY(f.files.SaveConfig(p));

        Fixture g;
        QVERIFY(g.files.OpenConfig(p, true));
        QCOMPARE(g.model.texts(), f.model.texts());
        QCOMPARE(g.model.easings(), f.model.easings());
    }

    void plainReaderGetsEveryRow() {
        Fixture plain;
        fill(plain.model);
        const QString plainPath = m_dir.filePath("plain.tox");
        QVERIFY(plain.files.SaveConfig(plainPath));

        Fixture eased;
        fill(eased.model);
        for (int i = 0; i < eased.model.count(); ++i)
            eased.model.setRowEasing(i, Easing::EaseIn);
        const QString easedPath = m_dir.filePath("eased-all.tox");
        QVERIFY(eased.files.SaveConfig(easedPath));

        const QByteArray easedBytes = readRaw(easedPath);
        QCOMPARE(plainRows(easedBytes), plainRows(readRaw(plainPath)));
        QCOMPARE(plainRows(easedBytes).size(), 5);
        // The eased file is the plain file plus one element line per eased row, each inside its Table1.
        QByteArray stripped;
        int easeLines = 0;
        for (const QByteArray &line : easedBytes.split('\n')) {
            if (line.trimmed().startsWith("<Ease>")) {
                // Splitting on LF leaves each line's CR at the end of its piece; the element is
                // indented four spaces, like the other children of Table1.
                QCOMPARE(line, QByteArray("    <Ease>ease-in</Ease>\r"));
                ++easeLines;
                continue;
            }
            stripped += line + '\n';
        }
        // The loop put an LF after every piece, the last one too, which is one more than the split
        // removed; dropping it rebuilds the lines exactly.
        stripped.chop(1);
        QCOMPARE(easeLines, 5);
        QCOMPARE(stripped, readRaw(plainPath));
        // A linear list writes no easing at all.
        QVERIFY(!readRaw(plainPath).contains("Ease"));
    }

    void unknownEasingPlaysLinear() {
        QFile f(m_dir.filePath("odd.tox"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // bounce is not a known easing name, and the second row puts Ease before ID and adds an
        // Extra element, so reading must go by element name, not by position.
        f.write("<NewDataSet><Table1><ID>01</ID><Cmd>#1P0T100</Cmd><Ease>bounce</Ease></Table1>"
                "<Table1><Ease>ease-out</Ease><ID>02</ID><Cmd>#1P10T100</Cmd><Extra>x</Extra></Table1></NewDataSet>");
        f.close();
        Fixture g;
        QVERIFY(g.files.OpenConfig(f.fileName(), true));
        QCOMPARE(g.model.count(), 2);
        // An unknown name falls back to Linear instead of failing the open.
        QCOMPARE(g.model.rowEasing(0), Easing::Linear);
        QCOMPARE(g.model.rowEasing(1), Easing::EaseOut);
    }
};

QTEST_GUILESS_MAIN(TestEasedFiles)
#include "tst_easedfiles.moc"
