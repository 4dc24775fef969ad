/*
 * Tests ReceiveDispatcher and DelayedSenders against a recording sink and view, with no board.
 * Chunks go to processChunk as a transport would push them. Each test compares what went out, the
 * view's event lines, the entries written to config.ini and the text left in the receive buffer.
 * Table-driven cases share checkReplies, which appends config and read-back entries after the
 * effects, so one list covers the whole walk. Separate tests cover file and settings reads
 * (time-out, size limit, abandonment), the buffer bound, arrival during a prompt, the push source,
 * and the senders that follow servo model changes.
 */
#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/receivedispatcher.h"
#include "linkfakes.h"
#include "posing/servomodel.h"
#include "seams/receivesource.h"
#include "shell/messages.h"
#include "session/appsettings.h"
#include "shell/profilefile.h"
#include "support/sessionrig.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// text cut at pieces - 1 random points (fixed seed), keeping every character.
QStringList randomSplit(const QString &text, int pieces) {
    // The generator is seeded with pieces, so a given piece count always gives the same cuts.
    // bounded(text.size()) yields 0 to size-1, so a cut never falls after the last character and
    // the last piece is never empty.
    QRandomGenerator rng(pieces);
    QList<int> cuts;
    for (int i = 1; i < pieces; ++i)
        cuts << int(rng.bounded(text.size()));
    // Sorting turns the cuts into consecutive ranges. For "abcdef" with cuts 2 and 4 the pieces
    // are "ab", "cd", "ef". A repeated cut, or a cut at 0, yields an empty piece, which
    // processChunk must take in its stride.
    std::sort(cuts.begin(), cuts.end());
    QStringList out;
    int from = 0;
    for (int cut : cuts) {
        out << text.mid(from, cut - from);
        from = cut;
    }
    out << text.mid(from);
    return out;
}

// The session's dispatcher and senders with a recording link and view; English texts.
struct Rig {
    // Both the dispatcher and the senders are attached. The settings store makes confirmed baud
    // rates reach config.ini, which store then reads back.
    Rig() {
        s.session->setView(&view);
        view.attach(d);
        view.attach(senders);
        d.setSettingsPath(dir.filePath(QStringLiteral("set.ini")));
        s.session->setSettingsStore(&settings);
    }
    // Each chunk as the transport pushes it.
    void receiveAll(const QStringList &chunks) {
        // No event loop runs between chunks, so a test sees only what each chunk causes at once.
        for (const QString &chunk : chunks)
            d.processChunk(chunk);
    }
    // The command list's rows, and its selected row (-1: none).
    void setRows(const QStringList &rows, int selected = -1) {
        s.model().setTexts(rows);
        // Selection is set after the texts; -1 leaves no row selected.
        s.model().setSelectedRow(selected);
    }
    QTemporaryDir dir;
    AppSettings settings{dir.filePath(QStringLiteral("config.ini"))}; // what the dispatcher keeps
    ProfileFile store{dir.filePath(QStringLiteral("config.ini"))};     // the file it lands in
    RecordingView view;
    SessionRig s;
    RecordingSink &sink = s.sink;
    ServoModel &servos = s.servos;
    Messages &messages = s.messages;
    ReceiveDispatcher &d = s.dispatcher();
    DelayedSenders &senders = s.senders();
};
} // namespace

class TestDispatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each chunk is what one arrival brings; "sent" and "events" are everything the walk did.
    void replies_data() {
        // setup holds the flags "agf-off" and "fread"; rest is the text that must remain in
        // usbrxdata afterwards.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("rest");

        const QStringList none;
        // A download answer with no download running still gives full progress and the success
        // tip.
        QTest::newRow("download stored 005")
            << "" << QStringList{"Down+OK+005\r\n"} << none
            << QStringList{"progress:100", "label:100%", "work:1", "tip6:Download Success : 5\r\n"} << "";
        // The expected texts pin the formatting: "005" shows as 5, but "120" shows as "+120".
        QTest::newRow("download stored 120")
            << "" << QStringList{"Down+OK+120\r\n"} << none
            << QStringList{"progress:100", "label:100%", "work:1", "tip6:Download Success : +120\r\n"} << "";
        QTest::newRow("download stored, split across chunks")
            << "" << QStringList{"Down+OK+0", "12\r\n"} << none
            << QStringList{"progress:100", "label:100%", "work:1", "tip6:Download Success : 12\r\n"} << "";
        QTest::newRow("file deleted") << "" << QStringList{"FDel+OK\r\n"} << none
                                      << QStringList{"tip1:File deleted successfully"} << "";
        // A baud confirmation also writes its key to config.ini; checkReplies lists that as
        // "config:Baud1=...".
        QTest::newRow("baud 1 confirmed") << "" << QStringList{"Baud1+115200+OK\r\n"} << none
                                          << QStringList{"baud1:115200", "config:Baud1=115200"} << "";
        QTest::newRow("baud 2 confirmed") << "" << QStringList{"Baud2+19200+OK\r\n"} << none
                                          << QStringList{"baud2:19200", "config:Baud2=19200"} << "";
        QTest::newRow("baud confirmation split across chunks")
            << "" << QStringList{"Baud1+1152", "00+OK\r\n"} << none
            << QStringList{"baud1:115200", "config:Baud1=115200"} << "";
        // "Baud1=9600" is the settings-file form, not a confirmation, so it has no effect.
        QTest::newRow("baud line that is no confirmation changes nothing")
            << "" << QStringList{"Baud1=9600\r\n"} << none << QStringList{} << "";
        QTest::newRow("gamepad map stored")
            << "" << QStringList{"PS2+OK\r\n"} << none
            << QStringList{"hide:ps2_set", "tip1:PS2 remote control set successfully"} << "";
        QTest::newRow("gamepad key") << "" << QStringList{"Key=R_1U\r\n"} << none << QStringList{"key:R_1U"} << "";
        QTest::newRow("gamepad key before its CR LF")
            << "" << QStringList{"Key=L_", "UD\r\n"} << none << QStringList{"key:L_UD"} << "";
        QTest::newRow("format started")
            << "" << QStringList{"Format+Start\r\n"} << none
            << QStringList{"tip1:Start formatting, control panel LED will continue to flash, which takes about one "
                           "minute."}
            << "";
        QTest::newRow("format finished") << "" << QStringList{"Format+OK\r\n"} << none
                                         << QStringList{"tip1:Format Success"} << "";
        QTest::newRow("group finished") << "" << QStringList{"AGF\r\n"} << none
                                        << QStringList{"tip6:Action group has finished running"} << "";
        // agfSuppressed is set for this row, so "AGF" is recognised but shows no tip.
        QTest::newRow("group finished, prompt switched off")
            << "agf-off" << QStringList{"AGF\r\n"} << none << QStringList{} << "";
        QTest::newRow("remote map stored")
            << "" << QStringList{"Nrf24L01+OK\r\n"} << none
            << QStringList{"hide:Rectanglenrf24", "tip1:Nrf24L01 remote control settings"} << "";
        QTest::newRow("tilt settings stored")
            << "" << QStringList{"Mpu.1.+OK\r\n"} << none << QStringList{"tip1:Fall sensor set success"} << "";
        QTest::newRow("tilt values") << "" << QStringList{"MPU6050-P:-3,R:12,Y:100\r\n"} << none
                                     << QStringList{"tilt:-3|12|100"} << "";
        QTest::newRow("tilt values split across chunks")
            << "" << QStringList{"MPU6050-P:-3,R:1", "2,Y:100\r\n"} << none << QStringList{"tilt:-3|12|100"} << "";
        QTest::newRow("offline set") << "" << QStringList{"Enable+OK\r\n"} << none
                                     << QStringList{"tip1:Work Offline setting success"} << "";
        QTest::newRow("offline disabled")
            << "" << QStringList{"Disable+OK\r\n"} << none << QStringList{"tip1:Disable Offline Success"} << "";
        QTest::newRow("file list") << "" << QStringList{"Name:0.txt--Size:120--Name:desktop.ini--Size:80--\r\n"} << none
                                   << QStringList{"files:0.txt/120;desktop.ini/80"} << "";
        QTest::newRow("file list split across chunks")
            << "" << QStringList{"Name:0.txt--Si", "ze:120--\r\n"} << none << QStringList{"files:0.txt/120"} << "";
        // "R+OK+" is recognised (recognisedReplies checks its signal) but has no visible effect.
        QTest::newRow("accepted, no action") << "" << QStringList{"R+OK+\r\n"} << none << QStringList{} << "";
        QTest::newRow("unknown line dropped") << "" << QStringList{"garbage\r\n"} << none << QStringList{} << "";
        // Text without its CR LF is neither acted on nor dropped; it stays as the rest.
        QTest::newRow("text without CR LF waits") << "" << QStringList{"Format+"} << none << QStringList{} << "Format+";
        QTest::newRow("start of the next reply survives")
            << "" << QStringList{"FDel+OK\r\nFormat+St", "art\r\n"} << none
            << QStringList{"tip1:File deleted successfully",
                           "tip1:Start formatting, control panel LED will continue to flash, which takes about one "
                           "minute."}
            << "";
        QTest::newRow("stray CR LF and empty lines before a reply")
            << "" << QStringList{"\r\n\r\n", "\r\nEnable+OK\r\n"} << none
            << QStringList{"tip1:Work Offline setting success"} << "";
        QTest::newRow("gamepad key merged before the answer")
            << "" << QStringList{"Key=L_1U\r\nEnable+OK\r\n"} << none
            << QStringList{"key:L_1U", "tip1:Work Offline setting success"} << "";
        QTest::newRow("finished group merged after the answer")
            << "" << QStringList{"Disable+OK\r\nAGF\r\n"} << none
            << QStringList{"tip1:Disable Offline Success", "tip6:Action group has finished running"} << "";
        QTest::newRow("tilt stream around the file list")
            << "" << QStringList{"MPU6050-P:1,R:2,Y:3\r\nName:0.txt--Size:9--\r\nMPU6050-P:4,R:5,Y:6\r\n"} << none
            << QStringList{"tilt:1|2|3", "files:0.txt/9", "tilt:4|5|6"} << "";
        QTest::newRow("format start and end in one chunk, in order")
            << "" << QStringList{"Format+Start\r\nFormat+OK\r\n"} << none
            << QStringList{"tip1:Start formatting, control panel LED will continue to flash, which takes about one "
                           "minute.",
                           "tip1:Format Success"}
            << "";
        // A CR or LF inside a baud line refuses the whole line, so config.ini gains no key even
        // though the line ends in "+OK".
        QTest::newRow("baud rate with a lone CR is refused")
            << "" << QStringList{"Baud1+115200\rHelpUrl=x+OK\r\n"} << none << QStringList{} << "";
        QTest::newRow("baud rate with a lone LF is refused")
            << "" << QStringList{"Baud2+9600\nTcpHost=h+OK\r\n"} << none << QStringList{} << "";
        // A name with a control character is left out of the list and reported in a tip, with the
        // LF written as "\n".
        QTest::newRow("file name with a lone LF is left out")
            << "" << QStringList{"Name:0.txt\nTcpHost=h--Size:1--\r\n"} << none
            << QStringList{"files:", "tip1:1 board file(s) not listed: their names hold control characters: "
                                     "0.txt\\nTcpHost=h"}
            << "";
        QTest::newRow("file size with a control character leaves that file out")
            << "" << QStringList{"Name:0.txt--Size:1\x01--Name:1.txt--Size:2--\r\n"} << none
            << QStringList{"files:1.txt/2",
                           "tip1:1 board file(s) not listed: their names hold control characters: 0.txt"}
            << "";
        // Non-printing characters are written as \x01 and \x7f, and the tip counts both left-out
        // names.
        QTest::newRow("one control character in one name hides no other file")
            << ""
            << QStringList{"Name:0.txt--Size:1--Name:b\x01"
                           "d.txt--Size:2--Name:2.txt--Size:3--Name:\x7f--Size:4--\r\n"}
            << none
            << QStringList{"files:0.txt/1;2.txt/3",
                           "tip1:2 board file(s) not listed: their names hold control characters: b\\x01d.txt, \\x7f"}
            << "";
        QTest::newRow("Chinese file names are kept")
            << "" << QStringList{QString::fromUtf8("Name:动作.txt--Size:12--\r\n")} << none
            << QStringList{QString::fromUtf8("files:动作.txt/12")} << "";
        // "A" as a whole line is no acknowledgement; only a lone "A" chunk during a download
        // requests a row.
        QTest::newRow("A with other text is no stray acknowledgement")
            << "" << QStringList{"A\r\n"} << none << QStringList{} << "";
        QTest::newRow("lone A outside a download is not answered")
            << "" << QStringList{"A", "Key=L_1U\r\n"} << none << QStringList{"key:L_1U"} << "";
        // The "A" of a split "AGF" must wait for the rest of the line and must not act by itself.
        QTest::newRow("AGF split after its A is no stray acknowledgement")
            << "" << QStringList{"A", "GF\r\n"} << none << QStringList{"tip6:Action group has finished running"} << "";
        QTest::newRow("AGF split after AG")
            << "" << QStringList{"AG", "F\r\n"} << none << QStringList{"tip6:Action group has finished running"} << "";

        // File read ("#FRead-3.txt" sent by the setup).
        const QStringList fread{"#FRead-3.txt\r\n"};
        // "#Start" clears the read-back, and rows are numbered 01, 02 in order of arrival.
        QTest::newRow("file read in pieces")
            << "fread" << QStringList{"#Start\r\n#1P1500T1000\r\n#2P16", "00T500\r\n", "#End\r\n"} << fread
            << QStringList{"readback:clear", "rows:01 #1P1500T1000|02 #2P1600T500"} << "";
        // Empty lines inside a read give no row and do not shift the numbering.
        QTest::newRow("file read: empty lines inside are skipped, the walk goes on")
            << "fread" << QStringList{"#Start\r\nX\r\n\r\n\r\nY\r\n#End\r\n"} << fread
            << QStringList{"readback:clear", "rows:01 X|02 Y"} << "";
        QTest::newRow("file read: stray CR LF before the start line")
            << "fread" << QStringList{"\r\n", "#Start\r\nX\r\n#End\r\n"} << fread
            << QStringList{"readback:clear", "rows:01 X"} << "";
        // The effects come first and "rows:" comes last, because checkReplies appends the rows
        // after the walk.
        QTest::newRow("file read: unasked lines before and after are acted on, not rows")
            << "fread" << QStringList{"Key=L_1U\r\n#Start\r\nX\r\nY\r\n#End\r\nAGF\r\nMPU6050-P:1,R:2,Y:3\r\n"}
            << fread
            << QStringList{"key:L_1U", "readback:clear", "tip6:Action group has finished running", "tilt:1|2|3",
                           "rows:01 X|02 Y"}
            << "";
        // An end line cut between CR and LF ends the read only once the LF arrives; the "AGF"
        // after it still acts.
        QTest::newRow("file read: end line cut between its CR and LF")
            << "fread" << QStringList{"#Start\r\nX\r\n#End\r", "\nAGF\r\n"} << fread
            << QStringList{"readback:clear", "tip6:Action group has finished running", "rows:01 X"} << "";
        QTest::newRow("file read: marker line split") << "fread" << QStringList{"#Sta", "rt\r", "\nX\r\n#End\r\n"}
                                                      << fread << QStringList{"readback:clear", "rows:01 X"} << "";
        QTest::newRow("file read: replies after the end are not rows")
            << "fread" << QStringList{"#Start\r\nX\r\n#End\r\nAGF\r\n"} << fread
            << QStringList{"readback:clear", "tip6:Action group has finished running", "rows:01 X"} << "";
    }
    void replies() { checkReplies(); }

    // Board text that only looks like a reply: a file name in the list, a row of a read or of the settings file,
    // a reply with more on its line. Replies are whole lines, and a read's lines are its own.
    void textThatLooksLikeAReply_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("rest");
        const QStringList none;
        // Names that read like replies stay names, because a reply must be a whole line and these
        // sit inside a "Name:" list.
        for (const char *name : {"Baud1+57600+OK.txt", "Baud2+9600+OK", "FDel+OK.txt", "AGF.txt", "Key=x.txt",
                                 "Format+Start.txt", "Format+OK", "PS2+OK", "Down+OK+007.txt", "Enable+OK.txt",
                                 "MPU6050-P:1,R:2,Y:3.txt", "#Start", "A", "R+OK+.txt"}) {
            QTest::addRow("file named %s", name)
                << "" << QStringList{QStringLiteral("Name:0.txt--Size:3--Name:%1--Size:9--\r\n").arg(name)} << none
                << QStringList{QStringLiteral("files:0.txt/3;%1/9").arg(name)} << "";
        }
        QTest::newRow("all five names of the report in one list, split inside a name")
            << ""
            << QStringList{"Name:Baud1+57600+OK.txt--Size:1--Name:FDel+", "OK.txt--Size:2--Name:AGF.txt--Size:3--",
                           "Name:Key=x.txt--Size:4--Name:Format+Start.txt--Size:5--\r\n"}
            << none << QStringList{"files:Baud1+57600+OK.txt/1;FDel+OK.txt/2;AGF.txt/3;Key=x.txt/4;Format+Start.txt/5"}
            << "";
        // Replies with extra text on the same line are dropped, not acted on.
        QTest::newRow("reply with more on its line")
            << "" << QStringList{"AGF.txt\r\nxFDel+OK\r\nFormat+Start now\r\n"} << none << QStringList{} << "";
        QTest::newRow("baud reply with more after +OK")
            << "" << QStringList{"Baud1+57600+OK.txt\r\n"} << none << QStringList{} << "";
        // Stray CRs and surrounding blanks are tolerated around an otherwise whole reply.
        QTest::newRow("stray CR and blanks around a reply")
            << "" << QStringList{"AGF\r\r\n", " Enable+OK \r\n", "Baud1+57600+OK\r\r\n"} << none
            << QStringList{"tip6:Action group has finished running", "tip1:Work Offline setting success",
                           "baud1:57600", "config:Baud1=57600"}
            << "";

        const QStringList fread{"#FRead-3.txt\r\n"};
        // Between "#Start" and "#End" every line is a row, even one that would be a reply outside
        // a read.
        QTest::newRow("file read: rows that read like replies are rows")
            << "fread"
            << QStringList{"#Start\r\n#1P1500T100\r\nKey=L_UD\r\nAGF\r\nMPU6050-P:1,R:2,Y:3\r\nBaud1+57600+OK\r\n"
                           "Name:x--Size:1--\r\nA\r\n#2P900T100\r\n#End\r\n"}
            << fread
            << QStringList{"readback:clear", "rows:01 #1P1500T100|02 Key=L_UD|03 AGF|04 MPU6050-P:1,R:2,Y:3|"
                                             "05 Baud1+57600+OK|06 Name:x--Size:1--|07 A|08 #2P900T100"}
            << "";
        QTest::newRow("file read: rows that read like replies, a byte at a time")
            << "fread" << QString("#Start\r\nAGF\r\nKey=L_UD\r\nA\r\n#End\r\nAGF\r\n").split(QString())
            << fread
            << QStringList{"readback:clear", "tip6:Action group has finished running", "rows:01 AGF|02 Key=L_UD|03 A"}
            << "";
        // Only a line that is exactly "#End" ends a read; "#Endless" and "X End" are rows.
        QTest::newRow("file read: a row that begins like the end line")
            << "fread" << QStringList{"#Start\r\n#End", "less\r\nX End\r\n#End\r\n"} << fread
            << QStringList{"readback:clear", "rows:01 #Endless|02 X End"} << "";
        // "Key=#Start" is taken as a key report with an empty report, not as the start of the
        // read.
        QTest::newRow("file read: a start line with more on it is unasked text")
            << "fread" << QStringList{"Key=#Start\r\n#Start\r\nX\r\n#End\r\n"} << fread
            << QStringList{"key:", "readback:clear", "rows:01 X"} << "";
    }
    void textThatLooksLikeAReply() { checkReplies(); }

    // A settings read keeps every line of the board's file; nothing in it is a reply.
    void settingsLinesAreNoReplies() {
        // The key line before "#Start" acts. Every line inside is stored as it came, with
        // "[Config]" in place of "#Start" and "#End" kept. config.ini gains no Baud1 from the line
        // inside.
        Rig rig;
        QSignalSpy saved(&rig.d, &ReceiveDispatcher::settingsSaved);
        QVERIFY(rig.d.readSettings());
        rig.receiveAll({"Key=L_1U\r\n#Start\r\nBaud1+57600+OK\r\nKey=L_UD\r\nAGF\r\nEnd=1\r\n#End\r\n"});
        QCOMPARE(saved.count(), 1);
        QCOMPARE(rig.view.events, QStringList{"key:L_1U"});
        QFile f(rig.d.settingsPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[Config]\r\nBaud1+57600+OK\r\nKey=L_UD\r\nAGF\r\nEnd=1\r\n#End\r\n"));
        QCOMPARE(rig.store.readString("Config", "Baud1"), QString());
    }

private:
    void checkReplies() {
        QFETCH(QString, setup);
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, events);
        QFETCH(QString, rest);

        Rig rig;
        // Setup flags are applied before anything is fed, so the first chunk already sees them.
        rig.view.agfSuppressed = setup.contains(QLatin1String("agf-off"));
        // readFile sends "#FRead-3.txt", which is why the read rows expect that as sent.
        if (setup.contains(QLatin1String("fread")))
            QVERIFY(rig.d.readFile(QStringLiteral("3.txt")));
        rig.receiveAll(chunks);
        // What went into config.ini, after the effects.
        for (const char *key : {"Baud1", "Baud2"}) {
            const QString value = rig.store.readString(QStringLiteral("Config"), QLatin1String(key));
            if (!value.isEmpty())
                rig.view.events << QStringLiteral("config:%1=%2").arg(QLatin1String(key), value);
        }
        if (!rig.view.readBack.isEmpty())
            rig.view.events << QStringLiteral("rows:") + rig.view.readBack.join(QLatin1Char('|'));
        QCOMPARE(rig.sink.sent, sent);
        QCOMPARE(rig.view.events, events);
        // usbrxdata is the unprocessed remainder of the receive buffer.
        QCOMPARE(rig.d.usbrxdata(), rest);
    }

private Q_SLOTS:
    // What the CLI waits for: one signal per reply acted on, the list, and the end of a file read.
    void recognisedReplies() {
        // Four replies raise four replyRecognised signals in arrival order. The file list raises
        // fileListReceived as well, and a read's end line raises fileReadFinished once.
        Rig rig;
        QSignalSpy kinds(&rig.d, &ReceiveDispatcher::replyRecognised);
        QSignalSpy lists(&rig.d, &ReceiveDispatcher::fileListReceived);
        QSignalSpy readEnd(&rig.d, &ReceiveDispatcher::fileReadFinished);
        rig.receiveAll({QStringLiteral("Baud2+9600+OK\r\n"), QStringLiteral("AGF\r\n"), QStringLiteral("R+OK+\r\n"),
                        QStringLiteral("Name:1.txt--Size:3--\r\n")});
        QCOMPARE(kinds.count(), 4);
        QCOMPARE(kinds.at(0).at(0).value<Protocol::ReplyKind>(), Protocol::ReplyKind::Baud2);
        QCOMPARE(kinds.at(1).at(0).value<Protocol::ReplyKind>(), Protocol::ReplyKind::GroupFinished);
        QCOMPARE(kinds.at(2).at(0).value<Protocol::ReplyKind>(), Protocol::ReplyKind::Accepted);
        QCOMPARE(kinds.at(3).at(0).value<Protocol::ReplyKind>(), Protocol::ReplyKind::FileList);
        QCOMPARE(lists.count(), 1);
        QVERIFY(rig.d.readFile(QStringLiteral("1.txt")));
        rig.receiveAll({QStringLiteral("#Start\r\nX\r\n#End\r\n")});
        QCOMPARE(readEnd.count(), 1);
    }

    void readEndsWithItsEndLine() {
        Rig rig;
        // Freadbtn stays set through the read's rows and is cleared only by the "#End" line.
        QVERIFY(rig.d.readFile(QStringLiteral("3.txt")));
        rig.receiveAll({QStringLiteral("#Start\r\nX\r\n")});
        QVERIFY(rig.d.Freadbtn());
        rig.receiveAll({QStringLiteral("#End\r\n")});
        QVERIFY(!rig.d.Freadbtn());
    }

    void readRefusedWithoutTransport() {
        Rig rig;
        // With the sink closed neither read starts, and neither read flag is set.
        rig.sink.open = false;
        QVERIFY(!rig.d.readFile(QStringLiteral("3.txt")));
        QVERIFY(!rig.d.Freadbtn());
        QVERIFY(!rig.d.readSettings());
        QVERIFY(!rig.d.readsetbtn());
        rig.sink.open = true;
        // Once no read is running, a row-like line is not taken as a read row.
        rig.receiveAll({QStringLiteral("#1P1500T1000\r\n")});
        QVERIFY(rig.view.readBack.isEmpty());
    }

    void settingsRead_data() {
        QTest::addColumn<QStringList>("chunks");
        // Each data row gives the same settings text, cut differently; empty chunks included.
        QTest::newRow("in one piece") << QStringList{
            "#Start\r\nBaud1=115200\r\nBaud2=9600\r\nPS2_L_U=#1GC1\r\n#End\r\n"};
        QTest::newRow("Baud1= line cut by a chunk boundary")
            << QStringList{"#Start\r\nBau", "d1=115200\r\nBaud2=96", "00\r\nPS2_L_U=#1GC1\r\n#E", "nd\r\n"};
        QTest::newRow("end line cut between its CR and LF")
            << QStringList{"#Start\r\nBaud1=115200\r\nBaud2=9600\r\nPS2_L_U=#1GC1\r\n#End\r", "\n"};
        QTest::newRow("empty line inside")
            << QStringList{"#Start\r\nBaud1=115200\r\n\r\nBaud2=9600\r\nPS2_L_U=#1GC1\r\n#End\r\n", "", ""};
    }
    void settingsRead() {
        QFETCH(QStringList, chunks);
        Rig rig;
        DispatcherIntervals iv;
        // A 20 ms apply interval, which QTRY_COMPARE waits past before the panels and config.ini
        // are checked.
        iv.applySettings = 20;
        rig.d.setIntervals(iv);
        QSignalSpy saved(&rig.d, &ReceiveDispatcher::settingsSaved);
        QVERIFY(rig.d.readSettings());
        // A settings read is a file read of "desktop.ini".
        QCOMPARE(rig.sink.sent, QStringList{"#FRead-desktop.ini\r\n"});
        rig.receiveAll(chunks);
        QCOMPARE(saved.count(), 1);
        QVERIFY(!rig.d.readsetbtn());
        QFile f(rig.d.settingsPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[Config]\r\nBaud1=115200\r\nBaud2=9600\r\nPS2_L_U=#1GC1\r\n#End\r\n"));
        // No baud reply was taken from the settings lines.
        QVERIFY(!rig.view.events.join(QLatin1Char(' ')).contains(QLatin1String("baud1:")));
        // A second later the board's settings reach the panels and config.ini.
        QTRY_COMPARE(rig.view.events.filter(QStringLiteral("apply:")), QStringList{"apply:115200|9600|#1GC1"});
        QCOMPARE(rig.store.readString("Config", "Baud1"), QStringLiteral("115200"));
        QCOMPARE(rig.store.readString("Config", "PS2_L_U"), QStringLiteral("#1GC1"));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:") + rig.messages.GetText("ReadSetOK"));
    }

    void settingsReadUnwritableTarget() {
        Rig rig;
        // A path in folders that do not exist, so saving must fail.
        rig.d.setSettingsPath(rig.dir.filePath(QStringLiteral("missing/folder/set.ini")));
        QSignalSpy saved(&rig.d, &ReceiveDispatcher::settingsSaved);
        QVERIFY(rig.d.readSettings());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot write")));
        rig.receiveAll({QStringLiteral("#Start\r\nBaud1=9600\r\n#End\r\n")});
        // Nothing is saved, one tip explains why, and delayreadset is not armed, so nothing is
        // applied later.
        QCOMPARE(saved.count(), 0);
        QCOMPARE(rig.view.events.size(), 1);
        QVERIFY(rig.view.events.first().startsWith(QLatin1String("tip1:")));
        QVERIFY(!rig.d.timer("delayreadset")->isActive());
    }

    // "AGF" whose "A" came alone, however long before the rest: nothing the walk holds may act on that "A". Every
    // timer the walk and its download have running fires before the rest arrives, as if any time had passed.
    void loneAckOutsideADownload_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("idle") << "";
        QTest::newRow("after a finished download") << "download";
        QTest::newRow("after a timed-out download") << "timeout";
        QTest::newRow("file read asked, not begun") << "fread";
    }
    void loneAckOutsideADownload() {
        QFETCH(QString, before);
        Rig rig;
        DispatcherIntervals iv;
        // A 20 ms download time-out, so the "timeout" case ends quickly; the single row keeps
        // every download short.
        iv.downloadTimeout = 20;
        rig.d.setIntervals(iv);
        rig.setRows({"#1P1500T100"});
        if (before == QLatin1String("download")) {
            rig.d.download()->btndownClick();
            rig.receiveAll({"A", "A", "Down+OK+001\r\n"});
        } else if (before == QLatin1String("timeout")) {
            QSignalSpy finished(rig.d.download(), &ActionDownload::finished);
            rig.d.download()->btndownClick();
            QVERIFY(finished.wait(2000));
            QVERIFY(rig.d.download()->Downfiled()); // the board's answer to its "#Stop" is still due
        } else if (before == QLatin1String("fread")) {
            QVERIFY(rig.d.readFile(QStringLiteral("3.txt")));
            // A long read time-out keeps the pending read from being abandoned during the check;
            // readchaoshi is also skipped below when timers are forced.
            rig.d.setReadTimeout(60000);
        }
        const QStringList sentBefore = rig.sink.sent;
        rig.view.events.clear();
        rig.receiveAll({"A"});
        // Every child timer of the dispatcher, plus downchaoshi fetched by name, is gathered so
        // all pending work can be forced to run.
        QList<QTimer *> timers = rig.d.findChildren<QTimer *>();
        timers << rig.d.timer("downchaoshi");
        for (QTimer *t : timers) {
            // Only active timers are restarted, so no work starts that was not already pending. An
            // interval of 0 makes them fire at the next event processing.
            if (t->isActive() && t != rig.d.timer("readchaoshi"))
                t->start(0);
        }
        // Processed twice, so whatever the fired timers queue also gets its turn before the check.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(rig.sink.sent, sentBefore);
        QCOMPARE(rig.view.events, QStringList{});
        // The rest of "AGF" arrives byte by byte; it must send nothing and give only the
        // group-finished tip.
        rig.receiveAll({"G", "F", "\r", "\n"});
        QCOMPARE(rig.sink.sent, sentBefore);
        QCOMPARE(rig.view.events, QStringList{"tip6:Action group has finished running"});
    }

    // A read that stops, or whose link drops, is abandoned with a message: the rows shown so far are marked
    // incomplete, nothing is saved, and what follows is no read line.
    void readAbandoned_data() {
        // A 1 s silence produces the "stalled" text, matching setReadTimeout(1000) below.
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("events");
        const QString stalled = QStringLiteral("tip1:Read abandoned: the board sent no line for 1 s; the rows read "
                                               "so far are incomplete");
        const QString lost =
            QStringLiteral("tip1:Read abandoned: the link was lost; the rows read so far are incomplete");
        QTest::newRow("file read, two rows, then silence")
            << false << "stall" << QStringList{"#Start\r\n#1P1500T100\r\n#2P1600T100\r\n"}
            << QStringList{"readback:clear", "readback:incomplete", stalled};
        QTest::newRow("file read, half a row, then silence")
            << false << "stall" << QStringList{"#Start\r\n#1P1500T100\r\n#2P16"}
            << QStringList{"readback:clear", "readback:incomplete", stalled};
        // With no "#Start" the read-back was never cleared, so only the message appears.
        QTest::newRow("file read, no answer at all") << false << "stall" << QStringList{} << QStringList{stalled};
        QTest::newRow("file read, two rows, link closed")
            << false << "close" << QStringList{"#Start\r\n#1P1500T100\r\n#2P1600T100\r\n"}
            << QStringList{"readback:clear", "readback:incomplete", lost};
        // Settings reads show no read-back entries, only the message.
        QTest::newRow("settings read, then silence")
            << true << "stall" << QStringList{"#Start\r\nBaud1=9600\r\n"} << QStringList{stalled};
        QTest::newRow("settings read, link closed")
            << true << "close" << QStringList{"#Start\r\nBaud1=9600\r\n"} << QStringList{lost};
    }
    void readAbandoned() {
        QFETCH(bool, settings);
        QFETCH(QString, how);
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, events);
        Rig rig;
        rig.d.setReadTimeout(1000);
        QCOMPARE(rig.d.readTimeout(), 1000);
        QSignalSpy finished(&rig.d, &ReceiveDispatcher::fileReadFinished);
        QVERIFY(settings ? rig.d.readSettings() : rig.d.readFile(QStringLiteral("3.txt")));
        QVERIFY(rig.d.timer("readchaoshi")->isActive());
        rig.receiveAll(chunks);
        // After the chunks the read is still running, so abandonment is caused by what follows.
        QVERIFY(rig.d.Freadbtn() || rig.d.readsetbtn());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read abandoned")));
        // A closed link abandons at once. Otherwise QTRY_VERIFY waits, by default up to 5 s, for
        // the 1 s read time-out.
        if (how == QLatin1String("close"))
            rig.d.linkClosed();
        else
            QTRY_VERIFY(!rig.d.Freadbtn() && !rig.d.readsetbtn());
        QVERIFY(!rig.d.Freadbtn() && !rig.d.readsetbtn());
        QVERIFY(rig.d.readFailed());
        QVERIFY(!rig.d.timer("readchaoshi")->isActive());
        QCOMPARE(rig.view.events, events);
        // A file read reports its end even when abandoned; a settings read does not.
        QCOMPARE(finished.count(), settings ? 0 : 1);
        QVERIFY(!QFile::exists(rig.d.settingsPath()));
        // The buffer is emptied too, so a half row such as "#2P16" does not join later text.
        QCOMPARE(rig.d.usbrxdata(), QString());
        // The rest of the file, should it come, is no read and no reply; the next download's "A" is its own.
        rig.view.events.clear();
        rig.setRows({"#1P1500T100"});
        rig.receiveAll({"#3P1700T100\r\n#End\r\n"});
        // Rows shown earlier stay, and the rest of the file adds none. Rows shown equal the first
        // chunk's CR LF count minus one for the "#Start" line.
        // "#Start\r\n#1P1500T100\r\n#2P1600T100\r\n" has 3 CR LFs, giving 2 rows; the half-row
        // chunk has 2, giving 1.
        QCOMPARE(rig.view.readBack.size(), settings || chunks.isEmpty() ? 0 : chunks.first().count("\r\n") - 1);
        // With one row, the new download's "A" sends "#Down", that row and "#Stop".
        QCOMPARE(rig.d.download()->btndownClick(), ActionDownload::Start::Started);
        rig.receiveAll({"A"});
        QCOMPARE(rig.sink.sent.mid(rig.sink.sent.size() - 3),
                 (QStringList{"#Down\r\n", "#1P1500T100\r\n", "#Stop\r\n"}));
    }

    // Lines keep a read alive: the time-out counts from the last line, not from the request.
    void linesKeepTheReadAlive() {
        Rig rig;
        rig.d.setReadTimeout(60000);
        QVERIFY(rig.d.readFile(QStringLiteral("3.txt")));
        // The timer is stopped by hand after each step, so isActive shows whether the step
        // restarted it.
        QTimer *t = rig.d.timer("readchaoshi");
        t->stop();
        rig.receiveAll({"#Start\r\n"});
        QVERIFY(t->isActive());
        t->stop();
        rig.receiveAll({"#1P15"});
        // Half a line does not restart the read time-out.
        QVERIFY(!t->isActive()); // half a line is no line
        rig.receiveAll({"00T100\r\n#End\r\n"});
        // The end line stops the time-out.
        QVERIFY(!t->isActive()); // ended
        QVERIFY(!rig.d.readFailed());
        QCOMPARE(rig.view.readBack, QStringList{"01 #1P1500T100"});
    }

    void bufferIsBounded() {
        Rig rig;
        // Three chunks of 40 × 1024 'x' plus "tail", none holding a line end.
        const QString noise(40 * 1024, QLatin1Char('x'));
        rig.receiveAll({noise, noise, noise + QStringLiteral("tail")});
        // The buffer keeps exactly MaxBuffer characters, dropping the oldest, so the newest text
        // "xtail" survives.
        QCOMPARE(rig.d.usbrxdata().size(), ReceiveDispatcher::MaxBuffer);
        QVERIFY(rig.d.usbrxdata().endsWith(QLatin1String("xtail")));
        // The CR LF completes the noise line and "AGF", which leaves the buffer empty.
        rig.receiveAll({QStringLiteral("\r\nAGF\r\n")});
        QCOMPARE(rig.d.usbrxdata(), QString());
    }

    // A read whose end line never comes ends as a failure with a message instead of growing without limit.
    void readWithoutEndFails_data() {
        QTest::addColumn<bool>("settings");
        QTest::newRow("file read") << false;
        QTest::newRow("settings read") << true;
    }
    void readWithoutEndFails() {
        QFETCH(bool, settings);
        Rig rig;
        // The limit is 64 KiB (65,536 characters). Each batch is 1,000 rows of 13 characters,
        // 13,000 in all: five batches make 65,000, so the limit is passed during the sixth, well
        // inside the loop's ten.
        rig.d.setReadLimit(64 * 1024);
        QSignalSpy finished(&rig.d, &ReceiveDispatcher::fileReadFinished);
        QVERIFY(settings ? rig.d.readSettings() : rig.d.readFile(QStringLiteral("3.txt")));
        const QString lines = QStringLiteral("#1P1500T100\r\n").repeated(1000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read abandoned: too long")));
        rig.receiveAll({QStringLiteral("#Start\r\n")});
        for (int i = 0; i < 10 && (rig.d.readsetbtn() || rig.d.Freadbtn()); ++i)
            rig.receiveAll({lines});
        QVERIFY(!rig.d.readsetbtn());
        QVERIFY(!rig.d.Freadbtn());
        QVERIFY(rig.d.readFailed());
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip1:Read abandoned: the content is too long or has no end line"));
        QCOMPARE(finished.count(), settings ? 0 : 1);
        // Nothing collected is kept, and no settings file is written.
        QVERIFY(rig.d.readsetfilestr().isEmpty());
        QVERIFY(!QFile::exists(rig.d.settingsPath()));
    }

    // A read larger than any bound of the receive side arrives whole, in one chunk or split anywhere.
    void largeReadIsWhole_data() {
        QTest::addColumn<int>("pieces");
        QTest::newRow("one chunk") << 1;
        QTest::newRow("split at random points") << 997;
    }
    void largeReadIsWhole() {
        QFETCH(int, pieces);
        Rig rig;
        QStringList rows;
        // 400 rows of 32 channels each. For example, channel 1 gives "#1P1000" and channel 32
        // gives "#32P1000". This makes the text above 100,000 characters, past the 64 KiB read
        // limit of the previous test.
        for (int r = 0; r < 400; ++r) {
            QString row;
            for (int ch = 1; ch <= 32; ++ch)
                row += QStringLiteral("#%1P%2").arg(ch).arg(1000 + r);
            rows << row + QStringLiteral("T1000");
        }
        // A stray CR LF before "#Start", an empty line before "#End" and an "AGF" after it, so the
        // read's edges are exercised too.
        const QString text = QStringLiteral("\r\n#Start\r\n") + rows.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\n\r\n#End\r\nAGF\r\n");
        QVERIFY(text.size() > 100 * 1000);
        QVERIFY(rig.d.readFile(QStringLiteral("3.txt")));
        rig.receiveAll(randomSplit(text, pieces));
        QVERIFY(!rig.d.Freadbtn());
        QVERIFY(!rig.d.readFailed());
        QCOMPARE(rig.view.readBack.size(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rig.view.readBack.at(r), Protocol::rowNumber(r + 1) + QLatin1Char(' ') + rows.at(r));
        QCOMPARE(rig.view.events.last(), QStringLiteral("tip6:Action group has finished running"));
    }

    // Every reply script gives the same result whether it comes whole, byte by byte or split at random.
    void splitAnywhere_data() {
        // Each script must produce the same events whether it comes whole, one character at a
        // time, or in seven random pieces.
        QTest::addColumn<QString>("script");
        QTest::newRow("answers merged with unasked lines")
            << "\r\nKey=L_1U\r\nEnable+OK\r\nAGF\r\nMPU6050-P:1,R:2,Y:3\r\nName:0.txt--Size:9--\r\n"
               "Baud1+115200+OK\r\nFDel+OK\r\nDisable+OK\r\n";
        QTest::newRow("Chinese names") << QString::fromUtf8("Name:动作.txt--Size:12--\r\nAGF\r\n");
        QTest::newRow("names that look like replies amid unasked lines")
            << "Key=L_1U\r\nName:Baud1+57600+OK.txt--Size:1--Name:FDel+OK.txt--Size:2--Name:AGF.txt--Size:3--"
               "Name:Key=x.txt--Size:4--Name:Format+Start.txt--Size:5--\r\nAGF\r\n\r\n";
    }
    void splitAnywhere() {
        QFETCH(QString, script);
        Rig whole;
        whole.receiveAll({script});
        Rig bytes;
        QStringList single;
        // One QChar per chunk; the Chinese characters used here each fit in one QChar.
        for (const QChar c : script)
            single << QString(c);
        bytes.receiveAll(single);
        Rig random;
        random.receiveAll(randomSplit(script, 7));
        QVERIFY(!whole.view.events.isEmpty());
        QCOMPARE(bytes.view.events, whole.view.events);
        QCOMPARE(random.view.events, whole.view.events);
        // None of these scripts may make the dispatcher send anything.
        QVERIFY(whole.sink.sent.isEmpty() && bytes.sink.sent.isEmpty() && random.sink.sent.isEmpty());
    }

    // Text that arrives while a prompt runs an event loop inside an action joins the walk in its turn.
    void nestedArrivalJoinsTheWalk() {
        // On the first tip it feeds another chunk from inside showTip, as text arriving during a
        // prompt's event loop would. The expected order shows the nested "FDel+OK" is handled
        // after "Enable+OK", which was already in the walk.
        struct NestingView : RecordingView {
            void showTip(PromptKind kind, const QString &text) override {
                RecordingView::showTip(kind, text);
                if (d && events.size() == 1)
                    d->processChunk(QStringLiteral("FDel+OK\r\n"));
            }
            ReceiveDispatcher *d = nullptr;
        } view;
        RecordingSink sink;
        // Built with no source or messages; the prompts then carry keys such as "AGF" and
        // "EnableOK" instead of English texts.
        ReceiveDispatcher d(nullptr, &sink, nullptr, &view, nullptr);
        view.attach(d);
        view.d = &d;
        d.processChunk(QStringLiteral("AGF\r\nEnable+OK\r\n"));
        QCOMPARE(view.events, (QStringList{"tip6:AGF", "tip1:EnableOK", "tip1:FileDelOK"}));
    }

    // The transport pushes what arrives: the dispatcher needs no timer to read, and detaches when it goes.
    void pushedByTheSource() {
        struct PushSource : ReceiveSource {
            // Stores the callback the dispatcher registers when constructed. The final check shows
            // the dispatcher clears it on destruction.
            void setReceiver(Receiver r) override { receiver = std::move(r); }
            Receiver receiver;
        } source;
        RecordingSink sink;
        RecordingView view;
        {
            ReceiveDispatcher d(&source, &sink, nullptr, &view, nullptr);
            view.attach(d);
            QVERIFY(source.receiver);
            // The two pushed halves are joined before "Disable+OK" is acted on, with no timer
            // involved.
            source.receiver(QStringLiteral("Disable+"));
            source.receiver(QStringLiteral("OK\r\n"));
            QCOMPARE(view.events, QStringList{"tip1:DisableOK"});
        }
        QVERIFY(!source.receiver);
    }

    void debugViewGetsEveryChunk() {
        Rig rig;
        // In debug mode every chunk is appended to received as it arrives. The key reply in
        // logText holds the whole line with its CR LF.
        rig.view.debug = true;
        rig.receiveAll({QStringLiteral("Key=L_"), QStringLiteral("UD\r\n")});
        QCOMPARE(rig.view.received, QStringLiteral("Key=L_UD\r\n"));
        QCOMPARE(rig.view.logText, QStringLiteral("Key=L_UD\r\n"));
    }

    void chineseDownloadPrompt() {
        Rig rig;
        // The language switch changes the success text; the group is still "005" shown as 5.
        rig.messages.setLanguage(Messages::Chinese, false);
        rig.receiveAll({QStringLiteral("Down+OK+005\r\n")});
        QCOMPARE(rig.view.events.last(), QString::fromUtf8("tip6:下载完毕 : 5\r\n"));
    }

    // ---- One-shot senders ----

    void servoDragSendsLastServoOnce() {
        Rig rig;
        // The user's changes of the session's model reach the senders by themselves.
        rig.servos.setPulse(6, 900);
        rig.servos.setPulse(5, 1620);
        QCOMPARE(rig.senders.servonum(), 5);
        QTRY_COMPARE(rig.sink.sent, QStringList{"#5P1620T100\r\n"});
        QVERIFY(!rig.senders.timer("delaysend")->isActive());
    }

    // A busy wire holds moves back in the link anyway: each change is handed over at once, so the line that goes
    // out when the wire frees holds the newest position. Drag moves go as moves; a clicked row as a plain line.
    void busyWireTakesEachChange() {
        Rig rig;
        // While the sink is busy, each user change goes straight into moves without the timer, so
        // the newest position goes out when the wire frees.
        rig.sink.busy = true;
        rig.servos.setPulse(5, 1620);
        rig.servos.setPulse(5, 1630);
        QCOMPARE(rig.sink.moves, (QStringList{"#5P1620T100\r\n", "#5P1630T100\r\n"}));
        QVERIFY(!rig.senders.timer("delaysend")->isActive());
        // A Playback change sends nothing.
        rig.servos.setPulse(5, 1640, ServoModel::Playback);
        QCOMPARE(rig.sink.moves.size(), 2);
        rig.sink.busy = false;
        rig.servos.setPulse(5, 1650);
        // Once the wire is free a user change arms delaysend again. The master send's line then
        // goes as a move ending "T1000".
        QVERIFY(rig.senders.timer("delaysend")->isActive());
        rig.senders.startMasterSend();
        QTRY_COMPARE(rig.sink.moves.size(), 3);
        QVERIFY(rig.sink.moves.last().endsWith(QStringLiteral("T1000\r\n")));
        // A clicked row goes out through sent as a plain line, not as a move.
        rig.setRows({QStringLiteral("#5P1700T500")}, 0);
        rig.senders.timergridbugTimer();
        QCOMPARE(rig.sink.sent.last(), QStringLiteral("#5P1700T500\r\n"));
        QCOMPARE(rig.sink.moves.size(), 3);
    }

    // Only the user's changes of the model go out; a pending one goes with the pulse width it had.
    void onlyUserChangesSend() {
        Rig rig;
        // Changes from playback, a file or the board arm no send.
        for (ServoModel::Origin origin : {ServoModel::Playback, ServoModel::File, ServoModel::Board}) {
            rig.senders.ServoChang(5, origin);
            QVERIFY(!rig.senders.timer("delaysend")->isActive());
        }
        rig.servos.setPulse(5, 1620, ServoModel::User);
        rig.servos.setPulse(5, 1700, ServoModel::Playback);
        // The pending user change goes out with its own 1620, although playback has since set
        // 1700.
        rig.senders.delaysendTimer();
        QCOMPARE(rig.sink.sent, QStringList{"#5P1620T100\r\n"});
    }

    void masterSliderSendsVisibleChannels() {
        Rig rig;
        // The time text supplies the "T500". Only channels 1 to 3 are visible, and only channel 2
        // was moved (to 2000), so the others go at centre, 1500.
        rig.s.editor().setTimeText(QStringLiteral("500"));
        for (int ch = 1; ch <= 32; ++ch)
            rig.servos.setVisible(ch, ch <= 3);
        rig.servos.setPulse(2, 2000, ServoModel::File);
        rig.senders.startMasterSend();
        // While the slider moves, the per-servo sends are held back.
        rig.senders.ServoChang(2, ServoModel::User);
        QVERIFY(!rig.senders.timer("delaysend")->isActive());
        rig.senders.startMasterSend();
        QTRY_COMPARE(rig.sink.sent, QStringList{"#1P1500#2P2000#3P1500T500\r\n"});
        // Released afterwards.
        rig.senders.ServoChang(2, ServoModel::User);
        // After the master send has gone out, per-servo changes arm delaysend again.
        QVERIFY(rig.senders.timer("delaysend")->isActive());
    }

    void rowClickSendsRow_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("events");
        // Each row: the selected row, the debug flag, the line expected on the wire and the events
        // expected.
        QTest::newRow("row 1") << 1 << false << QStringList{"#2P900T300\r\n"} << QStringList{};
        QTest::newRow("debug shows the index")
            << 0 << true << QStringList{"#1P600T200\r\n"} << QStringList{"caption:0"};
        // With no selection nothing is sent and the servos stay centred.
        QTest::newRow("no selection") << -1 << false << QStringList{} << QStringList{};
    }
    void rowClickSendsRow() {
        QFETCH(int, selected);
        QFETCH(bool, debug);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, events);
        Rig rig;
        rig.view.debug = debug;
        rig.setRows({"#1P600T200", "#2P900T300"}, selected);
        rig.senders.startRowSend();
        rig.senders.timergridbugTimer();
        QCOMPARE(rig.sink.sent, sent);
        QCOMPARE(rig.view.events, events);
        // The row that went out also posed the channels, as played: no channel line follows it.
        const bool posed =
            rig.servos.pulse(1) != ServoModel::PulseCentre || rig.servos.pulse(2) != ServoModel::PulseCentre;
        QCOMPARE(posed, !sent.isEmpty());
        QVERIFY(!rig.senders.timer("delaysend")->isActive());
    }
};

QTEST_GUILESS_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
