// Receive-walk throughput: a long stream of board replies fed to the dispatcher in chunks of a given size.
// Prints MB/s and lines/s for a mixed reply stream and for a long file read.
#include "link/dispatcherview.h"
#include "link/receivedispatcher.h"
#include "posing/servomodel.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "seams/receivesource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Accepts every send and always reports itself open, so whatever the dispatcher writes back costs
// nothing.
class NullSink : public CommandSink {
public:
    bool sendData(const QString &) override { return true; }
    bool isOpen() const override { return true; }
};

// next() returns up to chunkSize characters starting at pos, and pos moves by the real length, so
// the last chunk may be shorter. Example: 100 characters in chunks of 64 give 64, then 36.
struct ChunkSource {
    QString stream;
    qsizetype pos = 0;
    qsizetype chunkSize = 0;
    QString next() {
        const QString chunk = stream.mid(pos, chunkSize);
        pos += chunk.size();
        return chunk;
    }
};

// Counts what the walk shows, as a front end would receive it.
struct CountingView {
    // Each counter only counts emissions. The connections live on context, so they end when the
    // view is destroyed.
    void attach(ReceiveDispatcher &d) {
        QObject::connect(&d, &ReceiveDispatcher::prompt, &context, [this] { ++tips; });
        QObject::connect(&d, &ReceiveDispatcher::tiltReading, &context, [this] { ++tilts; });
        QObject::connect(&d, &ReceiveDispatcher::fileListReceived, &context, [this] { ++lists; });
        QObject::connect(&d, &ReceiveDispatcher::readBackRow, &context, [this] { ++rows; });
    }
    QObject context;
    int tips = 0, tilts = 0, lists = 0, rows = 0;
};

// The dispatcher gets only the null sink; its other four arguments are nullptr. Its settings file
// goes in a temporary directory, so each run starts fresh.
void run(const char *name, const QString &stream, int lines, qsizetype chunkSize, bool fileRead) {
    NullSink sink;
    ChunkSource source;
    source.stream = stream;
    source.chunkSize = chunkSize;
    CountingView view;
    ServoModel servos;
    QTemporaryDir dir;
    ReceiveDispatcher d(nullptr, &sink, nullptr, nullptr, nullptr);
    view.attach(d);
    d.setSettingsPath(dir.filePath(QStringLiteral("set.ini")));
    // The file read starts before the timer, so only the walk over the reply stream is timed.
    if (fileRead)
        d.readFile(QStringLiteral("1.txt"));
    QElapsedTimer timer;
    timer.start();
    int polls = 0;
    // Only processChunk is timed. Building the stream and setting up the dispatcher happen before
    // the timer starts.
    while (source.pos < stream.size()) {
        d.processChunk(source.next());
        ++polls;
    }
    const double secs = timer.nsecsElapsed() / 1e9;
    // MB/s counts QString characters divided by 1e6, not encoded bytes.
    std::printf("%-28s %8.2f MB/s %12.0f lines/s  (%d chunks of %lld chars, %d prompts, %d tilt, %d lists, %d rows)\n",
                name, stream.size() / secs / 1e6, lines / secs, polls, static_cast<long long>(chunkSize), view.tips,
                view.tilts, view.lists, view.rows);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int repeats = 40000;
    QString mixed;
    const QStringList replies = {QStringLiteral("MPU6050-P:-3,R:12,Y:100\r\n"),
                                 QStringLiteral("AGF\r\n"),
                                 QStringLiteral("R+OK+\r\n"),
                                 QStringLiteral("Key=L_UD\r\n"),
                                 QStringLiteral("Name:0.txt--Size:120--Name:1.txt--Size:64--\r\n"),
                                 QStringLiteral("garbage without meaning\r\n")};
    // Cycles through the six replies, one per step, so the stream holds 40000 lines.
    for (int i = 0; i < repeats; ++i)
        mixed += replies.at(i % replies.size());

    QString read = QStringLiteral("#Start\r\n");
    for (int i = 0; i < repeats; ++i)
        read += QStringLiteral("#1P1500#2P1600#3P1700T1000\r\n");
    read += QStringLiteral("#End\r\n");

    // 1 440 chars is what 115200 baud delivers in 150 ms; 64 chars makes replies split often.
    run("mixed replies, 1440/chunk", mixed, repeats, 1440, false);
    run("mixed replies, 64/chunk", mixed, repeats, 64, false);
    // repeats + 2 counts the #Start and #End lines around the 40000 rows.
    run("file read, 1440/chunk", read, repeats + 2, 1440, true);
    return 0;
}
