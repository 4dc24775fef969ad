// Soak of the link: CYCLES connect/download/disconnect cycles against zeltrix-board, over TCP and over its pty.
// Each cycle opens the board session's transport, downloads a 10-row group through its dispatcher (walked on
// arrival, as the CLI does), closes the transport, and runs "zeltrix-cli download" once. After a warm-up the
// resident memory and the open file descriptors of this process and of the board are compared with those at
// the end.
// Usage: soak_link [CYCLES]      exit 0 when nothing grew, 1 otherwise

#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "support/sessionrig.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The limit on RSS growth in KiB; the number of open descriptors may not grow at all.
constexpr qint64 AllowedGrowthKiB = 4096; // allocator noise; a leak per cycle shows far above it

// The group each cycle downloads.
QStringList tenRows() {
    QStringList rows;
    for (int row = 0; row < 10; ++row)
        rows << QStringLiteral("#1P%1#2P1500T100").arg(1000 + row * 50);
    return rows;
}

struct Usage {
    qint64 rssKiB = 0;
    int fds = 0;
};

// Reads VmRSS from /proc/PID/status; e.g. "VmRSS:   12345 kB" is cut after the key, trimmed and
// split at the space, giving 12345. An unreadable file leaves rssKiB at 0.
Usage usageOf(const QString &pid) {
    Usage u;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                u.rssKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    // The number of entries in /proc/PID/fd is the number of open descriptors.
    u.fds = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    return u;
}

bool download(Transport &transport, ReceiveDispatcher &dispatcher) {
    QEventLoop loop;
    bool ok = false;
    const auto c =
        QObject::connect(dispatcher.download(), &ActionDownload::finished, &loop, [&](bool success, const QString &) {
            ok = success;
            loop.quit();
        });
    // When the download does not start, the loop is skipped and ok stays false, so the cycle
    // counts as failed.
    if (dispatcher.download()->btndownClick() == ActionDownload::Start::Started)
        loop.exec();
    // The handler is dropped before returning, so the dispatcher reused by the next cycle reaches
    // only that cycle's handler.
    QObject::disconnect(c);
    // Waits up to 1000 ms for pending bytes to be written before the caller closes the link.
    transport.flush(1000);
    return ok;
}

bool cliDownload(const QStringList &link, const QString &file, const QString &config) {
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), config);
    cli.setProcessEnvironment(env);
    // The link arguments select TCP or serial and go before the download command; each run is
    // allowed 30 s.
    cli.start(QStringLiteral(ZELTRIX_CLI_PATH), link + QStringList{"download", file});
    return cli.waitForFinished(30000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
}

// One soak over "tcp" or "pty"; answers whether nothing grew.
bool soak(const QString &kind, int cycles) {
    QTemporaryDir dir;
    QProcess board;
    board.start(QStringLiteral(ZELTRIX_BOARD_PATH),
                {"--tcp", "0", "--pty", dir.filePath("link"), "--store", dir.filePath("store")});
    QDir().mkpath(dir.filePath("store"));
    quint16 port = 0;
    QString pty;
    bool ready = false;
    // The port and pty path come from lines before "ready"; the loop ends when 10 s pass without
    // output.
    while (!ready && board.waitForReadyRead(10000)) {
        while (board.canReadLine()) {
            const QByteArray line = board.readLine().trimmed();
            if (line.startsWith("tcp "))
                port = quint16(line.mid(4).toUInt());
            else if (line.startsWith("pty "))
                pty = QString::fromLocal8Bit(line.mid(4));
            else if (line == "ready")
                ready = true;
        }
    }
    if (!ready) {
        std::fprintf(stderr, "zeltrix-board did not start\n");
        return false;
    }
    const QString file = dir.filePath("ten.txt");
    QFile rowsFile(file);
    if (rowsFile.open(QIODevice::WriteOnly)) {
        for (const QString &row : tenRows())
            rowsFile.write((row + "\r\n").toLatin1());
        rowsFile.close();
    }
    // The CLI reaches the board the same way the in-process session does in this soak.
    const QStringList cliLink = kind == QLatin1String("tcp")
                                    ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}
                                    : QStringList{"--serial", pty};

    // One rig serves every cycle; both addresses are set once, and the kind decides which one is
    // opened.
    SessionRig rig(SessionRig::OverTransport);
    rig.model().setTexts(tenRows());
    Transport &transport = rig.transport();
    ReceiveDispatcher &dispatcher = rig.dispatcher();
    transport.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(port));
    transport.setSerialPortName(pty);

    Usage selfBefore, boardBefore;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QString boardPid = QString::number(board.processId());
    // Cycles before this are not measured; the baseline is taken at the start of cycle 10, so 200
    // cycles run 210 times.
    const int warmUp = 10;
    int failures = 0;
    for (int cycle = 0; cycle < warmUp + cycles; ++cycle) {
        if (cycle == warmUp) {
            selfBefore = usageOf(self);
            boardBefore = usageOf(boardPid);
        }
        // A cycle can count up to two failures: the session download and the CLI run.
        const bool open = kind == QLatin1String("tcp") ? transport.tcpConnect() : transport.openSerial();
        if (!open || !download(transport, dispatcher))
            ++failures;
        if (kind == QLatin1String("tcp"))
            transport.tcpDisConnect();
        else
            transport.closeSerial();
        if (!cliDownload(cliLink, file, dir.filePath("config")))
            ++failures;
        // Every fifth cycle the board's store is emptied again, so it does not fill up.
        if (cycle % 5 == 4) {
            // Only *.txt files are removed from the store.
            for (const QString &name : QDir(dir.filePath("store")).entryList({"*.txt"}, QDir::Files))
                QFile::remove(dir.filePath("store/" + name));
        }
        // Lets events queued during the cycle run before the next one starts.
        QCoreApplication::processEvents();
    }
    // Measured while the board still runs; its pid would be gone after terminate.
    const Usage selfAfter = usageOf(self);
    const Usage boardAfter = usageOf(boardPid);
    board.terminate();
    board.waitForFinished(5000);

    // Passes when descriptors did not rise and RSS grew by at most 4096 KiB, e.g. 20000 → 23000
    // KiB is 3000 and passes.
    const bool selfOk = selfAfter.fds <= selfBefore.fds && selfAfter.rssKiB - selfBefore.rssKiB <= AllowedGrowthKiB;
    const bool boardOk =
        boardAfter.fds <= boardBefore.fds && boardAfter.rssKiB - boardBefore.rssKiB <= AllowedGrowthKiB;
    std::printf("%-4s %5d cycles, %d failed | workbench RSS %lld -> %lld KiB, fds %d -> %d | board RSS %lld -> %lld "
                "KiB, fds %d -> %d | %s\n",
                qPrintable(kind), cycles, failures, selfBefore.rssKiB, selfAfter.rssKiB, selfBefore.fds, selfAfter.fds,
                boardBefore.rssKiB, boardAfter.rssKiB, boardBefore.fds, boardAfter.fds,
                failures == 0 && selfOk && boardOk ? "ok" : "GREW OR FAILED");
    std::fflush(stdout);
    return failures == 0 && selfOk && boardOk;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*=false"));
    const int cycles = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    bool ok = soak(QStringLiteral("tcp"), cycles);
    // The pty soak runs even when the TCP soak failed, because soak is called before the && is
    // evaluated.
    ok = soak(QStringLiteral("pty"), cycles) && ok;
    return ok ? 0 : 1;
}
