// The one grammar of list rows and move lines, and the readers that lean on it: what a row may be, how a move
// reads, what the wire lets through, what the robot profile makes of a move, and what key maps store.
#include "link/movecoalescer.h"
#include "link/protocol.h"
#include "posing/cmdrows.h"
#include "posing/posemirror.h"
#include "posing/profilewire.h"
#include "posing/robotprofile.h"
#include "seams/rowgrammar.h"
#include "seams/wireline.h"

#include <QtTest>

// Registering both enums as metatypes lets them serve as QTest data columns, which store their
// values in QVariant.
Q_DECLARE_METATYPE(RowGrammar::Kind)
Q_DECLARE_METATYPE(WireLine::Refusal)

namespace {
// S1 limited to 1000..1800; S2 reversed (reference 1400) inside 700..2300.
RobotProfile limitedProfile() {
    // Channel 1 keeps its default direction and is clamped to 1000..1800, so the width 2500 in
    // profile_data comes out as 1800.
    RobotProfile p;
    RobotProfile::Channel c;
    c.minimum = 1000;
    c.maximum = 1800;
    p.setChannel(1, c);
    // Resetting c to a fresh Channel drops channel 1's limits before channel 2 is set, so channel
    // 2 has only its reversal and its own range.
    c = RobotProfile::Channel();
    c.reverse = true;
    c.minimum = 700;
    c.maximum = 2300;
    p.setChannel(2, c);
    return p;
}
// Hands each channel its reference width for ProfileWire. Channel 2 uses 1400 to match
// limitedProfile, and every other channel uses 1500.
int reference(int channel) {
    return channel == 2 ? 1400 : 1500;
}
} // namespace

class TestRowGrammar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the text, the expected kind and, for moves, what writeMove gives back.
    // Writing drops leading zeros and any trailing CR LF.
    void kinds_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<RowGrammar::Kind>("kind");
        QTest::addColumn<QString>("written"); // a move row as written back; empty for other kinds
        using K = RowGrammar::Kind;
        QTest::newRow("move") << "#1P1500#2P1620T1000" << K::Move << "#1P1500#2P1620T1000";
        QTest::newRow("CR LF ending") << "#1P1500T100\r\n" << K::Move << "#1P1500T100";
        QTest::newRow("no time") << "#3P900" << K::Move << "#3P900";
        // A bare T still writes back as "#3P900T", so the read move keeps an empty time apart from
        // no time at all.
        QTest::newRow("T with no digits") << "#3P900T" << K::Move << "#3P900T";
        QTest::newRow("wait alone") << "T500" << K::Move << "T500";
        QTest::newRow("empty: a wait") << "" << K::Move << "";
        QTest::newRow("leading zeros read as decimal") << "#01P0900T0100" << K::Move << "#1P900T100";
        // These are the upper edges that are accepted. The refused list below holds channel 0,
        // channel 33 and time 65536 as the first values past them.
        QTest::newRow("channel 32, time 65535") << "#32P2500T65535" << K::Move << "#32P2500T65535";
        QTest::newRow("MP3") << "#MP3=0001" << K::Mp3Play << "";
        QTest::newRow("MP3 of letters") << "#MP3=abcd" << K::Mp3Play << "";
        QTest::newRow("MP3 pause") << "#MP3-Pause" << K::Mp3Pause << "";
        QTest::newRow("both LEDs") << "#LED-L1#LED-R0" << K::Led << "";
        QTest::newRow("left LED") << "#LED-L0" << K::Led << "";
        QTest::newRow("right LED") << "#LED-R1" << K::Led << "";
        // The refused rows are board commands other than move, MP3 and LED, plus moves that break
        // the digit, sign, blank, range or letter-case rules.
        const QList<QPair<const char *, const char *>> refused{
            {"format", "#Format"},
            {"delete a file", "#FDel-7.txt"},
            {"start a download", "#Down"},
            {"end a download", "#Stop"},
            {"baud rate", "#Baud1=9600"},
            {"offline run", "#Enable#3GC1"},
            {"disable offline", "#Disable"},
            {"key map", "#PS2#1K#1P2500#2P500T500"},
            {"remote map", "#Nrf#1K#0GC1"},
            {"tilt settings", "#Mpu.1.+005.-012.05.#0GC1"},
            {"run a group", "#3GC1"},
            {"stop", "#STOP"},
            {"file list", "#Flist"},
            {"signed width", "#1P+2500T100"},
            {"negative width", "#1P-100T100"},
            {"blank before width", "#1P 2500T100"},
            {"blank between pairs", "#1P1500 #2P1600T100"},
            {"blank at the end", "#1P1500T100 "},
            {"five-digit width", "#1P15000T100"},
            {"three-digit channel", "#001P1500T100"},
            {"channel 0", "#0P1500T100"},
            {"channel 33", "#33P1500T100"},
            {"width missing", "#1PT100"},
            {"channel missing", "#P1500T100"},
            {"lower-case p", "#1p1500T100"},
            {"time 65536", "#1P1500T65536"},
            {"six-digit time", "#1P1500T000100"},
            {"time not a number", "#1P1500Tabc"},
            {"second command after the time", "#1P1500T100#Format"},
            {"MP3 with five characters", "#MP3=00012"},
            {"MP3 name holding a command", "#MP3=#Fmt"},
            {"MP3 with a time", "#MP3=0001T500"},
            {"LED value 2", "#LED-L2"},
            {"LEDs the other way round", "#LED-R1#LED-L0"},
            {"text", "hello"},
        };
        // Every refused row expects NotARow and an empty written text; it is converted from
        // Latin-1 to become the row column.
        for (const auto &[name, row] : refused)
            QTest::newRow(name) << QString::fromLatin1(row) << K::NotARow << "";
    }
    void kinds() {
        QFETCH(QString, row);
        QFETCH(RowGrammar::Kind, kind);
        QFETCH(QString, written);
        // The kind and the move reader are checked against each other, so the two readers cannot
        // disagree on which rows are moves.
        QCOMPARE(RowGrammar::kind(row), kind);
        const auto move = RowGrammar::readMove(row);
        // readMove succeeds exactly for rows of kind Move and fails for MP3, LED and refused rows
        // alike.
        QCOMPARE(move.has_value(), kind == RowGrammar::Kind::Move);
        if (move)
            QCOMPARE(RowGrammar::writeMove(*move), written);
        // The pose a row click shows comes from the same reading.
        const auto pose = CmdRows::readRowPose(row);
        // A pose exists only for a move with at least one pair, so "T500" and the empty row are
        // moves but show no pose.
        QCOMPARE(pose.has_value(), move && !move->pairs.isEmpty());
    }

    // Every reader gives the same widths: the wire check, the profile and the pose a click shows.
    void wire_data() {
        // Each line ends in CR LF, as it goes on the wire.
        QTest::addColumn<QString>("line");
        QTest::addColumn<WireLine::Refusal>("refusal");
        using R = WireLine::Refusal;
        QTest::newRow("move") << "#1P1500T100\r\n" << R::None;
        QTest::newRow("signed width") << "#1P+2500T100\r\n" << R::MalformedMove;
        QTest::newRow("blank before width") << "#1P 2500T100\r\n" << R::MalformedMove;
        // Nine digits give a width that is refused as malformed rather than read as 2500.
        QTest::newRow("long digit run") << "#1P000002500T100\r\n" << R::MalformedMove;
        QTest::newRow("second command") << "#1P1500T100#Format\r\n" << R::MalformedMove;
        // A well-formed width outside the accepted range gets its own refusal, PulseOutOfRange,
        // apart from MalformedMove.
        QTest::newRow("width 2600") << "#1P2600T100\r\n" << R::PulseOutOfRange;
        // Moves inside a key map line are checked pair by pair, with the same rules as a plain
        // move line.
        QTest::newRow("key map, plain move") << "#PS2#1K#1P2500#2P500T500#2K#0GC1\r\n" << R::None;
        QTest::newRow("key map, signed move") << "#PS2#1K#1P+2500T500#2K#0GC1\r\n" << R::MalformedMove;
        QTest::newRow("key map, long width") << "#PS2#1K#1P02500T500\r\n" << R::MalformedMove;
        QTest::newRow("key map, width 9000") << "#PS2#1K#1P9000T500\r\n" << R::PulseOutOfRange;
        // A group run is not a move, so it goes through unchecked.
        QTest::newRow("group run") << "#3GC1\r\n" << R::None;
    }
    void wire() {
        QFETCH(QString, line);
        QFETCH(WireLine::Refusal, refusal);
        QCOMPARE(WireLine::check(line), refusal);
        // messageKey is empty only for None, so every refusal has a message to show.
        QCOMPARE(WireLine::messageKey(refusal).isEmpty(), refusal == WireLine::Refusal::None);
    }

    // The profile reads moves by the grammar and bounds every width it reads; what it cannot read, it leaves
    // for the wire to refuse, never lets through unlimited.
    void profile_data() {
        // sent is what ProfileWire::apply returns; wireTakes tells whether WireLine then accepts
        // that text.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("wireTakes");
        // 2500 on channel 1 is clamped to 1800. On channel 2, 500 lies 900 below the reference
        // 1400, so reversal gives 1400+900 = 2300, its maximum.
        QTest::newRow("limited and reversed") << "#1P2500#2P500T500"
                                              << "#1P1800#2P2300T500" << true;
        QTest::newRow("inside the limits") << "#1P1200#2P1400T10\r\n"
                                           << "#1P1200#2P1400T10\r\n"
                                           << true;
        // "#01P0900" reads as channel 1, width 900; that width is raised to the minimum 1000 and
        // written without zeros.
        QTest::newRow("leading zeros") << "#01P0900T10"
                                       << "#1P1000T10" << true;
        // Lines the grammar cannot read pass through unchanged, and the wire check is left to
        // refuse them.
        QTest::newRow("five digits stay refused") << "#1P02500T10"
                                                  << "#1P02500T10" << false;
        QTest::newRow("signed width stays refused") << "#1P+2500T100"
                                                    << "#1P+2500T100" << false;
        QTest::newRow("blank stays refused") << "#1P 2500T100"
                                             << "#1P 2500T100" << false;
        // A line that is not a move is sent unchanged, and the wire accepts it.
        QTest::newRow("not a move") << "#MP3=0001"
                                    << "#MP3=0001" << true;
    }
    void profile() {
        QFETCH(QString, line);
        QFETCH(QString, sent);
        QFETCH(bool, wireTakes);
        const RobotProfile p = limitedProfile();
        // The free reference function supplies each channel's reference width.
        const QString wire = ProfileWire::apply(line, p, reference);
        QCOMPARE(wire, sent);
        // apply keeps the line's own ending, so CR LF is added where it is missing before the wire
        // check.
        const QString wireLine = wire.endsWith("\r\n") ? wire : wire + "\r\n";
        QCOMPARE(WireLine::check(wireLine) == WireLine::Refusal::None, wireTakes);
        // The numeric rule gives the same width without a line.
        if (const auto move = RowGrammar::readMove(line))
            for (int i = 0; i < move->pairs.size(); ++i) {
                const auto &pair = move->pairs[i];
                // Example: channel 2 with width 500 and reference 1400 gives 2300, the same as
                // "#2P2300" in the rewritten line.
                QCOMPARE(ProfileWire::wireWidth(p, pair.channel, pair.width, reference(pair.channel)),
                         RowGrammar::readMove(wire)->pairs[i].width);
            }
    }

    // Key maps and the fall command store moves the board runs later: each move row is bounded, a move inside
    // other text is refused, other commands stay.
    void storedMoves_data() {
        // unbounded is the index of the first entry that could not be bounded, or -1 when every
        // entry was.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("unbounded");
        QTest::newRow("defaults") << QStringList{"#0GC1", "#3GC2"} << QStringList{"#0GC1", "#3GC2"} << -1;
        QTest::newRow("moves bounded") << QStringList{"#1P2500#2P500T500", "#0GC1"}
                                       << QStringList{"#1P1800#2P2300T500", "#0GC1"} << -1;
        // The move stands after a group run in the same entry, so nothing is stored and entry 1 is
        // reported.
        QTest::newRow("move behind a group run") << QStringList{"#0GC1", "#0GC1#1P2500T500"} << QStringList{} << 1;
        QTest::newRow("signed move") << QStringList{"#1P+2500T500"} << QStringList{} << 0;
        // An empty entry is neither a move nor refused; it is stored as it is.
        QTest::newRow("empty entry") << QStringList{""} << QStringList{""} << -1;
    }
    void storedMoves() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, stored);
        QFETCH(int, unbounded);
        const RobotProfile p = limitedProfile();
        // Each move row is bounded by the same ProfileWire::apply used in profile(), with
        // limitedProfile's limits.
        const Protocol::StoredEntries out = Protocol::boundStoredMoves(
            entries, [&p](const QString &move) { return ProfileWire::apply(move, p, reference); });
        QCOMPARE(out.unbounded, unbounded);
        QCOMPARE(out.entries, stored);
        // Only when all entries were bounded must the gamepad map line built from them pass the
        // wire check.
        if (unbounded < 0)
            QCOMPARE(WireLine::check(Protocol::gamepadMap(out.entries)), WireLine::Refusal::None);
    }

    // Slow-link coalescing and mirroring write what the grammar reads back.
    void coalescingAndMirror() {
        // Two moves with the same time merge into one line, with the pairs in order.
        QCOMPARE(MoveCoalescer::merge("#1P1500T100\r\n", "#2P1600T100\r\n"), QString("#1P1500#2P1600T100\r\n"));
        // "#01" and "#1" both read as channel 1, so the later width 1600 replaces the first.
        QCOMPARE(MoveCoalescer::merge("#01P1500T100\r\n", "#1P1600T100\r\n"), QString("#1P1600T100\r\n"));
        // A line the grammar refuses gives no merge.
        QVERIFY(!MoveCoalescer::merge("#1P+1500T100\r\n", "#2P1600T100\r\n"));
        // Moves with different times are never merged.
        QVERIFY(!MoveCoalescer::merge("#1P1500T100\r\n", "#2P1600T200\r\n"));
        RobotProfile p;
        RobotProfile::Channel c;
        // Channels 1 and 2 name each other as mirrors.
        c.mirror = 2;
        p.setChannel(1, c);
        c.mirror = 1;
        p.setChannel(2, c);
        PoseMirror::References refs{};
        // Every reference is 1500.
        refs.fill(1500);
        // Channel 1 at 1700 lies 200 above 1500, so its mirror, channel 2, gets 1500-200 = 1300,
        // while channel 1 keeps 1700.
        QCOMPARE(PoseMirror::mirrorRow("#1P1700T100", p, refs, PoseMirror::Direction::LeftToRight),
                 QString("#1P1700#2P1300T100"));
        // A text that is no move row is never rewritten into one.
        for (const QString &row : {QString::fromLatin1("\0J\0#1#", 6), QString("#1P+200T100"), QString("#Format")})
            QCOMPARE(PoseMirror::mirrorRow(row, p, refs, PoseMirror::Direction::Swap), row);
    }
};

// Builds main on QCoreApplication, with no GUI, and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestRowGrammar)
#include "tst_rowgrammar.moc"
