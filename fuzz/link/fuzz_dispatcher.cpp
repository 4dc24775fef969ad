// The receive walk fed arbitrary byte streams, cut into chunks, with reads and downloads
// started in between: no crash, and the buffers stay within their bounds.
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "posing/servomodel.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "seams/receivesource.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>

namespace {
class Sink : public CommandSink {
public:
    bool sendData(const QString &text) override {
        sent += text.size();
        return true;
    }
    bool isOpen() const override { return true; }
    qsizetype sent = 0;
};

class Rows : public CommandRows {
public:
    int rowCount() const override { return 3; }
    QString rowText(int row) const override { return QStringLiteral("#%1P1500T1000").arg(row + 1); }
    bool selectRow(int row) override { return row >= 0 && row < 3; }
    int selectedRow() const override { return 0; }
    void applyRowToServos(const QString &) override {}
    QString moveTime() const override { return QStringLiteral("1000"); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    qputenv("QT_LOGGING_RULES", "zeltrix.*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Sink sink;
    Rows rows;
    ServoModel servos;
    ReceiveDispatcher d(nullptr, &sink, &rows, nullptr, nullptr);
    d.setReadLimit(ReceiveDispatcher::MaxBuffer);
    d.setSettingsPath(QDir::temp().filePath(QStringLiteral("zeltrix-fuzz-set.ini")));

    size_t i = 0;
    while (i < size) {
        const uint8_t op = data[i++];
        switch (op % 16) {
        case 13:
            d.readFile(QStringLiteral("1.txt"));
            continue;
        case 14:
            d.readSettings();
            continue;
        case 15:
            d.download()->btndownClick();
            continue;
        default:
            break;
        }
        // A chunk of up to 255 bytes; a large op repeats it to push the buffer towards its bound.
        const size_t len = i < size ? data[i++] : 0;
        const size_t take = len < size - i ? len : size - i;
        QString chunk = QString::fromLatin1(reinterpret_cast<const char *>(data + i), static_cast<qsizetype>(take));
        i += take;
        if (op >= 0xF0)
            chunk = chunk.repeated(300);
        d.processChunk(chunk);
        if (d.usbrxdata().size() > ReceiveDispatcher::MaxBuffer)
            abort();
        qsizetype collected = 0;
        for (const QString &line : d.readsetfilestr())
            collected += line.size() + 2;
        if (collected > ReceiveDispatcher::MaxBuffer + 16) // the read limit plus the "[Config]" head
            abort();
    }
    return 0;
}
