// Times a 100-row action-group download to zeltrix-board over TCP, with 0 ms and 20 ms acknowledgement delay:
//   cli      the zeltrix-cli process, "download FILE" (start-up and connect included);
//   core     the same board session (transport, dispatcher, download) in this process (no start-up), walking on
//            arrival.
// bench_window_download runs the window and the CLI side by side.
// Each time is shown as a ratio to the rows' wire time at 115200 baud (10 bits per byte, rows with CR LF).
// Usage: bench_clidownload [ROWS] [CLI_RUNS] [CORE_RUNS]

#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "support/sessionrig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QStringList makeRows(int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i) {
        // Each row moves 16 channels as "#cPv" and ends with "T1000"; v stays within 1000..1999,
        // e.g. row 2, channel 16 gives 1000 + (14 + 16) % 1000 = 1030.
        QString row;
        for (int channel = 1; channel <= 16; ++channel)
            row += QStringLiteral("#%1P%2").arg(channel).arg(1000 + (i * 7 + channel) % 1000);
        rows << row + QStringLiteral("T1000");
    }
    return rows;
}

// Owns the board's store directory and process for one delay; the destructor stops the board when
// the loop iteration ends.
struct BoardProcess {
    QTemporaryDir store;
    QProcess process;
    quint16 port = 0;
    bool start(int ackDelay) {
        process.start(QStringLiteral(ZELTRIX_BOARD_PATH),
                      {"--tcp", "0", "--store", store.path(), "--ack-delay", QString::number(ackDelay)});
        // Reads the board's stdout line by line until "ready"; gives up when no output comes for
        // 10 s or the process ends.
        while (process.waitForReadyRead(10000)) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith("tcp "))
                    port = quint16(line.mid(4).toUInt());
                // A "ready" line before any "tcp " line answers false, because the port is still
                // 0.
                if (line == "ready")
                    return port != 0;
            }
        }
        return false;
    }
    ~BoardProcess() {
        // Asks the board to end first, and kills it only when it is still running after 5 s.
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
};

// The CLI process: answers ms, or -1 when the download failed.
double viaCli(quint16 port, const QString &file) {
    // Each run gets a fresh, empty config directory through ZELTRIX_CONFIG_DIR.
    QTemporaryDir config;
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), config.path());
    cli.setProcessEnvironment(env);
    QElapsedTimer clock;
    // The clock starts before the process does, so start-up and connect count in the time.
    clock.start();
    cli.start(QStringLiteral(ZELTRIX_CLI_PATH),
              {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--lang", "en", "download", file});
    // A timeout of 120 s, a crash or a nonzero exit code all answer -1.
    if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// The core in this process: the dispatcher walks every reply as it arrives. Answers ms, or -1.
double viaCore(quint16 port, const QStringList &rowTexts) {
    SessionRig rig(SessionRig::OverTransport);
    Transport &transport = rig.transport();
    transport.setTcpAddress(QStringLiteral("127.0.0.1"), QString::number(port));
    if (!transport.tcpConnect())
        return -1;
    rig.model().setTexts(rowTexts);
    ReceiveDispatcher &dispatcher = rig.dispatcher();
    QEventLoop loop;
    bool ok = false;
    // The loop is the context, and the handler records the outcome and ends the loop.
    QObject::connect(dispatcher.download(), &ActionDownload::finished, &loop, [&](bool success, const QString &) {
        ok = success;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    // The loop only ends on finished, so it is entered only once a download has actually started.
    if (dispatcher.download()->btndownClick() != ActionDownload::Start::Started)
        return -1;
    loop.exec();
    // Time is taken before the flush and disconnect, so teardown is not counted.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    transport.flush(1000);
    transport.tcpDisConnect();
    return ok ? ms : -1;
}

// The list is taken by value, so the caller's order is kept; for an even count this picks the
// upper middle, e.g. index 2 of 4.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Silences the zeltrix logging categories so only the table is printed.
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*=false"));
    const int rowCount = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int cliRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    // The third argument sets how many in-process core runs are made per delay.
    const int windowRuns = argc > 3 ? std::max(1, atoi(argv[3])) : 1;

    const QStringList rows = makeRows(rowCount);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write((rows.join("\r\n") + "\r\n").toLatin1()) < 0)
        return 1;
    // Closed here so that every byte is on disk before the CLI reads the file.
    out.close();
    qint64 rowBytes = 0;
    for (const QString &row : rows)
        rowBytes += row.size() + 2;
    // Rows of channels 1..9 take 7 characters each and rows of channels 10..16 take 8, plus
    // "T1000" and CR LF: 126 bytes a row. So 100 rows give 12600 bytes, 126000 bits, about 1093.8
    // ms at 115200 baud.
    const double wireMs = double(rowBytes) * 10.0 * 1000.0 / 115200.0;

    std::printf("%d rows, %lld bytes of rows; wire time at 115200 baud: %.1f ms\n", rowCount,
                static_cast<long long>(rowBytes), wireMs);
    std::printf("%-8s %-10s %6s %12s %8s\n", "path", "ack-delay", "runs", "median ms", "ratio");
    for (int delay : {0, 20}) {
        // A new board for each delay, so the two delays share no state.
        BoardProcess board;
        if (!board.start(delay)) {
            std::fprintf(stderr, "zeltrix-board did not start\n");
            return 1;
        }
        QList<double> cli;
        // All CLI runs come first, then the core runs, against the same board.
        for (int i = 0; i < cliRuns; ++i) {
            const double ms = viaCli(board.port, file);
            if (ms < 0) {
                std::fprintf(stderr, "CLI download failed\n");
                return 1;
            }
            cli << ms;
        }
        QList<double> window;
        for (int i = 0; i < windowRuns; ++i) {
            const double ms = viaCore(board.port, rows);
            if (ms < 0) {
                std::fprintf(stderr, "core download failed\n");
                return 1;
            }
            window << ms;
        }
        // The ratio is the median divided by the wire time; above 1 means slower than the serial
        // line.
        std::printf("%-8s %7d ms %6d %12.1f %8.2f\n", "cli", delay, cliRuns, median(cli), median(cli) / wireMs);
        std::printf("%-8s %7d ms %6d %12.1f %8.2f\n", "core", delay, windowRuns, median(window),
                    median(window) / wireMs);
        std::fflush(stdout);
    }
    return 0;
}
