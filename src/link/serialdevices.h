#pragma once

#include <QString>
#include <QStringList>

// The serial side of the port box and of the CLI's --serial: which devices there are, which one to preselect,
// what a typed device path means, and why a device did not open.
namespace SerialDevices {

// The system's serial devices as the user names them: the device path on Unix ("/dev/ttyUSB0"), the port
// name on Windows ("COM3").
QStringList systemDevices();

// The port box's entries: the devices, then the stored device (COM) when it is a path to an existing file
// that is not listed (a pseudo-terminal is never enumerated), then "TCP".
QStringList entries(const QStringList &devices, const QString &stored);

// The entry to select at start: the first serial entry holding the stored value as a substring, else the
// first serial entry (the default "COM6" names nothing on Linux); -1 when there is no serial entry.
int preselect(const QStringList &entries, const QString &stored);

// A typed device: an absolute path or a port name stays as typed; a relative path that names an existing
// file in workingDir becomes that file's absolute path (the serial library would look under /dev/ instead).
// A bare name of a device under /dev/ stays a port name.
QString resolve(const QString &typed, const QString &workingDir);

// Why device did not open, in the system's words ("No such file or directory", "Permission denied", "not a
// serial device"); libraryReason (the serial library's own text) when the system gives none.
QString openFailure(const QString &device, const QString &libraryReason);

} // namespace SerialDevices
