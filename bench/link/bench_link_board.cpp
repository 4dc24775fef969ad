// The link against the virtual board. Usage: bench_link_board [BOARD] (default: $ZELTRIX_BOARD).
// 1. CPU time of an idle connected link (transport + dispatcher walking on arrival) over 10 s, TCP and pty.
// 2. Time to download a 100-row action group with 0 ms and 20 ms acknowledgement delay, and its ratio to
//    the time the bytes need on the wire at 115200 baud.
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "posing/servomodel.h"
#include "seams/commandrows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {
// A fixed list of rows. A row can be selected only if it is in range, the selected row is always
// 0, and the move time is always "1000".
class Rows : public CommandRows {
public:
    int rowCount() const override { return rows.size(); }
    QString rowText(int row) const override { return rows.value(row); }
    bool selectRow(int row) override { return row >= 0 && row < rows.size(); }
    int selectedRow() const override { return 0; }
    void applyRowToServos(const QString &) override {}
    QString moveTime() const override { return QStringLiteral("1000"); }
    QStringList rows;
};

// User plus system CPU time in seconds. The two microsecond fields are added before dividing, so a
// sum above 1e6 still comes out right.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs an event loop instead of sleeping, so the transport and the dispatcher keep handling
// arrivals while the time passes.
void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Board {
    // Reads stdout until "ready\n" appears or 5 s pass with no new output. port stays empty if
    // there is no "tcp N" line, as in the pty-only case.
    Board(const QString &program, const QStringList &args) {
        proc.start(program, QStringList{QStringLiteral("--store"), store.path()} + args);
        QByteArray out;
        while (!out.contains("ready\n") && proc.waitForReadyRead(5000))
            out += proc.readAllStandardOutput();
        port = QRegularExpression(QStringLiteral("tcp (\\d+)")).match(QString::fromLatin1(out)).captured(1);
        ready = out.contains("ready\n");
    }
    // The board process is killed when the Board goes out of scope, so each benchmark case gets
    // its own board.
    ~Board() {
        proc.kill();
        proc.waitForFinished(3000);
    }
    QTemporaryDir store;
    QProcess proc;
    QString port;
    bool ready = false;
};

bool connectTo(Transport &t, Board &board, bool tcp, const QString &pty) {
    if (tcp) {
        t.setTcpAddress(QStringLiteral("127.0.0.1"), board.port);
        return t.tcpConnect();
    }
    t.setSerialPortName(pty);
    return t.openSerial();
}

// The pty path lies inside a temporary directory and is passed both to the board and to the
// transport.
void idle(const QString &program, bool tcp) {
    QTemporaryDir dir;
    const QString pty = dir.filePath(QStringLiteral("pty"));
    Board board(program, tcp ? QStringList{"--tcp", "0"} : QStringList{"--pty", pty});
    Transport t;
    if (!board.ready || !connectTo(t, board, tcp, pty)) {
        std::printf("idle %-5s: board not available\n", tcp ? "TCP" : "pty");
        return;
    }
    // The transport is both the receive source and the command sink, so the dispatcher walks
    // replies as they arrive.
    ReceiveDispatcher d(&t, &t, nullptr, nullptr, nullptr);
    const double before = cpuSeconds();
    wait(10000);
    const double used = cpuSeconds() - before;
    // used / 10 s * 100 % equals used * 10. For example, 0.05 s of CPU prints as 0.50 %.
    std::printf("idle %-5s: %.3f s CPU in 10 s (%.2f %%)\n", tcp ? "TCP" : "pty", used, used * 10.0);
}

void download(const QString &program, int ackDelay) {
    Board board(program, {"--tcp", "0", "--ack-delay", QString::number(ackDelay)});
    Transport t;
    if (!board.ready || !connectTo(t, board, true, QString())) {
        std::printf("download: board not available\n");
        return;
    }
    Rows rows;
    qint64 bytes = 7 + 7; // "#Down" and "#Stop" with CR LF
    for (int i = 0; i < 100; ++i) {
        // Every row is 25 characters, e.g. "#1P1000#2P1500#3P2000T500", since all values stay four
        // digits for i up to 99. With CR LF that makes 27 bytes, so bytes = 14 + 100 * 27 = 2714.
        rows.rows << QStringLiteral("#1P%1#2P%2#3P%3T500").arg(1000 + i).arg(1500 + i).arg(2000 - i);
        bytes += rows.rows.last().size() + 2;
    }
    ReceiveDispatcher d(&t, &t, &rows, nullptr, nullptr); // walks every reply on arrival
    bool ok = false;
    QEventLoop loop;
    // Connected before the click that starts the download. There is no timeout, so loop.exec()
    // returns only on finished.
    QObject::connect(d.download(), &ActionDownload::finished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    d.download()->btndownClick();
    loop.exec();
    const double secs = timer.nsecsElapsed() / 1e9;
    // 2714 bytes * 10 bits / 115200 is about 0.236 s.
    const double wire = bytes * 10.0 / 115200.0; // 10 bits per byte at 8N1
    std::printf("download 100 rows, ack delay %2d ms: %s in %.2f s; wire time at 115200 baud %.3f s; ratio %.1f\n",
                ackDelay, ok ? "stored" : "FAILED", secs, wire, secs / wire);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.debug=false"));
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZELTRIX_BOARD");
    if (program.isEmpty()) {
        std::printf("usage: bench_link_board BOARD (or set ZELTRIX_BOARD)\n");
        return 1;
    }
    // Each call starts its own board with its own store. The two downloads run before the two idle
    // cases.
    download(program, 0);
    download(program, 20);
    idle(program, true);
    idle(program, false);
    return 0;
}
