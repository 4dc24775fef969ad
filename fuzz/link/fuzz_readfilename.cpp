// The board's file-list parser on arbitrary text: no crash, and every entry's text comes from the input.
#include "link/protocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    bool ok = false;
    const QList<Protocol::BoardFile> files = Protocol::readfilename(text, &ok);
    if (!ok && !files.isEmpty())
        abort();
    qsizetype total = 0;
    for (const Protocol::BoardFile &f : files)
        total += f.name.size() + f.size.size();
    if (total > text.size())
        abort();
    return 0;
}
