#include "link/delayedsenders.h"
#include "link/transport.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/servomodel.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "support/recordingpeer.h"
#include "support/sessionrig.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {


// What is about to move the robot when STOP is pressed.
enum class Pending { Drag, MasterSlider, RowClick, EditedRow, WaitingMove, PlayingRow };

} // namespace

// QTest::addColumn<Pending> only compiles once Pending is registered as a metatype.
Q_DECLARE_METATYPE(Pending)

// STOP stops everything: after the board's stop command nothing the session was about to send still goes out.
class TestStopEverything : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names one source of a later send; nothingFollowsStop builds that state before
    // pressing STOP.
    void nothingFollowsStop_data() {
        QTest::addColumn<Pending>("pending");
        QTest::newRow("a dragged servo's delayed send") << Pending::Drag;
        QTest::newRow("the master slider's delayed send") << Pending::MasterSlider;
        QTest::newRow("a clicked row's delayed send") << Pending::RowClick;
        QTest::newRow("a row dragged on the curves") << Pending::EditedRow;
        QTest::newRow("a move waiting for a slow wire") << Pending::WaitingMove;
        QTest::newRow("a playing list") << Pending::PlayingRow;
    }
    void nothingFollowsStop() {
        QFETCH(Pending, pending);
        RecordingPeer peer;
        QVERIFY(peer.listen());
        SessionRig rig(SessionRig::OverTransport);
        ServoModel &ch = rig.servos;
        BoardSession &session = *rig.session;
        Transport &link = session.transport();
        link.setTcpAddress("127.0.0.1", peer.port());
        QVERIFY(link.tcpConnect());
        // Polls until the peer has accepted the connection, so later checks of peer.received read
        // an established link.
        QTRY_VERIFY(peer.client);
        // Two rows give a playing list a second line that would follow the first if STOP did not
        // cancel it.
        session.model().setTexts({"#1P1600T1000", "#1P1700T1000"});

        // Holds what the peer may have received before STOP; it stays empty for the timer cases,
        // whose sends are still delayed.
        QByteArray before;
        switch (pending) {
        case Pending::Drag:
            ch.setPulse(1, 1800, ServoModel::User); // the session's senders follow it
            break;
        case Pending::MasterSlider:
            session.senders().startMasterSend();
            break;
        case Pending::RowClick:
            session.senders().startRowSend();
            break;
        case Pending::EditedRow:
            session.senders().startEditedRowSend("#1P1650T1000");
            break;
        case Pending::WaitingMove:
            // At 300 baud the first move still occupies the wire, so the second (1900) is held in
            // the coalescer; only the first line may reach the peer, and the held one must be
            // dropped.
            link.setBaudRate(300); // a line takes about a second on the wire
            QVERIFY(link.sendMove("#1P1800T100\r\n"));
            QVERIFY(link.sendMove("#1P1900T100\r\n"));
            QVERIFY(link.moveCoalescer().hasWaiting());
            before = "#1P1800T100\r\n";
            break;
        case Pending::PlayingRow:
            session.playback().btnplayClick();
            QVERIFY(session.playback().isRunning());
            // Waits until the first row has reached the peer, then snapshots everything so far, so
            // any later row would appear after it.
            QTRY_VERIFY(peer.received.startsWith("#1P1600T1000"));
            before = peer.received;
            break;
        }

        session.playback().btnstopClick();

        // These are the senders' delayed-send timers; an active one would fire a move after STOP.
        for (const char *name : {"delaysend", "TimerMessage", "timergridbug", "rowEditSend"})
            QVERIFY2(!session.senders().timer(name)->isActive(), name);
        QVERIFY(!link.moveCoalescer().hasWaiting());
        QVERIFY(!session.playback().isRunning());
        // Exact equality means any move arriving after the stop line fails the test.
        QTRY_COMPARE(peer.received, before + "#STOP\r\n");
    }
};

QTEST_GUILESS_MAIN(TestStopEverything)
#include "tst_stopeverything.moc"
