// Mirroring by the robot profile's pairs: which pairs and signs, a pose on the servo model, and command rows.

#include "posing/posemirror.h"
#include "posing/robotprofile.h"
#include "posing/servomodel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Registers Direction as a metatype so it can be a QTest data column and be read back with QFETCH
// in rows() and pose().
Q_DECLARE_METATYPE(PoseMirror::Direction)

namespace {

using PoseMirror::Direction;

// A profile in a few tokens separated by blanks:
//   "21>12"   channel 21 names 12 as its partner, MirrorSign -1 ("21>12+": +1)
//   "21=Lhip" the channel's name
//   "12:1450-2500" the channel's limits
RobotProfile profileOf(const QString &text) {
    RobotProfile p;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The channel number is the text before the first '>', '=' or ':'. For example,
        // "12:1450-2500" gives 12 and "21>12+" gives 21.
        const int channel = token.section(QRegularExpression(QStringLiteral("[>=:]")), 0, 0).toInt();
        // Each token edits the record read from p and writes it back with setChannel. Several
        // tokens for one channel, such as "21=Lhip" and "21>12", all land on channel 21.
        RobotProfile::Channel c = p.channel(channel);
        if (token.contains(QLatin1Char('>'))) {
            QString partner = token.section(QLatin1Char('>'), 1);
            // A trailing '+' makes the sign +1, otherwise it is -1. So "21>12+" gives sign 1 and
            // "21>12" gives sign -1.
            c.mirrorSign = partner.endsWith(QLatin1Char('+')) ? 1 : -1;
            partner.remove(QLatin1Char('+'));
            // Once the '+' is stripped, what remains after '>' is the partner channel.
            c.mirror = partner.toInt();
        } else if (token.contains(QLatin1Char('='))) {
            c.name = token.section(QLatin1Char('='), 1);
        } else {
            // A limits token splits at '-': "1450-2500" sets minimum 1450 and maximum 2500.
            const QString limits = token.section(QLatin1Char(':'), 1);
            c.minimum = limits.section(QLatin1Char('-'), 0, 0).toInt();
            c.maximum = limits.section(QLatin1Char('-'), 1).toInt();
        }
        p.setChannel(channel, c);
    }
    return p;
}

// References of 1500, with "n=value" entries over them.
PoseMirror::References referencesOf(const QStringList &over) {
    // Value-initialised, then every channel's reference is set to 1500. An entry such as "21=1400"
    // overwrites only index 21.
    PoseMirror::References refs{};
    refs.fill(1500);
    for (const QString &entry : over)
        refs[size_t(entry.section(QLatin1Char('='), 0, 0).toInt())] = entry.section(QLatin1Char('='), 1).toInt();
    return refs;
}

// The hip pair of the examples: 21 is the left hip, 12 the right, a relative value crosses negated.
const char *const Hips = "21=Lhip 12=Rhip 21>12 12>21";

} // namespace

// Checks three things: which pairs and signs come out of a profile, how single command rows are
// rewritten, and how a pose on a ServoModel is mirrored.
class TstPoseMirror : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairs_data() {
        QTest::addColumn<QString>("profile");
        // The pairs are flattened into triples of left, right and sign, in the order pairs()
        // returns them.
        QTest::addColumn<QList<int>>("expected"); // left, right, sign of each pair

        QTest::newRow("none") << "" << QList<int>{};
        // With no names the lower channel is left, so "21>12 12>21" gives left 12, right 21, sign
        // -1.
        QTest::newRow("unnamed: lower channel is left") << "21>12 12>21" << QList<int>{12, 21, -1};
        QTest::newRow("named left side wins over the number") << Hips << QList<int>{21, 12, -1};
        QTest::newRow("both name each other: the left one's sign")
            << "21=Lhip 12=Rhip 21>12+ 12>21" << QList<int>{21, 12, 1};
        QTest::newRow("both name each other, left by number") << "4>3 3>4+" << QList<int>{3, 4, 1};
        QTest::newRow("only the right names its partner: its sign")
            << "21=Lhip 12=Rhip 12>21+" << QList<int>{21, 12, 1};
        QTest::newRow("only the left names its partner") << "21=Lhip 12=Rhip 21>12+" << QList<int>{21, 12, 1};
        QTest::newRow("two pairs") << "1>2+ 2>1+ 7>8 8>7" << QList<int>{1, 2, 1, 7, 8, -1};
    }
    void pairs() {
        QFETCH(QString, profile);
        QFETCH(QList<int>, expected);
        QList<int> got;
        // Flattening every pair into three ints lets one QCOMPARE check the count, the order and
        // the signs together.
        for (const PoseMirror::Pair &p : PoseMirror::pairs(profileOf(profile)))
            got << p.left << p.right << p.sign;
        QCOMPARE(got, expected);
    }

    void rows_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");

        const QString hips = QString::fromLatin1(Hips);
        const auto LR = Direction::LeftToRight, RL = Direction::RightToLeft, Swap = Direction::Swap;
        // All references are 1500 and the sign is -1. Channel 21 at 1600 is +100 and crosses as
        // -100, so 12 gets 1400 and is appended after 21.
        QTest::newRow("partner added after its pair") << hips << QStringList{} << LR << "#21P1600T500"
                                                      << "#21P1600#12P1400T500";
        QTest::newRow("partner present is overwritten") << hips << QStringList{} << LR << "#12P1900#21P1600T500"
                                                        << "#12P1400#21P1600T500";
        // Channel 12 at 1300 is -200 and crosses as +200, so 21 gets 1700.
        QTest::newRow("right to left") << hips << QStringList{} << RL << "#21P1600#12P1300T500"
                                       << "#21P1700#12P1300T500";
        QTest::newRow("right to left without the right side") << hips << QStringList{} << RL << "#21P1600T500"
                                                              << "#21P1600T500";
        // Both sides are read first, then exchanged: 21's +100 sets 12 to 1400, and 12's -200 sets
        // 21 to 1700.
        QTest::newRow("swap exchanges both") << hips << QStringList{} << Swap << "#21P1600#12P1300T500"
                                             << "#21P1700#12P1400T500";
        QTest::newRow("swap of one side moves the other") << hips << QStringList{} << Swap << "#21P1600T500"
                                                          << "#12P1400T500";
        // 21 at 1500 against its reference 1400 is +100. That crosses as -100 from 12's reference
        // 1600, giving 1500.
        QTest::newRow("relative values from each channel's own reference")
            << hips << QStringList{"21=1400", "12=1600"} << LR << "#21P1500T100"
            << "#21P1500#12P1500T100";
        QTest::newRow("positive sign") << "21=Lhip 12=Rhip 21>12+" << QStringList{} << LR << "#21P1600T500"
                                       << "#21P1600#12P1600T500";
        // 1400 is below 12's minimum of 1450, so 12 is held at 1450. A row with no time stays
        // without one.
        QTest::newRow("held at the partner's limit") << hips + " 12:1450-2500" << QStringList{} << LR << "#21P1600"
                                                     << "#21P1600#12P1450";
        // 21 at 500 is -1000, so 12 would be 2400 + 1000 = 3400, which is held at 2500.
        QTest::newRow("held inside 500..2500") << hips << QStringList{"12=2400"} << LR << "#21P500T10"
                                               << "#21P500#12P2500T10";
        // The time is read as a number, so "T0500" comes back as "T500".
        QTest::newRow("other channels as written, the time read")
            << hips << QStringList{} << LR << "#1P1500#21P1600T0500" << "#1P1500#21P1600#12P1400T500";
        // Texts the row grammar does not read as a move are not touched.
        QTest::newRow("signed width: not a move row") << hips << QStringList{} << LR << "#1P+1500#21P1600T0500"
                                                      << "#1P+1500#21P1600T0500";
        QTest::newRow("channel 0: not a move row") << hips << QStringList{} << LR << "#0P1500#21P1600T5"
                                                   << "#0P1500#21P1600T5";
        QTest::newRow("two pairs") << hips + " 1>2 2>1" << QStringList{} << LR << "#1P1600#21P1600T500"
                                   << "#1P1600#2P1400#21P1600#12P1400T500";
        QTest::newRow("a channel written twice mirrors its last value")
            << hips << QStringList{} << LR << "#21P1550#21P1600T5"
            << "#21P1550#21P1600#12P1400T5";
        QTest::newRow("no paired channel in the row") << hips << QStringList{} << Swap << "#1P1600T500"
                                                      << "#1P1600T500";
        QTest::newRow("no pairs in the profile") << "" << QStringList{} << Swap << "#21P1600T500"
                                                 << "#21P1600T500";
        // The data tag is built from the text itself; the empty row gives the tag "unchanged: ".
        for (const char *row : {"#MP3=0001", "#MP3-Pause", "#LED-L1#LED-R0", "#STOP", "", "T1000", "#21P1600#xP5T1",
                                "#21P16a0T1", "#40P1500#21P1600"})
            QTest::newRow(qPrintable(QStringLiteral("unchanged: ") + QLatin1String(row)))
                << hips << QStringList{} << Swap << QString::fromLatin1(row) << QString::fromLatin1(row);
    }
    void rows() {
        QFETCH(QString, profile);
        QFETCH(QStringList, references);
        QFETCH(Direction, direction);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        QCOMPARE(PoseMirror::mirrorRow(row, profileOf(profile), referencesOf(references), direction), expected);
    }

    // The pose: relative values cross by the pair's sign, each pair read before any moves; the touched channels
    // are what the one move line carries.
    void pose_data() {
        QTest::addColumn<Direction>("direction");
        // Worked for LeftToRight: 2 = -(+100) = -100 and 8 = +(+200) = 200. For Swap both sides of
        // a pair are read before either moves, so 1 = 300, 2 = -100, 7 = 50 and 8 = 200.
        QTest::addColumn<QList<int>>("relatives"); // channels 1, 2, 7, 8 afterwards

        // Before: 1 = +100, 2 = -300, 7 = +200, 8 = +50; pairs (1, 2) sign -1, (7, 8) sign +1.
        QTest::newRow("left to right") << Direction::LeftToRight << QList<int>{100, -100, 200, 200};
        QTest::newRow("right to left") << Direction::RightToLeft << QList<int>{300, -300, 50, 50};
        QTest::newRow("swap") << Direction::Swap << QList<int>{300, -100, 50, 200};
    }
    void pose() {
        QFETCH(Direction, direction);
        QFETCH(QList<int>, relatives);
        ServoModel model;
        model.setProfile(profileOf(QStringLiteral("1>2 2>1 7>8+ 8>7+")));
        // Channel 8's reference differs from the others, so the check is on relative values, not
        // pulses.
        model.setReference(8, 1300);
        model.setRelative(1, 100);
        model.setRelative(2, -300);
        model.setRelative(7, 200);
        model.setRelative(8, 50);
        QSignalSpy changes(&model, &ServoModel::channelChanged);
        // Each touched list is in channel order 1, 2, 7, 8, whichever direction runs.
        const QList<int> touched = PoseMirror::mirrorPose(model, direction, ServoModel::Playback);
        QCOMPARE(touched, (QList<int>{1, 2, 7, 8}));
        QCOMPARE((QList<int>{model.relative(1), model.relative(2), model.relative(7), model.relative(8)}), relatives);
        // Every channelChanged emission carries the origin passed to mirrorPose.
        for (const QList<QVariant> &change : changes)
            QCOMPARE(change.at(1).value<ServoModel::Origin>(), ServoModel::Playback);
        // The move line lists each touched channel's current pulse in touched order, followed by
        // the given time.
        QCOMPARE(PoseMirror::moveLine(model, touched, QStringLiteral("800")), QStringLiteral("#1P%1#2P%2#7P%3#8P%4T800")
                                                                                  .arg(model.pulse(1))
                                                                                  .arg(model.pulse(2))
                                                                                  .arg(model.pulse(7))
                                                                                  .arg(model.pulse(8)));
    }

    // A pair with a hidden side is left alone; the partner is held inside its limits.
    void poseHiddenAndLimits() {
        ServoModel model;
        // Channel 8 is limited to 1400..1600.
        model.setProfile(profileOf(QStringLiteral("1>2 2>1 7>8 8>7 8:1400-1600")));
        model.setRelative(1, 300);
        model.setRelative(7, 300);
        // With 2 hidden, the pair (1, 2) is skipped: 2 keeps relative 0 and neither channel
        // appears in touched.
        model.setVisible(2, false);
        const QList<int> touched = PoseMirror::mirrorPose(model, Direction::LeftToRight, ServoModel::Playback);
        QCOMPARE(touched, (QList<int>{7, 8}));
        QCOMPARE(model.relative(2), 0);
        // 7's +300 crosses with sign -1 as -300, which falls below 8's minimum, so 8 is held at
        // 1400.
        QCOMPARE(model.pulse(8), 1400);
        // An empty touched list yields an empty string, not a bare time.
        QVERIFY(PoseMirror::moveLine(model, {}, QStringLiteral("100")).isEmpty());
        model.setProfile(RobotProfile());
        // A profile with no pairs touches nothing.
        QVERIFY(PoseMirror::mirrorPose(model, Direction::Swap, ServoModel::Playback).isEmpty());
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstPoseMirror)
#include "tst_posemirror.moc"
