/*
 * Drives a BoardEngine directly, without sockets: each test builds a store over a temporary
 * folder, feeds command lines through handleLine and compares the bytes emitted on the reply
 * signal. Replies emitted while a line is being handled come back from exchange. Replies driven by
 * timers (late acknowledgements, the end of a run or a format, tilt reports) land in m_out
 * afterwards and are awaited with QTRY. The store is opened before the engine is made, the engine
 * receives a raw pointer to it, and cleanup destroys the engine first. Data tables cover
 * single-command replies, download handshakes, altered rows and bounds, servo moves and settings
 * persistence.
 */
#include "board/boardengine.h"
#include "board/boardreplies.h"
#include "board/boardstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Lines = QList<QByteArray>;

namespace {
// A missing or unreadable file yields a marker instead of empty bytes, so a comparison against
// expected content fails with a readable difference.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Builds a map command from the prefix and twelve "#<n>K<command>" entries, with n from 1 to 12.
// It takes the given commands in order and uses "#0GC1" for any entry past the list. With prefix
// "#PS2" and {"#1GC1"}, the result begins "#PS2#1K#1GC1#2K#0GC1".
QByteArray gamepadMap(const QByteArray &prefix, const QList<QByteArray> &commands) {
    QByteArray line = prefix;
    for (int i = 0; i < 12; ++i)
        line += "#" + QByteArray::number(i + 1) + "K" + commands.value(i, "#0GC1");
    return line;
}
// The prepared desktop.ini is 12 + 12 + 15 = 39 bytes, the size the file-list row expects.
const QByteArray settingsBytes = "Baud1=9600\r\nBaud2=9600\r\nPS2_L_U=#0GC1\r\n";
} // namespace

// The engine on a store in a temporary folder holding 0.txt, 1.txt, desktop.ini and a file that is not the
// board's; replies are collected as they are emitted.
class TestBoardEngine : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardStore> m_store;
    std::unique_ptr<BoardEngine> m_engine;
    // Holds the concatenation of every reply emitted since the last exchange. m_delays keeps each
    // reply's delay in emission order and is cleared only in init, so it spans engines replaced by
    // start.
    QByteArray m_out;
    QList<int> m_delays;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaces the engine and keeps the store. formatMs and tiltPeriodMs are overwritten whatever
    // the caller passed, so format and tilt tests finish within tens of milliseconds. The
    // assignment destroys any previous engine, so its replies no longer reach this object.
    void start(BoardEngineConfig config = {}) {
        config.formatMs = 20;
        config.tiltPeriodMs = 10;
        m_engine = std::make_unique<BoardEngine>(m_store.get(), config);
        connect(m_engine.get(), &BoardEngine::reply, this, [this](const QByteArray &data, int delayMs) {
            m_out += data;
            m_delays.append(delayMs);
        });
    }
    // Returns only the replies emitted synchronously inside handleLine. Anything a timer emits
    // later is appended to m_out after this returns.
    QByteArray exchange(const Lines &lines) {
        m_out.clear();
        for (const QByteArray &line : lines)
            m_engine->handleLine(line);
        return m_out;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // 0.txt is 24 bytes and 1.txt is 13, so groups 0 and 1 are taken and the next download
        // goes to group 2. notes.txt checks that a name the board does not own is never listed,
        // read or deleted.
        writeFile(path("0.txt"), "#1P1000T10\r\n#2P2000T20\r\n");
        writeFile(path("1.txt"), "#3P1200T100\r\n");
        writeFile(path("desktop.ini"), settingsBytes);
        writeFile(path("notes.txt"), "not the board's\n");
        // The store must be open before start(), which hands its pointer to the engine.
        m_store = std::make_unique<BoardStore>(m_dir->path());
        QVERIFY(m_store->open());
        m_out.clear();
        m_delays.clear();
        start();
    }
    void cleanup() {
        // The engine goes first because it holds a raw pointer to the store, and the store's files
        // live in the temporary folder.
        m_engine.reset();
        m_store.reset();
        m_dir.reset();
    }

    void commandReply_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("reply");
        // The sizes are the byte counts of the files written in init (24, 13, 39); notes.txt does
        // not appear.
        QTest::newRow("file list") << Lines{"#Flist"}
                                   << QByteArray(
                                          "Name:0.txt--Size:24--Name:1.txt--Size:13--Name:desktop.ini--Size:39--\r\n");
        QTest::newRow("read") << Lines{"#FRead-0.txt"} << QByteArray("#Start\r\n#1P1000T10\r\n#2P2000T20\r\n#End\r\n");
        QTest::newRow("read settings") << Lines{"#FRead-desktop.ini"}
                                       << QByteArray("#Start\r\nBaud1=9600\r\nBaud2=9600\r\nPS2_L_U=#0GC1\r\n#End\r\n");
        // A read that cannot be served (missing number, path leaving the folder, foreign name)
        // still answers with an empty #Start/#End frame. The matching deletes answer nothing at
        // all.
        QTest::newRow("read missing") << Lines{"#FRead-7.txt"} << QByteArray("#Start\r\n#End\r\n");
        QTest::newRow("read outside") << Lines{"#FRead-../0.txt"} << QByteArray("#Start\r\n#End\r\n");
        QTest::newRow("read foreign file") << Lines{"#FRead-notes.txt"} << QByteArray("#Start\r\n#End\r\n");
        QTest::newRow("delete") << Lines{"#FDel-1.txt"} << QByteArray("FDel+OK\r\n");
        QTest::newRow("delete missing") << Lines{"#FDel-7.txt"} << QByteArray();
        QTest::newRow("delete outside") << Lines{"#FDel-../x"} << QByteArray();
        QTest::newRow("delete foreign file") << Lines{"#FDel-notes.txt"} << QByteArray();
        QTest::newRow("baud 1") << Lines{"#Baud1=115200"} << QByteArray("Baud1+115200+OK\r\n");
        QTest::newRow("baud 2") << Lines{"#Baud2=38400"} << QByteArray("Baud2+38400+OK\r\n");
        // Only some rates are accepted; 1200 gets no reply.
        QTest::newRow("baud unsupported") << Lines{"#Baud1=1200"} << QByteArray();
        QTest::newRow("gamepad map") << Lines{gamepadMap("#PS2", {})} << QByteArray("PS2+OK\r\n");
        // A map with one key entry instead of twelve is ignored.
        QTest::newRow("gamepad map malformed") << Lines{"#PS2#1K#0GC1"} << QByteArray();
        QTest::newRow("remote map") << Lines{gamepadMap("#Nrf", {})} << QByteArray("Nrf24L01+OK\r\n");
        QTest::newRow("tilt settings") << Lines{"#Mpu.1.-003.+012.05.#0GC1"} << QByteArray("Mpu.1.+OK\r\n");
        QTest::newRow("tilt malformed") << Lines{"#Mpu.1.x"} << QByteArray();
        QTest::newRow("offline") << Lines{"#Enable#1GC2"} << QByteArray("Enable+OK\r\n");
        // Group 9 has no file, so enabling it as the offline group is refused without a reply.
        QTest::newRow("offline missing group") << Lines{"#Enable#9GC1"} << QByteArray();
        QTest::newRow("disable") << Lines{"#Disable"} << QByteArray("Disable+OK\r\n");
        // Starting a download answers with a bare "A" and no line end.
        QTest::newRow("download start") << Lines{"#Down"} << QByteArray("A");
        QTest::newRow("format start") << Lines{"#Format"} << QByteArray("Format+Start\r\n");
        // Servo moves, stops, player and LED commands, tilt stream switches, empty lines and
        // unknown text all produce no reply here.
        QTest::newRow("silent lines") << Lines{"#5P1620T100", "#STOP",          "#Stop",      "#MP3=0001", "#MP3-Pause",
                                               "#LED-L1",     "#LED-L1#LED-R0", "#SMPU6050x", "",          "garbage",
                                               "#NMPU6050"}
                                      << QByteArray();
        QTest::newRow("run missing group") << Lines{"#9GC1"} << QByteArray();
    }
    void commandReply() {
        QFETCH(Lines, lines);
        QTEST(exchange(lines), "reply");
    }

    void download_data() {
        QTest::addColumn<int>("noAckAfter");
        QTest::addColumn<int>("acks");
        // noAckAfter -1 acknowledges everything: "#Down" plus three rows gives 4 A. With 1, only
        // "#Down" and the first row are acknowledged; with 0, only "#Down".
        QTest::newRow("every row") << -1 << 4;
        QTest::newRow("first row only") << 1 << 2;
        QTest::newRow("no row") << 0 << 1;
    }
    // "#Down", three rows, "#Stop": one "A" per step while acknowledging, then the lowest free group.
    void download() {
        QFETCH(int, noAckAfter);
        QFETCH(int, acks);
        BoardEngineConfig config;
        config.noAckAfter = noAckAfter;
        config.ackDelayMs = 5;
        start(config);
        const QByteArray reply = exchange({"#Down", "#1P1500T100", "#MP3=0001", "#2P900#3P2100T200", "#Stop"});
        // Groups 0 and 1 exist, so the download is stored as group 2, and the reply number is
        // zero-padded to three digits.
        QCOMPARE(reply, QByteArray(acks, 'A') + "Down+OK+002\r\n");
        // Every acknowledgement carries ackDelayMs 5; the closing reply carries no delay.
        QCOMPARE(m_delays, QList<int>(acks, 5) << 0);
        QCOMPARE(readFile(path("2.txt")), QByteArray("#1P1500T100\r\n#MP3=0001\r\n#2P900#3P2100T200\r\n"));
        QVERIFY(!m_engine->isDownloading());
        QCOMPARE(m_engine->pulse(1), 1500); // rows are stored, not moved to
        // Channel 2 stays at 1500 even though the third row names #2P900.
        QCOMPARE(m_engine->pulse(2), 1500);
    }

    void downloadFillsTheLowestFreeNumber() {
        // With 0.txt gone, the first download fills number 0. The second finds 0 and 1 taken and
        // uses 2.
        QVERIFY(QFile::remove(path("0.txt")));
        QCOMPARE(exchange({"#Down", "#1P1500T100", "#Stop"}), QByteArray("AADown+OK+000\r\n"));
        QCOMPARE(exchange({"#Down", "#1P1600T100", "#Stop"}), QByteArray("AADown+OK+002\r\n"));
        QCOMPARE(readFile(path("0.txt")), QByteArray("#1P1500T100\r\n"));
    }

    // Commands inside a download are rows; a second "#Down" starts over.
    void downloadTakesCommandsAsRows() {
        // The four A answer, in turn, "#Down", the row "#Flist", the second "#Down" (which
        // discards that row) and "#STOP". Only "#STOP" is stored.
        QCOMPARE(exchange({"#Down", "#Flist", "#Down", "#STOP", "#Stop"}), QByteArray("AAAADown+OK+002\r\n"));
        QCOMPARE(readFile(path("2.txt")), QByteArray("#STOP\r\n"));
    }

    void emptyDownloadStoresNothing() {
        // The single A answers "#Down". No rows means no 2.txt is written, although the reply
        // still names group 2.
        QCOMPARE(exchange({"#Down", "#Stop"}), QByteArray("ADown+OK+002\r\n"));
        QVERIFY(!QFile::exists(path("2.txt")));
    }

    // A board that stopped acknowledging says later with a lone "A" that it still waits; "#Stop" then stores
    // what it received.
    void lateAcknowledgement() {
        BoardEngineConfig config;
        config.noAckAfter = 1;
        config.lateAckMs = 30;
        start(config);
        // With noAckAfter 1, only "#Down" and the first row are acknowledged during the exchange.
        // The third A comes from a timer lateAckMs (30 ms) later.
        QCOMPARE(exchange({"#Down", "#1P1500T100", "#2P1500T100", "#3P1500T100"}), QByteArray("AA"));
        QTRY_COMPARE(m_out, QByteArray("AAA"));
        QCOMPARE(exchange({"#Stop"}), QByteArray("Down+OK+002\r\n"));
        QCOMPARE(readFile(path("2.txt")), QByteArray("#1P1500T100\r\n#2P1500T100\r\n#3P1500T100\r\n"));
    }

    // A faulty store (--store-wrong-row): one row of every download is kept altered, the rest as sent.
    void storeWrongRow_data() {
        QTest::addColumn<int>("wrongRow");
        QTest::addColumn<QByteArray>("stored");
        // wrongRow counts rows from 1. Row 2, "#2P1500T100", has its last digit raised from 0 to
        // 1. Row 3, "#MP3=0009", shows the wrap from 9 to 0. A value of 4 exceeds the three rows,
        // so nothing changes.
        QTest::newRow("second row, last digit up") << 2 << QByteArray("#1P1500T100\r\n#2P1500T101\r\n#MP3=0009\r\n");
        QTest::newRow("a 9 wraps to 0") << 3 << QByteArray("#1P1500T100\r\n#2P1500T100\r\n#MP3=0000\r\n");
        QTest::newRow("beyond the rows: all as sent") << 4 << QByteArray("#1P1500T100\r\n#2P1500T100\r\n#MP3=0009\r\n");
    }
    void storeWrongRow() {
        QFETCH(int, wrongRow);
        QFETCH(QByteArray, stored);
        BoardEngineConfig config;
        config.wrongRow = wrongRow;
        start(config);
        // The altered row still gets its A: "#Down" plus three rows gives four.
        QCOMPARE(exchange({"#Down", "#1P1500T100", "#2P1500T100", "#MP3=0009", "#Stop"}),
                 QByteArray("AAAADown+OK+002\r\n"));
        QCOMPARE(readFile(path("2.txt")), stored);
        QCOMPARE(BoardEngine::alteredRow("#LED-Lx"), QByteArray("#LED-LxX")); // no digit: a mark is added
    }

    void downloadIsBounded_data() {
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<int>("maxBytes");
        // Both limits cut the same sequence: the third row is neither acknowledged nor stored, yet
        // "#Stop" still stores the first two.
        QTest::newRow("rows") << 2 << 1000;
        QTest::newRow("bytes") << 1000 << 13;
    }
    void downloadIsBounded() {
        QFETCH(int, maxRows);
        QFETCH(int, maxBytes);
        BoardEngineConfig config;
        config.maxRows = maxRows;
        config.maxDownloadBytes = maxBytes;
        start(config);
        QCOMPARE(exchange({"#Down", "#1P1T1", "#1P2T1", "#1P3T1", "#Stop"}), QByteArray("AAADown+OK+002\r\n"));
        QCOMPARE(readFile(path("2.txt")), QByteArray("#1P1T1\r\n#1P2T1\r\n"));
    }

    void moves_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("pulses");
        // Channels that were not moved report 1500, as channels 4 and 6 show next to channel 5.
        QTest::newRow("one servo") << Lines{"#5P1620T100"} << QList<int>{5, 4, 6} << QList<int>{1620, 1500, 1500};
        QTest::newRow("all channels") << Lines{"#1P600#16P700#32P2400T1000"} << QList<int>{1, 16, 32}
                                      << QList<int>{600, 700, 2400};
        QTest::newRow("last move wins") << Lines{"#5P1000T100", "#5P1100T100"} << QList<int>{5} << QList<int>{1100};
        // Channel 33 is refused. One bad channel in a line rejects the whole line, so channel 5
        // also stays at 1500.
        QTest::newRow("bad channel changes nothing")
            << Lines{"#33P900T100", "#5P1000#40P900T100"} << QList<int>{5} << QList<int>{1500};
    }
    void moves() {
        QFETCH(Lines, lines);
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, pulses);
        QVERIFY(exchange(lines).isEmpty());
        for (int i = 0; i < channels.size(); ++i)
            QCOMPARE(m_engine->pulse(channels.at(i)), pulses.at(i));
        // The engine reports 32 channels, matching the accepted numbers 1 to 32.
        QCOMPARE(m_engine->pulses().size(), 32);
    }

    // A run moves the servos row by row and reports "AGF" once, after all passes.
    void runGroup() {
        QElapsedTimer clock;
        clock.start();
        // "#0GC2" runs group 0 twice, and starting the run is answered with nothing.
        QVERIFY(exchange({"#0GC2"}).isEmpty());
        QVERIFY(m_engine->isRunningGroup());
        QTRY_COMPARE(m_out, QByteArray("AGF\r\n"));
        QVERIFY(clock.elapsed() >= 60); // two passes of 10 + 20 ms
        // The servos keep what the group set: channel 1 from the first row, channel 2 from the
        // second.
        QCOMPARE(m_engine->pulse(1), 1000);
        QCOMPARE(m_engine->pulse(2), 2000);
        QVERIFY(!m_engine->isRunningGroup());
    }

    void stopEndsRun_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("stop") << QByteArray("#STOP") << QByteArray();
        QTest::newRow("download") << QByteArray("#Down") << QByteArray("A"); // no "AGF" inside the handshake
    }
    void stopEndsRun() {
        QFETCH(QByteArray, line);
        // 999 passes over a row of T100 keep the run going far longer than the test lasts.
        exchange({"#1GC999"});
        QVERIFY(m_engine->isRunningGroup());
        QTEST(exchange({line}), "reply");
        QVERIFY(!m_engine->isRunningGroup());
    }

    // Format: "Format+Start" at once, "Format+OK" later; groups gone, defaults back, other files untouched.
    void format() {
        // Sets an offline group and a baud rate so that the reset of both can be checked.
        exchange({"#Enable#0GC1", "#Baud1=115200"});
        QCOMPARE(exchange({"#Format"}), QByteArray("Format+Start\r\n"));
        QVERIFY(m_engine->isFormatting());
        // While formatting, commands get no reply. The pending Format+OK arrives after formatMs,
        // which start() sets to 20 ms.
        QVERIFY(exchange({"#Flist", "#Down"}).isEmpty()); // busy
        QTRY_COMPARE(m_out, QByteArray("Format+OK\r\n"));
        QVERIFY(!QFile::exists(path("0.txt")));
        QVERIFY(!QFile::exists(path("1.txt")));
        QCOMPARE(readFile(path("notes.txt")), QByteArray("not the board's\n"));
        // desktop.ini is rewritten with the default settings, not deleted.
        QCOMPARE(readFile(path("desktop.ini")), BoardSettingsFile::defaults().toBytes());
        QVERIFY(m_engine->offlineGroup().isEmpty());
        // 204 bytes is the size of the default settings file.
        QCOMPARE(exchange({"#Flist"}), QByteArray("Name:desktop.ini--Size:204--\r\n"));
    }

    // Settings commands land in desktop.ini, which reads back line by line.
    void settingsPersist() {
        exchange({"#Baud2=115200", gamepadMap("#PS2", {"#1GC1", "#2GC1"}), gamepadMap("#Nrf", {"#7GC7"}),
                  "#Mpu.1.-003.+012.05.#0GC1", "#Enable#1GC3"});
        const BoardSettingsFile settings = m_store->settings();
        // Baud2 is changed in place, so the first three lines keep their order.
        QCOMPARE(settings.lines().mid(0, 3), (Lines{"Baud1=9600", "Baud2=115200", "PS2_L_U=#1GC1"}));
        QCOMPARE(settings.value("PS2_L_D"), QStringLiteral("#2GC1"));
        // PS2_R_2 lies past the two given commands, so it takes the filler "#0GC1".
        QCOMPARE(settings.value("PS2_R_2"), QStringLiteral("#0GC1"));
        QCOMPARE(settings.value("Nrf24L01"), QStringLiteral("#7GC7"));
        QCOMPARE(settings.value("MPU_Pitch"), QStringLiteral("-003"));
        QCOMPARE(settings.value("MPU_Command"), QStringLiteral("#0GC1"));
        QCOMPARE(m_engine->offlineGroup(), QStringLiteral("#1GC3"));
        // Reading desktop.ini through the protocol returns the stored lines, each ended by CRLF.
        QVERIFY(exchange({"#FRead-desktop.ini"}).contains("\r\nBaud2=115200\r\nPS2_L_U=#1GC1\r\nPS2_L_D=#2GC1\r\n"));
        exchange({"#Disable"});
        QVERIFY(m_engine->offlineGroup().isEmpty());
    }

    void missingSettingsFileComesBack() {
        QVERIFY(QFile::remove(path("desktop.ini")));
        // A removed settings file is answered with the defaults, in the same frame a normal read
        // produces.
        QCOMPARE(exchange({"#FRead-desktop.ini"}), BoardReplies::fileContent(BoardSettingsFile::defaults().lines()));
    }

    void tiltStream() {
        // The values set before the stream starts appear as P, R and Y in every report.
        m_engine->setTiltValues(-3, 12, 7);
        exchange({"#SMPU6050"});
        QVERIFY(m_engine->isStreamingTilt());
        // With tiltPeriodMs 10 from start(), two reports arrive within a few tens of milliseconds.
        QTRY_VERIFY(m_out.count("MPU6050-P:-3,R:12,Y:7\r\n") >= 2);
        exchange({"#NMPU6050"});
        QVERIFY(!m_engine->isStreamingTilt());
    }

    void unaskedTraffic() {
        // These replies go out without any command. true becomes the D suffix, sendLine adds CRLF,
        // and the lone A has no line end.
        m_engine->sendKeyEvent(QStringLiteral("L_U"), true);
        m_engine->sendLoneAck();
        m_engine->sendLine("R+OK+");
        QCOMPARE(m_out, QByteArray("Key=L_UD\r\nAR+OK+\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestBoardEngine)
#include "tst_boardengine.moc"
