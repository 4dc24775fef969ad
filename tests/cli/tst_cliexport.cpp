// zeltrix-cli export and import as processes on files in a temporary folder: the CSV printed for a document,
// the C header's frames, a CSV read back into a document the workbench opens with the same rows, and the
// errors, after which nothing is written.

#include "cliprocess.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"

#include <QtTest>

using namespace CliProcess;

namespace {

// Channel 1 at reference 1500, channel 2 at 1400.
const QString Layout = QStringLiteral("#1SV1X5Y5P1500D0#2SV1X60Y5P1500D100");
// Relative rows: 1 to 1600 and 2 to 1400; 2 to 1700 eased in; a sound.
const QVector<ToxDocument::Row> Rows = {
    {"01", "#1P100#2P0T1000", QString()},
    {"02", "#2P300T500", "ease-in"},
    {"03", "#MP3=0001", QString()},
};
const QByteArray Robot = "[S1]\r\nName=Hip, L\r\n";
// S1 held at 1550 at most, S2 reversed.
const QByteArray RobotLimits = "[S1]\r\nName=Hip, L\r\nMax=1550\r\n[S2]\r\nReverse=1\r\n";
// The note an export under a profile that limits and reverses nothing begins with.
const QByteArray Note = "# values: received; robot profile: no limits and nothing reversed\r\n";
const QByteArray Csv = "start_ms,time_ms,\"S1 Hip, L\",S2,easing,command,moves\r\n"
                       "0,1000,1600,1400,linear,,1 2\r\n"
                       "1005,500,1600,1700,ease-in,,2\r\n"
                       "1510,,1600,1700,linear,#MP3=0001,\r\n";

// A CSV whose channel 2 is first named by its second line: the first shows its reference pose.
const QByteArray CsvLater = "start_ms,time_ms,\"S1 Hip, L\",S2,easing,command,moves\r\n"
                            "0,1000,1600,1400,linear,,1\r\n"
                            "1005,500,1600,1700,ease-in,,2\r\n"
                            "1510,,1600,1700,linear,#MP3=0001,\r\n";

struct Fixture {
    QTemporaryDir dir;
    QString config = dir.filePath("config");
    QString tox = dir.filePath("walk.tox");
    QString csv = dir.filePath("walk.csv");
    QString out = dir.filePath("back.tox");
    QString robot = dir.filePath("legs.zrobot");

    Fixture() {
        QDir().mkpath(config);
        writeFile(tox, ToxDocument::write(Layout, Rows));
        writeFile(csv, Csv);
        writeFile(robot, Robot);
    }
    Result cli(const QStringList &args) { return run(QStringList{"--lang", "en"} + args, config); }
    QString path(const QString &name) const { return dir.filePath(name); }
};

QString describe(const Result &r) {
    return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
        .arg(r.exitCode)
        .arg(r.crashed ? " (crashed or hung)" : "")
        .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
}

#define CHECK_EXIT(result, code)                                                                                       \
    QVERIFY2(!(result).crashed && (result).exitCode == (code), qPrintable(describe(result)))

} // namespace

class TestCliExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exported_data() {
        QTest::addColumn<QStringList>("args");    // after "export walk.tox"
        QTest::addColumn<QByteArray>("expected"); // the whole output, or a line of it
        QTest::addColumn<bool>("whole");
        QTest::newRow("csv, named by the profile")
            << QStringList{"--format", "csv", "--robot", "ROBOT"} << Note + Csv << true;
        // What the robot receives: S1 held at 1550, S2 turned around the panel's reference, 1500, as the wire
        // turns it (the document's layout moves the pose and Servocankao, not the panel's references).
        QTest::newRow("csv, limited and reversed")
            << QStringList{"--format", "csv", "--robot", "LIMITS"}
            << QByteArray("\"# values: received; robot profile: S1 Hip, L 500..1550; S2 reversed\"\r\n"
                          "start_ms,time_ms,\"S1 Hip, L\",S2,easing,command,moves\r\n"
                          "0,1000,1550,1600,linear,,1 2\r\n"
                          "1005,500,1550,1300,ease-in,,2\r\n"
                          "1510,,1550,1300,linear,#MP3=0001,\r\n")
            << true;
        QTest::newRow("csv --raw: the list's own values")
            << QStringList{"--format", "csv", "--raw", "--robot", "LIMITS"}
            << "\"# values: raw list values; robot profile: S1 Hip, L 500..1550; S2 reversed (not applied)\"\r\n" + Csv
            << true;
        QTest::newRow("header, limited and reversed") << QStringList{"--format", "header", "--robot", "LIMITS"}
                                                      << QByteArray("\n    {1550, 1600}, /* row 1 */\n") << false;
        QTest::newRow("header --raw") << QStringList{"--format", "header", "--robot", "LIMITS", "--raw"}
                                      << QByteArray("\n    {1600, 1400}, /* row 1 */\n") << false;
        QTest::newRow("json --raw") << QStringList{"--raw", "--format", "json", "--robot", "LIMITS"}
                                    << QByteArray("\"values\": \"raw\",\n  \"profile\": {\"limits\": {\"1\": [500, "
                                                  "1550]}, \"reversed\": [2]}\n}\n")
                                    << false;
        QTest::newRow("csv without a profile")
            << QStringList{"--format", "CSV"} << QByteArray("start_ms,time_ms,S1,S2,easing,command,moves\r\n") << false;
        QTest::newRow("json") << QStringList{"--format", "json", "--robot", "ROBOT"}
                              << QByteArray("\n  \"names\": {\"1\": \"Hip, L\"},\n  \"values\": \"received\",\n")
                              << false;
        // The eased 500 ms row as 25 frames of 20 ms, or 5 of 100 ms, between the other two rows.
        QTest::newRow("header, 20 ms steps by default")
            << QStringList{"--format", "header"} << QByteArray("\n#define ZELTRIX_MOTION_FRAMES 27\n") << false;
        QTest::newRow("header, --step 100") << QStringList{"--format", "header", "--step", "100"}
                                            << QByteArray("\n#define ZELTRIX_MOTION_FRAMES 7\n") << false;
    }
    void exported() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        QFETCH(bool, whole);
        Fixture f;
        args.replaceInStrings("ROBOT", f.robot);
        writeFile(f.path("limits.zrobot"), RobotLimits);
        args.replaceInStrings("LIMITS", f.path("limits.zrobot"));
        const Result r = f.cli(QStringList{"export", f.tox} + args);
        CHECK_EXIT(r, 0);
        QVERIFY(r.err.isEmpty());
        if (whole)
            QCOMPARE(r.out, expected);
        else
            QVERIFY2(r.out.contains(expected), r.out.constData());
    }

    // CSV -> import -> the workbench opens the rows -> export: the same CSV again.
    void importRoundTrip() {
        Fixture f;
        writeFile(f.csv, CsvLater);
        const Result imported = f.cli({"import", f.csv, f.out});
        CHECK_EXIT(imported, 0);
        QVERIFY(imported.out.isEmpty());
        ServoModel servos;
        CommandListModel model;
        ServoReferenceTable references;
        ActionFiles files(servos, model, references);
        QVERIFY(files.OpenConfig(f.out, true));
        QCOMPARE(model.texts(), (QStringList{"#1P1600T1000", "#2P1700T500", "#MP3=0001"}));
        QCOMPARE(model.rowEasing(1), Easing::EaseIn);
        QCOMPARE(references.at(2), 1400); // shown by the file before any row names channel 2
        const Result again = f.cli({"export", f.out, "--format", "csv", "--robot", f.robot});
        CHECK_EXIT(again, 0);
        QCOMPARE(again.out, Note + CsvLater);
    }

    // A CSV of what the robot received, imported under the profile that reversed S2: the document's rows are
    // turned back, so that playing them sends the file's widths again (not reversed twice). S1's 1550 was
    // held at the limit and stays there.
    void receivedCsvImportedUnderTheProfile() {
        Fixture f;
        writeFile(f.robot, RobotLimits);
        const Result exported = f.cli({"export", f.tox, "--format", "csv", "--robot", f.robot});
        CHECK_EXIT(exported, 0);
        writeFile(f.csv, exported.out);
        const Result imported = f.cli({"--robot", f.robot, "import", f.csv, f.out});
        CHECK_EXIT(imported, 0);
        ServoModel servos;
        CommandListModel model;
        ServoReferenceTable references;
        ActionFiles files(servos, model, references);
        QVERIFY(files.OpenConfig(f.out, true));
        QCOMPARE(model.texts(), (QStringList{"#1P1550#2P1400T1000", "#2P1700T500", "#MP3=0001"}));
        // Exported again: the same widths as the first time.
        const Result again = f.cli({"export", f.out, "--format", "csv", "--robot", f.robot});
        CHECK_EXIT(again, 0);
        QCOMPARE(again.out, exported.out);
    }

    void refused_data() {
        QTest::addColumn<QStringList>("args"); // TOX, CSV, OUT, NOFILE stand for the fixture's files
        QTest::addColumn<QByteArray>("csv");   // the CSV file's text (empty: the fixture's)
        QTest::addColumn<int>("exit");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no format") << QStringList{"export", "TOX"} << QByteArray() << 2
                                   << QByteArray("export needs --format csv, json or header");
        QTest::newRow("unknown format") << QStringList{"export", "TOX", "--format", "xml"} << QByteArray() << 2
                                        << QByteArray("Option --format cannot take \"xml\"");
        QTest::newRow("step out of range") << QStringList{"export", "TOX", "--format", "header", "--step", "5"}
                                           << QByteArray() << 2 << QByteArray("from 10 to 1000");
        QTest::newRow("not a document") << QStringList{"export", "CSV", "--format", "csv"} << QByteArray() << 2
                                        << QByteArray("is not an action document");
        QTest::newRow("missing document") << QStringList{"export", "NOFILE.tox", "--format", "csv"} << QByteArray() << 2
                                          << QByteArray("Cannot read action file");
        QTest::newRow("header of a list without moves")
            << QStringList{"export", "OUT", "--format", "header"} << QByteArray() << 2
            << QByteArray("no move row to write as a C header");
        QTest::newRow("malformed CSV") << QStringList{"import", "CSV", "OUT"}
                                       << QByteArray("time_ms,S1\n100,1500\n100,15o0\n") << 2
                                       << QByteArray("walk.csv, line 3, column 2: \"15o0\" is not a whole number");
        QTest::newRow("missing CSV") << QStringList{"import", "NOFILE.csv", "OUT"} << QByteArray() << 2
                                     << QByteArray("Cannot read");
        QTest::newRow("no place to write")
            << QStringList{"import", "CSV", "NOFILE/x.tox"} << QByteArray() << 1 << QByteArray("NOFILE/x.tox");
        // A file larger than any list is refused before it is read, whatever its name says.
        QTest::newRow("export of a huge document")
            << QStringList{"export", "HUGE.tox", "--format", "csv"} << QByteArray() << 2
            << QByteArray("MB, more than the 32.0 MB an action file may hold");
        // Control characters from a file reach the terminal escaped: no ESC sequence runs.
        QTest::newRow("escape in a CSV cell")
            << QStringList{"import", "CSV", "OUT"}
            << QByteArray("time_ms,S1\n100,15\x1b[2J\x1b]0;owned\x07\xc2\x9b"
                          "0\n")
            << 2 << QByteArray("\"15\\x1b[2J\\x1b]0;owned\\x07\\x9b0\" is not a whole number");
        QTest::newRow("import takes two files")
            << QStringList{"import", "CSV"} << QByteArray() << 2 << QByteArray("missing an argument");
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, csv);
        QFETCH(int, exit);
        QFETCH(QByteArray, message);
        Fixture f;
        if (!csv.isEmpty())
            writeFile(f.csv, csv);
        // OUT, where it is read, holds a document of one sound row; where it is written it must stay so.
        const QByteArray kept = ToxDocument::write(Layout, {{"01", "#MP3=0002", QString()}});
        writeFile(f.out, kept);
        for (QString &a : args) {
            if (a == "TOX")
                a = f.tox;
            else if (a == "CSV")
                a = f.csv;
            else if (a == "OUT")
                a = f.out;
            else if (a == "ROBOT")
                a = f.robot;
            else if (a.startsWith("NOFILE"))
                a = f.path(a);
            else if (a.startsWith("HUGE")) {
                a = f.path(a);
                QFile huge(a); // sparse: no room taken on the disk
                QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(32 * 1024 * 1024 + 1));
            }
        }
        const Result r = f.cli(args);
        CHECK_EXIT(r, exit);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY2(!r.err.contains('\x1b') && !r.err.contains('\x07') && !r.err.contains("\xc2\x9b"), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(readFile(f.out), kept);
    }

    void help() {
        QTemporaryDir dir;
        for (const char *command : {"export", "import"}) {
            const Result r = run({"--lang", "en", command, "--help"}, dir.path());
            CHECK_EXIT(r, 0);
            QVERIFY2(r.out.startsWith(QByteArray("Usage: zeltrix-cli ") + command), r.out.constData());
        }
        const Result program = run({"--lang", "en", "--help"}, dir.path());
        QVERIFY(program.out.contains("\n  export FILE --format csv|json|header"));
    }
};

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cliexport.moc"
