// The virtual board's receive side: arbitrary bytes cut into lines by its framer and handled by its engine
// over a store in a private folder (downloads, reads, deletes and formats included). No crash, the framer's
// pending text stays within its bound, and the store's files stay inside the store folder.
#include "board/boardengine.h"
#include "board/boardstore.h"
#include "board/lineframer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    qputenv("QT_LOGGING_RULES", "zeltrix.*=false");
    static QTemporaryDir dir;
    g_dir = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString root = g_dir->filePath(QStringLiteral("store"));
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    BoardStore store(root);
    BoardEngineConfig config;
    config.formatMs = 0;
    BoardEngine engine(&store, config);
    qsizetype replied = 0;
    QObject::connect(&engine, &BoardEngine::reply,
                     [&replied](const QByteArray &bytes, int) { replied += bytes.size(); });
    LineFramer framer(256);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // Fed in pieces of up to 7 bytes, as a serial line delivers them.
    for (qsizetype at = 0; at < bytes.size(); at += 7) {
        for (const QByteArray &line : framer.feed(bytes.mid(at, 7)))
            engine.handleLine(line);
        if (framer.pendingSize() > 256)
            std::abort();
    }
    // Nothing was written outside the store folder.
    const QStringList outside = QDir(g_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (outside != QStringList{QStringLiteral("store")})
        std::abort();
    QCoreApplication::processEvents();
    return 0;
}
