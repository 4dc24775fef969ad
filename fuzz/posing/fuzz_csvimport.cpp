// CSV motions are imported from files other programs wrote.
#include "posing/motionexport.h"
#include "posing/motionimport.h"

#include <cstdint>

namespace {
MotionList listOf(const MotionImport::Result &read) {
    MotionList list;
    list.rows = read.rows;
    list.easings = read.easings;
    for (int n = 1; n <= 32; ++n)
        list.reference[size_t(n)] = read.reference[size_t(n)] ? read.reference[size_t(n)] : 1500;
    return list;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const MotionImport::Result first = MotionImport::read(bytes);
    MotionImport::describe(first.error, QStringLiteral("f.csv"), nullptr);
    if (!first.ok())
        return 0;
    if (first.rows.size() != first.easings.size())
        __builtin_trap();
    // What was read is written and read back to the same file: the written form is a fixed point.
    const QByteArray written = MotionExport::csv(listOf(first));
    const MotionImport::Result second = MotionImport::read(written);
    if (!second.ok() || second.rows.size() != first.rows.size())
        __builtin_trap();
    if (MotionExport::csv(listOf(second)) != written)
        __builtin_trap();
    MotionExport::json(listOf(second));
    MotionExport::header(listOf(second), 20);
    return 0;
}
