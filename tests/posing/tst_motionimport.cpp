// CSV motions read back into rows: export and import give the same rows and the same file again, hand-made
// files read as documented, and malformed files refused with the line and column named.

#include "posing/motionexport.h"
#include "posing/motionimport.h"
#include "shell/messages.h"

#include <QtTest>

// Registers Easing so that QVector<Easing> can be a data column.
Q_DECLARE_METATYPE(Easing)

namespace {

using Names = QMap<int, QString>;
using Refs = QMap<int, int>;

// The same builder as in the export test: channels 1 to 32 get reference 1500 unless refs names
// another, easings are padded to the row count, and names are set in the profile.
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

// The list an import gives, on the profile and the reference pose of `like` where the file shows none.
MotionList imported(const MotionImport::Result &r, const MotionList &like) {
    // Starts from like, so the profile and names carry over. Only the rows, the easings and the
    // references the file shows replace like's own, and a zero reference means the file shows none
    // for that channel.
    MotionList list = like;
    list.rows = r.rows;
    list.easings = r.easings;
    for (int n = 1; n <= 32; ++n)
        if (r.reference[size_t(n)])
            list.reference[size_t(n)] = r.reference[size_t(n)];
    return list;
}

QString describe(const MotionImport::Result &r) {
    // No messages object is passed; the error's arguments are appended, joined by |, so a failure
    // shows them all.
    return MotionImport::describe(r.error, "f.csv", nullptr) + " " + r.error.args.join("|");
}

} // namespace

class TestMotionImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVector<Easing>>("easings");
        QTest::addColumn<Refs>("refs");
        QTest::addColumn<Names>("names");
        // Row 3 uses T0, a zero time that must survive the round trip.
        QTest::newRow("plain rows") << QStringList{"#1P1500#2P1500#3P1500T1000", "#2P1600T1000", "#1P900#3P2100T0"}
                                    << QVector<Easing>{} << Refs{} << Names{};
        // Row 3 repeats row 2's widths, so only the moves column tells that it names both channels
        // again.
        QTest::newRow("a row naming channels at the values they hold")
            << QStringList{"#1P1600#2P1400T500", "#1P1600#2P1700T500", "#1P1600#2P1700T500"} << QVector<Easing>{}
            << Refs{{2, 1400}} << Names{};
        // S3 and S5 first appear in later rows, so the first line shows their references of 1450
        // and 600; 65535 is the largest time written back.
        QTest::newRow("channels first named later, references shown")
            << QStringList{"#1P1600T100", "#3P900T100", "#5P2500T65535"} << QVector<Easing>{}
            << Refs{{3, 1450}, {5, 600}} << Names{};
        // Each eased row's easing name must read back as the same Easing.
        QTest::newRow("eased rows keep their easing")
            << QStringList{"#1P1600T100", "#1P2000T400", "#1P1000T400", "#1P1500T400"}
            << QVector<Easing>{Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut} << Refs{} << Names{};
        // S2's reference of 1300 shows until S2 moves in the last row; the first row is a command
        // with no move before it.
        QTest::newRow("MP3 and LED rows between moves")
            << QStringList{"#MP3=0001", "#1P1600T300", "#LED-L1#LED-R0", "#MP3-Pause", "#2P1200T300"}
            << QVector<Easing>{} << Refs{{2, 1300}} << Names{};
        // S12 comes before S3: the moves column keeps the row's own order.
        QTest::newRow("descending channel order stays")
            << QStringList{"#12P1600#3P1400T100", "#3P1500#12P1500T100"} << QVector<Easing>{} << Refs{} << Names{};
        // S2's name holds CR LF, so its header field is quoted and the line break travels inside
        // it.
        QTest::newRow("names with commas, quotes, line breaks and comment marks")
            << QStringList{"#1P1600#2P1500T100", "#2P1400T100"} << QVector<Easing>{} << Refs{}
            << Names{{1, "Knee, \"left\""}, {2, "a*/b\r\nc"}};
        // A T with no digits after it; the row must come back in that same form.
        QTest::newRow("a move row without a time")
            << QStringList{"#1P1600T100", "#1P1700T"} << QVector<Easing>{} << Refs{} << Names{};
    }
    void roundTrip() {
        QFETCH(QStringList, rows);
        QFETCH(QVector<Easing>, easings);
        QFETCH(Refs, refs);
        QFETCH(Names, names);
        const MotionList list = makeList(rows, easings, refs, names);
        // Exports with default options and reads the bytes back.
        const QByteArray csv = MotionExport::csv(list);
        const MotionImport::Result r = MotionImport::read(csv);
        QVERIFY2(r.ok(), qPrintable(describe(r)));
        QCOMPARE(r.rows, list.rows);
        QCOMPARE(r.easings, list.easings);
        // export -> import -> export: the same bytes, even on another reference pose where the file shows none.
        MotionList other = makeList({}, {}, {}, names);
        for (int n = 1; n <= 32; ++n)
            other.reference[size_t(n)] = 700;
        QCOMPARE(MotionExport::csv(imported(r, other)), csv);
        // JSON writes the reference of all 32 channels, so here the original list supplies the
        // channels the file does not show.
        QCOMPARE(MotionExport::json(imported(r, list)), MotionExport::json(list));
    }

    void handMade_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Refs>("refs"); // the reference pose the file shows
        // The byte-order mark is skipped. S1 moves on the first line, so its reference stays
        // unknown (0), while S2 does not move and so shows its reference of 1400.
        QTest::newRow("CR LF, byte-order mark, quoted command")
            << QByteArray("\xEF\xBB\xBFstart_ms,time_ms,S1,S2,easing,command,moves\r\n"
                          "0,1000,1600,1400,linear,,1\r\n1005,,1600,1400,linear,\"#MP3=0001\",\r\n")
            << QStringList{"#1P1600T1000", "#MP3=0001"} << Refs{{2, 1400}};
        // Without a moves column, a line names the channels whose width changed. The first line
        // names them all, and the third line, which changes nothing, names them all again.
        QTest::newRow("LF, no moves column: the changed channels, all on the first line")
            << QByteArray("time_ms,S1 Hip,S2\n1000,1500,1500\n500,1500,1600\n500,1500,1600\n")
            << QStringList{"#1P1500#2P1500T1000", "#2P1600T500", "#1P1500#2P1600T500"} << Refs{};
        QTest::newRow("a cell left empty keeps the held value; a changed held cell moves too")
            << QByteArray("time_ms,S1,S2,moves\n100,1500,1500,1 2\n100,,1600,2\n100,1700,1600,2\n")
            << QStringList{"#1P1500#2P1500T100", "#2P1600T100", "#2P1600#1P1700T100"} << Refs{};
        // The S2 column header is written in lower case, the blanks around 1400 are trimmed, and
        // EASE-IN is accepted.
        QTest::newRow("columns in any order, names in any case, blanks around numbers")
            << QByteArray("MOVES,s2 knee,Time_ms,Easing\n2, 1400 ,200,EASE-IN\n") << QStringList{"#2P1400T200"}
            << Refs{};
        // The first CR ends the header line, leaving CR LF as an empty line; it is skipped, as is
        // the last empty line.
        QTest::newRow("a lone CR ends a line, empty lines are skipped")
            << QByteArray("time_ms,S4\r\r\n100,2000\r\n\r\n") << QStringList{"#4P2000T100"} << Refs{};
        QTest::newRow("a quoted line break inside a field")
            << QByteArray("time_ms,\"S1 a\nb\",command\n,1500,\"#MP3=0001\"\n") << QStringList{"#MP3=0001"}
            << Refs{{1, 1500}};
    }
    void handMade() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, rows);
        QFETCH(Refs, refs);
        const MotionImport::Result r = MotionImport::read(csv);
        QVERIFY2(r.ok(), qPrintable(describe(r)));
        QCOMPARE(r.rows, rows);
        // Every channel the file shows no reference for must read as 0.
        for (int n = 1; n <= 32; ++n)
            QCOMPARE(r.reference[size_t(n)], refs.value(n, 0));
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        using F = MotionImport::Fault;
        const QByteArray head = "start_ms,time_ms,S1,S2,easing,command,moves\r\n";
        // Faults of the whole file give line and column 0.
        QTest::newRow("empty file") << QByteArray() << int(F::Empty) << 0 << 0;
        QTest::newRow("only a byte-order mark and line ends")
            << QByteArray("\xEF\xBB\xBF\r\n\n") << int(F::Empty) << 0 << 0;
        // Six fields under a seven-column header, so the first missing field, column 7, is named.
        QTest::newRow("too few fields") << head + "0,100,1500,1500,linear,\r\n" << int(F::ColumnCount) << 2 << 7;
        // The first extra field, column 8, is named.
        QTest::newRow("too many fields") << head + "0,100,1500,1500,linear,,1,x\r\n" << int(F::ColumnCount) << 2 << 8;
        // The fault lies on the third line, in S1's column.
        QTest::newRow("a pulse width that is not a number")
            << head + "0,100,1500,1500,linear,,1\r\n5,100,15x0,1500,linear,,1\r\n"
            << int(F::NotNumber) << 3 << 3;
        // 499 is below the range and is reported as not a number, in S2's column 4.
        QTest::newRow("a pulse width out of range") << head + "0,100,1500,499,linear,,2\r\n"
                                                    << int(F::NotNumber) << 2 << 4;
        QTest::newRow("a negative time") << head + "0,-5,1500,1500,linear,,1\r\n" << int(F::NotNumber) << 2 << 2;
        // 65536 is one more than 16 bits can hold.
        QTest::newRow("a time the board does not take") << head + "0,65536,1500,1500,linear,,1\r\n"
                                                        << int(F::NotNumber) << 2 << 2;
        QTest::newRow("a start that is not a number") << head + "soon,100,1500,1500,linear,,1\r\n"
                                                      << int(F::NotNumber) << 2 << 1;
        QTest::newRow("an unknown easing") << head + "0,100,1500,1500,bouncy,,1\r\n" << int(F::BadEasing) << 2 << 5;
        QTest::newRow("an unknown column") << QByteArray("time_ms,S1,speed\n") << int(F::BadHeader) << 1 << 3;
        // Channels run only from 1 to 32.
        QTest::newRow("channel 33") << QByteArray("time_ms,S33\n") << int(F::BadHeader) << 1 << 2;
        // S1 Hip and S1 name the same channel, and the second field is reported.
        QTest::newRow("a channel twice") << QByteArray("time_ms,S1 Hip,S1\n") << int(F::BadHeader) << 1 << 3;
        QTest::newRow("no time column") << QByteArray("S1,S2\n1500,1500\n") << int(F::NoTime) << 1 << 0;
        // Moves names channel 3, which has no column.
        QTest::newRow("moves naming a channel without a column") << head + "0,100,1500,1500,linear,,3\r\n"
                                                                 << int(F::BadMoves) << 2 << 7;
        // An empty S1 and empty moves leave the line naming no channel; the fault is reported at
        // the moves column, column 3.
        QTest::newRow("a line naming no channel")
            << QByteArray("time_ms,S1,moves\n100,,\n") << int(F::BadMoves) << 2 << 3;
        // Channel 40 lies beyond 32, so the row cannot be stored.
        QTest::newRow("a command an action file cannot store") << head + "0,,1500,1500,linear,#40P1500T100,\r\n"
                                                               << int(F::BadCommand) << 2 << 6;
        QTest::newRow("a command with a control character") << head + "0,,1500,1500,linear,\"#MP3=0001\x01\",\r\n"
                                                            << int(F::BadCommand) << 2 << 6;
        QTest::newRow("a quote never closed") << head + "0,100,1500,1500,linear,\"#MP3\r\n1,2\r\n"
                                              << int(F::BadQuote) << 2 << 6;
        // Text after a closing quote, and a quote inside a bare field, are both reported at field
        // 3.
        QTest::newRow("text after a closing quote") << head + "0,100,\"1500\"x,1500,linear,,1\r\n"
                                                    << int(F::BadQuote) << 2 << 3;
        QTest::newRow("a quote inside a plain field") << head + "0,100,15\"00,1500,linear,,1\r\n"
                                                      << int(F::BadQuote) << 2 << 3;
        // A byte that is not valid UTF-8 fails the whole file, with no place given.
        QTest::newRow("not UTF-8") << QByteArray("time_ms,S1 \xff\n") << int(F::NotText) << 0 << 0;
        // A header line plus MaxBytes line ends is over the byte limit.
        QTest::newRow("above the size limit")
            << QByteArray("time_ms\n") + QByteArray(MotionImport::MaxBytes, '\n') << int(F::TooLarge) << 0 << 0;
        QTest::newRow("a field above its limit")
            << QByteArray("time_ms,command\n,") + QByteArray(MotionImport::MaxFieldChars + 1, 'x') + "\n"
            << int(F::TooLarge) << 2 << 2;
        QByteArray many = "time_ms,S1\n";
        for (int i = 0; i <= MotionImport::MaxRows; ++i)
            many += "1,1500\n";
        QTest::newRow("above the row limit") << many << int(F::TooLarge) << MotionImport::MaxRows + 2 << 0;
    }
    void malformed() {
        QFETCH(QByteArray, csv);
        QFETCH(int, fault);
        QFETCH(int, line);
        QFETCH(int, column);
        const MotionImport::Result r = MotionImport::read(csv);
        QCOMPARE(int(r.error.fault), fault);
        QCOMPARE(r.error.line, line);
        QCOMPARE(r.error.column, column);
        // A refused file gives no rows at all.
        QVERIFY(r.rows.isEmpty());
        // The message names the place in both languages.
        Messages messages;
        // In each language the message must start with the file name and, when the fault has a
        // line, contain its number; only the English text is checked for the exact line and column
        // wording.
        for (Messages::Language lang : {Messages::English, Messages::Chinese}) {
            messages.setLanguage(lang, false);
            const QString text = MotionImport::describe(r.error, "walk.csv", &messages);
            QVERIFY2(text.startsWith("walk.csv"), qPrintable(text));
            if (line > 0)
                QVERIFY2(text.contains(QString::number(line)), qPrintable(text));
            if (lang == Messages::English && column > 0)
                QVERIFY2(text.contains(QString("line %1, column %2").arg(line).arg(column)), qPrintable(text));
        }
    }
};

// Runs the tests without a GUI; the moc include is needed for the Q_OBJECT class defined in this
// file.
QTEST_GUILESS_MAIN(TestMotionImport)
#include "tst_motionimport.moc"
