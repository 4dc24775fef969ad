// The robot profile without widgets: reading files with missing and bad keys, writing them atomically, the
// left/right pairs, and what the profile makes of a line on its way to the board.
#include "posing/profilewire.h"
#include "posing/readbackrows.h"
#include "posing/robotprofile.h"
#include "posing/servomodel.h"
#include "shell/messages.h"

#include <QStringEncoder>

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Channel 1 is held to 1000..2000 and named Knee; channel 2 is reversed with its minimum raised to
// 1200 and its maximum left at the channel default. The wire, row and model tests below all share
// this profile, so their expected widths follow from these four numbers and from referenceOf.
RobotProfile limitedAndReversed() {
    RobotProfile p;
    RobotProfile::Channel s1;
    s1.minimum = 1000;
    s1.maximum = 2000;
    s1.name = QStringLiteral("Knee");
    p.setChannel(1, s1);
    RobotProfile::Channel s2;
    s2.reverse = true;
    s2.minimum = 1200;
    p.setChannel(2, s2);
    return p;
}
// Gives the reference that reversed channels turn around. Channel 2 turns around 1600, so an asked
// 2100 becomes 2*1600-2100 = 1100, and 1700 becomes 1500. Every other channel's reference is 1500.
int referenceOf(int channel) {
    return channel == 2 ? 1600 : 1500;
}
// The kinds of the problems, by name, in order.
QString kinds(const QList<ProfileProblem> &problems) {
    // p.kind indexes this array directly, so the names must stay in the same order as the problem
    // kinds are declared, or the expected strings below name the wrong kind.
    static const char *const names[] = {"CannotOpen",  "TooLarge", "NotText",    "NoChannel", "Section", "Repeated",
                                        "RepeatedKey", "Stray",    "UnknownKey", "NotNumber", "Outside", "Swapped",
                                        "Speed",       "Partner",  "Sign",       "Name"};
    QStringList out;
    for (const ProfileProblem &p : problems)
        out << names[p.kind];
    // An empty problem list joins to "", which is how the data rows write "no problems".
    return out.join(' ');
}
} // namespace

class TestRobotProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row parses one text and inspects one channel of the result. The last column lists every
    // problem found in the whole text, not just in that channel.
    void parse_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("problems"); // the kinds found, in order
        // CR LF line ends are read like LF. Every key given here replaces its default.
        QTest::newRow("all keys") << QByteArray("[S3]\r\nName=Knee\r\nMin=900\r\nMax=2100\r\nReverse=1\r\nMirror=7\r\n"
                                                "MirrorSign=1\r\n")
                                  << 3 << "Knee" << 900 << 2100 << true << 7 << 1 << "";
        // These are the defaults a missing key leaves: 500..2500, not reversed, mirror 0 (no
        // partner) and sign -1.
        QTest::newRow("missing keys take defaults")
            << QByteArray("[S3]\nName=Knee\n") << 3 << "Knee" << 500 << 2500 << false << 0 << -1 << "";
        // Channel 4 is never named in the text, so it reads as a default channel, and its absence
        // is no problem.
        QTest::newRow("missing section") << QByteArray("[S3]\nName=Knee\n") << 4 << "" << 500 << 2500 << false << 0
                                         << -1 << "";
        // Only the bad key keeps its default; Max on the next line is still read as 1800.
        QTest::newRow("bad number keeps the default")
            << QByteArray("[S1]\nMin=abc\nMax=1800\n") << 1 << "" << 500 << 1800 << false << 0 << -1 << "NotNumber";
        // Each limit outside 500..2500 is reported on its own, hence two Outside problems, and
        // each falls back to its default.
        QTest::newRow("limits outside the servo range") << QByteArray("[S1]\nMin=100\nMax=9000\n") << 1 << "" << 500
                                                        << 2500 << false << 0 << -1 << "Outside Outside";
        // Min above Max is not refused: the two values trade places and one Swapped problem is
        // reported.
        QTest::newRow("min above max swapped")
            << QByteArray("[S1]\nMin=2000\nMax=1000\n") << 1 << "" << 1000 << 2000 << false << 0 << -1 << "Swapped";
        // S5 naming itself and S6 naming channel 40 each give a Partner problem. The checked
        // channel keeps mirror 0.
        QTest::newRow("self or wild partner is none") << QByteArray("[S5]\nMirror=5\n[S6]\nMirror=40\n") << 6 << ""
                                                      << 500 << 2500 << false << 0 << -1 << "Partner Partner";
        // A sign other than 1 or -1 leaves the channel at 1 here, not at the -1 a missing key
        // gives.
        QTest::newRow("sign neither 1 nor -1")
            << QByteArray("[S6]\nMirrorSign=5\n") << 6 << "" << 500 << 2500 << false << 0 << 1 << "Sign";
        // Section and key names match without regard to case, and the name is taken as UTF-8.
        QTest::newRow("Chinese name, lower-case keys")
            << QByteArray("[s2]\nname=左膝\nmin=800\n") << 2 << QString::fromUtf8("左膝") << 800 << 2500 << false << 0
            << -1 << "";
        // A name holding a control character is dropped whole, leaving an empty name, rather than
        // being filtered character by character.
        QTest::newRow("control character in the name dropped")
            << QByteArray("[S2]\nName=Kn\x1b[2Jee\n") << 2 << "" << 500 << 2500 << false << 0 << -1 << "Name";
        // [S33] lies beyond the channels and [Robot] names none; each is reported as Section, and
        // the [S1] after them is still read.
        QTest::newRow("sections that name no channel") << QByteArray("[S33]\nMin=900\n[Robot]\n[S1]\nMax=1800\n") << 1
                                                       << "" << 500 << 1800 << false << 0 << -1 << "Section Section";
        // The second [S6] adds to the first: Min 1000 survives and Max 1900 overrides 2000. The
        // [S1] between them does not break the merge. Repeated is reported for the section and
        // RepeatedKey for Max.
        QTest::newRow("repeated section merges, later keys win")
            << QByteArray("[S6]\nMin=1000\nMax=2000\n[S1]\nMax=1800\n[S6]\nMax=1900\nReverse=1\n") << 6 << "" << 1000
            << 1900 << true << 0 << -1 << "Repeated RepeatedKey";
        // "hello" before any section and "Max 1800" without '=' are both Stray, and the misspelled
        // key is UnknownKey. Problems come in line order, and the later Max=1900 is still read.
        QTest::newRow("unknown key and stray lines")
            << QByteArray("hello\n[S4]\nMni=1000\nMax 1800\nMax=1900\n") << 4 << "" << 500 << 1900 << false << 0 << -1
            << "Stray UnknownKey Stray";
    }
    void parse() {
        QFETCH(QByteArray, ini);
        QFETCH(int, channel);
        QList<ProfileProblem> problems;
        const RobotProfile p = RobotProfile::parse(ini, &problems);
        const RobotProfile::Channel &c = p.channel(channel);
        QTEST(c.name, "name");
        QTEST(c.minimum, "min");
        QTEST(c.maximum, "max");
        QTEST(c.reverse, "reverse");
        QTEST(c.mirror, "mirror");
        QTEST(c.mirrorSign, "sign");
        QTEST(kinds(problems), "problems");
        // None of these problems may make the profile unusable; every case above is recoverable
        // and yields a profile.
        QVERIFY(!ProfileProblem::anyUnusable(problems));
    }

    // The encodings a profile is read in, and bytes that are no profile: those leave the profile unused, said.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problems");
        QTest::addColumn<int>("max1"); // S1's maximum when read
        // The same text in every encoding: a ';' comment line with Chinese text, then S1 with a
        // Chinese name and Max 1800.
        const QString text = QString::fromUtf8("; 机器人\r\n[S1]\r\nName=左膝\r\nMax=1800\r\n");
        // The byte-order marks open the two hand-built UTF-16 copies.
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        // Each UTF-16 code unit is split into its two bytes in both orders. Every character here
        // fits in one unit, so no surrogate pairs arise.
        for (const QChar ch : text) {
            le.append(char(ch.unicode() & 0xff)).append(char(ch.unicode() >> 8));
            be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xff));
        }
        QTest::newRow("UTF-8") << text.toUtf8() << "" << 1800;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "" << 1800;
        QTest::newRow("UTF-16 LE with BOM (Notepad's Unicode)") << le << "" << 1800;
        QTest::newRow("UTF-16 BE with BOM") << be << "" << 1800;
        QTest::newRow("GB18030") << QByteArray(QStringEncoder("GB18030").encode(text)) << "" << 1800;
        // Without its mark, UTF-16 is refused as NotText, and S1 keeps its default maximum of
        // 2500.
        QTest::newRow("UTF-16 LE without BOM") << le.mid(2) << "NotText" << 2500;
        // The length 24 is given because of the embedded NUL bytes. The readable [S1] section
        // inside does not rescue the data: it is refused whole.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0[S1]\nMax=1800\n",
                                              24)
                                << "NotText" << 2500;
        // Empty input is not called NotText; it is reported only as having no channel.
        QTest::newRow("empty") << QByteArray() << "NoChannel" << 2500;
        // The foreign section is reported as Section, and then the whole text as NoChannel.
        QTest::newRow("text without a channel")
            << QByteArray("[Config]\r\nLang=English\r\n") << "Section NoChannel" << 2500;
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problems);
        QList<ProfileProblem> found;
        const RobotProfile p = RobotProfile::parse(bytes, &found);
        QCOMPARE(kinds(found), problems);
        QTEST(p.channel(1).maximum, "max1");
        // The name can only be checked where the text was read without problems.
        if (problems.isEmpty())
            QCOMPARE(p.channel(1).name, QString::fromUtf8("左膝"));

        // Through a file: an unusable one leaves the profile in use untouched.
        QTemporaryDir dir;
        const QString path = dir.filePath("bot.zrobot");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Loading starts from the Arm preset, so a refused file is seen to leave the profile
        // exactly as it was.
        RobotProfile out = RobotProfile::preset(RobotProfile::Preset::Arm);
        QList<ProfileProblem> loaded;
        // load succeeds exactly when the parse found nothing unusable, and it reports the same
        // problems parse found.
        QCOMPARE(RobotProfile::load(path, &out, &loaded), !ProfileProblem::anyUnusable(found));
        QCOMPARE(loaded, found);
        // Every row with problems keeps Arm here, which requires NotText and NoChannel to count as
        // unusable.
        QCOMPARE(out, problems.isEmpty() ? p : RobotProfile::preset(RobotProfile::Preset::Arm));
    }

    // Each problem says what was done, never a default where another value was used.
    void problemsSayWhatWasDone_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("said");
        // Each row yields exactly one problem. Its English description must begin with the given
        // text; what follows it is not checked.
        QTest::newRow("swapped")
            << QByteArray("[S6]\nMin=2000\nMax=1000\n")
            << "line 3: [S6] Min=2000 Max=1000: Min above Max; the two were swapped, 1000..2000 taken";
        QTest::newRow("repeated")
            << QByteArray("[S6]\nMin=900\n[S6]\nMax=1800\n")
            << "line 3: section [S6] appears again (first at line 1); the keys of both were merged, "
               "later values win";
        QTest::newRow("not a number") << QByteArray("[S1]\nMax=lots\n")
                                      << "line 2: [S1] Max=lots: not a whole number; the default 2500 was taken";
        QTest::newRow("outside") << QByteArray("[S1]\nMin=100\n")
                                 << "line 2: [S1] Min=100: outside 500..2500; 500 was taken";
        // Bytes that are all NUL are not text. Only the start of the message is fixed.
        QTest::newRow("not text") << QByteArray("\0\0\0", 3) << "not text (binary data or an unknown encoding";
    }
    void problemsSayWhatWasDone() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, said);
        Messages messages;
        QVERIFY(messages.setLanguage(Messages::English, false));
        QList<ProfileProblem> problems;
        RobotProfile::parse(ini, &problems);
        QCOMPARE(problems.size(), 1);
        const QString text = problems.first().describe(messages);
        QVERIFY2(text.startsWith(said), qPrintable(text));
        // "default" may appear only where the expected text has it. For example, the outside row
        // says "500 was taken", not "the default".
        QVERIFY2(!text.contains("default") || said.contains("default"), qPrintable(text));
        // The Chinese description is only required to be non-empty.
        QVERIFY(messages.setLanguage(Messages::Chinese, false));
        QVERIFY(!problems.first().describe(messages).isEmpty());
    }

    // What is saved reads back the same, Chinese names included; a failed save leaves the old file.
    void saveAndLoad() {
        QTemporaryDir dir;
        // A preset changed on channel 11 with a Chinese name, a reversal, a raised minimum and a
        // speed, so that all of these must survive the round trip through a file.
        RobotProfile p = RobotProfile::preset(RobotProfile::Preset::Humanoid17);
        RobotProfile::Channel head = p.channel(11);
        head.name = QString::fromUtf8("头");
        head.minimum = 1100;
        head.reverse = true;
        head.maxSpeed = 1800;
        p.setChannel(11, head);
        const QString path = dir.filePath("bot.zrobot");
        QString error;
        QVERIFY2(p.save(path, &error), qPrintable(error));
        RobotProfile back;
        QList<ProfileProblem> problems;
        // back starts as a default profile, so equality with p shows that every field was written
        // and read.
        QVERIFY(RobotProfile::load(path, &back, &problems));
        QCOMPARE(problems, QList<ProfileProblem>{});
        QVERIFY(back == p);
        QCOMPARE(back.channel(11).maxSpeed, 1800);

        // Saving into a directory that does not exist fails, and the error names the path.
        QVERIFY(!RobotProfile().save(dir.filePath("missing/dir/bot.zrobot"), &error));
        QVERIFY(error.contains("missing/dir"));
        // A missing file is CannotOpen, and back still holds what the previous load gave it.
        QVERIFY(!RobotProfile::load(dir.filePath("none.zrobot"), &back, &problems));
        QCOMPARE(kinds(problems), QString("CannotOpen"));
        QVERIFY(back == p); // untouched
    }

    // MaxSpeed: µs per second, 0 (no limit) when missing; a value that is no number of 0..MaxSpeedCeiling keeps
    // "no limit" and is named, as the other keys' bad values are. The text written reads back the same.
    void maxSpeed_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("set") << QByteArray("[S4]\nMaxSpeed=1800\n") << 1800 << QStringList{};
        QTest::newRow("lower-case key, CR LF") << QByteArray("[S4]\r\nmaxspeed=2500\r\n") << 2500 << QStringList{};
        QTest::newRow("missing: none") << QByteArray("[S4]\nName=Knee\n") << 0 << QStringList{};
        QTest::newRow("zero: none") << QByteArray("[S4]\nMaxSpeed=0\n") << 0 << QStringList{};
        QTest::newRow("not a number") << QByteArray("[S4]\nMaxSpeed=fast\n") << 0 << QStringList{"[S4] MaxSpeed=fast"};
        QTest::newRow("negative") << QByteArray("[S4]\nMaxSpeed=-5\n") << 0 << QStringList{"[S4] MaxSpeed=-5"};
        QTest::newRow("beyond the ceiling")
            << QByteArray("[S4]\nMaxSpeed=100001\n") << 0 << QStringList{"[S4] MaxSpeed=100001"};
        QTest::newRow("at the ceiling") << QByteArray("[S4]\nMaxSpeed=100000\n") << 100000 << QStringList{};
    }
    void maxSpeed() {
        QFETCH(QByteArray, ini);
        QList<ProfileProblem> problems;
        const RobotProfile p = RobotProfile::parse(ini, &problems);
        QTEST(p.channel(4).maxSpeed, "speed");
        QStringList texts;
        for (const ProfileProblem &problem : problems)
            texts << problem.text;
        QTEST(texts, "problems");
        // Reading back what toIni writes gives an equal profile.
        QCOMPARE(RobotProfile::parse(p.toIni()), p);
        // toIni writes every key of a section, in this order, with CR LF endings, defaults
        // included; an empty name is written as "Name=".
        const QString section = QStringLiteral("[S4]\r\nName=%1\r\nMin=500\r\nMax=2500\r\nReverse=0\r\nMirror=0\r\n"
                                               "MirrorSign=-1\r\nMaxSpeed=%2\r\n")
                                    .arg(p.channel(4).name)
                                    .arg(p.channel(4).maxSpeed);
        QVERIFY(p.toIni().contains(section.toUtf8()));
        // Only channel 4's name and speed vary across these rows, so the profile is default
        // exactly when both are unset.
        QCOMPARE(p.isDefault(), p.channel(4).maxSpeed == 0 && p.channel(4).name.isEmpty());
    }

    void mirrorPairs_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QList<QPair<int, int>>>("pairs");
        using Pairs = QList<QPair<int, int>>;
        // Each pair is (left, right). With no names to decide, the lower channel comes first.
        QTest::newRow("lower channel left") << QByteArray("[S3]\nMirror=9\n[S9]\nMirror=3\n") << Pairs{{3, 9}};
        // The channel named "L hip" is put first even though it has the higher number.
        QTest::newRow("named left wins") << QByteArray("[S3]\nName=R hip\nMirror=9\n[S9]\nName=L hip\nMirror=3\n")
                                         << Pairs{{9, 3}};
        // Only S12 names a partner, yet the pair still forms, lower channel first.
        QTest::newRow("one-sided entry still pairs") << QByteArray("[S12]\nMirror=4\n") << Pairs{{4, 12}};
        QTest::newRow("none") << QByteArray("[S1]\nName=Base\n") << Pairs{};
    }
    void mirrorPairs() {
        QFETCH(QByteArray, ini);
        using Pairs = QList<QPair<int, int>>;
        QTEST(RobotProfile::parse(ini).mirrorPairs(), "pairs");
    }

    // Every pair in these presets has a first channel whose name starts with L, and the second
    // channel points back to it.
    void presetsPairBothSides() {
        for (auto preset : {RobotProfile::Preset::Hexapod, RobotProfile::Preset::Humanoid17}) {
            const RobotProfile p = RobotProfile::preset(preset);
            QVERIFY(!p.mirrorPairs().isEmpty());
            for (const auto &pair : p.mirrorPairs()) {
                QVERIFY2(p.channel(pair.first).name.startsWith('L'), qPrintable(p.channel(pair.first).name));
                QCOMPARE(p.channel(pair.second).mirror, pair.first);
            }
        }
    }

    // A line on its way to the board: reversed channels turned around their reference, then held at the limits.
    void applyToLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("clamped");
        // A width inside the limits passes unchanged, line ending included.
        QTest::newRow("inside") << "#1P1600T100\r\n"
                                << "#1P1600T100\r\n"
                                << "";
        QTest::newRow("above the limit") << "#1P2400T100\r\n"
                                         << "#1P2000T100\r\n"
                                         << "1:2400>2000";
        // Only channel 1 is clamped; channel 3 has no narrowed limits.
        QTest::newRow("below the limit") << "#1P600#3P600T10"
                                         << "#1P1000#3P600T10"
                                         << "1:600>1000";
        // 1700 turned around 1600 is 1500, which lies inside 1200..2500, so nothing is reported.
        QTest::newRow("reversed around its reference") << "#2P1700T5"
                                                       << "#2P1500T5"
                                                       << "";
        // 2100 turned around 1600 is 1100, below the minimum of 1200. The clamp reports the width
        // after the turn, not the 2100 asked.
        QTest::newRow("reversed, then held") << "#2P2100T5"
                                             << "#2P1200T5"
                                             << "2:1100>1200";
        // Channel 2 at 1600 turns onto itself, and channel 4 is unlimited, so only channel 1 is
        // clamped.
        QTest::newRow("several groups") << "#2P1600#1P2500#4P2400T1"
                                        << "#2P1600#1P2000#4P2400T1"
                                        << "1:2500>2000";
        // A line starting with '$' is passed as it is, even though it holds a move group.
        QTest::newRow("not a move line") << "$KMS:#1P2400T100!"
                                         << "$KMS:#1P2400T100!"
                                         << "";
        QTest::newRow("board command") << "#Down\r\n"
                                       << "#Down\r\n"
                                       << "";
        // Channel 40 is outside the profile, so its width is neither turned nor clamped.
        QTest::newRow("channel beyond 32 untouched") << "#40P2400T1"
                                                     << "#40P2400T1"
                                                     << "";
        QTest::newRow("no width") << "#1PT100"
                                  << "#1PT100"
                                  << "";
        // A width too large to read is not treated as a move here, so the profile leaves it alone.
        QTest::newRow("huge width: no move, left to the wire") << "#1P99999999999T1"
                                                               << "#1P99999999999T1"
                                                               << "";
    }
    void applyToLine() {
        QFETCH(QString, line);
        QList<ProfileWire::Clamp> clamps;
        QTEST(ProfileWire::apply(line, limitedAndReversed(), referenceOf, &clamps), "sent");
        QStringList told;
        for (const ProfileWire::Clamp &c : clamps)
            told << QStringLiteral("%1:%2>%3").arg(c.channel).arg(c.asked).arg(c.sent);
        QTEST(told.join(' '), "clamped");
    }

    // The default profile changes nothing, even a width the wire check refuses later.
    void defaultProfilePassesLinesAsTheyAre() {
        // The default profile has no reversal and the full range, so even 9000 passes unchanged.
        QCOMPARE(ProfileWire::apply("#1P9000T1", RobotProfile(), referenceOf), QString("#1P9000T1"));
    }

    // The rows of a list that go clamped, numbered from 1, and the text that names them.
    void checkRows() {
        // Row 2 clamps twice: channel 1 goes from 2400 to 2000, and channel 2 turns from 2100 to
        // 1100 and is held at 1200. Row 3 is not a move, and row 4 takes 700 to 1000.
        const QStringList rows{"#1P1500T10", "#1P2400#2P2100T10", "#MP3=P1", "#1P700T10"};
        const QList<ProfileWire::RowClamp> beyond = ProfileWire::check(rows, limitedAndReversed(), referenceOf);
        // Only rows that clamp are listed, numbered from 1.
        QCOMPARE(beyond.size(), 2);
        QCOMPARE(beyond.at(0).row, 2);
        QCOMPARE(beyond.at(0).clamps.size(), 2);
        QCOMPARE(beyond.at(1).row, 4);
        // A channel's name follows it in parentheses only when it has one, and S2 shows the width
        // after its turn.
        QCOMPARE(ProfileWire::describe(beyond, limitedAndReversed()),
                 QString("2: S1 (Knee) 2400 -> 2000, S2 1100 -> 1200\n4: S1 (Knee) 700 -> 1000"));
        // With a limit of 1, only the first row is listed and the rest are counted as "... +1".
        QCOMPARE(ProfileWire::describe(beyond, limitedAndReversed(), 1),
                 QString("2: S1 (Knee) 2400 -> 2000, S2 1100 -> 1200\n... +1"));
    }

    // The model holds the profile: its limits are the channels' limits, the pose moves inside them unsent.
    void modelTakesTheLimits() {
        ServoModel model;
        // The pulse is set before the profile, so setProfile must pull it into the new limits.
        model.setPulse(1, 2400);
        QSignalSpy changed(&model, &ServoModel::channelChanged);
        model.setProfile(limitedAndReversed());
        QCOMPARE(model.pulse(1), 2000);
        QCOMPARE(model.minimum(1), 1000);
        QCOMPARE(model.label(1), QString("Knee"));
        // An unnamed channel's label falls back to S and its number.
        QCOMPARE(model.label(3), QString("S3"));
        // Only channel 1 moved, so one change is announced, with origin File.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(1).value<ServoModel::Origin>(), ServoModel::File);
        model.setPulse(1, 500);
        QCOMPARE(model.pulse(1), 1000);
        // The master slider is clamped per channel, so channel 1 stops at 2000.
        model.setAllPulses(2500);
        QCOMPARE(model.pulse(1), 2000);
        QCOMPARE(model.toWire("#1P2400T1"), QString("#1P2000T1"));
    }

    // The slider's range is the limits seen from the list: whatever width the model holds for a row's value, its
    // line reaches the robot as the row's own line does.
    void modelRangeIsTheWireRangeSeenFromTheList_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // In the list, a reversed channel's range is the limits turned around the reference. With
        // reference 1500, 1200..1900 becomes 3000-1900..3000-1200 = 1100..1800. With 1600 it
        // becomes 1300..2000.
        QTest::newRow("limited") << 1 << 1500 << 1000 << 2000;
        QTest::newRow("reversed, limits 1200..1900 around 1500") << 2 << 1500 << 1100 << 1800;
        QTest::newRow("reversed, reference moved") << 2 << 1600 << 1300 << 2000;
        // With reference 2200, the turned range is 2500..3200; cut at the servo's 2500, it leaves
        // the single width 2500.
        QTest::newRow("reversed, range cut at the servo range") << 2 << 2200 << 2500 << 2500;
        QTest::newRow("plain channel") << 3 << 1500 << 500 << 2500;
    }
    void modelRangeIsTheWireRangeSeenFromTheList() {
        QFETCH(int, channel);
        QFETCH(int, reference);
        RobotProfile profile = limitedAndReversed();
        RobotProfile::Channel s2 = profile.channel(2);
        // The maximum is raised to 1900 so that the turned range is cut on both sides.
        s2.maximum = 1900;
        profile.setChannel(2, s2);
        ServoModel model;
        model.setProfile(profile);
        model.setReference(channel, reference); // after the profile: the range follows the reference
        QTEST(model.minimum(channel), "min");
        QTEST(model.maximum(channel), "max");
        const auto wire = [&model, channel](int width) {
            return model.toWire(QStringLiteral("#%1P%2T100").arg(channel).arg(width));
        };
        // Every asked width, once the model has clamped it, must produce the same wire line as the
        // asked width does, so the model and the wire clamp alike.
        for (int asked = 500; asked <= 2500; asked += 100) {
            model.setPulse(channel, asked);
            if (model.minimum(channel) < model.maximum(channel)) // a range cut to one width holds it at the servo range
                QCOMPARE(wire(model.pulse(channel)), wire(asked));
        }
    }

    // Rows read back from the board are what the robot received: the list takes them back through the profile,
    // and widths on a limit are named.
    void boardRowsBackToTheList_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("held"); // row:channel:width
        // With reference 1600, the board's 1500 on reversed channel 2 turns back to 3200-1500 =
        // 1700 in the list.
        QTest::newRow("reversed turned back")
            << QStringList{"#1P1600#2P1500T100"} << QStringList{"#1P1600#2P1700T100"} << "";
        // Widths sitting exactly on a limit are named with the board's width. Channel 2's 1200 is
        // reported as 1200, although the list holds 2000.
        QTest::newRow("on the limits") << QStringList{"#1P2000#2P1200T100", "#1P1000T50"}
                                       << QStringList{"#1P2000#2P2000T100", "#1P1000T50"}
                                       << "1:1:2000 1:2:1200 2:1:1000";
        // Non-move rows pass as they are, and unlimited channel 3 at 2500 is not named.
        QTest::newRow("other rows as they are") << QStringList{"#MP3=0001", "#LED-L1#LED-R0", "#3P2500T10"}
                                                << QStringList{"#MP3=0001", "#LED-L1#LED-R0", "#3P2500T10"} << "";
    }
    void boardRowsBackToTheList() {
        QFETCH(QStringList, board);
        ServoModel model;
        model.setProfile(limitedAndReversed());
        // The same reference referenceOf gives channel 2, so the expected turns match those of the
        // wire tests.
        model.setReference(2, 1600);
        const ReadBackRows::Result back = ReadBackRows::toList(board, model);
        QTEST(back.rows, "list");
        QStringList held;
        for (const ReadBackRows::Held &h : back.held)
            held << QStringLiteral("%1:%2:%3").arg(h.row).arg(h.channel).arg(h.width);
        QTEST(held.join(' '), "held");
        // What is loaded sends what the board holds.
        for (int r = 0; r < board.size(); ++r)
            QCOMPARE(model.toWire(back.rows.at(r)), board.at(r));
    }

    // The default profile leaves read-back rows alone.
    void boardRowsUnderTheDefaultProfile() {
        ServoModel model;
        // Both widths sit at the servo's range ends, yet the default profile neither turns them
        // nor names them.
        const QStringList rows{"#1P2500#2P500T10"};
        QCOMPARE(ReadBackRows::toList(rows, model).rows, rows);
        QVERIFY(ReadBackRows::toList(rows, model).held.isEmpty());
    }
};

// The tests run under a core application; no widgets are created.
QTEST_GUILESS_MAIN(TestRobotProfile)
#include "tst_robotprofile.moc"
