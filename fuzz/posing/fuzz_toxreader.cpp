// Action files (.tox) are opened from disk, the command line and the cloud.
#include "posing/toxdocument.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ToxDocument::ReadResult doc = ToxDocument::read(bytes);
    ToxDocument::textLines(bytes);
    // A document this program could have written is read straight from its bytes; a UTF-8 byte-order mark in
    // front sends the same text to the XML reader. For ASCII input both must give the same result.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; })) {
        const ToxDocument::ReadResult xml = ToxDocument::read("\xEF\xBB\xBF" + bytes);
        if (xml.status != doc.status || xml.tables.size() != doc.tables.size())
            __builtin_trap();
        for (int i = 0; i < doc.tables.size(); ++i) {
            const ToxDocument::Table1 &a = doc.tables.at(i), &b = xml.tables.at(i);
            if (a.hasCmd != b.hasCmd || a.cmd != b.cmd || a.hasServoPosition != b.hasServoPosition ||
                a.servoPosition != b.servoPosition)
                __builtin_trap();
        }
    }
    if (doc.status != ToxDocument::ReadStatus::Ok)
        return 0;
    // Rows read from a document survive being written and read again.
    QVector<ToxDocument::Row> rows;
    QString layout;
    for (const ToxDocument::Table1 &t : doc.tables) {
        if (t.hasServoPosition && layout.isEmpty())
            layout = t.servoPosition;
        if (t.hasCmd)
            rows.append({QStringLiteral("01"), t.cmd});
    }
    const ToxDocument::ReadResult again = ToxDocument::read(ToxDocument::write(layout, rows));
    if (again.status != ToxDocument::ReadStatus::Ok || again.tables.size() != rows.size() + 1 ||
        again.tables.at(0).servoPosition != layout)
        __builtin_trap();
    for (int i = 0; i < rows.size(); ++i) {
        if (again.tables.at(i + 1).cmd != rows.at(i).cmd)
            __builtin_trap();
    }
    return 0;
}
