/*
 * Data-driven Qt tests for the board's command parsers, its file-name rules, the total move time
 * of a script, the replies the board sends and the settings file's read-modify-write round trip.
 * Each _data slot fills rows of input and expected result. The slot of the same name fetches a
 * row, calls the code under test and compares. A row whose expected value marks refusal (valid
 * false, group -1, port 0, an empty command list) checks only that nothing was parsed.
 */
#include "board/boardcommands.h"
#include "board/boardreplies.h"
#include "board/boardsettingsfile.h"

#include <QtTest>

using namespace BoardCommands;
using Targets = QList<QPair<int, int>>;

class TestBoardCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Channels 1 to 32 are accepted and 0 and 33 refused. A missing T gives time 0, a six-digit
    // width is refused, and so is any text after the time digits.
    void move_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Targets>("targets");
        QTest::addColumn<int>("time");
        QTest::newRow("single servo") << QByteArray("#5P1620T100") << true << Targets{{5, 1620}} << 100;
        QTest::newRow("many servos") << QByteArray("#1P1500#32P2500T1000") << true << Targets{{1, 1500}, {32, 2500}}
                                     << 1000;
        QTest::newRow("no time") << QByteArray("#2P700") << true << Targets{{2, 700}} << 0;
        QTest::newRow("channel 0") << QByteArray("#0P1500T100") << false << Targets{} << 0;
        QTest::newRow("channel 33") << QByteArray("#33P1500T100") << false << Targets{} << 0;
        QTest::newRow("no width") << QByteArray("#5PT100") << false << Targets{} << 0;
        QTest::newRow("text after time") << QByteArray("#5P1500T100x") << false << Targets{} << 0;
        QTest::newRow("time without digits") << QByteArray("#5P1500T") << false << Targets{} << 0;
        QTest::newRow("overlong width") << QByteArray("#5P123456T1") << false << Targets{} << 0;
        QTest::newRow("run command") << QByteArray("#3GC1") << false << Targets{} << 0;
        QTest::newRow("stop") << QByteArray("#STOP") << false << Targets{} << 0;
        QTest::newRow("empty") << QByteArray() << false << Targets{} << 0;
    }
    // Targets and time are compared only for a parsed line, because an empty optional holds
    // neither.
    void move() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        const std::optional<Move> m = parseMove(line);
        QCOMPARE(m.has_value(), valid);
        if (valid) {
            QTEST(m->targets, "targets");
            QTEST(m->timeMs, "time");
        }
    }

    // The enable flag picks parseEnable instead of parseRun, so "#3GC1" passes as a run but is
    // refused as an offline command.
    void run_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("group"); // -1: not this command
        QTest::addColumn<int>("count");
        QTest::newRow("run") << QByteArray("#3GC2") << false << 3 << 2;
        QTest::newRow("run 12 three times") << QByteArray("#12GC3") << false << 12 << 3;
        QTest::newRow("no group") << QByteArray("#GC1") << false << -1 << 0;
        QTest::newRow("no count") << QByteArray("#3GC") << false << -1 << 0;
        QTest::newRow("trailing text") << QByteArray("#3GC2x") << false << -1 << 0;
        QTest::newRow("offline") << QByteArray("#Enable#3GC1") << true << 3 << 1;
        // The offline form needs the hash before the group: "#Enable3GC1" is refused.
        QTest::newRow("offline without hash") << QByteArray("#Enable3GC1") << true << -1 << 0;
        QTest::newRow("run is no offline") << QByteArray("#3GC1") << true << -1 << 0;
    }
    void run() {
        QFETCH(QByteArray, line);
        QFETCH(bool, enable);
        QFETCH(int, group);
        const std::optional<Run> r = enable ? parseEnable(line) : parseRun(line);
        QCOMPARE(r.has_value(), group >= 0);
        if (r) {
            QCOMPARE(r->group, group);
            QTEST(r->count, "count");
        }
    }

    // Only ports 1 and 2 are accepted, and only supported rates; 12345 is not one, so that row
    // expects refusal.
    void baud_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("port"); // 0: refused
        QTest::addColumn<int>("rate");
        QTest::newRow("port 1") << QByteArray("#Baud1=115200") << 1 << 115200;
        QTest::newRow("port 2") << QByteArray("#Baud2=9600") << 2 << 9600;
        QTest::newRow("unsupported rate") << QByteArray("#Baud1=12345") << 0 << 0;
        QTest::newRow("port 3") << QByteArray("#Baud3=9600") << 0 << 0;
        QTest::newRow("no rate") << QByteArray("#Baud1=") << 0 << 0;
        QTest::newRow("trailing text") << QByteArray("#Baud1=9600x") << 0 << 0;
    }
    void baud() {
        QFETCH(QByteArray, line);
        QFETCH(int, port);
        const std::optional<Baud> b = parseBaud(line);
        QCOMPARE(b.has_value(), port != 0);
        if (b) {
            QCOMPARE(b->port, port);
            QTEST(b->rate, "rate");
        }
    }

    void keyMap_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QStringList>("commands"); // empty: refused
        // The gamepad prefix is followed by twelve "#nK#0GC1" pairs, n from 1 to 12, so every key
        // maps to #0GC1.
        QByteArray defaults = "#PS2";
        for (int i = 1; i <= 12; ++i)
            defaults += "#" + QByteArray::number(i) + "K#0GC1";
        QTest::newRow("gamepad defaults") << defaults << QByteArray("#PS2") << QStringList(12, QStringLiteral("#0GC1"));
        // Keys 2 to 11 carry no command, so the expected list holds empty strings there and
        // commands only at indexes 0 and 11.
        QByteArray mixed = "#Nrf#1K#1GC1";
        for (int i = 2; i <= 11; ++i)
            mixed += "#" + QByteArray::number(i) + "K";
        mixed += "#12K#5P1500T100";
        QStringList mixedCommands = QStringList(12, QString());
        mixedCommands[0] = QStringLiteral("#1GC1");
        mixedCommands[11] = QStringLiteral("#5P1500T100");
        QTest::newRow("remote, empty keys") << mixed << QByteArray("#Nrf") << mixedCommands;
        // Changing key 7's marker breaks the numbered sequence and refuses the whole line. A
        // prefix other than the line's own refuses it too.
        QTest::newRow("key 7 missing") << QByteArray(defaults).replace("#7K", "#7X") << QByteArray("#PS2")
                                       << QStringList();
        QTest::newRow("other prefix") << defaults << QByteArray("#Nrf") << QStringList();
    }
    void keyMap() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, prefix);
        QFETCH(QStringList, commands);
        const std::optional<QStringList> parsed = parseKeyMap(line, prefix);
        QCOMPARE(parsed.has_value(), !commands.isEmpty());
        if (parsed)
            QCOMPARE(*parsed, commands);
    }

    // After "#Mpu.1." come pitch, roll, error and command. Fields may be empty, and the command
    // keeps its own dots ("#a.b" stays whole).
    void tilt_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("example") << QByteArray("#Mpu.1.-003.+012.05.#0GC1") << true
                                 << QStringList{"-003", "+012", "05", "#0GC1"};
        QTest::newRow("empty fields") << QByteArray("#Mpu.1....#0GC1") << true << QStringList{"", "", "", "#0GC1"};
        QTest::newRow("dot in command") << QByteArray("#Mpu.1.+001.+002.03.#a.b") << true
                                        << QStringList{"+001", "+002", "03", "#a.b"};
        // A pitch that is not signed digits refuses the line, and so does a line that ends before
        // the command field.
        QTest::newRow("pitch not a number") << QByteArray("#Mpu.1.abc.+012.05.#0GC1") << false << QStringList();
        QTest::newRow("too few fields") << QByteArray("#Mpu.1.+001.+002") << false << QStringList();
    }
    void tilt() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QFETCH(QStringList, fields);
        const std::optional<TiltSettings> t = parseTilt(line);
        QCOMPARE(t.has_value(), valid);
        if (t)
            QCOMPARE((QStringList{t->pitch, t->roll, t->error, t->command}), fields);
    }

    // Safety and group number are separate answers. A name can be safe yet belong to no group
    // (desktop.ini, 012.txt, 3.TXT, 3.txt.bak). Only a decimal number without a leading zero
    // followed by lower-case ".txt" gives a group: 12.txt gives 12 and 0.txt gives 0.
    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<int>("group");
        QTest::newRow("group") << "12.txt" << true << 12;
        QTest::newRow("group 0") << "0.txt" << true << 0;
        QTest::newRow("settings") << "desktop.ini" << true << -1;
        QTest::newRow("leading zero") << "012.txt" << true << -1;
        QTest::newRow("upper case") << "3.TXT" << true << -1;
        QTest::newRow("backup") << "3.txt.bak" << true << -1;
        // Refused names: anything that could leave the folder (".", "..", a path with / or \), the
        // empty name, a control character, and a 256-character name.
        QTest::newRow("parent") << "../3.txt" << false << -1;
        QTest::newRow("dot dot") << ".." << false << -1;
        QTest::newRow("dot") << "." << false << -1;
        QTest::newRow("absolute") << "/etc/passwd" << false << -1;
        QTest::newRow("backslash") << "..\\3.txt" << false << -1;
        QTest::newRow("empty") << "" << false << -1;
        QTest::newRow("control character") << "3\n.txt" << false << -1;
        QTest::newRow("too long") << QString(256, QLatin1Char('a')) << false << -1;
    }
    void fileNames() {
        QFETCH(QString, name);
        QTEST(isSafeFileName(name), "safe");
        QTEST(groupOfFileName(name), "group");
    }

    void totalTime() {
        // Only timed move lines add to the total: 100 + 250 = 350. "#3P800" has no T and adds
        // nothing, and the MP3 and LED lines add nothing either.
        QCOMPARE(totalMoveTime({"#1P1000T100", "#MP3=0001", "#2P900T250", "#3P800", "#LED-L1#LED-R0"}), qint64(350));
        QCOMPARE(totalMoveTime({}), qint64(0));
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ack is bare") << BoardReplies::ack() << QByteArray("A");
        // downloadDone pads the count to three digits but does not cut a longer one (1234). Every
        // reply except the bare ack ends in CR LF.
        QTest::newRow("download 0") << BoardReplies::downloadDone(0) << QByteArray("Down+OK+000\r\n");
        QTest::newRow("download 5") << BoardReplies::downloadDone(5) << QByteArray("Down+OK+005\r\n");
        QTest::newRow("download 120") << BoardReplies::downloadDone(120) << QByteArray("Down+OK+120\r\n");
        QTest::newRow("download 1234") << BoardReplies::downloadDone(1234) << QByteArray("Down+OK+1234\r\n");
        QTest::newRow("baud") << BoardReplies::baudSet(2, 57600) << QByteArray("Baud2+57600+OK\r\n");
        // A key event appends D for a press and U for a release to the key name.
        QTest::newRow("key down") << BoardReplies::keyEvent(QStringLiteral("L_U"), true) << QByteArray("Key=L_UD\r\n");
        QTest::newRow("key up") << BoardReplies::keyEvent(QStringLiteral("R_2"), false) << QByteArray("Key=R_2U\r\n");
        QTest::newRow("tilt") << BoardReplies::tiltValues(-3, 12, 0) << QByteArray("MPU6050-P:-3,R:12,Y:0\r\n");
        QTest::newRow("file list") << BoardReplies::fileList({{"0.txt", 120}, {"desktop.ini", 80}})
                                   << QByteArray("Name:0.txt--Size:120--Name:desktop.ini--Size:80--\r\n");
        QTest::newRow("file content") << BoardReplies::fileContent({"#1P1500T100", "#2P900T50"})
                                      << QByteArray("#Start\r\n#1P1500T100\r\n#2P900T50\r\n#End\r\n");
        QTest::newRow("empty file") << BoardReplies::fileContent({}) << QByteArray("#Start\r\n#End\r\n");
    }
    void replies() {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    void settingsFile() {
        // Keys are found regardless of letter case, a line splits at its first "=" only (X reads
        // a=b), and a missing key answers the default passed in.
        BoardSettingsFile file = BoardSettingsFile::fromBytes("Baud1=9600\nbaud2=19200\r\nX=a=b\r\n");
        QCOMPARE(file.value(QStringLiteral("BAUD2")), QStringLiteral("19200"));
        QCOMPARE(file.value(QStringLiteral("X")), QStringLiteral("a=b"));
        QCOMPARE(file.value(QStringLiteral("Missing"), QStringLiteral("def")), QStringLiteral("def"));
        // Setting an existing key rewrites its line in place under the new spelling (baud2 becomes
        // Baud2), and a new key is appended at the end. toBytes ends every line with CR LF, even
        // lines read with LF alone.
        file.setValue(QStringLiteral("Baud2"), QStringLiteral("115200"));
        file.setValue(QStringLiteral("PS2_L_U"), QStringLiteral("#1GC1"));
        QCOMPARE(file.toBytes(), QByteArray("Baud1=9600\r\nBaud2=115200\r\nX=a=b\r\nPS2_L_U=#1GC1\r\n"));

        // The default file has 14 lines, starting with Baud1=9600 and ending with PS2_R_2. Gamepad
        // keys such as PS2_L_D map to #0GC1.
        const BoardSettingsFile defaults = BoardSettingsFile::defaults();
        QCOMPARE(defaults.lines().size(), 14);
        QCOMPARE(defaults.lines().first(), QByteArray("Baud1=9600"));
        QCOMPARE(defaults.value(QStringLiteral("PS2_L_D")), QStringLiteral("#0GC1"));
        QCOMPARE(defaults.lines().last(), QByteArray("PS2_R_2=#0GC1"));
    }
};

// Runs with a non-GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestBoardCommands)
#include "tst_boardcommands.moc"
