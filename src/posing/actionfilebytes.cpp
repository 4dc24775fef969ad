/*
 * Reads a file whole under a size bound and turns a failed read into a catalogue message. read
 * first refuses a file whose reported size is over the bound, then reads at most one byte past it,
 * so a source that reports no size still shows it is too large. describe words each failing Status
 * with the path.
 */
#include "posing/actionfilebytes.h"

#include "shell/messages.h"

#include <QFile>

namespace ActionFileBytes {

Result read(const QString &path, qint64 maxBytes) {
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::CannotOpen;
        result.reason = file.errorString();
        return result;
    }
    // A regular file tells its size; a device or a pipe tells none, so reading stops one byte past the bound.
    if (file.size() > maxBytes) {
        result.status = Status::TooLarge;
        result.size = file.size();
        return result;
    }
    // With the default 32 MiB bound, a pipe yielding 40 MiB gives 33554433 bytes here, and the
    // check below then reports TooLarge with that count as size.
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::CannotRead;
        result.reason = file.errorString();
        result.bytes.clear();
        return result;
    }
    if (result.bytes.size() > maxBytes) {
        result.status = Status::TooLarge;
        result.size = result.bytes.size();
        result.bytes.clear();
    }
    return result;
}

QString describe(const Result &result, const QString &path, const Messages &messages) {
    switch (result.status) {
    case Status::CannotOpen:
        return messages.GetText(QStringLiteral("FileCannotOpen")).arg(path, result.reason);
    case Status::CannotRead:
        return messages.GetText(QStringLiteral("FileCannotRead")).arg(path, result.reason);
    case Status::TooLarge: {
        // One decimal in MiB: 33554433 bytes gives "32.0".
        const auto mb = [](qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1); };
        return messages.GetText(QStringLiteral("FileTooLarge")).arg(path, mb(result.size), mb(MaxBytes));
    }
    case Status::Ok:
        break;
    }
    return QString();
}

} // namespace ActionFileBytes
