// Rows that would put more than one command, or a wild pulse width, on the wire: every way a row comes into
// the list refuses them with a message naming where they came from, and the transport writes none of them
// to a real peer on 127.0.0.1 even when one is in the list already.
#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "seams/wireline.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "support/recordingpeer.h"
#include "support/recordingsink.h"
#include "support/sessionrig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Registers the refusal and fault enums so they can be QTest column types.
Q_DECLARE_METATYPE(WireLine::Refusal)
Q_DECLARE_METATYPE(RowCheck::Fault)

namespace {

// Where a hostile row comes in.
enum class Source { ToxFile, TextOpened, ImportComplete, ImportRelative, Editor, Clipboard, ReadBack };

} // namespace

// Source sits in an anonymous namespace and also needs registering to be a data column.
Q_DECLARE_METATYPE(Source)

class TestHostileRows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One message table serves the whole test case; initTestCase sets it to English, and the
    // expected prefixes are taken from it.
    Messages m_messages;

    // Gives an empty path if the file cannot be written in full, so the open that follows fails
    // instead of reading a partial file.
    QString writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, away from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_messages.setLanguage(Messages::English, false);
    }

    void wireLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WireLine::Refusal>("refusal");
        using R = WireLine::Refusal;
        QTest::newRow("move line") << "#1P1500#2P900T1000\r\n" << R::None;
        // The trailing CR LF is optional; a line without it is checked the same way.
        QTest::newRow("without CR LF") << "#1P2500T0" << R::None;
        QTest::newRow("other commands") << "#PS2#1K#0GC1#2K#3GC1\r\n" << R::None;
        QTest::newRow("LED, MP3, settings") << "#LED-L1#LED-R0#MP3=0001#Mpu.1.+005.-012.05.#0GC1\r\n" << R::None;
        QTest::newRow("pulse not a number") << "#1Pxx#2P\r\n" << R::MalformedMove;
        QTest::newRow("CR LF inside") << "#1P100T1000\r\n#Format\r\n" << R::ControlCharacter;
        QTest::newRow("LF inside") << "#1P1500T1000\n#Format\r\n" << R::ControlCharacter;
        QTest::newRow("CR inside") << "#1P1500T1000\r#Format" << R::ControlCharacter;
        // Only one CR LF, at the very end, is allowed; a second one counts as a control character
        // inside the line.
        QTest::newRow("two CR LF at the end") << "#1P1500T1000\r\n\r\n" << R::ControlCharacter;
        QTest::newRow("tab") << "#1P1500\tT1000\r\n" << R::ControlCharacter;
        QTest::newRow("escape") << "#1P1500T1000\x1b[2J\r\n" << R::ControlCharacter;
        QTest::newRow("NUL") << QString("#1P1500T10") + QChar(0) + "\r\n" << R::ControlCharacter;
        QTest::newRow("DEL") << "#1P1500T10\x7f\r\n" << R::ControlCharacter;
        // Control characters beyond ASCII, such as NEL and the line separator, are refused too.
        QTest::newRow("NEL") << QString("#1P1500T10") + QChar(0x85) << R::ControlCharacter;
        QTest::newRow("line separator") << QString("#1P1500T10") + QChar(0x2028) + "#Format" << R::ControlCharacter;
        QTest::newRow("pulse 9000") << "#1P9000T1000\r\n" << R::PulseOutOfRange;
        // 499 and 2501 are just outside the accepted widths, and a later move in the line is
        // checked as well as the first; the 2500 in the line without CR LF is accepted.
        QTest::newRow("pulse 499") << "#1P1500#2P499T1000\r\n" << R::PulseOutOfRange;
        QTest::newRow("pulse 2501") << "#2P2501\r\n" << R::PulseOutOfRange;
        // A sign, a number too large for any integer, or leading zeros make the width malformed
        // rather than out of range.
        QTest::newRow("pulse negative") << "#3P-1500T100\r\n" << R::MalformedMove;
        QTest::newRow("pulse signed") << "#1P+2500T100\r\n" << R::MalformedMove;
        QTest::newRow("pulse overflows") << "#3P99999999999999999999T100\r\n" << R::MalformedMove;
        QTest::newRow("pulse with leading zeros") << "#2P00000009001T5\r\n" << R::MalformedMove;
        // A move inside other commands on the same line is still range-checked.
        QTest::newRow("move inside a key map") << "#PS2#1K#1P9000T100#2K#0GC1\r\n" << R::PulseOutOfRange;
    }
    void wireLine() {
        QFETCH(QString, text);
        QFETCH(WireLine::Refusal, refusal);
        QCOMPARE(WireLine::check(text), refusal);
    }

    // The transport writes no refused line to a real peer, says so, and goes on with the next good one.
    void transportRefuses_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("asMove");
        QTest::addColumn<QString>("key");
        QTest::newRow("CR LF") << "#1P100T1000\r\n#Format\r\n" << false << "LineControlChar";
        QTest::newRow("bare LF") << "#1P1500T1000\n#Format\r\n" << false << "LineControlChar";
        QTest::newRow("escape") << "#1P1500\x1bT1000\r\n" << false << "LineControlChar";
        QTest::newRow("pulse 9000") << "#1P9000T1000\r\n" << false << "LinePulseRange";
        QTest::newRow("drag move, pulse 9000") << "#1P9000T100\r\n" << true << "LinePulseRange";
        QTest::newRow("drag move, CR LF") << "#1P1500T100\r\n#Format\r\n" << true << "LineControlChar";
    }
    void transportRefuses() {
        QFETCH(QString, line);
        QFETCH(bool, asMove);
        QFETCH(QString, key);
        RecordingPeer peer;
        QVERIFY(peer.listen());
        Transport transport;
        QSignalSpy prompts(&transport, &Transport::promptRequested);
        transport.setTcpAddress("127.0.0.1", peer.port());
        QVERIFY(transport.tcpConnect());
        // asMove picks sendMove, the drag path, instead of sendData; both must refuse and return
        // false.
        QVERIFY(!(asMove ? transport.sendMove(line) : transport.sendData(line)));
        QCOMPARE(prompts.count(), 1);
        // Argument 1 of the prompt is the message key that names the reason.
        QCOMPARE(prompts.at(0).at(1).toString(), key);
        QVERIFY(transport.sendData("#1P1500T100\r\n"));
        // Only the good line arrives, so nothing of the refused one was written and the connection
        // still works; QTRY_COMPARE waits for the socket to deliver it.
        QTRY_COMPARE(peer.received, QByteArray("#1P1500T100\r\n"));
    }

    void moveTimes_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<RowCheck::Fault>("fault");
        using F = RowCheck::Fault;
        // 65535 is the largest accepted time; 65536, anything larger, a negative time or blanks
        // around it each give a MoveTime fault.
        QTest::newRow("largest") << "#1P1500T65535" << F::None;
        QTest::newRow("zero") << "#1P1500T0" << F::None;
        QTest::newRow("leading zero") << "#1P1500T0500" << F::None;
        // A time that is not a number makes the text no row at all, a different fault from a time
        // out of range.
        QTest::newRow("not a number") << "#1P1500Tabc" << F::NotARow;
        // A row with no time has no time to fault.
        QTest::newRow("no time") << "#LED-L1#LED-R0" << F::None;
        QTest::newRow("one above") << "#1P1500T65536" << F::MoveTime;
        QTest::newRow("near 2^31") << "#1P1500T2147483000" << F::MoveTime;
        QTest::newRow("overflows") << "#1P1500T99999999999" << F::MoveTime;
        QTest::newRow("negative") << "#1P1500T-5" << F::MoveTime;
        QTest::newRow("blanks around") << "#1P1500T 70000 " << F::MoveTime;
        // The tab is reported as a control character, not as a time fault.
        QTest::newRow("tab") << "#1P1500\tT100" << F::ControlCharacter;
    }
    void moveTimes() {
        QFETCH(QString, row);
        QFETCH(RowCheck::Fault, fault);
        QCOMPARE(RowCheck::fault(row), fault);
    }

    // Each way into the list, each hostile row: nothing changes and the message names where and which row.
    void rowsComingIn_data() {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("bad"); // the second row
        // Line breaks inside one row: only the .tox Cmd text, the clipboard and read-back get
        // these cases, since a text file or the editor memo would take them as separate lines.
        const QList<QPair<const char *, QString>> inside{{"CR LF", "#1P100T1000\r\n#Format"},
                                                         {"LF", "#1P100T1000\n#Format"},
                                                         {"CR", "#1P100T1000\r#Format"},
                                                         {"tab", "#1P1500\tT1000"}};
        const QList<QPair<const char *, QString>> inLine{{"tab", "#1P1500\tT1000"},
                                                         {"escape", "#1P1500T1000\x1b#Format"},
                                                         {"NUL", QString("#1P1500T1000") + QChar(0)},
                                                         {"DEL", "#1P1500T1000\x7f"},
                                                         {"NEL", QString("#1P1500T10") + QChar(0x85) + "#Format"}};
        // Times above 65535, up to about 50 minutes, are each refused as a move time.
        const QList<QPair<const char *, QString>> times{{"time 65536", "#1P1500T65536"},
                                                        {"time near 2^31", "#1P1500T2147483000"},
                                                        {"time 50 minutes", "#2P700T3010001"}};
        // Adds one data row per bad row, named after where it comes in and what it is.
        const auto add = [](const char *where, Source s, const QList<QPair<const char *, QString>> &rows) {
            for (const auto &[name, bad] : rows)
                QTest::addRow("%s, %s", where, name) << s << bad;
        };
        // Board commands that are no list rows, and moves the board could read otherwise.
        const QList<QPair<const char *, QString>> commands{
            {"#Format", "#Format"},    {"#FDel", "#FDel-7.txt"},    {"#Down", "#Down"},
            {"#Baud1", "#Baud1=9600"}, {"#Enable", "#Enable#3GC1"}, {"#PS2", "#PS2#1K#1P2500T500"},
            {"group run", "#3GC1"},    {"#STOP", "#STOP"},          {"after a move", "#1P1500T100#Format"}};
        // (A text import drops every blank from its lines first, and relative rows may carry a sign.)
        const QList<QPair<const char *, QString>> absoluteOnly{{"signed width", "#1P+2500T100"}};
        const QList<QPair<const char *, QString>> blank{{"blank in a move", "#1P 2500T100"}};
        add(".tox", Source::ToxFile, inside + times + commands);
        // Only .txt opened, editor, clipboard and read back get the blank case, and the relative
        // import gets neither the blank nor the signed case.
        add(".txt opened", Source::TextOpened, inLine + times + commands + absoluteOnly + blank);
        add(".txt import", Source::ImportComplete, inLine + times + commands + absoluteOnly);
        add(".txt relative import", Source::ImportRelative, inLine + times + commands);
        add("editor", Source::Editor, inLine + times + commands + absoluteOnly + blank);
        add("clipboard", Source::Clipboard, inside + inLine + times + commands + absoluteOnly + blank);
        add("read back", Source::ReadBack, inside + inLine + times + commands + absoluteOnly + blank);
    }
    void rowsComingIn() {
        QFETCH(Source, source);
        QFETCH(QString, bad);
        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        editor.setMessages(&m_messages);
        ActionFiles files(ch, model, cankao);
        files.setMessages(&m_messages);
        // Two rows with row 1 selected: every source must leave exactly these rows.
        const QStringList before{"#1P1000T10", "#1P1100T10"};
        model.setTexts(before);
        model.setSelectedRow(1);
        QStringList texts;
        // The file and editor refusals go into one list, so the count below proves a single
        // message over both signals.
        connect(&files, &ActionFiles::failed, this, [&texts](const QString &t) { texts << t; });
        connect(&editor, &CommandEditor::refused, this, [&texts](const QString &t) { texts << t; });

        const QString good = "#1P1500T100";
        QString where;
        bool taken = true;
        switch (source) {
        case Source::ToxFile: {
            QByteArray cmd = bad.toUtf8();
            // CR, LF and tab are written as XML character references so the parser gives them back
            // raw in the Cmd text; literal line ends would be normalised by XML parsing.
            cmd.replace("\r", "&#13;").replace("\n", "&#10;").replace("\t", "&#9;");
            where = writeFile("hostile.tox", "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P1500D0</ServoPosition>"
                                             "</Table1><Table1><ID>01</ID><Cmd>#1P0T100</Cmd></Table1><Table1>"
                                             "<ID>02</ID><Cmd>" +
                                                 cmd + "</Cmd></Table1></NewDataSet>");
            // The bad row is the second Cmd row; the first Table1 holds only ServoPosition.
            taken = files.MenuopenClick(where);
            break;
        }
        case Source::TextOpened:
            where = writeFile("hostile.lst", (good + "\r\n" + bad + "\r\n").toUtf8());
            taken = files.OpenConfig(where, true);
            break;
        case Source::ImportComplete:
        case Source::ImportRelative:
            where = writeFile("hostile.txt", (good + "\r\n" + bad + "\r\n").toUtf8());
            // The second argument asks for a complete import for ImportComplete and a relative one
            // otherwise.
            taken = files.MenuinputtxtClick(where, source == Source::ImportComplete);
            break;
        case Source::Editor:
            where = m_messages.GetText("SourceEditor");
            taken = editor.Button4Click(good + "\n\n" + bad); // the second line is blank: the memo's line 3
            break;
        case Source::Clipboard:
            where = m_messages.GetText("SourceClipboard");
            editor.ItemReplaceClick(bad);
            // ItemReplaceClick returns nothing, so whether it took the row is judged by whether
            // row 1 changed.
            taken = model.rowText(1) != before.at(1);
            break;
        case Source::ReadBack:
            where = m_messages.GetText("SourceReadBack");
            // loadRows is given the message key of its source, and the expected prefix is that
            // key's English text.
            taken = editor.loadRows({good, bad}, "SourceReadBack");
            break;
        }
        QVERIFY(!taken);
        QCOMPARE(model.texts(), before);
        // No file name is taken over from a refused open.
        QVERIFY(files.FFileName().isEmpty());
        QCOMPARE(texts.size(), 1);
        // The editor counts the blank memo line, so its bad row is 3; every other source reports
        // row 2.
        const int row = source == Source::Editor ? 3 : 2;
        QVERIFY2(texts.first().startsWith(where + QStringLiteral(", row %1: ").arg(row)), qPrintable(texts.first()));
        // The message quotes the bad row through WireLine::shown, the same form used here to match
        // it.
        QVERIFY2(texts.first().contains(WireLine::shown(bad)), qPrintable(texts.first()));
        // A refused row never reaches the sink.
        QVERIFY(sink.sent.isEmpty());
    }

    // The time box: Add, Insert and Change take no time the board refuses.
    void timeBox_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("taken");
        QTest::newRow("largest") << "65535" << true;
        QTest::newRow("one above") << "65536" << false;
        QTest::newRow("near 2^31, pasted") << "2147483000" << false;
        QTest::newRow("pasted with a line break") << "100\r\n#Format" << false;
    }
    void timeBox() {
        QFETCH(QString, time);
        QFETCH(bool, taken);
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor(ch, model, &sink);
        editor.setMessages(&m_messages);
        QSignalSpy refused(&editor, &CommandEditor::refused);
        model.setTexts({"#1P1000T10"});
        model.setSelectedRow(0);
        // The same time text is tried by Add, Insert and Change in turn.
        editor.setTimeText(time);
        editor.btnaddcmdClick();
        editor.btncmdInsertClick();
        editor.btnchangcmdClick();
        if (taken) {
            // Two rows added to the one already there make three, and the row at index 1 carries
            // the new time.
            QCOMPARE(model.count(), 3);
            QVERIFY(model.texts().at(1).endsWith("T" + time));
            QVERIFY(refused.isEmpty());
        } else {
            QCOMPARE(model.texts(), QStringList{"#1P1000T10"});
            // Each of the three clicks is refused on its own, and each message quotes the time
            // text.
            QCOMPARE(refused.count(), 3);
            QVERIFY(refused.at(0).at(0).toString().contains(WireLine::shown(time)));
        }
    }

    // Rows already in the list (put there by code, not by the user) still never reach a real peer: playback
    // ends at the refused row, and neither its second command nor the rows after it go out.
    void listOnTheWire_data() {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("key");
        QTest::newRow("pulse 9000") << "#1P9000T1"
                                    << "LinePulseRange";
    }
    void listOnTheWire() {
        QFETCH(QString, bad);
        QFETCH(QString, key);
        RecordingPeer peer;
        QVERIFY(peer.listen());
        SessionRig rig(SessionRig::OverTransport);
        BoardSession &session = *rig.session;
        QSignalSpy prompts(&session.transport(), &Transport::promptRequested);
        session.transport().setTcpAddress("127.0.0.1", peer.port());
        QVERIFY(session.transport().tcpConnect());
        // The bad row sits between two good ones, so the third row shows whether playback went
        // past it.
        session.model().setTexts({"#1P1500T1", bad, "#1P1600T1"});
        session.playback().btnplayClick();
        // Playback runs on timers, so the test waits until it stops.
        QTRY_VERIFY(!session.playback().isRunning());
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.at(0).at(1).toString(), key);
        // Only the first row reached the peer.
        QTRY_COMPARE(peer.received, QByteArray("#1P1500T1\r\n"));
        QVERIFY(session.sendData("#1P1700T1\r\n")); // the link itself goes on
        QTRY_COMPARE(peer.received, QByteArray("#1P1500T1\r\n#1P1700T1\r\n"));
    }

    // A board command put into the list by code (past every check where rows come in) still never reaches a
    // real peer on a list path: a click sends nothing, playback ends before it with a message, and a download
    // refuses to start, so not even "#Down" goes out.
    void boardCommandRowsStayOffTheWire_data() {
        QTest::addColumn<QString>("bad");
        QTest::newRow("#Format") << "#Format";
        QTest::newRow("#Down") << "#Down";
        QTest::newRow("#FDel") << "#FDel-7.txt";
        QTest::newRow("#Enable") << "#Enable#3GC1";
        QTest::newRow("signed width") << "#1P+2500T1";
        QTest::newRow("CR LF") << "#1P100T1\r\n#Format";
    }
    void boardCommandRowsStayOffTheWire() {
        QFETCH(QString, bad);
        RecordingPeer peer;
        QVERIFY(peer.listen());
        SessionRig rig(SessionRig::OverTransport);
        BoardSession &session = *rig.session;
        QSignalSpy refused(&session.editor(), &CommandEditor::refused);
        session.transport().setTcpAddress("127.0.0.1", peer.port());
        QVERIFY(session.transport().tcpConnect());
        session.model().setTexts({"#1P1500T1", bad, "#1P1600T1"});

        session.model().setSelectedRow(1);
        // With row 1 selected, firing this timer stands for the delayed send a list click makes;
        // it must send nothing.
        session.senders().timergridbugTimer(); // a click's delayed send
        // The download is refused before it starts because of the row.
        QCOMPARE(session.dispatcher().download()->btndownClick(), ActionDownload::Start::RefusedRow);

        session.playback().btnplayClick();
        QTRY_VERIFY(!session.playback().isRunning());
        // Across the click, the download and the playback, only one refusal is signalled.
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.at(0).at(0).toString().contains(WireLine::shown(bad)));
        QVERIFY(session.sendData("#1P1700T1\r\n")); // the link itself goes on
        // The peer sees the first list row and the manual send, nothing from the bad row or the
        // row after it.
        QTRY_COMPARE(peer.received, QByteArray("#1P1500T1\r\n#1P1700T1\r\n"));
    }

    // #1SV1X5Y5P9000D0: a reference pose of 9000 becomes 2500 on opening, said once, and no row built on it
    // leaves the servo range.
    void referencePoseClampedOnOpen() {
        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        ActionFiles files(ch, model, cankao);
        files.setMessages(&m_messages);
        QSignalSpy notices(&files, &ActionFiles::notice);
        QSignalSpy failures(&files, &ActionFiles::failed);
        // Channel 1's reference of 9000 is above the range and channel 2's 100 is below it;
        // channel 3's is within it.
        const QString path = writeFile("wild.tox", "<NewDataSet><Table1><ServoPosition>#1SV1X5Y5P9000D0#2SV1X9Y5P100D0"
                                                   "#3SV1X9Y9P1600D100</ServoPosition></Table1><Table1><ID>01</ID>"
                                                   "<Cmd>#1P0#2P0#3P0T1000</Cmd></Table1></NewDataSet>");
        QVERIFY(files.MenuopenClick(path));
        QVERIFY(failures.isEmpty());
        // A single notice names both clamped channels, 1 and 2.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(),
                 m_messages.GetText("ReferenceClamped").arg(path, QStringLiteral("1, 2")));
        // 9000 is clamped to 2500 and 100 to 500.
        QCOMPARE(cankao.at(1), 2500);
        QCOMPARE(cankao.at(2), 500);
        QCOMPARE(cankao.at(3), 1500);
        // The row's pulses of 0 come out as the clamped reference values, so the opened row stays
        // inside the servo range.
        QCOMPARE(model.texts(), QStringList{"#1P2500#2P500#3P1500T1000"});
        // The opened row passes the transport's line check.
        QCOMPARE(WireLine::check(model.rowText(0) + "\r\n"), WireLine::Refusal::None);
    }
};

QTEST_GUILESS_MAIN(TestHostileRows)
#include "tst_hostilerows.moc"
