/*
 * Builds the port box's entries and explains failed opens. systemDevices enumerates the ports,
 * entries adds an unlisted stored path and the TCP entry, and preselect picks from that list using
 * Transport's entry tests. resolve turns a typed relative path into an absolute one only when it
 * names a file in the working directory and is not a bare /dev name. openFailure repeats a failed
 * open with the system's own call on Unix to get a real reason.
 */
#include "link/serialdevices.h"

#include "link/transport.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace SerialDevices {

QStringList systemDevices() {
    QStringList devices;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
#ifdef Q_OS_UNIX
        devices << info.systemLocation();
#else
        devices << info.portName();
#endif
    }
    return devices;
}

QStringList entries(const QStringList &devices, const QString &stored) {
    QStringList out = devices;
    const QString path = stored.trimmed();
    // The stored path is added only when it is absolute, exists and is not already listed, so a
    // stale or relative value adds nothing; TCP always comes last.
    if (!path.isEmpty() && !Transport::isTcpEntry(path) && QFileInfo(path).isAbsolute() && QFileInfo::exists(path) &&
        !out.contains(path))
        out << path;
    out << Transport::tcpEntry();
    return out;
}

int preselect(const QStringList &entries, const QString &stored) {
    int first = -1;
    // Example: entries {"/dev/ttyS0", "/dev/ttyUSB0", "TCP"} with stored "USB0" gives 1; with
    // stored "COM6" nothing matches and 0 is returned. An empty stored value skips the substring
    // test.
    for (int i = 0; i < entries.size(); ++i) {
        if (!Transport::isSerialEntry(entries.at(i)))
            continue;
        if (first < 0)
            first = i;
        if (!stored.isEmpty() && entries.at(i).contains(stored))
            return i;
    }
    return first;
}

QString resolve(const QString &typed, const QString &workingDir) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || Transport::isTcpEntry(t) || QFileInfo(t).isAbsolute())
        return t;
    const QString local = QDir(workingDir).absoluteFilePath(t);
    if (!QFileInfo::exists(local))
        return t; // a port name: ttyUSB0, COM3
#ifdef Q_OS_UNIX
    // A bare name that also exists under /dev/ stays as typed, even when a same-named file is in
    // the working directory, so the serial library opens the device.
    if (!t.contains(QLatin1Char('/')) && QFileInfo::exists(QStringLiteral("/dev/") + t))
        return t;
#endif
    return QDir::cleanPath(local);
}

QString openFailure(const QString &device, const QString &libraryReason) {
#ifdef Q_OS_UNIX
    // The serial library's text can read "No error" after a failed open; ask the system the same question.
    QString path = device;
    if (!QFileInfo(path).isAbsolute())
        path = QStringLiteral("/dev/") + path;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the probe from waiting on the modem lines; the descriptor is closed right
    // after the isatty test.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool terminal = ::isatty(fd);
    ::close(fd);
    if (!terminal)
        return QStringLiteral("not a serial device");
#endif
    const QString reason = libraryReason.trimmed();
    // Library texts that carry no reason are replaced by a generic one.
    if (reason.isEmpty() || reason == QLatin1String("No error") || reason == QLatin1String("Unknown error"))
        return QStringLiteral("the device could not be opened (it may be in use)");
    return reason;
}

} // namespace SerialDevices
