// Upload and download times of our object-storage client beside the ali-oss SDK, against the same local peer
// in the same run. Prints the median of several transfers per size and the ratio ours / SDK.
// Run: build/bench/bin/bench_oss_transfer [REPEATS]   (needs node and tests/cloud/peer/node_modules)
#include "cloud/oss/alioss.h"
#include "osspeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {
// Takes the list by value, so sorting leaves the caller's list alone. For an even count it returns
// the upper middle, e.g. {3,1,4,2} sorts to {1,2,3,4} and gives index 2, so 3. An empty list gives
// 0.
double median(QList<double> xs) {
    std::sort(xs.begin(), xs.end());
    return xs.isEmpty() ? 0 : xs[xs.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Turns off debug output from every category under "zeltrix" so that only the table reaches
    // the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("zeltrix.*.debug=false"));
    // A repeat count that atoi cannot read, or one below 1, is raised to 1; with no argument, each
    // size is run 5 times.
    const int repeats = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    // sdkOnce builds the path of sdk_bench.js from this variable, so it must be set before the
    // first SDK run.
    if (qEnvironmentVariableIsEmpty("ZELTRIX_SOURCE_DIR"))
        qputenv("ZELTRIX_SOURCE_DIR", ZELTRIX_SOURCE_DIR_DEFAULT);
    QTemporaryDir dir;
    // The client's data directory sits inside the temporary directory, which is removed when dir
    // goes out of scope at the end of main.
    qputenv("ZELTRIX_DATA_DIR", dir.filePath("data").toUtf8());

    OssPeer peer;
    QString error;
    if (!peer.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Both our client and the SDK script name "zeltrix" as the bucket, so it is seeded on the peer
    // before any transfer.
    peer.seed("zeltrix", {});
    // 1, 5, 20 and 100 MiB. For example 5 << 20 is 5242880, and 100 << 20 is 104857600, which
    // still fits in an int.
    const QList<qint64> sizes{1 << 20, 5 << 20, 20 << 20, 100 << 20};

    // One SDK transfer of each direction in a node process of its own (its start-up is not timed).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The node script gets the peer's credentials only through these environment variables.
    env.insert("PEER_ACCESS_KEY_ID", OssPeer::accessId());
    env.insert("PEER_ACCESS_KEY_SECRET", OssPeer::accessSecret());
    // Returns nullopt if node runs longer than 600000 ms (10 minutes) or exits with a non-zero
    // code. Otherwise it reads the JSON object stored under the decimal size and takes "up" and
    // "down" from it. A missing key reads as 0.
    auto sdkOnce = [&](qint64 size) -> std::optional<QPair<double, double>> {
        QProcess sdk;
        sdk.setProcessEnvironment(env);
        // node's stderr goes straight to ours, while its stdout stays captured for the JSON.
        sdk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sdk.start(QStandardPaths::findExecutable("node"),
                  {qEnvironmentVariable("ZELTRIX_SOURCE_DIR") + "/bench/cloud/sdk_bench.js", peer.pathStyleEndpoint(),
                   "zeltrix", "1", QString::number(size)});
        if (!sdk.waitForFinished(600000) || sdk.exitCode() != 0)
            return std::nullopt;
        const QJsonObject s =
            QJsonDocument::fromJson(sdk.readAllStandardOutput()).object().value(QString::number(size)).toObject();
        return QPair<double, double>{s.value("up").toDouble(), s.value("down").toDouble()};
    };

    // Ours and the SDK take turns, so that a change in the machine's load falls on both alike.
    auto oss = peer.client(false);
    QMap<qint64, QPair<double, double>> ours;
    QMap<qint64, QPair<double, double>> sdkTimes;
    for (qint64 size : sizes) {
        // One file per size, named after the size and filled with 'z' bytes. Every repeat and the
        // check on the download use this same file.
        const QString file = dir.filePath(QString::number(size));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'z'));
        f.close();
        const QString key = QStringLiteral("bench/ours-%1.bin").arg(size);
        QList<double> up, down, sdkUp, sdkDown;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            t.start();
            // Any status other than 200 ends the whole benchmark with exit code 1, before the
            // table is printed.
            if (oss->UploadFileByMultipart("zeltrix", key, file, 5242880).status != 200) {
                std::fprintf(stderr, "upload failed\n");
                return 1;
            }
            // Nanoseconds divided by 1e6 give milliseconds with sub-millisecond precision.
            up << t.nsecsElapsed() / 1e6;
            t.restart();
            // The download timer stops before the check. The check then compares the full body
            // length with the size that was written.
            const TAliOssReturnType r = oss->GetObject("zeltrix", key);
            down << t.nsecsElapsed() / 1e6;
            if (r.status != 200 || r.body.size() != size) {
                std::fprintf(stderr, "download failed\n");
                return 1;
            }
            // The SDK runs right after our pair within the same repeat, so the two sides take
            // turns.
            const auto theirs = sdkOnce(size);
            if (!theirs) {
                std::fprintf(stderr, "the SDK run failed\n");
                return 1;
            }
            sdkUp << theirs->first;
            sdkDown << theirs->second;
        }
        // Each direction stores its own median, so the up and down values in a pair may come from
        // different repeats.
        ours.insert(size, {median(up), median(down)});
        sdkTimes.insert(size, {median(sdkUp), median(sdkDown)});
    }

    std::printf("object-store transfers against the local peer, median of %d (ms); ratio = ours / SDK, goal <= 1.00\n",
                repeats);
    std::printf("%-8s %-9s %10s %10s %8s %6s\n", "size", "direction", "ours", "ali-oss", "ratio", "goal");
    for (qint64 size : sizes) {
        const double su = sdkTimes[size].first, sd = sdkTimes[size].second;
        const auto &o = ours[size];
        // A ratio of 0 stands for an SDK median of 0, and it prints as "met" because 0 <= 1.
        // Example: ours 120 ms against the SDK's 100 ms gives 1.20, which is "MISSED".
        const double ru = su > 0 ? o.first / su : 0.0, rd = sd > 0 ? o.second / sd : 0.0;
        // size >> 20 turns bytes into whole MiB, e.g. 5242880 >> 20 = 5.
        std::printf("%-8s %-9s %10.1f %10.1f %8.2f %6s\n", qPrintable(QString("%1 MiB").arg(size >> 20)), "upload",
                    o.first, su, ru, ru <= 1.0 ? "met" : "MISSED");
        std::printf("%-8s %-9s %10.1f %10.1f %8.2f %6s\n", qPrintable(QString("%1 MiB").arg(size >> 20)), "download",
                    o.second, sd, rd, rd <= 1.0 ? "met" : "MISSED");
    }
    return 0;
}
