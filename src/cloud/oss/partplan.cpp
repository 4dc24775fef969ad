/*
 * Splits a file into consecutive (offset, length) parts of one fixed size chosen from the
 * requested size. A file of 0 bytes gives no parts.
 */
#include "cloud/oss/partplan.h"

QList<TAliOssPart> PlanParts(qint64 partSize, qint64 fileSize) {
    constexpr qint64 kMin = 5242880;
    constexpr qint64 kMax = 524288000;
    constexpr qint64 kMiddle = 52428800;
    const qint64 size = partSize <= kMin ? kMin : (partSize > kMax ? kMax : kMiddle);
    QList<TAliOssPart> parts;
    qint64 remaining = fileSize;
    // With a 10 MiB request and a 120 MiB file, the size is 50 MiB and the parts start at 0, 50
    // and 100 MiB. The last part is 20 MiB long.
    for (qint64 i = 0; remaining > 0; ++i) {
        remaining -= size;
        parts.append({size * i, remaining > 0 ? size : remaining + size});
    }
    return parts;
}
