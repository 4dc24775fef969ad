/*
 * Exercises ActionFiles, which moves action lists between a CommandListModel, a ServoModel and a
 * ServoReferenceTable and .tox XML documents or plain text files of rows. The tests check the
 * exact bytes written and the rows and poses read back. They also check that bad, oversized or
 * missing input emits failed and leaves the list, file name and caption as they were. A file
 * stores each move relative to the reference pose in its ServoPosition layout. Opening with the
 * complete flag converts moves with that file reference; without it they are added to the panel's
 * own references. ToxDocument::read is also tested alone, comparing its byte reader with its XML
 * reader on the same input.
 */
#include "posing/actionfilebytes.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/layoutstring.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"
#include "support/originspy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

class TestActionFiles : public QObject {
    Q_OBJECT

    struct Fixture {
        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        // Declared after ch, model and cankao, because members are built in declaration order and
        // ActionFiles is built from those three. The failed spy comes after files for the same
        // reason.
        ActionFiles files{ch, model, cankao};
        QSignalSpy failures{&files, &ActionFiles::failed};
        // Every caption check expects this text, either alone or after the file name and " - ".
        Fixture() { files.setMaincaption("ZELTRIX V1.0.0.1"); }
    };

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the bytes exactly as given, with no encoding, so each test controls every byte. A
    // QVERIFY failure here returns only from this helper.
    static void writeRaw(const QString &p, const QByteArray &bytes) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns an empty array when the file cannot be opened, so a missing file never equals real
    // content.
    static QByteArray readRaw(const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Wraps the tables in a NewDataSet root behind an optional declaration, with no line breaks
    // anywhere.
    static QByteArray document(const QByteArray &declaration, const QByteArray &tables) {
        return declaration + "<NewDataSet>" + tables + "</NewDataSet>";
    }

private Q_SLOTS:
    void bytesOfAKnownList() {
        Fixture f;
        for (int n = 2; n <= 32; ++n)
            f.ch.setVisible(n, false);
        // Reference 1400 and pulse 1450 give P1450D50 in the layout, and the move 1700 is saved as
        // 1700 - 1400 = 300.
        f.ch.setReference(1, 1400);
        f.ch.setPulse(1, 1450);
        f.model.AddCmd("#1P1700T1000");
        f.model.AddCmd("#MP3=0001");
        f.model.AddCmd("#LED-L1#LED-R0");
        // The sound and LED rows are saved unchanged, and the IDs count from 01 with two digits.
        QVERIFY(f.files.SaveConfig(path("known.tox")));
        const QString layout = ServoLayout::ServoXYtoXML(f.ch);
        QVERIFY(layout.startsWith("#1SV1X5Y5P1450D50#2SV0X108Y5P1500D0")); // unplaced channels sit in the grid
        // The whole file is fixed byte for byte: GB2312 declaration, two-space indent, CR LF line
        // ends, and the layout table first.
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n"
                                    "<NewDataSet>\r\n"
                                    "  <Table1>\r\n"
                                    "    <ServoPosition>" +
                                    layout.toLatin1() +
                                    "</ServoPosition>\r\n"
                                    "  </Table1>\r\n"
                                    "  <Table1>\r\n"
                                    "    <ID>01</ID>\r\n"
                                    "    <Cmd>#1P300T1000</Cmd>\r\n"
                                    "  </Table1>\r\n"
                                    "  <Table1>\r\n"
                                    "    <ID>02</ID>\r\n"
                                    "    <Cmd>#MP3=0001</Cmd>\r\n"
                                    "  </Table1>\r\n"
                                    "  <Table1>\r\n"
                                    "    <ID>03</ID>\r\n"
                                    "    <Cmd>#LED-L1#LED-R0</Cmd>\r\n"
                                    "  </Table1>\r\n"
                                    "</NewDataSet>\r\n";
        QCOMPARE(readRaw(path("known.tox")), expected);
    }

    void roundTripCompleteAndRelative() {
        Fixture f;
        // The reference stays at 1500, so the move is saved as 1700 - 1500 = 200, which the check
        // below confirms.
        f.ch.setPulse(1, 1580); // reference 1500, so the file's reference pose is 1500
        f.ch.setPosition(1, QPoint(33, 44));
        f.ch.setVisible(7, false);
        f.model.AddCmd("#1P1700T1000");
        f.model.AddCmd("#MP3-Pause");
        f.model.AddCmd("#LED-L0#LED-R1");
        const QString file = path("walk.tox");
        // With no current file, Save asks the callback for a name; an empty name cancels the save.
        QCOMPARE(f.files.Save([] { return QString(); }), ActionFiles::SaveResult::Cancelled);
        QCOMPARE(f.files.MenusaveasClick(file), true);
        QVERIFY(readRaw(file).contains("<Cmd>#1P200T1000</Cmd>"));
        QCOMPARE(f.files.caption(), file + " - ZELTRIX V1.0.0.1");

        Fixture g;
        // The reading panel's reference and pulse both differ from the file's, so the checks can
        // show which values win.
        g.ch.setReference(1, 1400); // the panel's own reference pose
        g.ch.setPulse(1, 2222);
        OriginSpy spy(g.ch);
        // Opening fully turns 200 back into 1700 with the file's reference of 1500. Pulse 1 is set
        // to that reference rather than the saver's 1580, the panel's own 1400 stays, and cankao
        // takes 1500.
        QVERIFY(g.files.MenuopenClick(file));
        QCOMPARE(g.model.texts(), QStringList({"#1P1700T1000", "#MP3-Pause", "#LED-L0#LED-R1"}));
        QCOMPARE(g.ch.pulse(1), 1500); // the file's reference pose, not the pose at saving
        QCOMPARE(g.ch.reference(1), 1400);
        QCOMPARE(g.ch.position(1), QPoint(33, 44));
        QVERIFY(!g.ch.isVisible(7));
        QCOMPARE(g.cankao.at(1), 1500);
        QCOMPARE(g.files.FFileName(), file);
        QCOMPARE(g.files.caption(), file + " - ZELTRIX V1.0.0.1");
        QVERIFY(!spy.origins.isEmpty());
        QVERIFY(!spy.anyUser());

        // Moved first, so the check below can show that loading as relative leaves the panel
        // untouched.
        g.ch.setPosition(1, QPoint(1, 1));
        // The saved 200 is added to the panel's reference: 200 + 1400 = 1600.
        QVERIFY(g.files.MenuItem11Click()); // relatively: against the panel's reference, panel untouched
        QCOMPARE(g.model.texts(), QStringList({"#1P1600T1000", "#MP3-Pause", "#LED-L0#LED-R1"}));
        QCOMPARE(g.ch.position(1), QPoint(1, 1));
        QVERIFY(g.failures.isEmpty());
    }

    void savedFileReopensByteIdentical() {
        Fixture f;
        // Pulse 3 at 2000 is written as P2000D500. The reopened panel takes the file's reference
        // 1500, so its own save writes P1500D0 and nothing else differs.
        f.ch.setPulse(3, 2000);
        f.model.AddCmd("#3P2000#4P1000T300");
        QVERIFY(f.files.SaveConfig(path("a.tox")));
        Fixture g;
        QVERIFY(g.files.OpenConfig(path("a.tox"), true));
        QVERIFY(g.files.SaveConfig(path("b.tox")));
        QCOMPARE(readRaw(path("b.tox")), readRaw(path("a.tox")).replace("P2000D500", "P1500D0"));
    }

    void rowsTypedByHandSurvive() {
        // Rows of an older list that are no rows now (typed by hand): saved as they are, in ASCII, and refused
        // with the row named when the file is opened again.
        Fixture f;
        // Row two, "#STOP", is not a row of the current form; the other rows hold XML-special
        // characters, quotes and a character beyond ASCII.
        const QStringList rows{"#1P1500T1000", "#STOP", "a<b>&c", "#5P900T3'\"#6P800T4",
                               QString::fromUtf8("#1P1500T1000 左")};
        for (const QString &r : rows)
            f.model.AddCmd(r);
        // Saving must succeed anyway, and every byte of the file must be below 0x80.
        QVERIFY(f.files.SaveConfig(path("typed.tox")));
        for (const char c : readRaw(path("typed.tox")))
            QVERIFY(uchar(c) < 0x80); // ASCII whatever the rows hold
        Fixture g;
        QVERIFY(!g.files.OpenConfig(path("typed.tox"), true));
        QCOMPARE(g.failures.count(), 1);
        // The refusal names the row by its number, counted from 1, followed by its text.
        QVERIFY2(g.failures.at(0).at(0).toString().contains(" 2 #STOP"), qPrintable(g.failures.at(0).at(0).toString()));
        // A refused file loads nothing, not even the valid row before the bad one.
        QVERIFY(g.model.isEmpty());
        // Sound names holding the characters XML escapes come back as they were.
        Fixture m;
        const QStringList sounds{"#MP3=<&'\"", "#MP3=a>b&", "#1P1500T1000"};
        for (const QString &r : sounds)
            m.model.AddCmd(r);
        QVERIFY(m.files.SaveConfig(path("sounds.tox")));
        Fixture n;
        QVERIFY(n.files.OpenConfig(path("sounds.tox"), true));
        // Sound names pass through escaping on save and unescaping on open unchanged.
        QCOMPARE(n.model.texts(), sounds);

        // A row holding a line break (a list of an older version) is written as character references, but
        // opening the file refuses it: played or downloaded it would be two commands.
        Fixture h;
        h.model.AddCmd("#5P900T3\r\n#6P800T4");
        QVERIFY(h.files.SaveConfig(path("typed2.tox")));
        // CR and LF inside the row are written as &#13; and &#10;.
        QVERIFY(readRaw(path("typed2.tox")).contains("T3&#13;&#10;#6P800T4"));
        Fixture k;
        QVERIFY(!k.files.OpenConfig(path("typed2.tox"), true));
        QCOMPARE(k.failures.count(), 1);
        QVERIFY(k.model.isEmpty());
    }

    void kindByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDocument");
        // Names ending in .tox in any case, or in .~tmp, count as action documents; .bak and .txt
        // names do not.
        QTest::newRow("upper case") << "WALK.TOX" << true;
        QTest::newRow("backup") << "walk.tox.bak" << false;
        QTest::newRow("cloud temporary") << "walk.~tmp" << true;
        QTest::newRow("text") << "walk.txt" << false;
    }
    void kindByName() {
        QFETCH(QString, name);
        QFETCH(bool, isDocument);
        QCOMPARE(ToxDocument::isActionDocumentName(name), isDocument);
        const QByteArray bytes = document("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n",
                                          "<Table1><ID>01</ID><Cmd>#MP3=0002</Cmd></Table1>");
        writeRaw(path(name), bytes);
        Fixture f;
        // Any other name is read as rows, one per line: an XML document's lines are no rows.
        QCOMPARE(f.files.OpenConfig(path(name), true), isDocument);
        // As a document, the row loads and the file becomes current. Otherwise failed is emitted
        // once, and the list, file name and caption stay empty.
        if (isDocument) {
            QCOMPARE(f.model.texts(), QStringList{"#MP3=0002"});
            QCOMPARE(f.files.FFileName(), path(name));
        } else {
            QCOMPARE(f.failures.count(), 1);
            QVERIFY(f.model.isEmpty());
            QVERIFY(f.files.FFileName().isEmpty());
            QCOMPARE(f.files.caption(), QString("ZELTRIX V1.0.0.1"));
        }
    }

    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Every row holds the move #1P10T5, which a relative open below turns into #1P1510T5 (10 +
        // 1500).
        const QByteArray tables = "<Table1><ID>01</ID><Cmd>#1P10T5</Cmd></Table1>";
        QTest::newRow("GB2312 declared") << document("<?xml version=\"1.0\" encoding=\"GB2312\"?>", tables);
        QTest::newRow("no encoding") << document("<?xml version=\"1.0\"?>", tables);
        QTest::newRow("no declaration") << document("", tables);
        // Indentation, a trailing tab and the line breaks around the command must all be dropped.
        QTest::newRow("hand-indented Cmd") << document(
            "", "\r\n  <Table1>\r\n    <ID>01</ID>\r\n    <Cmd>\r\n      #1P10T5 \t\r\n    </Cmd>\r\n  </Table1>\r\n");
        QTest::newRow("utf-8 mark") << "\xEF\xBB\xBF" + document("<?xml version=\"1.0\" encoding=\"GB2312\"?>", tables);
        // UTF-16 LE with a byte-order mark must be read, although the declaration names GB2312.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16 mark") << QByteArray(
            utf16.encode(QString::fromLatin1(document("<?xml version=\"1.0\" encoding=\"GB2312\"?>", tables))));
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        writeRaw(path("enc.tox"), bytes);
        Fixture f;
        // Opened relatively: the file has no layout, so the panel's default reference of 1500
        // applies.
        QVERIFY(f.files.OpenConfig(path("enc.tox"), false));
        QCOMPARE(f.model.texts(), QStringList{"#1P1510T5"});
    }

    // Documents in the form this program writes are read straight from their bytes, everything else by the
    // XML reader; a UTF-8 byte-order mark in front sends any document to the XML reader. Both must agree.
    void bothReadersAgree_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";
        const QByteArray table = "  <Table1>\r\n    <ID>01</ID>\r\n    <Cmd>#1P10T5</Cmd>\r\n  </Table1>\r\n";
        const auto doc = [&](const QByteArray &tables, const QByteArray &declaration = QByteArray()) {
            return (declaration.isNull() ? decl : declaration) + "<NewDataSet>\r\n" + tables + "</NewDataSet>\r\n";
        };
        QTest::newRow("as written") << doc("  <Table1>\r\n    <ServoPosition>#1SV1X0Y0P1500D0</ServoPosition>\r\n"
                                           "  </Table1>\r\n" +
                                           table + table);
        QTest::newRow("no rows") << doc("");
        QTest::newRow("declaration without encoding") << doc(table, "<?xml version=\"1.0\"?>");
        QTest::newRow("no declaration") << doc(table, "");
        QTest::newRow("other encoding named") << doc(table, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        QTest::newRow("blank before the declaration") << " " + doc(table);
        QTest::newRow("blanks around the text") << doc("<Table1><Cmd> #1P10T5 </Cmd></Table1>");
        QTest::newRow("empty texts") << doc("<Table1><ID></ID><Cmd></Cmd><ServoPosition></ServoPosition></Table1>");
        QTest::newRow("one line") << doc("<Table1><Cmd>#1P1T1</Cmd></Table1><Table1><Cmd>#2P2T2</Cmd></Table1>", "");
        QTest::newRow("second Cmd of a table") << doc("<Table1><Cmd>#1P1T1</Cmd><Cmd>#2P2T2</Cmd></Table1>");
        QTest::newRow("Table1 without rows") << doc("<Table1><ID>01</ID></Table1><Table1></Table1>");
        QTest::newRow("empty-element tags") << doc("<Table1/><Table1><Cmd/></Table1>");
        QTest::newRow("other elements") << doc("<Other><Cmd>#1P1T1</Cmd></Other><Table1><Note>x</Note></Table1>");
        QTest::newRow("attribute") << doc("<Table1 a=\"1\"><Cmd>#1P1T1</Cmd></Table1>");
        QTest::newRow("blank in a tag") << doc("<Table1 ><Cmd >#1P1T1</Cmd ></Table1>");
        QTest::newRow("references") << doc("<Table1><Cmd>&lt;#1P1&amp;T1&#13;&#10;&#x4E2D;</Cmd></Table1>");
        QTest::newRow("CDATA") << doc("<Table1><Cmd><![CDATA[#1P1<T1]]></Cmd></Table1>");
        QTest::newRow("comment") << doc("<!-- x --><Table1><Cmd>#1P1T1</Cmd></Table1>");
        QTest::newRow("text between elements") << doc("x<Table1>y<Cmd>#1P1T1</Cmd>z</Table1>");
        QTest::newRow("tab and line break in the text") << doc("<Table1><Cmd>#1P1\tT1\r\n</Cmd></Table1>");
        QTest::newRow("greater-than in the text") << doc("<Table1><Cmd>#1P1]]>T1</Cmd></Table1>");
        QTest::newRow("control character") << doc("<Table1><Cmd>#1P1\x01T1</Cmd></Table1>");
        QTest::newRow("byte beyond ASCII") << doc("<Table1><Cmd>#1P1\xE4\xB8\xADT1</Cmd></Table1>");
        QTest::newRow("end tag mismatch") << doc("<Table1><Cmd>#1P1T1</ID></Table1>");
        // Cut at 100 bytes, in the middle of the document.
        QTest::newRow("truncated") << doc(table).left(100);
        QTest::newRow("trailing junk") << doc(table) + "<x>";
        QTest::newRow("trailing blanks") << doc(table) + " \r\n\t";
        QTest::newRow("wrong root") << doc(table).replace("NewDataSet", "Other");
        QTest::newRow("empty root") << decl + "<NewDataSet/>";
    }
    void bothReadersAgree() {
        QFETCH(QByteArray, bytes);
        const ToxDocument::ReadResult direct = ToxDocument::read(bytes);
        // The mark in front sends the same bytes to the XML reader. Status, error text and every
        // table's fields must match the direct read.
        const ToxDocument::ReadResult xml = ToxDocument::read("\xEF\xBB\xBF" + bytes);
        QCOMPARE(direct.status, xml.status);
        QCOMPARE(direct.error, xml.error);
        QCOMPARE(direct.tables.size(), xml.tables.size());
        for (int i = 0; i < xml.tables.size(); ++i) {
            QCOMPARE(direct.tables[i].hasServoPosition, xml.tables[i].hasServoPosition);
            QCOMPARE(direct.tables[i].servoPosition, xml.tables[i].servoPosition);
            QCOMPARE(direct.tables[i].hasCmd, xml.tables[i].hasCmd);
            QCOMPARE(direct.tables[i].cmd, xml.tables[i].cmd);
        }
    }

    void badDocumentsChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not XML") << QByteArray("#1P1500T1000\r\n");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><NewDataSet><Table1><Cmd>#1P1T1</Cmd>");
        // An empty document whose root element is renamed.
        QTest::newRow("wrong root") << document("", "").replace("NewDataSet", "Other");
        QTest::newRow("trailing junk") << document("", "<Table1><Cmd>#1P1T1</Cmd></Table1>") + "<x>";
    }
    void badDocumentsChangeNothing() {
        QFETCH(QByteArray, bytes);
        Fixture f;
        f.model.AddCmd("#1P1234T100");
        // The good file sets a file name and caption that the failed open below must leave in
        // place.
        QVERIFY(f.files.MenusaveasClick(path("good.tox")));
        writeRaw(path("bad.tox"), bytes);
        const QString layout = ServoLayout::ServoXYtoXML(f.ch);
        // Each bad case must emit failed once with the path, and leave the rows, file name,
        // caption and layout untouched.
        QVERIFY(!f.files.MenuopenClick(path("bad.tox")));
        QCOMPARE(f.failures.count(), 1);
        QVERIFY(f.failures.at(0).at(0).toString().contains(path("bad.tox")));
        QCOMPARE(f.model.texts(), QStringList{"#1P1234T100"});
        QCOMPARE(f.files.FFileName(), path("good.tox"));
        QCOMPARE(f.files.caption(), path("good.tox") + " - ZELTRIX V1.0.0.1");
        QCOMPARE(ServoLayout::ServoXYtoXML(f.ch), layout);
    }

    // Relative rows are made absolute whatever their end; one that cannot be converted refuses the whole
    // file and changes nothing.
    void relativeRowsOpened_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("rows"); // empty: refused
        // The layout puts pulse 1600 on channel 1 with D100, so the file's reference for channel 1
        // is 1500.
        const QByteArray layout = "<Table1><ServoPosition>#1SV1X5Y5P1600D100</ServoPosition></Table1>";
        // Opened fully: -200 + 1500 = 1300, and a row needs no T.
        QTest::newRow("tox row without T") << "a.tox" << document("", layout + "<Table1><Cmd>#1P-200</Cmd></Table1>")
                                           << true << QStringList{"#1P1300"};
        // Opened relatively, against the panel: 5 + 1400 = 1405 on channel 1, and -5 + 1500 = 1495
        // on channel 2.
        QTest::newRow("tox row, two pairs without T")
            << "b.tox" << document("", layout + "<Table1><Cmd>#1P5#2P-5</Cmd></Table1>") << false
            << QStringList{"#1P1405#2P1495"};
        // The channel 40 row cannot be converted, so the whole file is refused, including its
        // first row.
        QTest::newRow("tox channel 40") << "c.tox"
                                        << document("", layout + "<Table1><Cmd>#1P5T5</Cmd></Table1>"
                                                                 "<Table1><Cmd>#40P5T5</Cmd></Table1>")
                                        << true << QStringList();
        // Text rows opened relatively: 100 + 1400 = 1500, and -100 + 1500 = 1400 with the blank
        // before T dropped.
        QTest::newRow("txt line without T")
            << "d.txt" << QByteArray("#1P100\r\n#2P-100 T20\r\n") << false << QStringList{"#1P1500", "#2P1400T20"};
        QTest::newRow("txt value not a number")
            << "e.txt" << QByteArray("#1P100T5\r\n#1Pxx\r\n") << false << QStringList();
    }
    void relativeRowsOpened() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QFETCH(QStringList, rows);
        writeRaw(path(name), bytes);
        Fixture f;
        f.ch.setReference(1, 1400);
        f.model.AddCmd("#1P1234T100");
        const bool opened = name.endsWith(".txt") ? f.files.MenuinputtxtClick(path(name), complete)
                                                  : f.files.OpenConfig(path(name), complete);
        if (rows.isEmpty()) {
            QVERIFY(!opened);
            QCOMPARE(f.failures.count(), 1);
            // Refused as no row of the relative form, or as a row that cannot be converted.
            const QString failure = f.failures.at(0).at(0).toString();
            QVERIFY2(failure.contains("cannot be converted") || failure.startsWith("RowNotARow"), qPrintable(failure));
            QCOMPARE(f.model.texts(), QStringList{"#1P1234T100"});
            // Pulse 1 stays 1500 although the layout names 1600, so nothing from the file was
            // applied.
            QCOMPARE(f.ch.pulse(1), 1500); // the layout was not applied either
        } else {
            QVERIFY(opened);
            QCOMPARE(f.model.texts(), rows);
        }
    }

    void saveRefusesARowThatCannotBeConverted() {
        Fixture f;
        f.model.AddCmd("#1P1500T100");
        f.model.AddCmd("#40P1500T10");
        // Every row is checked before writing: channel 40 refuses the save, the message quotes the
        // row, and no file is created.
        QVERIFY(!f.files.SaveConfig(path("refused.tox")));
        QCOMPARE(f.failures.count(), 1);
        QVERIFY(f.failures.at(0).at(0).toString().contains("#40P1500"));
        QVERIFY(!QFile::exists(path("refused.tox")));
    }

    void missingFile() {
        Fixture f;
        f.model.AddCmd("#1P1T1");
        // Both ways of opening report the missing file through failed, and neither one changes the
        // list or the file name.
        QVERIFY(!f.files.MenuopenClick(path("nowhere.tox")));
        QVERIFY(!f.files.MenuinputtxtClick(path("nowhere.txt"), true));
        QCOMPARE(f.failures.count(), 2);
        QCOMPARE(f.model.count(), 1);
        QVERIFY(f.files.FFileName().isEmpty());
    }

    // Files larger than any list a board holds are refused before they are read, by every way in, with a
    // message naming the file and the bound; the list stays. A pipe, which tells no size, is cut at the bound.
    void tooLargeRefusedBeforeReading_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("way"); // 0 open, 1 text import complete, 2 text import relative
        QTest::newRow("open .tox") << "huge.tox" << 0;
        QTest::newRow("open .txt") << "huge.txt" << 0;
        QTest::newRow("text import complete") << "huge.txt" << 1;
        QTest::newRow("text import relative") << "huge.txt" << 2;
        QTest::newRow("a pipe") << "fifo.tox" << 0;
    }
    void tooLargeRefusedBeforeReading() {
        QFETCH(QString, name);
        QFETCH(int, way);
        const QString file = path(name);
        QFile::remove(file);
        QProcess writer;
        if (name.startsWith("fifo")) {
            // mkfifo makes a file that tells no size, and yes keeps writing rows into it until the
            // writer is killed.
            QCOMPARE(QProcess::execute("mkfifo", {file}), 0);
            // Endless rows: read whole, they would fill the memory.
            writer.start("sh", {"-c", "yes '<Table1><Cmd>#1P1500T100</Cmd></Table1>' > '" + file + "'"});
            QVERIFY(writer.waitForStarted());
        } else {
            QFile huge(file); // sparse: takes no room on the disk
            // resize() to one byte over MaxBytes makes the file's size exceed the bound without
            // writing any data.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(ActionFileBytes::MaxBytes + 1));
        }
        Fixture f;
        f.model.AddCmd("#1P1500T100");
        // way 0 opens through the menu, way 1 imports text fully, and way 2 imports it relatively.
        const bool ok = way == 0 ? f.files.MenuopenClick(file) : f.files.MenuinputtxtClick(file, way == 1);
        // The writer is stopped before the checks, so a failed check cannot leave it running.
        writer.kill();
        writer.waitForFinished();
        QVERIFY(!ok);
        QCOMPARE(f.failures.count(), 1);
        const QString text = f.failures.at(0).at(0).toString();
        // The message must quote the file and the bound, 32.0 MB.
        QVERIFY2(text.contains(file) && text.contains("more than the 32.0 MB an action file may hold"),
                 qPrintable(text));
        QCOMPARE(f.model.texts(), QStringList{"#1P1500T100"});
        QVERIFY(f.files.FFileName().isEmpty());
    }
    // Just below the bound is read as usual.
    void atTheBoundIsRead() {
        const QByteArray head = "<NewDataSet>", tail = "<Table1><Cmd>#1P10T5</Cmd></Table1></NewDataSet>";
        // Blanks pad the file to exactly MaxBytes, one byte less than the refused size, as the
        // size check confirms.
        writeRaw(path("edge.tox"),
                 head + QByteArray(ActionFileBytes::MaxBytes - head.size() - tail.size(), ' ') + tail);
        QCOMPARE(QFileInfo(path("edge.tox")).size(), ActionFileBytes::MaxBytes);
        Fixture f;
        QVERIFY(f.files.OpenConfig(path("edge.tox"), false));
        QCOMPARE(f.model.texts(), QStringList{"#1P1510T5"});
    }

    void emptyFileIsAnEmptyDocument() {
        writeRaw(path("empty.tox"), QByteArray());
        Fixture f;
        f.model.AddCmd("#1P1T1");
        // An empty file opens successfully and leaves the list empty.
        QVERIFY(f.files.OpenConfig(path("empty.tox"), true));
        QVERIFY(f.model.isEmpty());
    }

    void skippedElements() {
        // The Other element, the table holding only an ID and the unknown Note element are all
        // skipped. Only #1P5T5 loads, as 5 + 1500 = 1505.
        writeRaw(path("odd.tox"), document("", "<Other><Cmd>#1P1T1</Cmd></Other>"
                                               "<Table1><ID>01</ID></Table1>"
                                               "<Table1><Note>x</Note><Cmd>#1P5T5</Cmd></Table1>"));
        Fixture f;
        QVERIFY(f.files.OpenConfig(path("odd.tox"), false));
        QCOMPARE(f.model.texts(), QStringList{"#1P1505T5"});
    }

    void layoutWithoutRelativeWarnsPerEntry() {
        // Each of the two layout entries lacks a D part, and each must emit eeroMessage once.
        // Pulse 1 still ends at 1500, not 1600.
        writeRaw(path("eero.tox"), document("", "<Table1><ServoPosition>#1SV1X1Y1P1600#2SV1X1Y1P1700"
                                                "</ServoPosition></Table1>"));
        Fixture f;
        QSignalSpy eero(&f.files, &ActionFiles::eeroMessage);
        QVERIFY(f.files.OpenConfig(path("eero.tox"), true));
        QCOMPARE(eero.count(), 2);
        QCOMPARE(eero.at(0).at(0).toString(), QString("eero"));
        QCOMPARE(f.ch.pulse(1), 1500);
    }

    void textImports() {
        // CR LF, a bare LF and a bare CR all end lines, and the empty line is kept as a row.
        writeRaw(path("walk.txt"), "#1P1500 #2P1500 T1000\r\n\r\n#1P100T5\n#MP3=0001\r");
        Fixture f;
        f.ch.setReference(1, 1400);
        f.cankao.set(1, 7);
        QVERIFY(f.files.MenuinputtxtClick(path("walk.txt"), true));
        // A full import keeps every value and only drops the blanks.
        QCOMPARE(f.model.texts(), QStringList({"#1P1500#2P1500T1000", "", "#1P100T5", "#MP3=0001"}));
        QVERIFY(f.files.MenuinputtxtClick(path("walk.txt"), false));
        // A relative import adds the panel references: 1500 + 1400 = 2900, 1500 + 1500 = 3000 and
        // 100 + 1400 = 1500. The empty line comes out as "T", and cankao takes 1400 in place of 7.
        QCOMPARE(f.model.texts(), QStringList({"#1P2900#2P3000T1000", "T", "#1P1500T5", "#MP3=0001"}));
        QCOMPARE(f.cankao.at(1), 1400);
        QCOMPARE(f.files.FFileName(), path("walk.txt"));
        QCOMPARE(f.files.caption(), QString("ZELTRIX V1.0.0.1")); // imports leave the caption

        const QByteArray original = readRaw(path("walk.txt"));
        int asked = 0;
        // A text import is not an action document, so Save asks once for a name and writes there,
        // leaving walk.txt as it was.
        QCOMPARE(f.files.Save([&] {
            ++asked;
            return path("walk-new.tox");
        }),
                 ActionFiles::SaveResult::Saved);
        QCOMPARE(asked, 1);
        QCOMPARE(readRaw(path("walk.txt")), original);
        QCOMPARE(f.files.FFileName(), path("walk-new.tox"));
        // If Save asked here, this callback would count the call and cancel with an empty name;
        // the result must still be Saved.
        QCOMPARE(f.files.Save([&] { return ++asked, QString(); }), ActionFiles::SaveResult::Saved);
        QCOMPARE(asked, 1); // a current action document is saved in place
    }

    void loadAsRelativeNeedsADocument() {
        Fixture f;
        f.model.AddCmd("#1P1T1");
        // Without a current action document MenuItem11Click fails, and it still fails after a text
        // import has set a file name.
        QVERIFY(!f.files.MenuItem11Click());
        writeRaw(path("r.txt"), "#1P5T5\r\n");
        QVERIFY(f.files.MenuinputtxtClick(path("r.txt"), true));
        QVERIFY(!f.files.MenuItem11Click());
        QCOMPARE(f.model.texts(), QStringList{"#1P5T5"});
    }

    void close() {
        Fixture f;
        f.model.AddCmd("#1P1T1");
        QVERIFY(f.files.MenusaveasClick(path("c.tox")));
        f.ch.setReference(2, 1111);
        // Close empties the list and clears the file name and the caption, but keeps the panel's
        // references.
        f.files.MenucloseClick();
        QVERIFY(f.files.FFileName().isEmpty());
        QVERIFY(f.model.isEmpty());
        QCOMPARE(f.files.caption(), QString("ZELTRIX V1.0.0.1"));
        QCOMPARE(f.ch.reference(2), 1111);
    }

    void failedSaveKeepsTheOldFile() {
        Fixture f;
        f.model.AddCmd("#1P1600T1000");
        const QString file = path("keep.tox");
        QVERIFY(f.files.MenusaveasClick(file));
        const QByteArray before = readRaw(file);

        // Into a folder that does not exist: reported, nothing else changes.
        QVERIFY(!f.files.MenusaveasClick(path("no/such/dir/x.tox")));
        // Saving into a folder that does not exist is reported once, and the current file and
        // caption stay.
        QCOMPARE(f.failures.count(), 1);
        QCOMPARE(f.files.FFileName(), file);
        QCOMPARE(f.files.caption(), file + " - ZELTRIX V1.0.0.1");

#ifdef Q_OS_UNIX
        // A write that fails half way (file size limit): the old file stays as it was.
        for (int i = 0; i < 400; ++i)
            f.model.AddCmd("#1P1600#2P1600#3P1600#4P1600#5P1600#6P1600T1000");
        // 400 long rows make the list far larger than the 4096-byte limit set below.
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the
        // process. The limit and the handler are restored right after the save.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // No name callback is passed, because keep.tox is the current file and Save writes it in
        // place.
        const auto result = f.files.Save(nullptr);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(result, ActionFiles::SaveResult::Failed);
        QCOMPARE(f.failures.count(), 2);
        QCOMPARE(readRaw(file), before);
        // Only keep.tox remains: the failed write leaves neither a partial file nor another file
        // with that prefix.
        QCOMPARE(QDir(m_dir.path()).entryList({"keep.tox*"}, QDir::Files), QStringList{"keep.tox"});
#endif
    }
};

QTEST_GUILESS_MAIN(TestActionFiles)
#include "tst_actionfiles.moc"
