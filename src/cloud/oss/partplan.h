#pragma once

#include <QList>
#include <QtGlobal>

struct TAliOssPart {
    qint64 seekTo = 0;
    qint64 length = 0;
};

// The parts of a multipart upload of fileSize bytes. The part size is 5 MiB for requests up to 5 MiB,
// 500 MiB above 500 MiB and 50 MiB for anything in between; the last part takes the rest of the file.
QList<TAliOssPart> PlanParts(qint64 partSize, qint64 fileSize);
