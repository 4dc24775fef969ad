// zeltrix-cli mirror as a process on action documents in a temporary folder: the rows written, the document
// reopened by the workbench's own reader, and the usage errors.

#include "cliprocess.h"
#include "posing/actionfiles.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"

#include <QtTest>

using namespace CliProcess;

namespace {

// The reference pose of the document: channel 12 (right hip) at 1600, channel 21 (left hip) at 1400.
const QString Layout = QStringLiteral("#12SV1X5Y5P1600D0#21SV1X108Y5P1500D100");
// Rows relative to it: 21 at 1600 and 12 at 1500; a sound; 21 alone at 1500, eased.
const QVector<ToxDocument::Row> Rows = {
    {"01", "#21P200#12P-100T500", QString()},
    {"02", "#MP3=0001", QString()},
    {"03", "#21P100T300", "ease-in-out"},
};
// The hips are partners whose relative values cross negated.
const QByteArray HipProfile = "[S21]\r\nName=Lhip\r\nMirror=12\r\nMirrorSign=-1\r\n"
                              "[S12]\r\nName=Rhip\r\nMirror=21\r\nMirrorSign=-1\r\n";

// Members are initialised in declaration order, so dir must stay first: each path below is built
// from it and would be empty if dir did not exist yet.
struct Fixture {
    QTemporaryDir dir;
    QString config = dir.filePath("config");
    QString in = dir.filePath("walk.tox");
    QString out = dir.filePath("mirrored.tox");
    QString robot = dir.filePath("hips.zrobot");

    Fixture() {
        QDir().mkpath(config);
        // Every test starts from the same input, the reference pose plus the three rows, and from
        // the hip profile. Usage rows may overwrite the profile later.
        writeFile(in, ToxDocument::write(Layout, Rows));
        writeFile(robot, HipProfile);
    }
    // Prepends --lang en so the stderr texts checked below are English. The config folder goes to
    // run, which is where config.ini is looked up in swapTwiceInPlace.
    Result cli(const QStringList &args) { return run(QStringList{"--lang", "en"} + args, config); }
};

QString describe(const Result &r) {
    return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
        .arg(r.exitCode)
        .arg(r.crashed ? " (crashed or hung)" : "")
        .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
}

// QVERIFY2 returns from the test function on failure, so later checks never run on a crashed or
// failed process.
#define CHECK_EXIT(result, code)                                                                                       \
    QVERIFY2(!(result).crashed && (result).exitCode == (code), qPrintable(describe(result)))

// Skips every table without a command, so the layout table does not count and only the moves come
// back, in document order.
QStringList storedRows(const QByteArray &bytes) {
    QStringList rows;
    for (const ToxDocument::Table1 &t : ToxDocument::read(bytes).tables)
        if (t.hasCmd)
            rows << t.cmd;
    return rows;
}

} // namespace

class TestCliMirror : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void directions_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("rows"); // as stored, relative to the same reference pose

        // Left to right copies channel 21 onto 12 with the sign flipped. For example 21P200 gives
        // 12P-200, so row 01 keeps 21P200 and gets 12P-200. Row 03 gains 12P-100 beside 21P100.
        // The sound row passes through unchanged.
        QTest::newRow("left to right by default")
            << QStringList{} << QStringList{"#21P200#12P-200T500", "#MP3=0001", "#21P100#12P-100T300"};
        // Right to left copies 12 onto 21 negated: 12P-100 gives 21P100 in row 01. Row 03 has no
        // channel 12, so it stays as it was.
        QTest::newRow("right to left") << QStringList{"--right-to-left"}
                                       << QStringList{"#21P100#12P-100T500", "#MP3=0001", "#21P100T300"};
        // Swap exchanges the values. In row 01, 21P200 becomes 12P-200 and 12P-100 becomes 21P100.
        // Row 03's 21P100 moves to channel 12 as 12P-100.
        QTest::newRow("swap exchanges the partners")
            << QStringList{"--swap"} << QStringList{"#21P100#12P-200T500", "#MP3=0001", "#12P-100T300"};
    }
    void directions() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, rows);
        Fixture f;
        // The direction options come after the two positional files and before --robot. In
        // reopensWithTheSameReferencePose, --robot is given before the command name instead.
        const Result r = f.cli(QStringList{"mirror", f.in, f.out} + options + QStringList{"--robot", f.robot});
        CHECK_EXIT(r, 0);
        // A successful mirror prints nothing on stdout.
        QVERIFY(r.out.isEmpty());
        const QByteArray written = readFile(f.out);
        QCOMPARE(storedRows(written), rows);
        // The same format: the layout as it was, the rows' easing kept, the input untouched.
        const ToxDocument::ReadResult doc = ToxDocument::read(written);
        QCOMPARE(doc.tables.first().servoPosition, Layout);
        QCOMPARE(doc.tables.last().ease, QString("ease-in-out"));
        // The output keeps the GB2312 XML declaration with a CRLF line end.
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n"));
        QCOMPARE(readFile(f.in), ToxDocument::write(Layout, Rows));
    }

    // Opened completely by the workbench, the output has the input's reference pose and the mirrored moves.
    void reopensWithTheSameReferencePose() {
        Fixture f;
        // The swapped rows are #21P100#12P-200T500, #MP3=0001 and #12P-100T300, relative to the
        // reference pose.
        const Result r = f.cli({"--robot", f.robot, "mirror", f.in, f.out, "--swap"});
        CHECK_EXIT(r, 0);
        ServoModel servos;
        CommandListModel model;
        ServoReferenceTable references;
        ActionFiles files(servos, model, references);
        QVERIFY(files.OpenConfig(f.out, true));
        QCOMPARE(references.at(12), 1600);
        QCOMPARE(references.at(21), 1400);
        // The model shows absolute values: 21 is 1400+100=1500 and 12 is 1600-200=1400. In the
        // last row, 12 is 1600-100=1500.
        QCOMPARE(model.texts(), (QStringList{"#21P1500#12P1400T500", "#MP3=0001", "#12P1500T300"}));
    }

    // Swapping twice in place gives the document back byte for byte; the profile may come from config.ini.
    void swapTwiceInPlace() {
        Fixture f;
        // No --robot is given below, so the profile can only come from RobotProfile in the
        // config.ini of the folder that cli passes to run.
        QVERIFY(writeFile(f.config + "/config.ini", "[Config]\r\nRobotProfile=" + f.robot.toUtf8() + "\r\n"));
        for (int i = 0; i < 2; ++i)
            CHECK_EXIT(f.cli({"mirror", f.in, f.in, "--swap"}), 0);
        QCOMPARE(readFile(f.in), ToxDocument::write(Layout, Rows));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args"); // IN, OUT and ROBOT stand for the fixture's files
        QTest::addColumn<QByteArray>("robot"); // the profile file's text
        QTest::addColumn<QByteArray>("message");

        // Neither --robot nor config.ini is present, and the profile file is emptied.
        QTest::newRow("no profile") << QStringList{"mirror", "IN", "OUT"} << QByteArray()
                                    << QByteArray("needs a robot profile with mirror partners");
        QTest::newRow("profile without pairs")
            << QStringList{"mirror", "IN", "OUT", "--robot", "ROBOT"} << QByteArray("[S1]\r\nName=Lhip\r\n")
            << QByteArray("needs a robot profile with mirror partners");
        // NOFILE becomes a path in the temporary folder that is never created.
        QTest::newRow("unreadable profile") << QStringList{"mirror", "IN", "OUT", "--robot", "NOFILE"} << QByteArray()
                                            << QByteArray("Cannot read the robot profile");
        QTest::newRow("two directions") << QStringList{"mirror",          "IN",      "OUT",  "--swap",
                                                       "--right-to-left", "--robot", "ROBOT"}
                                        << HipProfile << QByteArray("either --swap or --right-to-left");
        QTest::newRow("no output") << QStringList{"mirror", "IN", "--robot", "ROBOT"} << HipProfile
                                   << QByteArray("missing an argument");
        QTest::newRow("missing input") << QStringList{"mirror", "NOFILE.tox", "OUT", "--robot", "ROBOT"} << HipProfile
                                       << QByteArray("Cannot read action file");
        // The profile file is passed as the input, so the action reader is given INI text.
        QTest::newRow("not a document") << QStringList{"mirror", "ROBOT", "OUT", "--robot", "ROBOT"} << HipProfile
                                        << QByteArray("is not an action document");
        QTest::newRow("option of another command") << QStringList{"mirror", "IN", "OUT", "--loop", "--robot", "ROBOT"}
                                                   << HipProfile << QByteArray("Unknown option \"--loop\"");
    }
    // Every row must end with exit code 2, its message on stderr and no output file written.
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, robot);
        QFETCH(QByteArray, message);
        Fixture f;
        // Writes the row's profile text over the fixture's, or an empty file when the row gives
        // none.
        writeFile(f.robot, robot);
        // Replaces the placeholders with the fixture's paths. Names starting with NOFILE are
        // placed inside the temporary folder, where nothing creates them.
        for (QString &a : args) {
            if (a == "IN")
                a = f.in;
            else if (a == "OUT")
                a = f.out;
            else if (a == "ROBOT")
                a = f.robot;
            else if (a.startsWith("NOFILE"))
                a = f.dir.filePath(a);
        }
        const Result r = f.cli(args);
        CHECK_EXIT(r, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // The usage errors stop before anything is written to OUT.
        QVERIFY(!QFile::exists(f.out));
    }

    void help() {
        QTemporaryDir dir;
        // No config is needed for help, so a bare temporary folder serves as the config folder.
        for (const char *lang : {"en", "zh"}) {
            const Result r = run({"--lang", lang, "mirror", "--help"}, dir.path());
            CHECK_EXIT(r, 0);
            // qstrcmp is non-zero for "zh", so that pass expects the Chinese usage line and "en"
            // expects the English one.
            QVERIFY2(r.out.startsWith(qstrcmp(lang, "en") ? "用法：zeltrix-cli mirror IN.tox OUT.tox"
                                                          : "Usage: zeltrix-cli mirror IN.tox OUT.tox"),
                     r.out.constData());
        }
        const Result program = run({"--lang", "en", "--help"}, dir.path());
        // The program-wide help lists mirror with its two directions as alternatives.
        QVERIFY(program.out.contains("\n  mirror IN OUT [--swap | --right-to-left]"));
    }
};

QTEST_GUILESS_MAIN(TestCliMirror)
#include "tst_climirror.moc"
