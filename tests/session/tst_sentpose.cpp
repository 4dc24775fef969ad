// What the robot holds against the pose on screen: the lines that reach the wire, read per channel, and the
// session's sequences (a file, a clicked row, a drag, a preset, Send pose, a new link) over a real TCP link.

#include "posing/cmdrows.h"
#include "posing/layoutstring.h"
#include "posing/posecommands.h"
#include "posing/presetlayouts.h"
#include "posing/sentpose.h"
#include "support/recordingpeer.h"
#include "support/sessionrig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Step { SendPose, OpenFile, ClickRow, Drag3, Preset, Reconnect, Stop, RunGroup };

// An action file of channels 1 to 6 at 1600 (their reference) with one relative row, as the workbench writes it.
QByteArray actionFile() {
    QString layout;
    for (int n = 1; n <= 32; ++n)
        layout += n <= 6 ? QStringLiteral("#%1SV1X5Y5P1600D0").arg(n) : QStringLiteral("#%1SV0X5Y5P1500D0").arg(n);
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<NewDataSet>\r\n  <Table1>\r\n    <ServoPosition>" +
           layout.toLatin1() +
           "</ServoPosition>\r\n  </Table1>\r\n  <Table1>\r\n    <ID>01</ID>\r\n    <Cmd>#1P100#2P-100T500</Cmd>\r\n"
           "  </Table1>\r\n</NewDataSet>\r\n";
}

QList<int> range(int from, int to) {
    QList<int> out;
    for (int n = from; n <= to; ++n)
        out << n;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestSentPose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One channel: texts as they went to the wire, one per write, then the model's pulse width; what the robot
    // holds for the channel (0: unknown) and whether the screen shows something else.
    void wireLines_data() {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("pulse");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("unsent");
        QTest::newRow("nothing sent") << QStringList{} << 1500 << false << 0 << true;
        QTest::newRow("a drag's line") << QStringList{"#1P1600T100\r\n"} << 1600 << false << 1600 << false;
        QTest::newRow("an older width") << QStringList{"#1P1600T100\r\n"} << 1650 << false << 1600 << true;
        QTest::newRow("one of many pairs")
            << QStringList{"#2P900#1P1700#3P1200T1000\r\n"} << 1700 << false << 1700 << false;
        QTest::newRow("the last line counts")
            << QStringList{"#1P1700T100\r\n#1P1800T100\r\n"} << 1800 << false << 1800 << false;
        QTest::newRow("other lines change nothing")
            << QStringList{"#1P1700T100\r\n", "#MP3=0001\r\n", "#LED-L1#LED-R0\r\n", "#Flist\r\n"} << 1700 << false
            << 1700 << false;
        QTest::newRow("download rows are stored, not run")
            << QStringList{"#1P1700T100\r\n", "#Down\r\n", "#1P900T100\r\n", "#Stop\r\n"} << 1700 << false << 1700
            << false;
        QTest::newRow("a move after the download runs")
            << QStringList{"#Down\r\n", "#1P900T100\r\n", "#Stop\r\n", "#1P1100T100\r\n"} << 1100 << false << 1100
            << false;
        QTest::newRow("STOP leaves the servos anywhere")
            << QStringList{"#1P1700T100\r\n", "#STOP\r\n"} << 1700 << false << 0 << true;
        QTest::newRow("a group run leaves them where it ends")
            << QStringList{"#1P1700T100\r\n", "#12GC1\r\n"} << 1700 << false << 0 << true;
        QTest::newRow("offline set runs nothing now")
            << QStringList{"#1P1700T100\r\n", "#Enable#3GC1\r\n"} << 1700 << false << 1700 << false;
        // A reversed channel goes as reference - relative: 1600 on screen is 1400 on the wire.
        QTest::newRow("reversed channel as the wire carries it")
            << QStringList{"#1P1400T100\r\n"} << 1600 << true << 1400 << false;
        QTest::newRow("reversed channel sent unturned")
            << QStringList{"#1P1600T100\r\n"} << 1600 << true << 1600 << true;
    }
    void wireLines() {
        QFETCH(QStringList, written);
        QFETCH(int, pulse);
        QFETCH(bool, reversed);
        QFETCH(int, held);
        QFETCH(bool, unsent);
        ServoModel servos;
        if (reversed) {
            RobotProfile profile;
            RobotProfile::Channel c;
            c.reverse = true;
            profile.setChannel(1, c);
            servos.setProfile(profile);
        }
        SentPose pose(servos);
        QSignalSpy changes(&pose, &SentPose::unsentChanged);
        for (const QString &text : written)
            pose.wireSent(text);
        servos.setPulse(1, pulse, ServoModel::File);
        QCOMPARE(pose.sentWidth(1).value_or(0), held);
        QCOMPARE(pose.isUnsent(1), unsent);
        // A change is announced once per flip; an unsent start that stays unsent announces nothing.
        for (const QList<QVariant> &args : changes)
            QCOMPARE(args.at(0).toInt(), 1);
        if (!changes.isEmpty())
            QCOMPARE(changes.last().at(1).toBool(), unsent);
    }

    // Sequences through the session over a link to a stand-in board on 127.0.0.1, each after connecting: the
    // visible channels whose shown value the robot does not have.
    void sequences_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<int>>("unsent");
        using S = Step;
        QTest::newRow("connected, nothing sent") << QList<Step>{} << range(1, 32);
        QTest::newRow("send pose") << QList<Step>{S::SendPose} << QList<int>{};
        QTest::newRow("open file") << QList<Step>{S::SendPose, S::OpenFile} << range(1, 6);
        QTest::newRow("click a row of channels 1 and 2")
            << QList<Step>{S::SendPose, S::OpenFile, S::ClickRow} << range(3, 6);
        QTest::newRow("drag channel 3") << QList<Step>{S::SendPose, S::OpenFile, S::ClickRow, S::Drag3} << range(4, 6);
        // The arm preset puts 1 to 6 at 1500: 2 (its row) and 4 to 6 (Send pose) hold that already.
        QTest::newRow("preset") << QList<Step>{S::SendPose, S::OpenFile, S::ClickRow, S::Drag3, S::Preset}
                                << QList<int>{1, 3};
        QTest::newRow("send pose after the preset")
            << QList<Step>{S::SendPose, S::OpenFile, S::ClickRow, S::Drag3, S::Preset, S::SendPose} << QList<int>{};
        QTest::newRow("reconnect") << QList<Step>{S::SendPose, S::Reconnect} << range(1, 32);
        QTest::newRow("STOP") << QList<Step>{S::SendPose, S::Stop} << range(1, 32);
        QTest::newRow("a group run") << QList<Step>{S::SendPose, S::RunGroup} << range(1, 32);
    }
    void sequences() {
        QFETCH(QList<Step>, steps);
        QFETCH(QList<int>, unsent);
        RecordingPeer peer;
        QVERIFY(peer.listen());
        SessionRig rig(SessionRig::OverTransport);
        BoardSession &session = *rig.session;
        SentPose &pose = session.sentPose();
        session.transport().setTcpAddress(QStringLiteral("127.0.0.1"), peer.port());
        QVERIFY(session.transport().tcpConnect());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pose.tox"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(actionFile());
        }
        for (const Step step : steps) {
            switch (step) {
            case Step::SendPose:
                QVERIFY(session.editor().sendLine(PoseCommands::allVisibleMove(rig.servos, QStringLiteral("1000"))));
                break;
            case Step::OpenFile:
                QVERIFY(session.actionFiles().OpenConfig(file, true));
                break;
            case Step::ClickRow:
                QCOMPARE(rig.model().rowCount(), 1);
                QVERIFY(session.editor().selectRow(0));
                rig.senders().startRowSend();
                QTRY_COMPARE(pose.sentWidth(1).value_or(0), 1700); // the row, made absolute: 1700 and 1500
                break;
            case Step::Drag3:
                rig.servos.setPulse(3, 1650, ServoModel::User);
                QTRY_COMPARE(pose.sentWidth(3).value_or(0), 1650);
                break;
            case Step::Preset:
                ServoLayout::XMLtoServoXY(rig.servos, session.servocankao(), true,
                                          PresetLayouts::layout(PresetLayouts::Preset::Arm));
                break;
            case Step::Reconnect:
                session.transport().ReCreateTCPClient(); // the link drops
                QVERIFY(!session.isOpen());
                QVERIFY(session.transport().tcpConnect());
                break;
            case Step::Stop:
                session.playback().btnstopClick();
                break;
            case Step::RunGroup:
                QCOMPARE(session.boardFiles().run(QStringLiteral("3.txt"), QStringLiteral("1")),
                         BoardFiles::Result::Sent);
                break;
            }
        }
        QCOMPARE(pose.unsentChannels(true), unsent);
    }
};

QTEST_GUILESS_MAIN(TestSentPose)
#include "tst_sentpose.moc"
