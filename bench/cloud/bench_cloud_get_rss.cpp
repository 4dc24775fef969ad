// Resident size of a 200 MiB download: `zeltrix-cli cloud get` (its peak, from the kernel once it has ended)
// and the window's transfer queue (CloudTransfers, the growth of this process's peak while it downloads),
// against the local peer. Each figure is printed beside its goal.
// Run: build/bench/bin/bench_cloud_get_rss [MIB]   (needs node and tests/cloud/peer/node_modules)
#include "cloud/cloudaccess.h"
#include "cloud/cloudtransfers.h"
#include "cloud/oss/aliossfilesystem.h"
#include "osspeer.h"
#include "shell/messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr double kGoalMiB = 100;

// This process's peak resident size (VmHWM), in MiB.
double peakMiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the peak over again from the present resident size.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QByteArray fileSha1(const QString &path) {
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result();
}

void line(const char *what, double mib, const char *extra = "") {
    std::printf("%-52s %8.1f MiB   goal <= %.0f MiB   %s%s\n", what, mib, kGoalMiB, mib <= kGoalMiB ? "ok" : "MISSED",
                extra);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.debug=false"));
    const qint64 mib = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    const qint64 size = mib * 1024 * 1024;
    if (qEnvironmentVariableIsEmpty("ZELTRIX_SOURCE_DIR"))
        qputenv("ZELTRIX_SOURCE_DIR", ZELTRIX_SOURCE_DIR_DEFAULT);
    QTemporaryDir dir;
    qputenv("ZELTRIX_DATA_DIR", dir.filePath("data").toUtf8());
    qputenv("ZELTRIX_CONFIG_DIR", dir.filePath("config").toUtf8());

    OssPeer peer;
    QString error;
    if (!peer.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    peer.seed("zeltrix", {});

    // The object: written block by block, uploaded from the file.
    const QString source = dir.filePath("source.bin");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 done = 0; done < size; done += block.size()) {
            for (int i = 0; i < block.size(); ++i)
                block[i] = char((i * 131 + done / block.size()) & 0xff);
            f.write(block);
        }
    }
    const QByteArray expected = fileSha1(source);
    {
        auto fs = peer.fileSystem(false);
        fs->ChangeVolumn("zeltrix");
        if (!fs->UploadFile(source, "Private/bench/large.bin")) {
            std::fprintf(stderr, "the upload to the peer failed\n");
            return 1;
        }
    }
    QFile::remove(source);
    std::printf("Resident size of a %lld MiB download (peer on 127.0.0.1)\n", mib);

    // zeltrix-cli cloud get: its peak resident size, as the kernel kept it for the ended child.
    const QString cliTarget = dir.filePath("cli.bin");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OSS_ACCESS_KEY_ID", OssPeer::accessId());
    env.insert("OSS_ACCESS_KEY_SECRET", OssPeer::accessSecret());
    env.insert("OSS_CREDENTIALS_FILE", dir.filePath("none"));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(ZELTRIX_CLI_PATH), {"cloud", "--endpoint", peer.pathStyleEndpoint(), "--path-style", "get",
                                                 "Private/bench/large.bin", cliTarget});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "zeltrix-cli cloud get failed\n");
        return 1;
    }
    const double cliSeconds = clock.elapsed() / 1000.0;
    struct rusage children {};
    getrusage(RUSAGE_CHILDREN, &children); // the largest ended child: the CLI (the peer still runs)
    const bool cliWhole = fileSha1(cliTarget) == expected;
    QFile::remove(cliTarget);
    char extra[96];
    std::snprintf(extra, sizeof extra, "  (%.1f s, %s)", cliSeconds, cliWhole ? "byte-exact" : "CONTENT DIFFERS");
    line("zeltrix-cli cloud get, peak resident", double(children.ru_maxrss) / 1024.0, extra);

    // The window's transfer queue in this process: the growth of the peak while the download runs.
    Messages messages;
    CloudAccess access;
    access.credentials = {OssPeer::accessId(), OssPeer::accessSecret(), QString()};
    access.settings.endpoint = peer.pathStyleEndpoint();
    access.settings.bucket = QStringLiteral("zeltrix");
    access.settings.pathStyle = true;
    CloudTransfers transfers(messages);
    transfers.setAccess(access);
    const QString windowTarget = dir.filePath("window.bin");
    resetPeak();
    const double before = peakMiB();
    clock.restart();
    const int id = transfers.DownloadCloudFile("zeltrix", "Private/bench/large.bin", windowTarget);
    const QDeadlineTimer deadline(600000);
    while (!CloudTransfers::isFinished(transfers.job(id)->state) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double windowSeconds = clock.elapsed() / 1000.0;
    const double growth = peakMiB() - before;
    const bool windowWhole =
        transfers.job(id)->state == CloudTransfers::State::Done && fileSha1(windowTarget) == expected;
    std::snprintf(extra, sizeof extra, "  (%.1f s, %s)", windowSeconds, windowWhole ? "byte-exact" : "FAILED");
    line("window transfer (CloudTransfers), peak growth", growth, extra);
    return cliWhole && windowWhole ? 0 : 1;
}
