// Times the download of a 100-row action group from the real window (offscreen, its 150 ms receive poll) to
// zeltrix-board over TCP, with 0 ms and 20 ms acknowledgement delay: from the Download click to the board's
// "Down+OK+" shown in the prompt. Compares it with the time the rows need on a 115200 baud serial line
// (10 bits per byte, each row with its CR LF). Prints a small table.
// Usage: bench_window_download [ROWS] [RUNS]
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/ui/downloadoptions.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/windowlink.h"
#include "posing/commandlistmodel.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/posingworkbench.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/tmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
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
    ActionDownload *down = window.link()->dispatcher()->download();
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

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the table only
    const int rowCount = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 2;

    QStringList rows;
    qint64 rowBytes = 0;
    for (int i = 0; i < rowCount; ++i) {
        rows << row(i);
        rowBytes += rows.last().size() + 2;
    }
    const double wireMs = double(rowBytes) * 10.0 / 115200.0 * 1000.0;

    std::printf("rows %d, %lld bytes, wire time at 115200 baud %.0f ms; window poll 150 ms\n", rowCount,
                static_cast<long long>(rowBytes), wireMs);
    std::printf("%-10s %6s %12s %12s %12s %8s\n", "ack delay", "runs", "best ms", "median ms", "ms per row", "ratio");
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
        QList<double> times;
        for (int r = 0; r < runs; ++r) {
            const double ms = download(window, rows);
            if (ms < 0) {
                std::fprintf(stderr, "download failed (ack delay %d ms)\n", delay);
                status = 1;
                break;
            }
            times << ms;
        }
        if (times.isEmpty())
            continue;
        std::sort(times.begin(), times.end());
        const double median = times.at(times.size() / 2);
        std::printf("%-10s %6lld %12.0f %12.0f %12.1f %8.1f\n", qPrintable(QString::number(delay) + " ms"),
                    static_cast<long long>(times.size()), times.first(), median, median / rowCount, median / wireMs);
        window.close();
    }
    return status;
}
