// The session's board-file operations against the virtual board over TCP on 127.0.0.1: the line each one puts
// on the wire, the board's answer as the walk recognises it, and what the session keeps of the file list.

#include "boardstore.h"
#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "session/boardfiles.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Selects the BoardFiles call that operations() makes; each value has its own case in both
// switches there.
enum class Op { List, Read, Run, Offline, Disable, Delete, Format };

// A DispatcherView whose debug mode is the plain field on, so a test can switch debug mode between
// calls.
struct DebugSwitch : DispatcherView {
    bool on = false;
    bool debugMode() const override { return on; }
};

// One session connected to one board.
struct Rig {
    BoardWithStore board;
    Messages messages;
    BoardSession session{messages};
    DebugSwitch view;
    // Every reply kind the dispatcher recognised, in order, filled by the connection made in
    // start(); it is never cleared on its own.
    QList<Protocol::ReplyKind> replies;

    // The board is started first so its tcpPort is known. The view and the reply connection are
    // set before tcpConnect, so replies from the connection are recorded. Returns false if the
    // board fails to start or the connect fails.
    bool start() {
        if (!board.start())
            return false;
        session.setView(&view);
        // The session is the connection's context, so Qt drops the connection when the session is
        // destroyed.
        QObject::connect(&session.dispatcher(), &ReceiveDispatcher::replyRecognised, &session,
                         [this](Protocol::ReplyKind kind) { replies << kind; });
        session.transport().setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(board.board->tcpPort));
        return session.transport().tcpConnect();
    }
    BoardFiles &files() { return session.boardFiles(); }
    // Polls for up to 5000 ms while processing events. An earlier reply of the same kind also
    // satisfies it, which is why deleteTakesTheFileOutOfTheList clears replies before listing
    // again.
    bool answered(Protocol::ReplyKind kind) {
        return QTest::qWaitFor([&] { return replies.contains(kind); }, 5000);
    }
    // The board has listed its files to the session.
    bool listed() {
        // Waits only when list() reported Sent, and succeeds once the session holds the board's
        // list.
        return files().list() == BoardFiles::Result::Sent &&
               QTest::qWaitFor([&] { return files().hasBoardList(); }, 5000);
    }
};

// Keeps the order of the names, so the comparisons below also check the order of the files.
QStringList names(const QList<Protocol::BoardFile> &files) {
    QStringList out;
    for (const Protocol::BoardFile &f : files)
        out << f.name;
    return out;
}

} // namespace

// Lets QTest::addColumn and QFETCH handle Op.
Q_DECLARE_METATYPE(Op)

class TestBoardFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("reply");
        // -1 marks rows with no reply kind to wait for; the read's end is checked through the
        // dispatcher instead.
        const int none = -1;
        QTest::newRow("list") << Op::List << QString() << QByteArray("#Flist") << int(Protocol::ReplyKind::FileList);
        QTest::newRow("read") << Op::Read << "0.txt" << QByteArray("#FRead-0.txt") << none;
        // The name "1.txt" and the second argument "2" go out as "#1GC2": only the number of the
        // file name reaches the wire.
        QTest::newRow("run twice") << Op::Run << "1.txt" << QByteArray("#1GC2")
                                   << int(Protocol::ReplyKind::GroupFinished);
        // setOffline puts "#Enable" and the same group form as run on one line.
        QTest::newRow("offline twice") << Op::Offline << "0.txt" << QByteArray("#Enable#0GC2")
                                       << int(Protocol::ReplyKind::EnableOk);
        QTest::newRow("disable offline") << Op::Disable << QString() << QByteArray("#Disable")
                                         << int(Protocol::ReplyKind::DisableOk);
        QTest::newRow("delete") << Op::Delete << "1.txt" << QByteArray("#FDel-1.txt")
                                << int(Protocol::ReplyKind::FileDeleted);
        QTest::newRow("format") << Op::Format << QString() << QByteArray("#Format")
                                << int(Protocol::ReplyKind::FormatOk);
    }
    // Each operation sends its one line, and the board does what the line asks.
    void operations() {
        QFETCH(Op, op);
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        // The reply kind travels as an int and is cast back for answered().
        QFETCH(int, reply);
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy rows(&rig.session.dispatcher(), &ReceiveDispatcher::readBackRow);
        QSignalSpy reads(&rig.files(), &BoardFiles::readStarted);
        BoardFiles &files = rig.files();
        // Starts as NotConnected, so an Op with no case fails the Sent check below.
        BoardFiles::Result result = BoardFiles::Result::NotConnected;
        switch (op) {
        case Op::List:
            result = files.list();
            break;
        case Op::Read:
            result = files.read(name);
            break;
        case Op::Run:
            result = files.run(name, QStringLiteral("2"));
            break;
        case Op::Offline:
            result = files.setOffline(name, QStringLiteral("2"));
            break;
        case Op::Disable:
            result = files.disableOffline();
            break;
        case Op::Delete:
            result = files.remove(name);
            break;
        case Op::Format:
            result = files.format();
            break;
        }
        QCOMPARE(result, BoardFiles::Result::Sent);
        if (reply >= 0)
            QVERIFY(rig.answered(Protocol::ReplyKind(reply)));
        // The whole trace must be this one line plus '\n', so the operation sent nothing else;
        // QTRY_COMPARE retries while events arrive.
        QTRY_COMPARE(rig.board.traced(), line + '\n');

        switch (op) {
        case Op::List:
            // desktop.ini is listed like any other file; only its deletion is guarded.
            QCOMPARE(names(files.files()), (QStringList{"0.txt", "1.txt", "desktop.ini"}));
            QVERIFY(files.hasBoardList());
            break;
        case Op::Read:
            QCOMPARE(reads.count(), 1);
            // Waits until Freadbtn reports false, then the read must not have failed.
            QTRY_VERIFY(!rig.session.dispatcher().Freadbtn());
            QVERIFY(!rig.session.dispatcher().readFailed());
            // Reading 0.txt gives two readBackRow emissions; the second emission's second argument
            // is the stored row text.
            QCOMPARE(rows.count(), 2);
            QCOMPARE(rows.at(1).at(1).toString(), QStringLiteral("#2P1100T10"));
            break;
        case Op::Delete:
            // Only the named file goes: 0.txt is still on the board.
            QVERIFY(!rig.board.holds(name));
            QVERIFY(rig.board.holds(QStringLiteral("0.txt")));
            break;
        case Op::Format:
            QVERIFY(!rig.board.holds(QStringLiteral("0.txt")));
            QVERIFY(!rig.board.holds(QStringLiteral("1.txt")));
            break;
        // Run, Offline and Disable are checked only by the line and the reply above.
        default:
            break;
        }
    }

    // A deleted file leaves the list at once, and only that file; a refused deletion leaves it whole.
    void deleteTakesTheFileOutOfTheList() {
        Rig rig;
        QVERIFY(rig.start());
        // Lists first, so there is a list for the deletion to shrink.
        QVERIFY(rig.listed());
        QSignalSpy changed(&rig.files(), &BoardFiles::filesChanged);
        // Refused before sending: SettingsFile comes back and filesChanged is not emitted.
        QCOMPARE(rig.files().remove(QStringLiteral("desktop.ini")), BoardFiles::Result::SettingsFile);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(rig.files().remove(QStringLiteral("0.txt")), BoardFiles::Result::Sent);
        // The local list already lacks 0.txt when remove returns, before FileDeleted arrives.
        QCOMPARE(names(rig.files().files()), (QStringList{"1.txt", "desktop.ini"}));
        QCOMPARE(changed.count(), 1);
        QVERIFY(rig.answered(Protocol::ReplyKind::FileDeleted));
        // The board agrees.
        rig.replies.clear();
        QVERIFY(rig.files().list() == BoardFiles::Result::Sent);
        QVERIFY(rig.answered(Protocol::ReplyKind::FileList));
        QCOMPARE(names(rig.files().files()), (QStringList{"1.txt", "desktop.ini"}));
    }

    void settingsFileGuard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the settings file") << "desktop.ini" << false << true;
        // A name that merely contains the settings file's name is refused as well.
        QTest::newRow("a name holding it") << "xdesktop.ini" << false << true;
        // In debug mode the settings file may be deleted.
        QTest::newRow("the settings file in debug mode") << "desktop.ini" << true << false;
        QTest::newRow("a group") << "1.txt" << false << false;
    }
    // Outside debug mode nothing that names the settings file reaches the board, and the board keeps it.
    void settingsFileGuard() {
        QFETCH(QString, name);
        QFETCH(bool, debug);
        QFETCH(bool, refused);
        Rig rig;
        QVERIFY(rig.start());
        // Set before mayDelete and remove, which both depend on debug mode.
        rig.view.on = debug;
        QCOMPARE(rig.files().mayDelete(name), !refused);
        const BoardFiles::Result result = rig.files().remove(name);
        if (refused) {
            QCOMPARE(result, BoardFiles::Result::SettingsFile);
            // The next line is the first the board sees.
            QCOMPARE(rig.files().disableOffline(), BoardFiles::Result::Sent);
            QVERIFY(rig.answered(Protocol::ReplyKind::DisableOk));
            QCOMPARE(rig.board.traced(), QByteArray("#Disable\n"));
            QVERIFY(rig.board.holds(QStringLiteral("desktop.ini")));
            return;
        }
        QCOMPARE(result, BoardFiles::Result::Sent);
        QVERIFY(rig.answered(Protocol::ReplyKind::FileDeleted));
        // An accepted deletion sends "#FDel-" and the Latin-1 name.
        QCOMPARE(rig.board.traced(), "#FDel-" + name.toLatin1() + '\n');
        QVERIFY(!rig.board.holds(name));
    }

    // Without a link nothing goes out and no read waits for an answer; a group is needed to run one.
    void refusedBeforeTheWire() {
        Messages messages;
        BoardSession session(messages);
        RecordingSink sink;
        // With the sink not open, every operation returns NotConnected.
        sink.open = false;
        session.setCommandSink(&sink);
        BoardFiles &files = session.boardFiles();
        QSignalSpy reads(&files, &BoardFiles::readStarted);
        // The initializer list makes all seven calls, in order, before the loop compares their
        // results.
        for (const BoardFiles::Result r :
             {files.list(), files.read(QStringLiteral("0.txt")),
              files.run(QStringLiteral("0.txt"), QStringLiteral("1")),
              files.setOffline(QStringLiteral("0.txt"), QStringLiteral("1")), files.disableOffline(),
              files.remove(QStringLiteral("0.txt")), files.format()})
            QCOMPARE(r, BoardFiles::Result::NotConnected);
        // A refused read neither sets Freadbtn nor emits readStarted.
        QVERIFY(!session.dispatcher().Freadbtn());
        QCOMPARE(reads.count(), 0);
        sink.open = true;
        // Once the sink is open, a name must be a group file: both "desktop.ini" and the bare "7"
        // answer NotAGroup.
        QCOMPARE(files.run(QStringLiteral("desktop.ini"), QStringLiteral("1")), BoardFiles::Result::NotAGroup);
        QCOMPARE(files.setOffline(QStringLiteral("7"), QStringLiteral("1")), BoardFiles::Result::NotAGroup);
        // When writes fail, remove answers SendFailed; sent stays empty, which also shows that
        // none of the refused calls above wrote anything.
        sink.failWrites = true;
        QCOMPARE(files.remove(QStringLiteral("0.txt")), BoardFiles::Result::SendFailed);
        QVERIFY(sink.sent.isEmpty());
    }
};

// Runs under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestBoardFiles)
#include "tst_boardfiles.moc"
