// Every line of the session passes the robot profile: played rows and their eased sub-rows, the download's
// lines, a clicked row, the return to the reference pose; a recorder put behind the session sees what the wire
// would, and the session names the rows that go clamped when they start to go.
#include "posing/easing.h"
#include "posing/playback.h"
#include "posing/posecommands.h"
#include "posing/robotprofile.h"
#include "support/sessionrig.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {
RobotProfile kneeLimited() {
    RobotProfile p;
    RobotProfile::Channel knee;
    knee.minimum = 1000;
    knee.maximum = 2000;
    p.setChannel(1, knee);
    RobotProfile::Channel reversed;
    reversed.reverse = true;
    p.setChannel(2, reversed);
    return p;
}
// The widths a line gives channel n.
QList<int> widthsOf(const QStringList &lines, int n) {
    QList<int> out;
    const QRegularExpression re(QStringLiteral("#%1P(\\d+)").arg(n));
    for (const QString &line : lines)
        for (auto it = re.globalMatch(line); it.hasNext();)
            out << it.next().captured(1).toInt();
    return out;
}
} // namespace

class TestProfiledSink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An eased row towards 2400 plays as sub-rows, none of them beyond 2000; S2 goes the other way round.
    void playedAndEasedRowsHeld() {
        SessionRig rig;
        rig.servos.setProfile(kneeLimited());
        rig.sink.open = true;
        rig.session->setEaseStep(20);
        rig.model().setRows({"#1P1500#2P1500T100", "#1P2400#2P1700T200"}, {Easing::Linear, Easing::EaseInOut});
        QSignalSpy told(rig.session.get(), &BoardSession::clampedRows);
        rig.session->playback().btnplayClick();
        QVERIFY(rig.session->playback().isRunning());
        QCOMPARE(told.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.session->playback().isRunning(), 5000);
        const QList<int> knee = widthsOf(rig.sink.sent, 1);
        QVERIFY2(knee.size() > 3, qPrintable(rig.sink.sent.join(' ')));
        for (int w : knee)
            QVERIFY2(w >= 1000 && w <= 2000, qPrintable(rig.sink.sent.join(' ')));
        QCOMPARE(knee.last(), 2000);
        QCOMPARE(widthsOf(rig.sink.sent, 2).last(), 1300);
    }

    // The download's lines and the lines it is verified against are the clamped ones.
    void downloadLinesHeld() {
        SessionRig rig;
        rig.servos.setProfile(kneeLimited());
        rig.model().setTexts({"#1P2400#2P1600T100", "#1P600T100"});
        QCOMPARE(rig.session->sentDownloadLines(), (QStringList{"#1P2000#2P1400T100", "#1P1000T100"}));
        QCOMPARE(rig.session->rowsBeyondLimits().size(), 2);
    }

    // A clicked row and the return to the reference pose go through the profile too; a recorder swapped in
    // later still sees the profile's lines.
    void everyWayOutHeld() {
        SessionRig rig;
        rig.servos.setProfile(kneeLimited());
        rig.model().setTexts({"#1P2400T100"});
        rig.model().setSelectedRow(0);
        rig.senders().timergridbugTimer();
        rig.servos.setReference(1, 2500); // as a stored reference pose may hold
        rig.editor().sendLine(PoseCommands::returnToReferState(rig.servos));
        RecordingSink later;
        rig.session->setCommandSink(&later);
        rig.session->sendData(QStringLiteral("#1P2500T10\r\n"));
        rig.session->setCommandSink(&rig.sink);
        for (int w : widthsOf(rig.sink.sent + later.sent, 1))
            QVERIFY2(w <= 2000, qPrintable((rig.sink.sent + later.sent).join(' ')));
        QCOMPARE(later.sent, QStringList{"#1P2000T10\r\n"});
    }
};

QTEST_GUILESS_MAIN(TestProfiledSink)
#include "tst_profiledsink.moc"
