// Times the download handshake ("#Down", a row per "A", "#Stop", "Down+OK+") of a 100-row action group against
// zeltrix-board over TCP, with 0 ms and 20 ms acknowledgement delay, and compares it with the time the same
// bytes need on a 115200 baud serial line (10 bits per byte). Prints one line per delay.
// Usage: bench_boarddownload [ROWS] [RUNS]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QByteArray row(int i) {
    QByteArray text;
    for (int channel = 1; channel <= 16; ++channel)
        text += "#" + QByteArray::number(channel) + "P" + QByteArray::number(1000 + (i * 7 + channel) % 1000);
    return text + "T1000";
}

bool waitFor(QTcpSocket &socket, QByteArray &received, const QByteArray &needle, int times = 1) {
    while (received.count(needle) < times) {
        if (!socket.waitForReadyRead(10000))
            return false;
        received += socket.readAll();
    }
    return true;
}

// One download; answers its wall time in ms (or -1) and the bytes both ways.
double download(quint16 port, int rows, qint64 &bytes) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return -1;
    QByteArray received;
    bytes = 0;
    QElapsedTimer clock;
    clock.start();
    auto send = [&](const QByteArray &line) {
        socket.write(line + "\r\n");
        bytes += line.size() + 2;
    };
    send("#Down");
    for (int i = 0; i < rows; ++i) {
        if (!waitFor(socket, received, "A", i + 1))
            return -1;
        send(row(i));
    }
    send("#Stop");
    if (!waitFor(socket, received, "Down+OK+") || !waitFor(socket, received, "\r\n"))
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    bytes += received.size();
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    for (int delay : {0, 20}) {
        QTemporaryDir store;
        QProcess board;
        board.start(QStringLiteral(ZELTRIX_BOARD_PATH),
                    {"--tcp", "0", "--store", store.path(), "--ack-delay", QString::number(delay)});
        quint16 port = 0;
        while (port == 0 && board.waitForReadyRead(5000)) {
            while (board.canReadLine()) {
                const QByteArray line = board.readLine().trimmed();
                if (line.startsWith("tcp "))
                    port = quint16(line.mid(4).toUInt());
            }
        }
        if (port == 0) {
            std::fprintf(stderr, "zeltrix-board did not start\n");
            return 1;
        }
        QList<double> times;
        qint64 bytes = 0;
        for (int run = 0; run < runs; ++run) {
            const double ms = download(port, rows, bytes);
            if (ms < 0) {
                std::fprintf(stderr, "download failed\n");
                return 1;
            }
            times.append(ms);
        }
        std::sort(times.begin(), times.end());
        const double median = times.at(times.size() / 2);
        const double wireMs = double(bytes) * 10.0 * 1000.0 / 115200.0;
        std::printf("ack-delay %2d ms: %d rows, %lld bytes, median %.1f ms over %d runs; at 115200 baud %.1f ms; "
                    "ratio %.2f\n",
                    delay, rows, static_cast<long long>(bytes), median, runs, wireMs, median / wireMs);
        board.terminate();
        board.waitForFinished(5000);
    }
    return 0;
}
