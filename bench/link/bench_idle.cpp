// CPU time of the idle main window while it is connected to the virtual board, over TCP and over a pty.
// Replies are walked as they arrive and nothing polls, so an idle connection should cost close to nothing. Usage: bench_idle [seconds per transport, default 10]
#include "app/tmain.h"
#include "link/transport.h"
#include "link/ui/porttoolbar.h"
#include "shell/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Board {
    QProcess process;
    int tcpPort = 0;
    QString pty;

    bool start(const QString &dir) {
        process.start(QStringLiteral(ZELTRIX_BOARD_PATH), {"--tcp", "0", "--pty", dir + "/tty", "--store", dir});
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            process.waitForReadyRead(500);
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith("tcp "))
                    tcpPort = line.mid(4).toInt();
                else if (line.startsWith("pty "))
                    pty = line.mid(4);
                else if (line == "ready")
                    return tcpPort > 0 && !pty.isEmpty();
            }
        }
        return false;
    }
    ~Board() {
        process.kill();
        process.waitForFinished(3000);
    }
};

// Connects the window over the given entry, idles for seconds, prints the CPU time the process used.
bool measure(Tmain &window, const QString &label, int seconds) {
    QPushButton *button = window.toolBar()->ButtonOpenClose;
    button->click();
    if (!QTest::qWaitFor([&] { return button->text() == window.messages().GetText("DisConnect"); }, 5000)) {
        std::fprintf(stderr, "%s: could not connect\n", qPrintable(label));
        return false;
    }
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain event loop: QTest::qWait would wake every 10 ms and measure itself.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("idle connected window over %-3s: %.3f s CPU in %.1f s wall (%.2f %% of one core)\n", qPrintable(label),
                cpu, elapsed, 100.0 * cpu / elapsed);
    button->click();
    return QTest::qWaitFor([&] { return button->text() == window.messages().GetText("Connect"); }, 5000);
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    QTemporaryDir dir;
    qputenv("ZELTRIX_CONFIG_DIR", dir.path().toUtf8());
    Board board;
    if (!board.start(dir.path())) {
        std::fprintf(stderr, "the virtual board did not start\n");
        return 1;
    }
    Messages messages;
    Tmain window(messages, dir.filePath("config.ini"));
    window.show();
    PortToolBar *bar = window.toolBar();

    bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText("TCP"));
    bar->EditHost->setText("127.0.0.1");
    bar->Editport->setText(QString::number(board.tcpPort));
    if (!measure(window, "TCP", seconds))
        return 1;

    bar->ComboBoxDeviceName->setEditText(board.pty);
    if (!measure(window, "pty", seconds))
        return 1;
    return 0;
}
