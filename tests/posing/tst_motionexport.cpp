// The list written as CSV, JSON and a C header: texts computed by hand for small lists, and the header
// compiled and run by the system's C compiler.

#include "posing/motionexport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Names = QMap<int, QString>;
using Refs = QMap<int, int>; // reference pulse widths other than 1500

MotionList makeList(const QStringList &rows, const QVector<Easing> &easings = {}, const Refs &refs = {},
                    const Names &names = {}) {
    MotionList list;
    list.rows = rows;
    list.easings = easings;
    list.easings.resize(rows.size());
    for (int n = 1; n <= 32; ++n)
        list.reference[size_t(n)] = refs.value(n, 1500);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        RobotProfile::Channel c = list.profile.channel(it.key());
        c.name = it.value();
        list.profile.setChannel(it.key(), c);
    }
    return list;
}

QString crlf(const QStringList &lines) {
    return lines.join("\r\n") + "\r\n";
}

// The JSON reference object: 1500 everywhere but the given channels.
QString referenceJson(const Refs &refs = {}) {
    QStringList parts;
    for (int n = 1; n <= 32; ++n)
        parts << QString("\"%1\": %2").arg(n).arg(refs.value(n, 1500));
    return "{" + parts.join(", ") + "}";
}

// A list with eased, held, MP3 and LED rows and hostile names, for the header.
MotionList hostileList() {
    return makeList({"#1P1000#3P2000T100", "#1P2000T100", "#MP3=0001\"\\\?\?/", "#3P700T65000", "#LED-L1#LED-R0"},
                    {Easing::Linear, Easing::EaseIn, Easing::Linear, Easing::Linear, Easing::Linear}, {{3, 1600}},
                    {{1, "x */ int evil; /*"}, {3, "knee\n#define A 1"}});
}

} // namespace

Q_DECLARE_METATYPE(MotionList)

class TestMotionExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csv_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Refs>("refs");
        QTest::addColumn<Names>("names");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain rows, an omitted channel held")
            << QStringList{"#1P1600#2P1400T1000", "#2P1700T500", "#1P1500T200"} << Refs{{2, 1400}} << Names{}
            << crlf({"start_ms,time_ms,S1,S2,easing,command,moves", "0,1000,1600,1400,linear,,1 2",
                     "1005,500,1600,1700,linear,,2", "1510,200,1500,1700,linear,,1"});
        QTest::newRow("a channel first named later shows the reference before")
            << QStringList{"#1P1600T100", "#3P900T100"} << Refs{{3, 1450}} << Names{}
            << crlf({"start_ms,time_ms,S1,S3,easing,command,moves", "0,100,1600,1450,linear,,1",
                     "105,100,1600,900,linear,,3"});
        QTest::newRow("MP3 waits 1000 ms, an LED row keeps the wait before it")
            << QStringList{"#1P1600T300", "#MP3=0001", "#LED-L1#LED-R0", "#1P1500T200", "#MP3-Pause"} << Refs{}
            << Names{}
            << crlf({"start_ms,time_ms,S1,easing,command,moves", "0,300,1600,linear,,1", "305,,1600,linear,#MP3=0001,",
                     "1305,,1600,linear,#LED-L1#LED-R0,", "2305,200,1500,linear,,1", "2510,,1500,linear,#MP3-Pause,"});
        QTest::newRow("a first LED row waits 1 ms") << QStringList{"#LED-L0#LED-R1", "#1P1600T300"} << Refs{} << Names{}
                                                    << crlf({"start_ms,time_ms,S1,easing,command,moves",
                                                             "0,,1500,linear,#LED-L0#LED-R1,", "1,300,1600,linear,,1"});
        QTest::newRow("names with commas, quotes and comment marks are quoted")
            << QStringList{"#1P1600#2P1500#3P1400T100"} << Refs{}
            << Names{{1, "Knee, left"}, {2, "say \"hi\""}, {3, "a*/b"}}
            << crlf({"start_ms,time_ms,\"S1 Knee, left\",\"S2 say \"\"hi\"\"\",S3 a*/b,easing,command,moves",
                     "0,100,1600,1500,1400,linear,,1 2 3"});
        QTest::newRow("a command with a comma is quoted")
            << QStringList{"#MP3=00,1"} << Refs{} << Names{}
            << crlf({"start_ms,time_ms,easing,command,moves", "0,,linear,\"#MP3=00,1\","});
        QTest::newRow("rows read as playback reads them: clamped, named once, in the row's order")
            << QStringList{"#2P3000#1P1400#2P1600T0050"} << Refs{} << Names{}
            << crlf({"start_ms,time_ms,S1,S2,easing,command,moves", "0,50,1400,1600,linear,,2 1"});
        QTest::newRow("empty list") << QStringList{} << Refs{} << Names{}
                                    << crlf({"start_ms,time_ms,easing,command,moves"});
    }
    void csv() {
        QFETCH(QStringList, rows);
        QFETCH(Refs, refs);
        QFETCH(Names, names);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromUtf8(MotionExport::csv(makeList(rows, {}, refs, names))), expected);
    }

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
                       "  \"names\": {\"1\": \"Knee \\\"L\\\"\", \"30\": \"tail\\\\\"}\n}\n");
        QTest::newRow("empty list") << makeList({})
                                    << QString("{\n  \"rows\": [],\n  \"reference\": " + referenceJson() +
                                               ",\n  \"names\": {}\n}\n");
    }
    void json() {
        QFETCH(MotionList, list);
        QFETCH(QString, expected);
        const QByteArray bytes = MotionExport::json(list);
        QCOMPARE(QString::fromUtf8(bytes), expected);
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void header() {
        MotionList list = makeList({"#1P1000T100", "#1P2000T100", "#MP3=0001"},
                                   {Easing::Linear, Easing::EaseIn, Easing::Linear}, {}, {{1, "x */ int evil; /*"}});
        const MotionExport::Result r = MotionExport::header(list, 50);
        QVERIFY(r.ok());
        // Row 2 eased in over two 50 ms steps: a quarter of the way (1250) at the first.
        QCOMPARE(QString::fromUtf8(r.bytes),
                 QString("/* Motion written by ZELTRIX Workbench: list rows 3, frames 4, channels 1; eased rows in "
                         "steps of 50 ms. */\n"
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
        QTest::newRow("empty list") << QStringList{} << int(MotionExport::Fault::NoMoves);
        QTest::newRow("only MP3 and LED rows")
            << QStringList{"#MP3=0001", "#LED-L1#LED-R1"} << int(MotionExport::Fault::NoMoves);
    }
    void headerRefused() {
        QFETCH(QStringList, rows);
        QFETCH(int, fault);
        const MotionExport::Result r = MotionExport::header(makeList(rows));
        QCOMPARE(int(r.fault), fault);
        QVERIFY(r.bytes.isEmpty());
    }

    // The header compiled as C99 and run: it prints every array, hostile names and commands included.
    void headerCompiles() {
        const QString cc = QStandardPaths::findExecutable("cc");
        if (cc.isEmpty())
            QSKIP("no C compiler (cc) on this machine");
        QTemporaryDir dir;
        const MotionExport::Result r = MotionExport::header(hostileList(), 20);
        QVERIFY(r.ok());
        QFile h(dir.filePath("motion.h"));
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write(r.bytes);
        h.close();
        QFile c(dir.filePath("main.c"));
        QVERIFY(c.open(QIODevice::WriteOnly));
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
        QVERIFY(build.waitForFinished(60000));
        QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
        QProcess run;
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
        QVERIFY(r.bytes.contains("static const uint32_t zeltrix_motion_start_ms"));
        QVERIFY(r.bytes.contains("static const uint16_t zeltrix_motion_time_ms"));
        QVERIFY(!r.bytes.contains("#define A 1\n"));
    }

    void formatNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format"); // -1: none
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
        QCOMPARE(f ? int(*f) : -1, format);
    }
};

QTEST_GUILESS_MAIN(TestMotionExport)
#include "tst_motionexport.moc"
