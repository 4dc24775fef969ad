/*
 * Checks the Protocol helpers against exact wire text: builders for moves, MP3, LEDs, files,
 * groups, baud, gamepad and tilt settings; field formatters for angles, errors and row numbers;
 * and parsers for Down+OK, baud, key and tilt replies and the board's file list. Each data-driven
 * pair feeds rows into QFETCH and compares with one call. The file list is also parsed back from
 * its own generated text.
 */
#include "link/protocol.h"

#include <QtTest>

using namespace Protocol;

class TestProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commands_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // gamepadMap takes 12 actions and writes each after its 1-based key as "#nK"; the default
        // action for every key is "#0GC1".
        const QStringList defaults(12, QStringLiteral("#0GC1"));
        QStringList remote;
        for (int i = 1; i <= 12; ++i)
            remote << QStringLiteral("#%1GC1").arg(i);

        // servoMove adds a fixed T100 time; moveLine keeps the time text as typed, leading zero
        // included.
        QTest::newRow("single servo") << servoMove(5, 1620) << "#5P1620T100\r\n";
        QTest::newRow("move over channels")
            << moveLine({{1, 1500}, {2, 1500}}, QStringLiteral("1000")) << "#1P1500#2P1500T1000\r\n";
        QTest::newRow("move time as typed") << moveLine({{32, 2500}}, QStringLiteral("0200")) << "#32P2500T0200\r\n";
        QTest::newRow("stop") << stopMotion() << "#STOP\r\n";
        // The MP3 name is trimmed but not otherwise checked by mp3Play; mp3NameValid accepts
        // exactly four characters after trimming.
        QTest::newRow("mp3 trimmed") << mp3Play(QStringLiteral(" 0001 ")) << "#MP3=0001\r\n";
        QTest::newRow("mp3 letters") << mp3Play(QStringLiteral("abcd")) << "#MP3=abcd\r\n";
        QTest::newRow("mp3 pause") << mp3Pause() << "#MP3-Pause\r\n";
        QTest::newRow("led left on") << ledLeft(true) << "#LED-L1\r\n";
        QTest::newRow("led left off") << ledLeft(false) << "#LED-L0\r\n";
        QTest::newRow("led right on") << ledRight(true) << "#LED-R1\r\n";
        QTest::newRow("led right off") << ledRight(false) << "#LED-R0\r\n";
        QTest::newRow("both leds") << ledBoth(true, false) << "#LED-L1#LED-R0\r\n";
        QTest::newRow("download") << downloadStart() << "#Down\r\n";
        QTest::newRow("download end") << downloadStop() << "#Stop\r\n";
        QTest::newRow("file list") << fileList() << "#Flist\r\n";
        QTest::newRow("file read") << fileRead(QStringLiteral("3.txt")) << "#FRead-3.txt\r\n";
        QTest::newRow("settings read") << settingsRead() << "#FRead-desktop.ini\r\n";
        QTest::newRow("delete") << fileDelete(QStringLiteral("3.txt")) << "#FDel-3.txt\r\n";
        QTest::newRow("format") << format() << "#Format\r\n";
        // groupOf drops every ".txt" suffix, so "1.txt.txt" gives group 1, and runGroup appends
        // the repeat count after "GC".
        QTest::newRow("run 12.txt three times")
            << runGroup(groupOf(QStringLiteral("12.txt")), QStringLiteral("3")) << "#12GC3\r\n";
        QTest::newRow("every .txt removed")
            << runGroup(groupOf(QStringLiteral("1.txt.txt")), QStringLiteral("1")) << "#1GC1\r\n";
        QTest::newRow("offline") << enableOffline(QStringLiteral("3"), QStringLiteral("1")) << "#Enable#3GC1\r\n";
        QTest::newRow("disable offline") << disableOffline() << "#Disable\r\n";
        QTest::newRow("baud port 1") << baud(1, QStringLiteral("115200")) << "#Baud1=115200\r\n";
        QTest::newRow("baud port 2") << baud(2, QStringLiteral("9600")) << "#Baud2=9600\r\n";
        QTest::newRow("gamepad defaults")
            << gamepadMap(defaults)
            << "#PS2#1K#0GC1#2K#0GC1#3K#0GC1#4K#0GC1#5K#0GC1#6K#0GC1#7K#0GC1#8K#0GC1#9K#0GC1#10K#0GC1#11K#0GC1#12K#0GC1"
               "\r\n";
        QTest::newRow("remote")
            << remoteMap(remote)
            << "#Nrf#1K#1GC1#2K#2GC1#3K#3GC1#4K#4GC1#5K#5GC1#6K#6GC1#7K#7GC1#8K#8GC1#9K#9GC1#10K#10GC1#11K#11GC1#12K#"
               "12GC1\r\n";
        // The angles are written through tiltAngleField (5 gives "+005", -12 gives "-012") and the
        // error through tiltErrorField ("5" gives "05"), followed by the action.
        QTest::newRow("tilt example") << tiltSettings(5, QStringLiteral("5"), -12, QStringLiteral("-12"),
                                                      QStringLiteral("05"), QStringLiteral("#0GC1"))
                                      << "#Mpu.1.+005.-012.05.#0GC1\r\n";
        QTest::newRow("tilt set -3 12 5") << tiltSettings(-3, QStringLiteral("-3"), 12, QStringLiteral("12"),
                                                          QStringLiteral("5"), QStringLiteral("#0GC1"))
                                          << "#Mpu.1.-003.+012.05.#0GC1\r\n";
        QTest::newRow("tilt stream on") << tiltStreamStart() << "#SMPU6050\r\n";
        QTest::newRow("tilt stream off") << tiltStreamStop() << "#NMPU6050\r\n";
    }
    void commands() {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void mp3Name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("12") << "12" << false;
        QTest::newRow("abcd") << "abcd" << true;
        QTest::newRow("blanks around") << " 0001 " << true;
        QTest::newRow("five") << "00001" << false;
    }
    void mp3Name() {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(mp3NameValid(name), valid);
    }

    void tiltFields_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // An angle field is a sign plus at least three digits, e.g. -5 gives "-005" and 0 gives
        // "+000"; wider values are not cut.
        QTest::newRow("-5") << -5.0 << "-5"
                            << "-005";
        QTest::newRow("17") << 17.0 << "17"
                            << "+017";
        QTest::newRow("123") << 123.0 << "123"
                             << "+123";
        QTest::newRow("0") << 0.0 << "0"
                           << "+000";
        // Values are rounded half to even, so -2.5 gives "-002" and -3.5 gives "-004".
        QTest::newRow("-2.5 halves to even") << -2.5 << "-2.5"
                                             << "-002";
        QTest::newRow("-3.5 halves to even") << -3.5 << "-3.5"
                                             << "-004";
        QTest::newRow("-400 not cut") << -400.0 << "-400"
                                      << "-400";
        QTest::newRow("-1234 not cut") << -1234.0 << "-1234"
                                       << "-1234";
        // A positive non-integer keeps its typed text behind the plus sign, and an empty box stays
        // empty.
        QTest::newRow("positive keeps its text") << 7.5 << "7.5"
                                                 << "+7.5";
        QTest::newRow("long text not cut") << 1000.0 << "1000"
                                           << "+1000";
        QTest::newRow("empty box") << 0.0 << ""
                                   << "";
    }
    void tiltFields() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(tiltAngleField(value, text), field);
    }

    void errorField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // The error field is padded to two digits and never cut.
        QTest::newRow("5") << "5"
                           << "05";
        QTest::newRow("50") << "50"
                            << "50";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("long") << "123"
                              << "123";
    }
    void errorField() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(tiltErrorField(text), field);
    }

    void rowNumbers() {
        // Row numbers are padded to two digits.
        QCOMPARE(rowNumber(1), QStringLiteral("01"));
        QCOMPARE(rowNumber(10), QStringLiteral("10"));
        QCOMPARE(rowNumber(100), QStringLiteral("100"));
    }

    void downOk_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("complete");
        QTest::newRow("005") << "Down+OK+005\r\n"
                             << "5" << true;
        QTest::newRow("012") << "Down+OK+012\r\n"
                             << "12" << true;
        // Leading zeros are dropped from "005", but "120" comes back as "+120"; the tests pin both
        // forms.
        QTest::newRow("120") << "Down+OK+120\r\n"
                             << "+120" << true;
        QTest::newRow("after an A") << "ADown+OK+007\r\n"
                                    << "7" << true;
        // A reply only counts as complete once a CR LF follows it; a CR LF before "Down+OK" does
        // not count.
        QTest::newRow("line not ended") << "Down+OK+00"
                                        << "" << false;
        QTest::newRow("CR LF before the reply does not count") << "x\r\nDown+OK+005"
                                                               << "5" << false;
    }
    void downOk() {
        QFETCH(QString, reply);
        QFETCH(QString, number);
        QFETCH(bool, complete);
        QCOMPARE(downOkNumber(reply), number);
        QCOMPARE(downOkComplete(reply), complete);
    }

    void baudReply_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("rate");
        // The rate is taken only from a "BaudN+rate+OK" reply that starts the line for the asked
        // port; settings echoes, text after "+OK", matches inside a file list and an empty rate
        // all give nothing.
        QTest::newRow("port 1") << "Baud1+115200+OK\r\n" << 1 << "115200";
        QTest::newRow("port 2") << "Baud2+9600+OK\r\n" << 2 << "9600";
        QTest::newRow("other port") << "Baud2+9600+OK\r\n" << 1 << QString();
        QTest::newRow("no +OK yet") << "Baud1+1152" << 1 << QString();
        QTest::newRow("settings line") << "Baud1=9600\r\n" << 1 << QString();
        QTest::newRow("file name") << "Baud1+57600+OK.txt" << 1 << QString();
        QTest::newRow("inside a file list") << "Name:Baud1+57600+OK--Size:3--" << 1 << QString();
        QTest::newRow("nothing between") << "Baud1++OK" << 1 << QString();
    }
    void baudReply() {
        QFETCH(QString, reply);
        QFETCH(int, port);
        QFETCH(QString, rate);
        QCOMPARE(baudLineRate(reply, port), rate);
    }

    // Replies are whole lines; those that carry fields begin the line.
    void replyLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("matches");
        // Line mode needs the whole trimmed line to equal the pattern; Head mode needs the pattern
        // at the start of the line.
        QTest::newRow("the line") << "AGF" << "AGF" << true << true;
        QTest::newRow("stray CR and blanks") << " AGF\r" << "AGF" << true << true;
        QTest::newRow("a file name") << "AGF.txt" << "AGF" << true << false;
        QTest::newRow("inside a line") << "Name:FDel+OK--Size:1--" << "FDel+OK" << true << false;
        QTest::newRow("fields after the head") << "Key=L_UD" << "Key=" << false << true;
        QTest::newRow("head inside a line") << "Name:Key=x.txt--Size:1--" << "Key=" << false << false;
    }
    void replyLines() {
        QFETCH(QString, line);
        QFETCH(QString, pattern);
        QFETCH(bool, whole);
        QFETCH(bool, matches);
        const QByteArray p = pattern.toLatin1();
        QCOMPARE(replyMatches(line, p.constData(), whole ? ReplyMatch::Line : ReplyMatch::Head), matches);
    }

    void keyReports_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("complete");
        // keyReport takes the first report; a key that ends in neither U nor D gives an empty key,
        // although the line is complete.
        QTest::newRow("up") << "Key=R_1U\r\n"
                            << "R_1U" << true;
        QTest::newRow("down") << "Key=L_LD\r\n"
                              << "L_LD" << true;
        QTest::newRow("first of two reports") << "Key=L_UD\r\nKey=L_UU\r\n"
                                              << "L_UD" << true;
        QTest::newRow("not ended") << "Key=L_"
                                   << "" << false;
        QTest::newRow("neither U nor D") << "Key=XX\r\n"
                                         << "" << true;
    }
    void keyReports() {
        QFETCH(QString, reply);
        QFETCH(QString, key);
        QFETCH(bool, complete);
        QCOMPARE(keyReport(reply), key);
        QCOMPARE(keyReportComplete(reply), complete);
    }

    void tilt() {
        // Pitch, roll and yaw come back as the text between the labels; a reading without the
        // labels gives three empty fields.
        const TiltReading r = tiltReading(QStringLiteral("MPU6050-P:-3,R:12,Y:100\r\n"));
        QCOMPARE(r.pitch, QStringLiteral("-3"));
        QCOMPARE(r.roll, QStringLiteral("12"));
        QCOMPARE(r.yaw, QStringLiteral("100"));
        QVERIFY(tiltReadingComplete(QStringLiteral("MPU6050-P:1,R:2,Y:3\r\n")));
        QVERIFY(!tiltReadingComplete(QStringLiteral("MPU6050-P:1,R:2,Y:")));
        const TiltReading garbled = tiltReading(QStringLiteral("MPU6050-Y\r\n"));
        QVERIFY(garbled.pitch.isEmpty() && garbled.roll.isEmpty() && garbled.yaw.isEmpty());
    }

    void controlCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("control");
        // CR, LF, NUL, DEL, C1 controls and tab all count as control characters; non-ASCII letters
        // do not.
        QTest::newRow("rate") << "115200" << false;
        QTest::newRow("Chinese file name") << QString::fromUtf8("动作1.txt") << false;
        QTest::newRow("lone CR") << "115200\rHelpUrl=x" << true;
        QTest::newRow("lone LF") << "0.txt\nTcpHost=evil" << true;
        QTest::newRow("NUL") << QString(QChar(0)) << true;
        QTest::newRow("DEL") << "a\x7f" << true;
        QTest::newRow("C1 control") << QString(QChar(0x85)) << true;
        QTest::newRow("tab") << "a\tb" << true;
    }
    void controlCharacters() {
        QFETCH(QString, text);
        QFETCH(bool, control);
        QCOMPARE(hasControlCharacter(text), control);
    }

    void readFileList_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("rows");
        // Entries are "Name:x--Size:n--" pairs; the list needs a "Name:" and a trailing CR LF,
        // keeps board order and skips text before it.
        QTest::newRow("two files") << "Name:0.txt--Size:120--Name:desktop.ini--Size:80--\r\n"
                                   << true << QStringList{"0.txt/120", "desktop.ini/80"};
        QTest::newRow("no CR LF") << "Name:0.txt--Size:120--" << false << QStringList{};
        QTest::newRow("no Name:") << "Size:120--\r\n" << false << QStringList{};
        QTest::newRow("empty store") << "Name:\r\n" << true << QStringList{};
        // A size that lacks its "--" ending, or one that belongs to the next name, is left empty
        // rather than borrowed.
        QTest::newRow("size missing at the end") << "Name:a.txt--Size:12\r\n" << true << QStringList{"a.txt/"};
        QTest::newRow("size of the next entry is not taken") << "Name:a.txt--Name:b.txt--Size:5--\r\n"
                                                             << true << QStringList{"a.txt/", "b.txt/5"};
        QTest::newRow("text before the list") << "AGF\r\nName:1.txt--Size:3--\r\n" << true << QStringList{"1.txt/3"};
        QTest::newRow("order kept") << "Name:9.txt--Size:1--Name:1.txt--Size:2--\r\n"
                                    << true << QStringList{"9.txt/1", "1.txt/2"};
    }
    void readFileList() {
        QFETCH(QString, data);
        QFETCH(bool, ok);
        QFETCH(QStringList, rows);
        // parsed starts at the opposite of the expected value, which shows that readfilename
        // really wrote it.
        bool parsed = !ok;
        const QList<BoardFile> files = readfilename(data, &parsed);
        QCOMPARE(parsed, ok);
        QStringList got;
        for (const BoardFile &f : files)
            got << f.name + QLatin1Char('/') + f.size;
        QCOMPARE(got, rows);
    }

    void fileListRoundTrip() {
        const QList<BoardFile> files{{QStringLiteral("0.txt"), QStringLiteral("120")},
                                     {QStringLiteral("desktop.ini"), QStringLiteral("80")}};
        // Text produced by fileListText plus a line end must parse back to the same list, with
        // names and sizes compared field by field.
        QCOMPARE(readfilename(fileListText(files) + crlf()), files);
    }
};

// No QCoreApplication is created, since every helper tested here is a plain function.
QTEST_APPLESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
