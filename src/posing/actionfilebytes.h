#pragma once

#include <QByteArray>
#include <QString>

class Messages;

// The bytes of an action file (.tox or a text list) read whole, refused before reading when it is larger than
// any list a board holds could ever make: a board group keeps about ten thousand rows, a few MB even as XML,
// so MaxBytes leaves room for hand-written files many times that size while a huge or endless file (a device,
// a pipe) costs neither the memory nor the minutes to find that out.
namespace ActionFileBytes {

constexpr qint64 MaxBytes = 32 * 1024 * 1024;

enum class Status { Ok, CannotOpen, CannotRead, TooLarge };

struct Result {
    Status status = Status::Ok;
    QByteArray bytes;
    QString reason;  // the system's reason for CannotOpen / CannotRead
    qint64 size = 0; // the size seen for TooLarge (at least MaxBytes + 1)
    bool ok() const { return status == Status::Ok; }
};

Result read(const QString &path, qint64 maxBytes = MaxBytes);

// "“path” ..." in the catalogue's language: FileCannotOpen, FileCannotRead or FileTooLarge.
QString describe(const Result &result, const QString &path, const Messages &messages);

} // namespace ActionFileBytes
