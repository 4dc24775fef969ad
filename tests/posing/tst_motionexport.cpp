// The list written as CSV, JSON and a C header: texts computed by hand for small lists, and the header
// compiled and run by the system's C compiler.

#include "posing/motionexport.h"
#include "posing/motionimport.h"
#include "posing/safename.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Names = QMap<int, QString>;
using Refs = QMap<int, int>; // reference pulse widths other than 1500

// Builds a list from rows in the board's text form, such as "#1P1600T1000" (channel 1 to 1600 over
// a 1000 ms move), giving channels 1 to 32 a reference width of 1500 unless refs gives another,
// and giving each named channel its name in the profile.
MotionList makeList(const QStringList &rows, const QVector<Easing> &easings = {}, const Refs &refs = {},
                    const Names &names = {}) {
    MotionList list;
    list.rows = rows;
    list.easings = easings;
    // Every row needs an easing: rows past the given ones get the value-initialised Easing, which
    // every expected text here prints as linear.
    list.easings.resize(rows.size());
    // The reference array is indexed by channel number, so index 0 is left alone here.
    for (int n = 1; n <= 32; ++n)
        list.reference[size_t(n)] = refs.value(n, 1500);
    // Each name is set by reading the profile's channel, changing only its name and writing it
    // back, so the channel's other settings stay.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        RobotProfile::Channel c = list.profile.channel(it.key());
        c.name = it.value();
        list.profile.setChannel(it.key(), c);
    }
    return list;
}

// Ends every line with CR LF, the last line included, as the CSV export does: {"a", "b"} gives
// "a\r\nb\r\n".
QString crlf(const QStringList &lines) {
    return lines.join("\r\n") + "\r\n";
}

// The CSV's first line under the default profile.
const QString DefaultNote = "# values: received; robot profile: no limits and nothing reversed";
// The JSON's last keys under the default profile.
const QString DefaultJsonTail =
    ",\n  \"values\": \"received\",\n  \"profile\": {\"limits\": {}, \"reversed\": []}\n}\n";

// The JSON reference object: 1500 everywhere but the given channels.
QString referenceJson(const Refs &refs = {}) {
    // Keys run over channels 1 to 32 in numeric order; with refs {1: 1400} the text is {"1": 1400,
    // "2": 1500, ..., "32": 1500}.
    QStringList parts;
    for (int n = 1; n <= 32; ++n)
        parts << QString("\"%1\": %2").arg(n).arg(refs.value(n, 1500));
    return "{" + parts.join(", ") + "}";
}

// A list with eased, held, MP3 and LED rows and hostile names, for the header.
MotionList hostileList() {
    // Row 1 moves S1 and S3, and row 2 is eased in. The MP3 command holds a quote, a backslash and
    // a question-mark pair that C with trigraphs enabled would read as a backslash unless escaped.
    // Row 4's 65000 ms move pushes later starts past 16 bits. S3's reference is 1600, and both
    // names carry comment marks or a line break followed by a directive.
    return makeList({"#1P1000#3P2000T100", "#1P2000T100", "#MP3=0001\"\\\?\?/", "#3P700T65000", "#LED-L1#LED-R0"},
                    {Easing::Linear, Easing::EaseIn, Easing::Linear, Easing::Linear, Easing::Linear}, {{3, 1600}},
                    {{1, "x */ int evil; /*"}, {3, "knee\n#define A 1"}});
}

// S1 "Hip" held at 2000 at most, S2 reversed (around 1500, the reference pose).
MotionList profiledList(const QStringList &rows, const QVector<Easing> &easings = {}, const Refs &refs = {}) {
    // S1 is read back from the profile so the name Hip just set stays; S2 starts from a default
    // Channel, so only its reverse flag is set and the expected notes show it unnamed.
    MotionList list = makeList(rows, easings, refs, {{1, "Hip"}});
    RobotProfile::Channel s1 = list.profile.channel(1);
    s1.maximum = 2000;
    list.profile.setChannel(1, s1);
    RobotProfile::Channel s2;
    s2.reverse = true;
    list.profile.setChannel(2, s2);
    return list;
}

// A CSV field as a reader gets it back (RFC 4180 quoting undone).
QString unquoted(const QString &field) {
    // Strips the outer quotes and turns each doubled quote into one, so the quoted field "a""b"
    // gives a"b; a field that does not start with a quote is returned as it is.
    if (!field.startsWith('"'))
        return field;
    return field.mid(1, field.size() - 2).replace("\"\"", "\"");
}

} // namespace

// Both types are fetched from data columns with QFETCH, which needs them registered as metatypes.
Q_DECLARE_METATYPE(MotionList)
Q_DECLARE_METATYPE(MotionExport::Values)

class TestMotionExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case gives rows, references other than 1500, channel names and the whole expected CSV.
    // That CSV is a note line, then a header with one column per channel that any row names, then
    // one line per row with its start, time, the width in every column, easing, command and the
    // channels it moves.
    void csv_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Refs>("refs");
        QTest::addColumn<Names>("names");
        QTest::addColumn<QString>("expected");

        // Each move starts 5 ms after the one before it ends: 0 + 1000 + 5 = 1005, then 1005 + 500
        // + 5 = 1510. Row 2 omits S1, which keeps 1600, and row 3 omits S2, which keeps 1700.
        QTest::newRow("plain rows, an omitted channel held")
            << QStringList{"#1P1600#2P1400T1000", "#2P1700T500", "#1P1500T200"} << Refs{{2, 1400}} << Names{}
            << crlf({DefaultNote, "start_ms,time_ms,S1,S2,easing,command,moves", "0,1000,1600,1400,linear,,1 2",
                     "1005,500,1600,1700,linear,,2", "1510,200,1500,1700,linear,,1"});
        // S3 is first named in row 2, yet its column exists from the first line, where it shows
        // its reference of 1450.
        QTest::newRow("a channel first named later shows the reference before")
            << QStringList{"#1P1600T100", "#3P900T100"} << Refs{{3, 1450}} << Names{}
            << crlf({DefaultNote, "start_ms,time_ms,S1,S3,easing,command,moves", "0,100,1600,1450,linear,,1",
                     "105,100,1600,900,linear,,3"});
        // The MP3 row starts at 0 + 300 + 5 = 305 with an empty time, and the next row starts 1000
        // ms later at 1305. The LED row waits the same 1000 ms, to 2305. The last move then ends
        // so that the trailing MP3 command starts at 2305 + 200 + 5 = 2510.
        QTest::newRow("MP3 waits 1000 ms, an LED row keeps the wait before it")
            << QStringList{"#1P1600T300", "#MP3=0001", "#LED-L1#LED-R0", "#1P1500T200", "#MP3-Pause"} << Refs{}
            << Names{}
            << crlf({DefaultNote, "start_ms,time_ms,S1,easing,command,moves", "0,300,1600,linear,,1",
                     "305,,1600,linear,#MP3=0001,", "1305,,1600,linear,#LED-L1#LED-R0,", "2305,200,1500,linear,,1",
                     "2510,,1500,linear,#MP3-Pause,"});
        // With no wait before it, the LED row takes 1 ms, so the move starts at 1; S1 shows the
        // reference 1500 until it moves.
        QTest::newRow("a first LED row waits 1 ms") << QStringList{"#LED-L0#LED-R1", "#1P1600T300"} << Refs{} << Names{}
                                                    << crlf({DefaultNote, "start_ms,time_ms,S1,easing,command,moves",
                                                             "0,,1500,linear,#LED-L0#LED-R1,", "1,300,1600,linear,,1"});
        QTest::newRow("names with commas, quotes and comment marks are quoted")
            << QStringList{"#1P1600#2P1500#3P1400T100"} << Refs{}
            << Names{{1, "Knee, left"}, {2, "say \"hi\""}, {3, "a*/b"}}
            << crlf({DefaultNote,
                     "start_ms,time_ms,\"S1 Knee, left\",\"S2 say \"\"hi\"\"\",S3 a*/b,easing,command,moves",
                     "0,100,1600,1500,1400,linear,,1 2 3"});
        // A list with only a command has no channel columns; the command cell is quoted because of
        // its comma.
        QTest::newRow("a command with a comma is quoted")
            << QStringList{"#MP3=00,1"} << Refs{} << Names{}
            << crlf({DefaultNote, "start_ms,time_ms,easing,command,moves", "0,,linear,\"#MP3=00,1\","});
        // S2 is named twice. The later 1600 is the value shown, and the moves list holds S2 once,
        // in first-seen order 2 then 1. The time 0050 reads as 50.
        QTest::newRow("rows read as playback reads them: clamped, named once, in the row's order")
            << QStringList{"#2P3000#1P1400#2P1600T0050"} << Refs{} << Names{}
            << crlf({DefaultNote, "start_ms,time_ms,S1,S2,easing,command,moves", "0,50,1400,1600,linear,,2 1"});
        // With no rows there are no channel columns, only the note and the header line.
        QTest::newRow("empty list") << QStringList{} << Refs{} << Names{}
                                    << crlf({DefaultNote, "start_ms,time_ms,easing,command,moves"});
    }
    void csv() {
        QFETCH(QStringList, rows);
        QFETCH(Refs, refs);
        QFETCH(Names, names);
        QFETCH(QString, expected);
        // Easings are left at their default, so each line prints linear.
        QCOMPARE(QString::fromUtf8(MotionExport::csv(makeList(rows, {}, refs, names))), expected);
    }

    // Row 1 is eased in. The MP3 row starts at 1005, has a null time and no moves, and carries the
    // held S1 width. The names escape the quote and the backslash, and channel 30 appears in names
    // although no row uses it.
    void json_data() {
        QTest::addColumn<MotionList>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("eased row, MP3 row, names")
            << makeList({"#1P1600T1000", "#MP3=0001"}, {Easing::EaseIn, Easing::Linear}, {{1, 1400}},
                        {{1, "Knee \"L\""}, {30, "tail\\"}})
            << QString("{\n  \"rows\": [\n"
                       "    {\"start\": 0, \"time\": 1000, \"easing\": \"ease-in\", \"pulses\": {\"1\": 1600}, "
                       "\"moves\": [1], \"command\": null},\n"
                       "    {\"start\": 1005, \"time\": null, \"easing\": \"linear\", \"pulses\": {\"1\": 1600}, "
                       "\"moves\": [], \"command\": \"#MP3=0001\"}\n  ],\n"
                       "  \"reference\": " +
                       referenceJson({{1, 1400}}) +
                       ",\n"
                       "  \"names\": {\"1\": \"Knee \\\"L\\\"\", \"30\": \"tail\\\\\"}" +
                       DefaultJsonTail);
        // An empty list still writes the reference of all 32 channels.
        QTest::newRow("empty list") << makeList({})
                                    << QString("{\n  \"rows\": [],\n  \"reference\": " + referenceJson() +
                                               ",\n  \"names\": {}" + DefaultJsonTail);
    }
    void json() {
        QFETCH(MotionList, list);
        QFETCH(QString, expected);
        // The exact text is checked first; Qt's parser must then accept the same bytes, so the
        // expected strings are themselves valid JSON.
        const QByteArray bytes = MotionExport::json(list);
        QCOMPARE(QString::fromUtf8(bytes), expected);
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void header() {
        MotionList list = makeList({"#1P1000T100", "#1P2000T100", "#MP3=0001"},
                                   {Easing::Linear, Easing::EaseIn, Easing::Linear}, {}, {{1, "x */ int evil; /*"}});
        const MotionExport::Result r = MotionExport::header(list, {MotionExport::Values::Received, 50});
        QVERIFY(r.ok());
        // Row 2 eased in over two 50 ms steps: a quarter of the way (1250) at the first.
        QCOMPARE(QString::fromUtf8(r.bytes),
                 QString("/* Motion written by ZELTRIX Workbench: list rows 3, frames 4, channels 1; eased rows in "
                         "steps of 50 ms. */\n"
                         "/* Pulse values: received; robot profile: no limits and nothing reversed. */\n"
                         "#ifndef ZELTRIX_MOTION_H\n#define ZELTRIX_MOTION_H\n\n#include <stdint.h>\n\n"
                         "#define ZELTRIX_MOTION_CHANNELS 1\n#define ZELTRIX_MOTION_FRAMES 4\n\n"
                         "/* Board channel of each pulse column. */\n"
                         "static const uint8_t zeltrix_motion_channel[ZELTRIX_MOTION_CHANNELS] = {\n"
                         "    1, /* S1 x * / int evil; / * */\n};\n\n"
                         "/* Reference pose: pulse width (us) of each column before the first frame. */\n"
                         "static const uint16_t zeltrix_motion_reference[ZELTRIX_MOTION_CHANNELS] = {\n"
                         "    1500,\n};\n\n"
                         "/* Start of each frame, ms after the first. */\n"
                         "static const uint16_t zeltrix_motion_start_ms[ZELTRIX_MOTION_FRAMES] = {\n"
                         "    0, 105, 155, 210,\n};\n\n"
                         "/* Move time of each frame, ms (0 for a frame that is no move). */\n"
                         "static const uint16_t zeltrix_motion_time_ms[ZELTRIX_MOTION_FRAMES] = {\n"
                         "    100, 50, 50, 0,\n};\n\n"
                         "/* Pulse width (us) of each column at the end of each frame. */\n"
                         "static const uint16_t zeltrix_motion_pulse[ZELTRIX_MOTION_FRAMES][ZELTRIX_MOTION_CHANNELS] "
                         "= {\n"
                         "    {1000}, /* row 1 */\n    {1250}, /* row 2, step 1/2 */\n"
                         "    {2000}, /* row 2, step 2/2 */\n    {2000}, /* row 3 */\n};\n\n"
                         "/* Board command of each frame that is no move (MP3, LED), else 0. */\n"
                         "static const char *const zeltrix_motion_command[ZELTRIX_MOTION_FRAMES] = {\n"
                         "    0,\n    0,\n    0,\n    \"#MP3=0001\",\n};\n\n#endif /* ZELTRIX_MOTION_H */\n"));
    }

    void headerRefused_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("fault");
        // A list without any move row is refused with NoMoves.
        QTest::newRow("empty list") << QStringList{} << int(MotionExport::Fault::NoMoves);
        QTest::newRow("only MP3 and LED rows")
            << QStringList{"#MP3=0001", "#LED-L1#LED-R1"} << int(MotionExport::Fault::NoMoves);
    }
    void headerRefused() {
        QFETCH(QStringList, rows);
        QFETCH(int, fault);
        // Uses the header's default options; a refused header must come with no bytes at all.
        const MotionExport::Result r = MotionExport::header(makeList(rows));
        QCOMPARE(int(r.fault), fault);
        QVERIFY(r.bytes.isEmpty());
    }

    // The header compiled as C99 and run: it prints every array, hostile names and commands included.
    void headerCompiles() {
        // Looks for cc on PATH; without it the test is skipped rather than failed.
        const QString cc = QStandardPaths::findExecutable("cc");
        if (cc.isEmpty())
            QSKIP("no C compiler (cc) on this machine");
        // The directory and the files written into it are removed when dir goes out of scope.
        QTemporaryDir dir;
        // 20 ms steps cut row 2's 100 ms ease-in into five frames.
        const MotionExport::Result r = MotionExport::header(hostileList(), {MotionExport::Values::Received, 20});
        QVERIFY(r.ok());
        QFile h(dir.filePath("motion.h"));
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write(r.bytes);
        h.close();
        QFile c(dir.filePath("main.c"));
        QVERIFY(c.open(QIODevice::WriteOnly));
        // The header is included twice, so its include guard must hold. The program prints each
        // column's channel and reference, then each frame's start, time, widths and command, or -
        // where the command is 0.
        c.write("#include <stdio.h>\n#include \"motion.h\"\n#include \"motion.h\"\n"
                "int main(void) {\n"
                "    int f, k;\n"
                "    for (k = 0; k < ZELTRIX_MOTION_CHANNELS; ++k)\n"
                "        printf(\"ch %d ref %d\\n\", zeltrix_motion_channel[k], zeltrix_motion_reference[k]);\n"
                "    for (f = 0; f < ZELTRIX_MOTION_FRAMES; ++f) {\n"
                "        printf(\"%lu %lu\", (unsigned long)zeltrix_motion_start_ms[f],\n"
                "               (unsigned long)zeltrix_motion_time_ms[f]);\n"
                "        for (k = 0; k < ZELTRIX_MOTION_CHANNELS; ++k)\n"
                "            printf(\" %d\", zeltrix_motion_pulse[f][k]);\n"
                "        printf(\" [%s]\\n\", zeltrix_motion_command[f] ? zeltrix_motion_command[f] : \"-\");\n"
                "    }\n"
                "    return 0;\n}\n");
        c.close();
        QProcess build;
        build.setWorkingDirectory(dir.path());
        build.start(cc,
                    {"-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", "-trigraphs", "-o", "motion", "main.c"});
        // The build gets up to 60 s; if it fails, the compiler's error text is the failure
        // message.
        QVERIFY(build.waitForFinished(60000));
        QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
        QProcess run;
        // The built program is run by its full path inside the temporary directory.
        run.start(dir.filePath("motion"), {});
        QVERIFY(run.waitForFinished(10000));
        // Row 2 eased in from 1000 to 2000 over 100 ms in five 20 ms steps; channel 3 held at 2000 meanwhile;
        // the MP3 row waits 1000 ms; the LED row starts past 16 bits, so the start times are 32-bit.
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()),
                 QString("ch 1 ref 1500\nch 3 ref 1600\n"
                         "0 100 1000 2000 [-]\n"
                         "105 20 1040 2000 [-]\n125 20 1160 2000 [-]\n145 20 1360 2000 [-]\n165 20 1640 2000 [-]\n"
                         "185 20 2000 2000 [-]\n"
                         "210 0 2000 2000 [#MP3=0001\"\\\?\?/]\n"
                         "1210 65000 2000 700 [-]\n"
                         "66215 0 2000 700 [#LED-L1#LED-R0]\n"));
        // 66215 needs more than 16 bits, so the start array is 32-bit, while 65000 still fits the
        // 16-bit time array.
        QVERIFY(r.bytes.contains("static const uint32_t zeltrix_motion_start_ms"));
        QVERIFY(r.bytes.contains("static const uint16_t zeltrix_motion_time_ms"));
        // The line break in S3's name must not reach the header, or the #define text after it
        // would stand on a line of its own.
        QVERIFY(!r.bytes.contains("#define A 1\n"));
    }

    // What the robot receives by default, the list's own values on request; every format says which, and which
    // profile. The issue's list: S1 asked 2207 (held at 2000), S2 asked 660 (reversed: 2340).
    void profileApplied_data() {
        // Each case gives the value option and, for it, the whole CSV, one pulse line and the note
        // of the header, and the start of the first JSON row. S2 is mirrored about 1500: 1500 +
        // (1500 - 660) = 2340.
        QTest::addColumn<MotionExport::Values>("values");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("headerPulses");
        QTest::addColumn<QString>("headerNote");
        QTest::addColumn<QString>("jsonRow");
        // The MP3 row starts at 0 + 500 + 5 = 505 and carries the held widths.
        QTest::newRow("received")
            << MotionExport::Values::Received
            << crlf({"# values: received; robot profile: S1 Hip 500..2000; S2 reversed",
                     "start_ms,time_ms,S1 Hip,S2,easing,command,moves", "0,500,2000,2340,linear,,1 2",
                     "505,,2000,2340,linear,#MP3=0001,"})
            << "    {2000, 2340}, /* row 1 */\n"
            << "/* Pulse values: received; robot profile: S1 Hip 500..2000; S2 reversed. */\n"
            << "{\"start\": 0, \"time\": 500, \"easing\": \"linear\", \"pulses\": {\"1\": 2000, \"2\": 2340}";
        // Raw keeps the list's 2207 and 660, and each note adds (not applied) after the profile.
        QTest::newRow("raw")
            << MotionExport::Values::Raw
            << crlf({"# values: raw list values; robot profile: S1 Hip 500..2000; S2 reversed (not applied)",
                     "start_ms,time_ms,S1 Hip,S2,easing,command,moves", "0,500,2207,660,linear,,1 2",
                     "505,,2207,660,linear,#MP3=0001,"})
            << "    {2207, 660}, /* row 1 */\n"
            << "/* Pulse values: raw list values; robot profile: S1 Hip 500..2000; S2 reversed (not applied). */\n"
            << "{\"start\": 0, \"time\": 500, \"easing\": \"linear\", \"pulses\": {\"1\": 2207, \"2\": 660}";
    }
    void profileApplied() {
        QFETCH(MotionExport::Values, values);
        QFETCH(QString, csv);
        QFETCH(QString, headerPulses);
        QFETCH(QString, headerNote);
        QFETCH(QString, jsonRow);
        // The same list is written in all three formats. The header uses the default step, which
        // splits nothing here because the one move row is linear.
        const MotionList list = profiledList({"#1P2207#2P660T500", "#MP3=0001"});
        QCOMPARE(QString::fromUtf8(MotionExport::csv(list, values)), csv);
        const MotionExport::Result h = MotionExport::header(list, {values, MotionExport::DefaultStepMs});
        QVERIFY(h.ok());
        QVERIFY2(QString::fromUtf8(h.bytes).contains(headerPulses), h.bytes.constData());
        QVERIFY2(QString::fromUtf8(h.bytes).contains(headerNote), h.bytes.constData());
        const QByteArray json = MotionExport::json(list, values);
        QVERIFY2(QString::fromUtf8(json).contains(jsonRow), json.constData());
        QJsonParseError error;
        // The JSON is also parsed: its values key names the option, and its compacted profile
        // object lists S1's limits 500..2000 and the reversed S2.
        const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.value("values").toString(), values == MotionExport::Values::Raw ? "raw" : "received");
        QCOMPARE(QJsonDocument(o.value("profile").toObject()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"limits":{"1":[500,2000]},"reversed":[2]})"));
        // The write() every front end calls gives the same bytes.
        QCOMPARE(MotionExport::write(list, MotionExport::Format::Csv, {values, 20}).bytes, csv.toUtf8());
    }

    // An eased row is cut first and each sub-frame then passes the profile, as playback sends it: ease-in from
    // 1000 towards 2500 is at 1375 after the first 50 ms step (1250 had the row been held at 2000 before).
    // The reference pose is held inside the limits too.
    void headerProfileOnSubFrames() {
        // Row 2 eases in from 1000 towards 2500, so its first step reaches 1000 + 1500 × (1/2)² =
        // 1375, which stays under 2000, while the last step's 2500 is held to 2000. S1's reference
        // of 2300 also lies above the limit.
        const MotionList list =
            profiledList({"#1P1000T100", "#1P2500T100"}, {Easing::Linear, Easing::EaseIn}, {{1, 2300}});
        const QString h = QString::fromUtf8(MotionExport::header(list, {MotionExport::Values::Received, 50}).bytes);
        QVERIFY2(h.contains("    {1000}, /* row 1 */\n    {1375}, /* row 2, step 1/2 */\n"
                            "    {2000}, /* row 2, step 2/2 */\n"),
                 qPrintable(h));
        QVERIFY2(h.contains("zeltrix_motion_reference[ZELTRIX_MOTION_CHANNELS] = {\n    2000,\n"), qPrintable(h));
        // Raw values skip the profile, so the last step keeps 2500 and the reference keeps 2300.
        const QString raw = QString::fromUtf8(MotionExport::header(list, {MotionExport::Values::Raw, 50}).bytes);
        QVERIFY2(raw.contains("{2500}, /* row 2, step 2/2 */") && raw.contains("= {\n    2300,\n"), qPrintable(raw));
    }

    // The wire turns a reversed channel around the panel's reference, which the list carries beside its
    // reference pose: the export turns it around the same one.
    void reversedAroundThePanelReference() {
        // Mirrored about the panel reference: 1600 + (1600 - 1000) = 2200.
        MotionList list = profiledList({"#2P1000T100"});
        list.panelReference[2] = 1600;
        QCOMPARE(MotionExport::received(list, "#2P1000T100"), QString("#2P2200T100"));
        list.panelReference[2] = 0; // not known: the reference pose (1500)
        // Mirrored about 1500 instead: 1500 + (1500 - 1000) = 2000.
        QCOMPARE(MotionExport::received(list, "#2P1000T100"), QString("#2P2000T100"));
    }

    // A received CSV imported under the same profile gives rows the wire turns into the file's widths again:
    // no channel reversed twice. A raw CSV comes back as it was.
    void importTurnsReceivedWidthsBack_data() {
        QTest::addColumn<MotionExport::Values>("values");
        // Each case exports in one mode and reads the file back.
        QTest::newRow("received") << MotionExport::Values::Received;
        QTest::newRow("raw") << MotionExport::Values::Raw;
    }
    void importTurnsReceivedWidthsBack() {
        QFETCH(MotionExport::Values, values);
        // S1 stays under its 2000 limit, so the received file holds it unchanged; S2's 660 and
        // 1800 go out mirrored as 2340 and 1200.
        const MotionList list = profiledList({"#1P1900#2P660T500", "#2P1800T200"});
        const QByteArray bytes = MotionExport::csv(list, values);
        // The import tells from the file itself whether its widths are received ones.
        MotionImport::Result r = MotionImport::read(bytes);
        QVERIFY(r.ok());
        QCOMPARE(r.received, values == MotionExport::Values::Received);
        // Converts to list values under the same profile, with 1500 as every channel's reference,
        // so the mirrored widths turn back: 1500 + (1500 - 2340) = 660.
        MotionImport::toListValues(r, list.profile, [](int) { return 1500; });
        QCOMPARE(r.rows, list.rows);
    }

    // Command cells a spreadsheet would run as formulas get a leading apostrophe, and so does one that begins
    // with an apostrophe (else the import would take a character of it); the import takes one off.
    void csvFormulaGuard_data() {
        QTest::addColumn<QString>("command");
        // Each case gives a command and the exact CSV cell the export writes for it.
        QTest::addColumn<QString>("cell");
        // This cell is also quoted because of its inner quotes, which are doubled after the
        // apostrophe.
        QTest::newRow("=") << "=HYPERLINK(\"http://x\")"
                           << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("+") << "+1+1"
                           << "'+1+1";
        QTest::newRow("-") << "-2+3"
                           << "'-2+3";
        QTest::newRow("@") << "@SUM(A1:A9)"
                           << "'@SUM(A1:A9)";
        // A leading tab or CR is guarded as well; the CR cell is also quoted because it holds a
        // line-break character.
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("CR") << "\r=1"
                            << "\"'\r=1\"";
        QTest::newRow("apostrophe") << "'=1"
                                    << "''=1";
        QTest::newRow("with a comma") << "=1,2"
                                      << "\"'=1,2\"";
        // Commands that start with # pass unchanged, even when a sign appears later in the text.
        QTest::newRow("an MP3 row") << "#MP3=0001"
                                    << "#MP3=0001";
        QTest::newRow("a sign inside") << "#LED-L1"
                                       << "#LED-L1";
    }
    void csvFormulaGuard() {
        QFETCH(QString, command);
        QFETCH(QString, cell);
        // Checks the cell itself, then that csvCommandText turns the unquoted cell back into the
        // command, then the cell inside a whole export.
        QCOMPARE(MotionExport::csvCommand(command), cell);
        QCOMPARE(MotionExport::csvCommandText(unquoted(cell)), command);
        // In a whole file: the row's command cell.
        const QString csv = QString::fromUtf8(MotionExport::csv(makeList({command})));
        // A row with only a command has no channel columns, so its line is start 0, an empty time,
        // linear, the cell and empty moves.
        QVERIFY2(csv.contains("\r\n0,,linear," + cell + ",\r\n"), qPrintable(csv));
    }
    void csvImportUndoesTheGuard() {
        // A file without a note line, whose MP3 cell carries an apostrophe even though it starts
        // with #.
        const QByteArray file = "start_ms,time_ms,S1,easing,command,moves\r\n"
                                "0,100,1600,linear,,1\r\n"
                                "105,,1600,linear,'#MP3=0001,\r\n"
                                "1105,,1600,linear,#LED-L1#LED-R0,\r\n";
        const MotionImport::Result r = MotionImport::read(file);
        QVERIFY(r.ok());
        // The apostrophe is taken off, the first line becomes a move with its time, and the LED
        // row is kept as it stands.
        QCOMPARE(r.rows, QStringList({"#1P1600T100", "#MP3=0001", "#LED-L1#LED-R0"}));
        QVERIFY(!r.received); // no note: list values
    }

    // Joint names lose bidirectional controls and other invisible format characters wherever they come from
    // (here a profile file), so none reaches the C header's comments or the CSV's columns; joiners stay.
    void namesLoseFormatCharacters_data() {
        QTest::addColumn<QString>("name");
        // Each case gives a raw name and what the profile keeps of it.
        QTest::addColumn<QString>("kept");
        QTest::newRow("right-to-left override") << QString::fromUtf8("Knee \u202Ethgir") << "Knee thgir";
        QTest::newRow("embeddings and pop") << QString::fromUtf8("\u202AL\u202B\u202C\u202DR") << "LR";
        QTest::newRow("isolates") << QString::fromUtf8("\u2066a\u2067b\u2068c\u2069") << "abc";
        QTest::newRow("marks") << QString::fromUtf8("x\u200Ey\u200Fz\u061C") << "xyz";
        QTest::newRow("zero width space, BOM, word joiner") << QString::fromUtf8("a\u200Bb\uFEFFc\u2060d") << "abcd";
        QTest::newRow("tag characters") << QString::fromUtf8("flag\U000E0067\U000E007F") << "flag";
        QTest::newRow("line separator") << QString::fromUtf8("up\u2028down") << "updown";
        // U+200D and U+200C join characters, so both are kept.
        QTest::newRow("joiners stay") << QString::fromUtf8("\U0001F468\u200D\U0001F469 \u0915\u094D\u200C\u0937")
                                      << QString::fromUtf8("\U0001F468\u200D\U0001F469 \u0915\u094D\u200C\u0937");
        // Names in non-Latin script pass unchanged.
        QTest::newRow("Chinese") << QString::fromUtf8("左膝") << QString::fromUtf8("左膝");
    }
    void namesLoseFormatCharacters() {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        // The profile is parsed from an [S1] section with a Name key, and the check that follows
        // shows the characters are already gone once it is read.
        const RobotProfile profile = RobotProfile::parse("[S1]\r\nName=" + name.toUtf8() + "\r\n");
        QCOMPARE(profile.channel(1).name, kept);
        MotionList list = makeList({"#1P1600T100"});
        list.profile = profile;
        // Both files are written with their default options.
        const QString header = QString::fromUtf8(MotionExport::header(list).bytes);
        const QString csv = QString::fromUtf8(MotionExport::csv(list));
        // Every UTF-16 unit of both files is checked. Surrogate halves are passed over because
        // dropped() sees one unit at a time, and CR and LF pass as the files' line ends.
        for (const QString &text : {header, csv})
            for (qsizetype i = 0; i < text.size(); ++i)
                QVERIFY2(text.at(i).isSurrogate() || !SafeName::dropped(text.at(i).unicode()) || text.at(i) == '\r' ||
                             text.at(i) == '\n',
                         qPrintable(QString("U+%1 left in").arg(text.at(i).unicode(), 4, 16)));
        // The kept name appears unchanged in the channel's comment.
        QVERIFY(header.contains("    1, /* S1 " + kept + " */\n"));
    }

    void formatNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format"); // -1: none
        // Names match without regard to case; only csv, json and header are accepted, so neither
        // the h suffix nor an empty text is.
        QTest::newRow("csv") << "csv" << int(MotionExport::Format::Csv);
        QTest::newRow("JSON in capitals") << "JSON" << int(MotionExport::Format::Json);
        QTest::newRow("header") << "header" << int(MotionExport::Format::Header);
        QTest::newRow("h is a suffix, not a name") << "h" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void formatNames() {
        QFETCH(QString, name);
        QFETCH(int, format);
        const auto f = MotionExport::formatFromName(name);
        // An empty result maps to -1; otherwise the format's value is compared.
        QCOMPARE(f ? int(*f) : -1, format);
    }
};

// Runs the tests under a QCoreApplication with no GUI; the moc include supplies the Q_OBJECT code
// for the class defined in this file.
QTEST_GUILESS_MAIN(TestMotionExport)
#include "tst_motionexport.moc"
