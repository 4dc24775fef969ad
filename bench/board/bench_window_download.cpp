// Times the download of a 100-row action group to zeltrix-board over TCP, with 0 ms and 20 ms acknowledgement
// delay, side by side in one run:
//   window  the real window offscreen, from the Download click to the board's "Down+OK+" shown in the prompt;
//   cli     zeltrix-cli "download FILE" as a process, start-up and connect included.
// Each is compared with the time the rows need on a 115200 baud serial line (10 bits per byte, each row with
// its CR LF), and the window with the CLI. Prints a small table.
// Usage: bench_window_download [ROWS] [RUNS]
#include "app/posingworkbench.h"
#include "app/tmain.h"
#include "app/windowlink.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/ui/downloadoptions.h"
#include "link/ui/porttoolbar.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/commandtab.h"
#include "session/boardsession.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

QString row(int i) {
    QString text;
    for (int channel = 1; channel <= 16; ++channel)
        text += QStringLiteral("#%1P%2").arg(channel).arg(1000 + (i * 7 + channel) % 1000);
    return text + QStringLiteral("T1000");
}

struct Board {
    QProcess process;
    int tcpPort = 0;

    bool start(const QString &store, int ackDelay) {
        process.start(QStringLiteral(ZELTRIX_BOARD_PATH),
                      {"--tcp", "0", "--store", store, "--ack-delay", QString::number(ackDelay)});
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            process.waitForReadyRead(500);
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith("tcp "))
                    tcpPort = line.mid(4).toInt();
                else if (line == "ready")
                    return tcpPort > 0;
            }
        }
        return false;
    }
    ~Board() {
        process.kill();
        process.waitForFinished(3000);
    }
};

// One download from the window; answers its wall time in ms, or -1.
double download(Tmain &window, const QStringList &rows) {
    window.posing()->model().setTexts(rows);
    ActionDownload *down = window.session()->dispatcher().download();
    QSignalSpy finished(down, &ActionDownload::finished);
    QElapsedTimer clock;
    clock.start();
    window.posing()->commandTab()->btndown->click();
    if (!finished.wait(120000) || !finished.first().first().toBool())
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    window.prompt()->closeshowtip();
    return ms;
}

// zeltrix-cli downloading the same rows from a file; answers its wall time in ms, or -1.
double viaCli(int port, const QString &file) {
    QTemporaryDir config;
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTRIX_CONFIG_DIR"), config.path());
    cli.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(ZELTRIX_CLI_PATH),
              {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--lang", "en", "download", file});
    if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELTRIX_NO_AUTO_UPDATE", "1"); // the measured window asks no update server
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the table only
    const int rowCount = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QStringList rows;
    qint64 rowBytes = 0;
    for (int i = 0; i < rowCount; ++i) {
        rows << row(i);
        rowBytes += rows.last().size() + 2;
    }
    const double wireMs = double(rowBytes) * 10.0 / 115200.0 * 1000.0;

    QTemporaryDir files;
    const QString rowsFile = files.filePath(QStringLiteral("rows.txt"));
    {
        QFile out(rowsFile);
        if (!out.open(QIODevice::WriteOnly) || out.write((rows.join("\r\n") + "\r\n").toLatin1()) < 0)
            return 1;
    }

    std::printf("rows %d, %lld bytes, wire time at 115200 baud %.0f ms\n", rowCount, static_cast<long long>(rowBytes),
                wireMs);
    std::printf("%-8s %-10s %6s %12s %12s %12s %10s\n", "path", "ack delay", "runs", "best ms", "median ms",
                "x wire", "x cli");
    int status = 0;
    for (int delay : {0, 20}) {
        QTemporaryDir dir;
        qputenv("ZELTRIX_CONFIG_DIR", dir.path().toUtf8());
        Board board;
        if (!board.start(dir.filePath("store"), delay)) {
            std::fprintf(stderr, "the virtual board did not start\n");
            return 1;
        }
        Messages messages;
        Tmain window(messages, dir.filePath("config.ini"));
        window.show();
        // The download alone is measured: no read-back after it.
        window.downloadOptions()->CheckBoxVerify->setChecked(false);
        PortToolBar *bar = window.toolBar();
        bar->ComboBoxDeviceName->setCurrentIndex(bar->ComboBoxDeviceName->findText("TCP"));
        bar->EditHost->setText("127.0.0.1");
        bar->Editport->setText(QString::number(board.tcpPort));
        bar->ButtonOpenClose->click();
        if (!QTest::qWaitFor([bar] { return bar->ButtonOpenClose->text() == QString::fromUtf8("断开"); }, 5000)) {
            std::fprintf(stderr, "the window did not connect\n");
            return 1;
        }
        // The window's runs, then the CLI's against the same board (it serves one connection at a time).
        QList<double> times, cliTimes;
        for (int r = 0; r < runs; ++r) {
            const double ms = download(window, rows);
            if (ms < 0) {
                std::fprintf(stderr, "window download failed (ack delay %d ms)\n", delay);
                status = 1;
                break;
            }
            times << ms;
        }
        bar->ButtonOpenClose->click(); // disconnect before the CLI connects
        if (!QTest::qWaitFor([bar] { return bar->ButtonOpenClose->text() == QString::fromUtf8("联机"); }, 5000)) {
            std::fprintf(stderr, "the window did not disconnect\n");
            return 1;
        }
        for (int r = 0; r < runs && !times.isEmpty(); ++r) {
            const double ms = viaCli(board.tcpPort, rowsFile);
            if (ms < 0) {
                std::fprintf(stderr, "CLI download failed (ack delay %d ms)\n", delay);
                status = 1;
                break;
            }
            cliTimes << ms;
        }
        window.close();
        if (times.isEmpty() || cliTimes.isEmpty())
            continue;
        const double w = median(times), c = median(cliTimes);
        const QString delayText = QString::number(delay) + " ms";
        std::printf("%-8s %-10s %6lld %12.0f %12.0f %12.2f %10.2f\n", "window", qPrintable(delayText),
                    static_cast<long long>(times.size()), *std::min_element(times.begin(), times.end()), w, w / wireMs,
                    w / c);
        std::printf("%-8s %-10s %6lld %12.0f %12.0f %12.2f %10.2f\n", "cli", qPrintable(delayText),
                    static_cast<long long>(cliTimes.size()), *std::min_element(cliTimes.begin(), cliTimes.end()), c,
                    c / wireMs, 1.0);
        std::fflush(stdout);
    }
    return status;
}
