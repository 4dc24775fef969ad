/*
 * Runs a data-driven Qt test over the CmdRows functions, which read, convert, rewrite and build
 * the text rows of channel commands. Each slot ending in _data fills a table of named rows. The
 * slot of the same name without that suffix then runs once per row, fetches that row's columns and
 * compares the function's result with the expected column. The two fields are set up once in
 * initTestCase and shared by every conversion slot, so those expectations depend on that setup.
 * Slots that need their own channel state build a local ServoModel instead.
 */
#include "posing/cmdrows.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"

#include <QtTest>

#include <limits>

// Channel 1 has reference 1500, channel 2 1400; Servocankao holds 1000 for both.
Q_DECLARE_METATYPE(std::optional<int>)

class TestCmdRows : public QObject {
    Q_OBJECT
    ServoModel ch;
    // Read only through the XDtocmd calls whose first argument is true; initTestCase gives
    // channels 1 and 2 the value 1000 here.
    ServoReferenceTable cankao;

private Q_SLOTS:
    // Qt runs this once before any test slot, so every row that goes through the shared fields
    // sees these values. Channel 1's reference is left as constructed, and the expected rows below
    // treat it as 1500.
    void initTestCase() {
        ch.setReference(2, 1400);
        cankao.set(1, 1000);
        cankao.set(2, 1000);
    }

    // Every row part is read as a whole number this way: plain digits, signs, blanks, overflow.
    void wholeNumbers_data() {
        QTest::addColumn<QString>("text");
        // Storing std::optional<int> in a QTest column needs the Q_DECLARE_METATYPE above; an
        // empty optional means the text is refused.
        QTest::addColumn<std::optional<int>>("value");
        const auto none = std::optional<int>();
        QTest::newRow("digits") << "1500" << std::optional<int>(1500);
        QTest::newRow("zero") << "0" << std::optional<int>(0);
        QTest::newRow("leading zeros") << "0012" << std::optional<int>(12);
        QTest::newRow("minus") << "-300" << std::optional<int>(-300);
        QTest::newRow("plus") << "+25" << std::optional<int>(25);
        QTest::newRow("blanks around") << " \t12 " << std::optional<int>(12);
        QTest::newRow("nine digits") << "999999999" << std::optional<int>(999999999);
        QTest::newRow("largest") << "2147483647" << std::optional<int>(2147483647);
        // The minimum is accepted even though its magnitude is one more than the maximum, so the
        // number cannot be built as a positive int and negated afterwards.
        QTest::newRow("smallest") << "-2147483648" << std::optional<int>(std::numeric_limits<int>::min());
        // One past the maximum is refused rather than wrapped to a negative number.
        QTest::newRow("too large") << "2147483648" << none;
        QTest::newRow("too small") << "-2147483649" << none;
        QTest::newRow("far too long") << "123456789012345678901" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("sign alone") << "-" << none;
        QTest::newRow("two signs") << "--5" << none;
        QTest::newRow("letter after") << "12a" << none;
        QTest::newRow("blank inside") << "1 2" << none;
        // These are non-ASCII digits; only ASCII 0 to 9 count, even though QChar::isDigit would
        // accept them.
        QTest::newRow("other digits") << QString::fromUtf8("１２") << none;
    }
    void wholeNumbers() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(CmdRows::parseInteger(text), value);
    }

    void conversions_data() {
        QTest::addColumn<QString>("absolute");
        QTest::addColumn<QString>("relative");
        // Relative is the absolute value minus the channel reference: 1500-1500=0 and
        // 1620-1400=220. The time is copied unchanged.
        QTest::newRow("two pairs") << "#1P1500#2P1620T1000"
                                   << "#1P0#2P220T1000";
        // 1000-1400 gives -400, and the minus sign is written into the row.
        QTest::newRow("negative") << "#2P1000T50"
                                  << "#2P-400T50";
        // Rows without channel pairs pass through unchanged in both directions.
        QTest::newRow("mp3 play") << "#MP3=0001"
                                  << "#MP3=0001";
        QTest::newRow("mp3 pause") << "#MP3-Pause"
                                   << "#MP3-Pause";
        QTest::newRow("led") << "#LED-L1#LED-R0"
                             << "#LED-L1#LED-R0";
        QTest::newRow("empty time") << "#1P1500T"
                                    << "#1P0T";
        QTest::newRow("no channel") << "T1000"
                                    << "T1000";
        QTest::newRow("typed command kept") << "#STOP"
                                            << "#STOP";
        QTest::newRow("no time: every pair converted") << "#1P1500#2P1400"
                                                       << "#1P0#2P0";
        QTest::newRow("one pair, no time") << "#1P1300"
                                           << "#1P-200";
        // Everything after the first T is kept as written, so the second line's #6P800 is not
        // converted.
        QTest::newRow("time with a line break kept") << "#1P1600T3\r\n#6P800T4"
                                                     << "#1P100T3\r\n#6P800T4";
    }
    void conversions() {
        QFETCH(QString, absolute);
        QFETCH(QString, relative);
        // Each row must survive the round trip. With false as the first argument, XDtocmd adds
        // back the references 1500 and 1400 that CmdtoXD subtracted.
        QCOMPARE(CmdRows::CmdtoXD(absolute, ch), relative);
        QCOMPARE(CmdRows::XDtocmd(false, relative, ch, cankao), absolute);
    }

    void conversionsThatLoseParts_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("relative");
        // The channel 0 pair disappears from the output, so this row cannot round-trip and has no
        // absolute expectation.
        QTest::newRow("channel 0 dropped") << "#0P1500#1P1500T1000"
                                           << "#1P0T1000";
        // An empty row still comes out as a bare T.
        QTest::newRow("empty row") << ""
                                   << "T";
        // The first "T" ends the pairs: what follows it is the time, kept as written.
        QTest::newRow("pairs end at the first T") << "#1P1500T3#2P1400T9"
                                                  << "#1P0T3#2P1400T9";
        // A "#" segment without "P" cannot be converted: nothing comes out rather than a half-converted row.
        QTest::newRow("segment without P refused") << "#X#1P1500T7"
                                                   << "";
        // The values +1600, 1300 and -5 become 1600-1500=100, 1300-1400=-100 and -5-1500=-1505.
        // The blank before channel 2 is kept, but the blanks around the value are dropped.
        QTest::newRow("signs and blanks around numbers") << "#1P+1600# 2P 1300 #1P-5T1"
                                                         << "#1P100# 2P-100#1P-1505T1";
    }
    void conversionsThatLoseParts() {
        QFETCH(QString, row);
        // QTEST compares against the named column without a QFETCH.
        QTEST(CmdRows::CmdtoXD(row, ch), "relative");
    }

    void xdtocmdAgainstServocankao() {
        // With true, the 1000 from the table is added instead of the channel reference:
        // 200+1000=1200 and -50+1000=950.
        QCOMPARE(CmdRows::XDtocmd(true, "#1P200#2P-50T300", ch, cankao), QString("#1P1200#2P950T300"));
        QCOMPARE(CmdRows::XDtocmd(true, "#1P-200", ch, cankao), QString("#1P800"));
        QCOMPARE(CmdRows::XDtocmd(true, "", ch, cankao), QString("T"));
    }

    // Rows with a part that has no reference to apply are refused in both directions, never passed on raw.
    void unconvertible_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("part");
        // unconvertiblePart returns the first offending segment, without the trailing time.
        QTest::newRow("channel without a widget") << "#40P1500#1P1600T10" << "#40P1500";
        QTest::newRow("value not a number") << "#1Pabc#2P1400T10" << "#1Pabc";
        // With no time at the end, the offending segment is reported up to the end of the row.
        QTest::newRow("value not a number, no time") << "#1P100#2P1x" << "#2P1x";
        QTest::newRow("no channel") << "#P100T5" << "#P100";
        QTest::newRow("value overflows") << "#1P99999999999T1" << "#1P99999999999";
        QTest::newRow("segment that is not a pair") << "#1P100#X5T1" << "#X5";
    }
    void unconvertible() {
        QFETCH(QString, row);
        QFETCH(QString, part);
        QCOMPARE(CmdRows::unconvertiblePart(row), part);
        // ok is set to true first, so the test shows the function clearing it rather than leaving
        // it alone.
        bool ok = true;
        QCOMPARE(CmdRows::CmdtoXD(row, ch, &ok), QString());
        QVERIFY(!ok);
        ok = true;
        // The same refusal holds when adding back against the table.
        QCOMPARE(CmdRows::XDtocmd(true, row, ch, cankao, &ok), QString());
        QVERIFY(!ok);
    }

    void convertibleRowsSayOk_data() {
        QTest::addColumn<QString>("row");
        QTest::newRow("move") << "#1P100T5";
        QTest::newRow("typed command") << "#STOP";
        QTest::newRow("mp3") << "#MP3=0001";
        QTest::newRow("empty") << "";
        // Channel 0 pairs are dropped, so their unreadable value does not make the row
        // unconvertible.
        QTest::newRow("channel 0 dropped") << "#0Pxx#1P5";
    }
    void convertibleRowsSayOk() {
        QFETCH(QString, row);
        // A null QString, not just an empty one, is what signals that nothing is wrong.
        QVERIFY(CmdRows::unconvertiblePart(row).isNull());
        // ok is set to false first, so only a write of true by XDtocmd can pass.
        bool ok = false;
        CmdRows::XDtocmd(false, row, ch, cankao, &ok);
        QVERIFY(ok);
    }

    void cmdtoServoPosition_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("pulse1");
        QTest::addColumn<int>("pulse2");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<QString>("time");
        // Channel 2 is untouched and reads 1500. The time comes back as the row's text.
        QTest::newRow("move") << "#1P2000T500" << 2000 << 1500 << true << "500";
        // Pair order does not matter, and the time keeps its leading zero because it is returned
        // as written.
        QTest::newRow("two channels") << "#2P900#1P1100T0500" << 1100 << 900 << true << "0500";
        // Pulses are clamped into 500..2500.
        QTest::newRow("clamped") << "#1P3000#2P0T1" << 2500 << 500 << true << "1";
        QTest::newRow("no time") << "#1P1700" << 1700 << 1500 << false << "";
        // A T after a non-pair segment gives no time.
        QTest::newRow("mp3") << "#MP3=0001T5" << 1500 << 1500 << false << "";
        QTest::newRow("led") << "#LED-L1#LED-R0" << 1500 << 1500 << false << "";
        QTest::newRow("no P") << "#1T100" << 1500 << 1500 << false << "";
        QTest::newRow("no #") << "1P1000T100" << 1500 << 1500 << false << "";
        // Texts the row grammar does not read as a move move nothing.
        QTest::newRow("pulse not a number") << "#1Pxx#2P1000T7" << 1500 << 1500 << false << "";
        // One pair outside the range voids the whole row, including the valid #1P600.
        QTest::newRow("channel outside 1..32") << "#33P1000#0P1000#1P600T7" << 1500 << 1500 << false << "";
        // An eleven-digit pulse is refused outright rather than clamped.
        QTest::newRow("long pulse") << "#2P00000009001T" << 1500 << 1500 << false << "";
        // The grammar here refuses a sign that parseInteger accepts, so the two parsers differ.
        QTest::newRow("signed pulse") << "#1P+2000T7" << 1500 << 1500 << false << "";
        // A bare T still counts as a time, with empty text; a leading zero in a pulse is read as
        // 900.
        QTest::newRow("leading zero pulse") << "#2P0900T" << 1500 << 900 << true << "";
    }
    void cmdtoServoPosition() {
        QFETCH(QString, row);
        ServoModel v;
        const auto time = CmdRows::CmdtoServoPosition(v, row);
        QTEST(v.pulse(1), "pulse1");
        QTEST(v.pulse(2), "pulse2");
        QTEST(time.has_value(), "hasTime");
        QTEST(time.value_or(QString()), "time");
    }

    void rowTime_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("time"); // -1: none
        QTest::newRow("move") << "#1P1500T1000" << 1000;
        // Unlike CmdtoServoPosition, rowTime returns a number, so 0500 becomes 500.
        QTest::newRow("leading zero") << "#1P1500T0500" << 500;
        QTest::newRow("led") << "#LED-L1#LED-R0" << -1;
        QTest::newRow("mp3") << "#MP3=0001" << -1;
        QTest::newRow("not a number") << "#1P1500T1s" << -1;
        // A time that overflows int gives no time rather than a wrapped value.
        QTest::newRow("overflow") << "#1P1500T99999999999" << -1;
    }
    void rowTime() {
        QFETCH(QString, row);
        QFETCH(int, time);
        const auto t = CmdRows::rowTime(row);
        QCOMPARE(t.value_or(-1), time);
    }

    // What a paste makes of clipboard text: lines of a text editor, a spreadsheet column, rows of cells.
    void pastedRows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("lines") << "#1P1500T100\n#2P900T50" << QStringList{"#1P1500T100", "#2P900T50"};
        QTest::newRow("spreadsheet column, CR LF and a closing line end")
            << "#1P1500T100\r\n#MP3=0001\r\n" << QStringList{"#1P1500T100", "#MP3=0001"};
        // A lone CR also ends a row.
        QTest::newRow("old Mac line ends") << "#1P1\r#1P2" << QStringList{"#1P1", "#1P2"};
        QTest::newRow("blank lines and blanks around")
            << "\n  #1P1500T100 \n\t\n\n" << QStringList{"#1P1500T100"};
        // Cells are split on tabs, and the cell holding the command is taken; the row number and
        // trailing time cells are ignored.
        QTest::newRow("rows of cells: the command cell")
            << "01\t#1P1500T100\t1000\r\n02\t#LED-L1#LED-R0\r\n"
            << QStringList{"#1P1500T100", "#LED-L1#LED-R0"};
        // An empty leading cell is skipped when no cell holds a command.
        QTest::newRow("cells without a command: the first filled one") << "\tfoo\tbar" << QStringList{"foo"};
        // Text made only of blanks and line ends gives an empty list.
        QTest::newRow("nothing") << " \r\n\t" << QStringList{};
    }
    void pastedRows() {
        QFETCH(QString, text);
        QTEST(CmdRows::pastedRows(text), "rows");
    }

    // Writing a row's time, and the wait playback gives a row.
    void rowTimes_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("with250"); // the row with its time set to 250, where it can be
        QTest::addColumn<int>("wait"); // after a row that waited 700
        // A move row waits its own time, 1000, whatever the previous row waited.
        QTest::newRow("move row") << "#1P1500#2P900T1000" << true << "#1P1500#2P900T250" << 1000;
        // The rewritten time loses the leading zero: T0500 becomes T250.
        QTest::newRow("leading zero") << "#1P1500T0500" << true << "#1P1500T250" << 500;
        // A move row without a time gets T250 appended, and playback waits the previous 700.
        QTest::newRow("no time") << "#1P1500" << true << "#1P1500T250" << 700;
        QTest::newRow("time not a number") << "#1P1500T1s" << false << "" << 700;
        // An MP3 row waits 1000 regardless of the previous wait.
        QTest::newRow("mp3 play") << "#MP3=0001" << false << "" << 1000;
        QTest::newRow("mp3 pause") << "#MP3-Pause" << false << "" << 1000;
        QTest::newRow("led") << "#LED-L1#LED-R0" << false << "" << 700;
        QTest::newRow("no pairs") << "#STOP" << false << "" << 700;
    }
    void rowTimes() {
        QFETCH(QString, row);
        QFETCH(QString, with250);
        QTEST(CmdRows::hasEditableTime(row), "editable");
        // withRowTime is only checked on editable rows, so the other rows carry an empty with250.
        if (CmdRows::hasEditableTime(row))
            QCOMPARE(CmdRows::withRowTime(row, 250), with250);
        QTEST(CmdRows::rowWait(row, 700), "wait");
    }

    // A channel's width written into a row: the pair's value replaced where the row names it, the pair added
    // in channel order where it does not; everything else as written. Rows without pairs stay as they are.
    void withPulse_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("changed"); // with the channel at 1234
        QTest::newRow("named") << "#1P1500#2P900T1000" << 2 << "#1P1500#2P1234T1000";
        // The new pair goes between 1 and 5 to keep ascending channel order.
        QTest::newRow("added between") << "#1P1500#5P900T1000" << 3 << "#1P1500#3P1234#5P900T1000";
        QTest::newRow("added first") << "#5P1500T1000" << 2 << "#2P1234#5P1500T1000";
        QTest::newRow("added before the time") << "#1P1500T1000" << 7 << "#1P1500#7P1234T1000";
        QTest::newRow("added, no time") << "#1P1500" << 2 << "#1P1500#2P1234";
        // Every pair naming the channel is replaced, not just the first.
        QTest::newRow("named twice: both") << "#1P1000#1P2000T100" << 1 << "#1P1234#1P1234T100";
        QTest::newRow("time as written") << "#1P1500T0500" << 1 << "#1P1234T0500";
        // The blank before the value stops the row from being read as a move row, so nothing
        // changes.
        QTest::newRow("blank before the value: no move row") << "#1P 1500T100" << 1 << "#1P 1500T100";
        QTest::newRow("mp3") << "#MP3=0001" << 1 << "#MP3=0001";
        QTest::newRow("led") << "#LED-L1#LED-R0" << 1 << "#LED-L1#LED-R0";
        QTest::newRow("no pairs") << "#STOP" << 1 << "#STOP";
        // A channel outside 1..32 leaves the row unchanged.
        QTest::newRow("channel 33") << "#1P1500T100" << 33 << "#1P1500T100";
        QTest::newRow("channel 0") << "#1P1500T100" << 0 << "#1P1500T100";
    }
    void withPulse() {
        QFETCH(QString, row);
        QFETCH(int, channel);
        QTEST(CmdRows::withPulse(row, channel, 1234), "changed");
    }

    // The short form shows a row written as Add writes it; any other row shows as it stands.
    void compactRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("compact");
        // Channel 3 takes its label from the callback, and channel 1 falls back to S1. The time is
        // not shown, and pairs are joined by a middle dot.
        QTest::newRow("move row") << "#1P1500#3P1620T1000" << QString::fromUtf8("S1 1500 · L knee 1620");
        QTest::newRow("without time") << "#2P900" << "S2 900";
        // An empty result means the row has no short form and is shown as it stands.
        QTest::newRow("leading zero in the time") << "#1P1500T0500" << "";
        QTest::newRow("leading zero in a pulse") << "#1P01500T500" << "";
        QTest::newRow("text after the pairs") << "#1P1500xT500" << "";
        QTest::newRow("channel outside 1..32") << "#1P1500#40P1000T500" << "";
        QTest::newRow("mp3") << "#MP3=0001" << "";
        QTest::newRow("led") << "#LED-L1#LED-R0" << "";
    }
    void compactRow() {
        QFETCH(QString, row);
        // Channels other than 3 get a null label, which makes compactRow write S followed by the
        // number.
        const auto label = [](int n) { return n == 3 ? QStringLiteral("L knee") : QString(); };
        QTEST(CmdRows::compactRow(row, label), "compact");
    }

    void builders() {
        // Row numbers are padded to two digits, and wider numbers are written in full.
        QCOMPARE(CmdRows::rowNumber(1), QString("01"));
        QCOMPARE(CmdRows::rowNumber(99), QString("99"));
        QCOMPARE(CmdRows::rowNumber(120), QString("120"));
        QCOMPARE(CmdRows::ledRow(true, false), QString("#LED-L1#LED-R0"));
        // For this input, only the right segment appears.
        QCOMPARE(CmdRows::ledCommand(false, true), QString("#LED-R1"));
        QCOMPARE(CmdRows::mp3PlayRow("0001"), QString("#MP3=0001"));
        ServoModel v;
        // With channels 3 to 32 hidden, visibleMoveRow writes only channels 1 and 2, and the
        // untouched channel 1 appears at 1500.
        for (int n = 3; n <= 32; ++n)
            v.setVisible(n, false);
        v.setPulse(2, 1620);
        QCOMPARE(CmdRows::visibleMoveRow(v, "1000"), QString("#1P1500#2P1620T1000"));
    }

    void keyFilter_data() {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digit") << QChar('7') << true;
        // Backspace and the NUL character pass, so editing keys are not blocked by the digit
        // filter.
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("no character") << QChar(0) << true;
        QTest::newRow("letter") << QChar('a') << false;
        QTest::newRow("minus") << QChar('-') << false;
        QTest::newRow("blank") << QChar(' ') << false;
        // Only ASCII digits are accepted for typed characters.
        QTest::newRow("arabic-indic digit") << QChar(0x0663) << false;
    }
    void keyFilter() {
        QFETCH(QChar, c);
        QTEST(CmdRows::acceptsTypedChar(c), "accepted");
    }

    void soundNumber() {
        // After trimming blanks, exactly four digits are required.
        QVERIFY(CmdRows::soundNumberValid(" 0001 "));
        QVERIFY(!CmdRows::soundNumberValid("001"));
        QVERIFY(!CmdRows::soundNumberValid("00001"));
    }
};

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCmdRows)
#include "tst_cmdrows.moc"
