// A 5 s slider drag on a 9600-baud wire against the virtual board (zeltrix-board --baud 9600), over TCP and a
// pty, with the move lines paced and coalesced by the link ("after") and written as they come ("before").
// Usage: bench_slowdrag [RUNS=3] [DRAG_MS=5000] [BOARD] (default board: $ZELTRIX_BOARD or next to this program).
// Prints per case: the time from the last slider change until the board has the final position (median and
// worst of RUNS, goal <= 2 line times), lines the board got, and positions older than the one before (goal 0).
#include "link/delayedsenders.h"
#include "link/transport.h"
#include "support/sessionrig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// Used for the board's --baud, the link's baud rate and the computed line time, so all three
// agree.
constexpr int Baud = 9600;

// The link as it was: every move written at once, nothing waits.
class Unpaced : public CommandSink {
public:
    explicit Unpaced(Transport &t) : m_t(t) {}
    // Forwards each line straight to the transport, so the link's pacing and coalescing are
    // bypassed.
    bool sendData(const QString &text) override { return m_t.sendData(text); }
    bool isOpen() const override { return m_t.isOpen(); }

private:
    // The transport must outlive this sink. drag() detaches the sink before it returns.
    Transport &m_t;
};

// Collects the board's trace output as lines, each stamped with the shared clock's time at the
// moment it was read.
struct Board {
    QProcess proc;
    // Must point to a running clock before start(), because the output slot reads it.
    QElapsedTimer *clock = nullptr;
    QList<QPair<qint64, QByteArray>> lines; // arrival time (ns), text
    QByteArray partial;
    quint16 port = 0;
    QString pty;

    bool start(const QString &program, const QString &dir) {
        proc.setProgram(program);
        proc.setArguments({"--tcp", "0", "--pty", dir + "/tty", "--baud", QString::number(Baud), "--store", dir,
                           "--trace", "/dev/stdout"});
        proc.setProcessChannelMode(QProcess::SeparateChannels);
        proc.setStandardErrorFile(QProcess::nullDevice());
        // Every complete line in one read gets the same arrival time. An unfinished tail waits in
        // partial for the next read.
        QObject::connect(&proc, &QProcess::readyReadStandardOutput, [this] {
            const qint64 t = clock->nsecsElapsed();
            partial += proc.readAllStandardOutput();
            qsizetype nl;
            while ((nl = partial.indexOf('\n')) >= 0) {
                lines.append({t, partial.left(nl).trimmed()});
                partial.remove(0, nl + 1);
            }
        });
        proc.start();
        QElapsedTimer wait;
        wait.start();
        // Scans all lines collected so far, for up to 10 s. It takes the port and pty as they
        // appear and returns true as soon as "ready" is seen.
        while (wait.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            for (const auto &l : lines) {
                if (l.second.startsWith("tcp "))
                    port = quint16(l.second.mid(4).toUInt());
                if (l.second.startsWith("pty "))
                    pty = QString::fromLocal8Bit(l.second.mid(4));
                if (l.second == "ready")
                    return true;
            }
        }
        return false;
    }
};

struct Result {
    // -1 means the final position never reached the board within the wait.
    double lagMs = -1;
    int received = 0;
    int older = 0;
    int changes = 0;
};

// The session's senders drag one channel; its lines go out through the transport (paced) or unpaced.
Result drag(Board &board, SessionRig &rig, bool paced, int channel, int dragMs) {
    ServoModel &servos = rig.servos;
    DelayedSenders &senders = rig.senders();
    Unpaced unpaced(rig.transport());
    // When paced, nullptr is passed, so the Unpaced sink is not used. When unpaced, every move
    // line goes through the Unpaced sink.
    rig.session->setCommandSink(paced ? nullptr : &unpaced);
    const QByteArray prefix = "#" + QByteArray::number(channel) + "P";
    // Clears the trace so that only this run's lines are counted and searched.
    board.lines.clear();

    // The hand moves the slider from 500 to 2500 in dragMs; the slider reports each new value (a 1 ms mouse).
    Result r;
    QElapsedTimer hand;
    qint64 lastChange = 0;
    int pulse = 500;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 ms = hand.elapsed();
        // Rises linearly from 500 to 2500. Example: with dragMs 5000 and ms 1250, want is 500 +
        // 1250 * 2000 / 5000 = 1000. A value is sent only when it changes.
        const int want = int(500 + qMin<qint64>(ms, dragMs) * 2000 / dragMs);
        if (want != pulse) {
            pulse = want;
            servos.setPulse(channel, pulse);
            senders.ServoChang(channel, ServoModel::User);
            // Measured on the board's clock, so it can be compared with the arrival times of the
            // trace lines.
            lastChange = board.clock->nsecsElapsed();
            ++r.changes;
        }
        // The tick that stops the loop has already set pulse to 2500, since ms is capped at
        // dragMs.
        if (ms >= dragMs) {
            tick.stop();
            loop.quit();
        }
    });
    hand.start();
    tick.start();
    loop.exec();

    // The line the board must get last, e.g. "#3P2500T100".
    const QByteArray last = prefix + QByteArray::number(pulse) + "T100";
    QElapsedTimer wait;
    wait.start();
    qint64 gotAt = -1;
    // Waits up to 60 s, rescanning the whole trace after each pass of events. The latest matching
    // line seen in that pass gives the time.
    while (gotAt < 0 && wait.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        for (const auto &l : board.lines) {
            if (l.second == last)
                gotAt = l.first;
        }
    }
    // During the drag the pulse only rises, so any position below the one before it counts as
    // older. previous starts at 0, so the first line never counts.
    int previous = 0;
    for (const auto &l : board.lines) {
        if (!l.second.startsWith(prefix))
            continue;
        ++r.received;
        // Takes the pulse from a line. Example: "#3P1234T100" loses the prefix "#3P", splits at
        // 'T' and gives 1234.
        const int p = l.second.mid(prefix.size()).split('T').value(0).toInt();
        if (p < previous)
            ++r.older;
        previous = p;
    }
    // The gap in nanoseconds between the last slider change and the final line's arrival, given in
    // ms.
    if (gotAt >= 0)
        r.lagMs = (gotAt - lastChange) / 1e6;
    rig.session->setCommandSink(nullptr); // unpaced goes now
    return r;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 3;
    // At least 1 run and at least 100 ms of drag, which keeps the division by dragMs in drag()
    // above zero.
    const int dragMs = args.size() > 2 ? qMax(100, args.at(2).toInt()) : 5000;
    QString program = args.size() > 3 ? args.at(3) : qEnvironmentVariable("ZELTRIX_BOARD");
    if (program.isEmpty())
        program = QDir(app.applicationDirPath()).filePath(QStringLiteral("../bin/zeltrix-board"));
    if (!QFileInfo(program).isExecutable())
        program = QDir(app.applicationDirPath()).filePath(QStringLiteral("zeltrix-board"));

    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    Board board;
    board.clock = &clock;
    if (!dir.isValid() || !board.start(program, dir.path())) {
        std::fprintf(stderr, "bench_slowdrag: cannot start the board (%s)\n", qPrintable(program));
        return 1;
    }
    // 13 characters * 10 bits * 1000 / 9600 is about 13.5 ms per line, so the goal is about 27.1
    // ms.
    const double lineMs = 13 * 10 * 1000.0 / Baud; // "#5P1500T100" CR LF
    std::printf("slider drag of %d ms at %d baud, slider events up to every 1 ms; line time %.1f ms, goal: "
                "final position <= %.1f ms (2 line times) after the last change, 0 older positions\n",
                dragMs, Baud, lineMs, 2 * lineMs);
    int channel = 1;
    for (const bool tcp : {true, false}) {
        // Each transport gets a fresh rig, while the board and its clock are shared across all
        // cases.
        SessionRig rig(SessionRig::OverTransport);
        Transport &link = rig.transport();
        link.setBaudRate(Baud);
        bool open = false;
        if (tcp) {
            link.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(board.port));
            open = link.tcpConnect();
        } else {
            link.setSerialPortName(board.pty);
            open = link.openSerial();
        }
        if (!open) {
            std::fprintf(stderr, "bench_slowdrag: cannot open the %s link\n", tcp ? "TCP" : "pty");
            return 1;
        }
        for (const bool paced : {false, true}) {
            QList<double> lags;
            int received = 0, older = 0, changes = 0;
            bool lost = false;
            for (int i = 0; i < runs; ++i) {
                const Result r = drag(board, rig, paced, channel, dragMs);
                // Channels cycle 9 → 1, e.g. 9 % 9 + 1 = 1, so each run drags a different channel
                // from the one before.
                channel = channel % 9 + 1;
                // A lost run keeps its -1, which sorts first and pulls the median down, so the
                // flag is printed as well.
                lost = lost || r.lagMs < 0;
                lags << r.lagMs;
                received += r.received;
                older += r.older;
                changes += r.changes;
            }
            std::sort(lags.begin(), lags.end());
            // The median is the upper middle of the sorted lags, and worst is the largest.
            const double median = lags.at(lags.size() / 2), worst = lags.last();
            std::printf("%-4s %-6s final position after %8.1f ms median, %8.1f ms worst of %d (%.2f x goal); "
                        "%d lines for %d changes; %d older%s\n",
                        tcp ? "tcp" : "pty", paced ? "after" : "before", median, worst, runs,
                        median / (2 * lineMs), received / runs, changes / runs, older,
                        lost ? "; FINAL POSITION LOST" : "");
            std::fflush(stdout);
        }
    }
    // The board runs for all cases, so it is stopped only once every case has been printed.
    board.proc.terminate();
    board.proc.waitForFinished(5000);
    return 0;
}
