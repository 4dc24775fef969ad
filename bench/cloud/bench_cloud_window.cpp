// The cloud tab of the real window at the sizes users reach, against the local object-store peer on 127.0.0.1:
//   folder   logging in to a home folder of ENTRIES files (10,000 by default): processor time of the whole
//            process from the moment the listing has arrived until the list is drawn, and from the login click;
//            memory growth (resident, and its peak); the time to draw one frame of the list while scrolling.
//   download a folder of FILES files (1,000 by default) downloaded from the list's menu, twice in a row (so
//            the second round runs with the first round's finished jobs still there): the longest stall of the
//            event loop (the largest gap between ticks of a 5 ms timer), the wall time, and closing the window.
// The window runs offscreen unless a display is given (QT_QPA_PLATFORM / DISPLAY).
// Usage: bench_cloud_window [ENTRIES] [FILES] [FRAMES]   (needs node and tests/cloud/peer/node_modules)
#include "app/tmain.h"
#include "cloud/cloudsession.h"
#include "cloud/cloudtransfers.h"
#include "cloud/ui/cloudtab.h"
#include "osspeer.h"
#include "shell/messages.h"
#include "shell/profilefile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

qint64 statusKb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Processor time of every thread of the process, in ms.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The longest gap between two ticks of a 5 ms timer while it runs: how long the event loop stood still.
class StallProbe : public QObject {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop() {
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void line(const char *what, double value, const char *unit, const char *goal, bool met) {
    std::printf("%-52s %10.1f %-4s %-16s %s\n", what, value, unit, goal, met ? "met" : "MISSED");
}

void info(const char *what, double value, const char *unit) {
    std::printf("%-52s %10.1f %s\n", what, value, unit);
}

bool waitFor(const std::function<bool()> &done, int seconds) {
    return QTest::qWaitFor(done, seconds * 1000);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    qputenv("ZELTRIX_NO_AUTO_UPDATE", "1");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.debug=false\nzeltrix.*.info=false"));
    if (qEnvironmentVariableIsEmpty("ZELTRIX_SOURCE_DIR"))
        qputenv("ZELTRIX_SOURCE_DIR", ZELTRIX_SOURCE_DIR_DEFAULT);
    const QStringList args = app.arguments();
    const int entries = std::max(1, args.value(1, QStringLiteral("10000")).toInt());
    const int files = std::max(1, args.value(2, QStringLiteral("1000")).toInt());
    const int frameCount = std::max(2, args.value(3, QStringLiteral("400")).toInt());

    QTemporaryDir dir;
    qputenv("ZELTRIX_CONFIG_DIR", dir.path().toLocal8Bit());
    qputenv("ZELTRIX_DATA_DIR", dir.filePath("data").toLocal8Bit());
    OssPeer peer;
    QString error;
    if (!peer.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qputenv("OSS_ACCESS_KEY_ID", OssPeer::accessId().toLatin1());
    qputenv("OSS_ACCESS_KEY_SECRET", OssPeer::accessSecret().toLatin1());
    qunsetenv("OSS_SESSION_TOKEN");
    QStringList keys;
    for (int i = 0; i < entries; ++i)
        keys << QStringLiteral("Private/bob/file-%1.tox").arg(i, 5, 10, QLatin1Char('0'));
    for (int i = 0; i < files; ++i)
        keys << QStringLiteral("Private/carol/big/part-%1.tox").arg(i, 4, 10, QLatin1Char('0'));
    peer.seed("zeltrix", keys);

    const QString config = dir.filePath("config.ini");
    ProfileFile ini(config);
    ini.writeStrings(
        "Config",
        {{"OssEndpoint", peer.pathStyleEndpoint()}, {"OssBucket", "zeltrix"}, {"OssPathStyle", "1"}, {"User", ""}});
    Messages messages;
    auto window = std::make_unique<Tmain>(messages, config);
    QString folderChoice;
    CloudTab::FileDialogs dialogs;
    dialogs.saveFolder = [&](const QString &) { return folderChoice; };
    CloudTab &tab = *window->cloudTab();
    CloudSession &session = *window->cloud();
    tab.setDialogs(dialogs);
    if (auto *startUp = window->findChild<QTimer *>(QStringLiteral("Timer1")))
        startUp->stop(); // the start-up check would run in the middle of the figures
    window->resize(1100, 760);
    window->show();
    window->TabControl1()->setCurrentWidget(&tab);
    QApplication::processEvents();
    QAbstractItemView *list = tab.ListBoxFile;
    std::printf("cloud tab, platform %s, peer on 127.0.0.1:%d\n", qPrintable(QApplication::platformName()),
                peer.port());

    // Login to a home folder of `entries` files.
    const auto login = [&](const QString &user, int rows) {
        tab.edityunname->setEnabled(true);
        tab.edityunname->setText(user);
        tab.btnlogin->click();
        return waitFor(
            [&] {
                return session.loggedIn() && !session.busy() &&
                       session.FCurrentPath() == QStringLiteral("Private/%1/").arg(user) &&
                       int(session.list().size()) == rows;
            },
            600);
    };
    double arrivedCpu = 0, arrivedThread = 0;
    QObject::connect(&session, &CloudSession::busyChanged, [&](bool busy) {
        if (!busy) { // the reply is in; the list is filled right after this
            arrivedCpu = processCpuMs();
            arrivedThread = threadCpuMs();
        }
    });
    const qint64 rssBefore = statusKb("VmRSS");
    const qint64 hwmBefore = statusKb("VmHWM");
    const double cpuClick = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    if (!login(QStringLiteral("bob"), entries)) {
        std::fprintf(stderr, "the home folder of %d files was not listed\n", entries);
        return 1;
    }
    list->viewport()->repaint();
    const double shownCpu = processCpuMs(), shownThread = threadCpuMs();
    const double shownWall = double(wall.nsecsElapsed()) / 1e6;
    const double grown = double(statusKb("VmRSS") - rssBefore) / 1024;
    const double peak = double(std::max(statusKb("VmHWM"), hwmBefore) - rssBefore) / 1024;

    std::printf("\nfolder of %d files\n", entries);
    const double scale = entries / 10000.0;
    line("processor time from the listing's arrival to drawn", shownCpu - arrivedCpu, "ms",
         qPrintable(QStringLiteral("goal <= %1").arg(1500 * scale)), shownCpu - arrivedCpu <= 1500 * scale);
    info("  of it on the window's thread", shownThread - arrivedThread, "ms");
    info("processor time from the login click (all threads)", shownCpu - cpuClick, "ms");
    info("wall time from the login click", shownWall, "ms");
    line("memory growth (resident)", grown, "MiB", qPrintable(QStringLiteral("goal <= %1").arg(60 * scale)),
         grown <= 60 * scale);
    info("  peak growth", peak, "MiB");

    // Scrolling: jumps of the scroll bar spread over the list, then single steps of three rows.
    QScrollBar *bar = list->verticalScrollBar();
    std::vector<double> frames;
    const int jumps = frameCount / 2;
    for (int i = 0; i < frameCount; ++i) {
        const int value = i < jumps ? int(qint64(bar->maximum()) * ((i * 37) % jumps) / std::max(1, jumps - 1))
                                    : (i - jumps) * 3 * std::max(1, bar->singleStep());
        QElapsedTimer frame;
        frame.start();
        bar->setValue(value);
        list->viewport()->repaint();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    line("scroll: one frame of the list, median", frames[frames.size() / 2], "ms", "goal <= 16.7",
         frames[frames.size() / 2] <= 16.7);
    line("scroll: one frame of the list, worst", frames.back(), "ms", "goal <= 16.7", frames.back() <= 16.7);

    // A folder of `files` files, downloaded twice from the list's menu.
    if (!login(QStringLiteral("carol"), 1)) {
        std::fprintf(stderr, "carol's home folder was not listed\n");
        return 1;
    }
    std::printf("\nfolder download of %d files\n", files);
    StallProbe probe;
    for (int round = 1; round <= 2; ++round) {
        folderChoice = dir.filePath(QStringLiteral("round%1").arg(round));
        QDir().mkpath(folderChoice);
        list->selectionModel()->clearSelection();
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        const int before = int(session.transfers().jobs().size());
        probe.start();
        wall.restart();
        tab.MenuItemDownClick();
        const bool finished = waitFor(
            [&] {
                const auto &jobs = session.transfers().jobs();
                return jobs.size() >= before + files &&
                       std::all_of(jobs.begin(), jobs.end(),
                                   [](const CloudTransfers::Job &j) { return CloudTransfers::isFinished(j.state); });
            },
            900);
        QTest::qWait(300); // the last updates reach the screen
        const double stall = probe.stop();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        int written = 0;
        for (int i = 0; i < files; ++i)
            written += QFile::exists(QStringLiteral("%1/big/part-%2.tox").arg(folderChoice).arg(i, 4, 10, QChar('0')));
        if (!finished || written != files)
            std::printf("round %d: %d of %d files written%s\n", round, written, files,
                        finished ? "" : " (not finished in time)");
        line(qPrintable(QStringLiteral("round %1: longest event-loop stall").arg(round)), stall, "ms", "goal < 100",
             stall < 100);
        info(qPrintable(QStringLiteral("round %1: wall time").arg(round)), seconds, "s");
    }
    QElapsedTimer closing;
    closing.start();
    window->close();
    window.reset();
    info("closing the window afterwards", double(closing.nsecsElapsed()) / 1e6, "ms");
    return 0;
}
