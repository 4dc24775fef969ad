/*
 * Runs the board's end of a pseudo-terminal. open creates a raw master/slave pair, optionally
 * symlinks the slave device, and sets up read and write notifiers that start disabled, plus a 100
 * ms client poll. checkClient turns reading on once the slave stops reporting a hang-up.
 * readMaster pushes bytes into the inbound WirePace, and the LineFramer turns its paced output
 * into lineReceived signals. Replies pass through the outbound WirePace into m_unsent, which
 * writePending drains; a failed read or write counts as the client closing, and clientGone clears
 * every buffer and restarts the poll.
 */
#include "board/ptytransport.h"

#include "board/boardlog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Cap on reply bytes held for a client that is not reading; queueWrite drops a whole reply that
// would pass it, never part of one.
constexpr qsizetype maxUnsent = 256 * 1024;
constexpr int clientPollMs = 100;

// Builds "what: reason" from errno, so it has to be called straight after the failing call, before
// anything else can overwrite errno.
QString systemError(const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PtyTransport::PtyTransport(QObject *parent) : QObject(parent) {
    m_clientPoll.setInterval(clientPollMs);
    connect(&m_clientPoll, &QTimer::timeout, this, &PtyTransport::checkClient);
    // Bytes are framed only after the inbound pace releases them, so lines appear when they would
    // have crossed a serial wire.
    connect(&m_in, &WirePace::released, this, [this](const QByteArray &data) {
        const QList<QByteArray> lines = m_framer.feed(data);
        for (const QByteArray &line : lines)
            emit lineReceived(line);
    });
    // Paced reading stops while the wire is full and goes on once it has drained.
    connect(&m_in, &WirePace::drained, this, [this] {
        // Reading resumes only while a client is connected and open has created the notifier;
        // after clientGone the poll turns reading back on, not this.
        if (m_clientOpen && m_readNotifier) {
            m_readNotifier->setEnabled(true);
            readMaster();
        }
    });
    // Outgoing bytes are paced first and only then queued for the master.
    connect(&m_out, &WirePace::released, this, &PtyTransport::queueWrite);
}

void PtyTransport::setBaudRate(int baud) {
    m_in.setBaudRate(baud);
    m_out.setBaudRate(baud);
}

PtyTransport::~PtyTransport() {
    closeAll();
}

// open calls this on every failure, so each step copes with a half-built state: no notifiers, no
// link, or m_master still -1.
void PtyTransport::closeAll() {
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_clientPoll.stop();
    // The link is removed only while it is still a symlink to this pty's device, so a path that
    // now points elsewhere is left alone.
    if (!m_link.isEmpty() && QFileInfo(m_link).isSymLink() && QFile::symLinkTarget(m_link) == m_devicePath)
        QFile::remove(m_link);
    m_link.clear();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

bool PtyTransport::open(const QString &link, QString *error) {
    // O_NONBLOCK makes read and write return EAGAIN instead of blocking the event loop, which
    // readMaster and writePending depend on.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        *error = systemError("cannot create a pseudo-terminal");
        closeAll();
        return false;
    }
    // ptsname returns static storage; name is used for the slave open and the symlink before
    // anything else calls it again.
    const char *name = ::ptsname(m_master);
    if (!name) {
        *error = systemError("ptsname");
        closeAll();
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);

    // Raw mode on the line, set once through a slave descriptor: no echo, no line editing, no CR/LF mapping.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        *error = systemError("cannot open the slave side");
        closeAll();
        return false;
    }
    // If tcgetattr fails, the line keeps its default settings and open still succeeds.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B115200);
        ::cfsetospeed(&tio, B115200);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);

    // An existing symlink is replaced; a regular file or directory at that path is never touched
    // and makes open fail.
    if (!link.isEmpty()) {
        const QFileInfo info(link);
        if (info.isSymLink()) {
            QFile::remove(link);
        } else if (info.exists()) {
            *error = QStringLiteral("%1 exists and is not a symlink").arg(link);
            closeAll();
            return false;
        }
        if (::symlink(name, QFile::encodeName(link).constData()) != 0) {
            *error = systemError("cannot create the symlink");
            closeAll();
            return false;
        }
        m_link = link;
    }

    // Both notifiers start disabled: reading waits for checkClient to see a client, and writing
    // waits until a write would block.
    m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    m_readNotifier->setEnabled(false);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &PtyTransport::readMaster);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &PtyTransport::writePending);
    m_clientPoll.start();
    return true;
}

void PtyTransport::checkClient() {
    // A zero-timeout poll. While no one holds the slave open the master reports POLLHUP, and a
    // poll error also counts as no client yet.
    pollfd pfd{m_master, POLLIN, 0};
    if (::poll(&pfd, 1, 0) < 0 || (pfd.revents & POLLHUP))
        return; // still nobody on the slave side
    m_clientPoll.stop();
    m_clientOpen = true;
    // Framer and both paces are emptied so nothing from before this client leaks into its session.
    m_framer.clear();
    m_in.clear();
    m_out.clear();
    m_readNotifier->setEnabled(true);
    qCInfo(lcBoard) << "pty client opened" << m_devicePath;
    emit clientChanged(true);
}

void PtyTransport::clientGone() {
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    m_unsent.clear();
    m_framer.clear();
    m_in.clear();
    m_out.clear();
    ::tcflush(m_master, TCIOFLUSH);
    m_clientOpen = false;
    m_clientPoll.start();
    qCInfo(lcBoard) << "pty client closed" << m_devicePath;
    emit clientChanged(false);
}

// Each read takes at most the inbound room. Unpaced that is 256 bytes; paced with 200 bytes still
// on the wire it is 56.
void PtyTransport::readMaster() {
    char buffer[4096];
    for (;;) {
        const qsizetype room = qMin<qsizetype>(m_in.room(), sizeof buffer);
        // The wire is full, so reading stops here; the drained handler turns the notifier back on.
        if (room <= 0) {
            m_readNotifier->setEnabled(false);
            return;
        }
        const ssize_t n = ::read(m_master, buffer, size_t(room));
        if (n > 0) {
            m_in.push(QByteArray(buffer, int(n)));
            // Handlers reached through push can end in clientGone, for example when a reply's
            // write fails, so the loop stops once the client is gone.
            if (!m_clientOpen)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // A read of 0 or any error other than EINTR and EAGAIN is treated as the client having
        // closed.
        clientGone(); // EIO (or end of file): the last client closed the slave side
        return;
    }
}

void PtyTransport::write(const QByteArray &data) {
    if (m_clientOpen)
        m_out.push(data);
}

void PtyTransport::queueWrite(const QByteArray &data) {
    if (!m_clientOpen)
        return;
    // With 250 KiB unsent, a 10 KiB reply would pass 256 KiB, so it is dropped whole.
    if (m_unsent.size() + data.size() > maxUnsent) {
        qCWarning(lcBoard) << "pty client is not reading, reply dropped";
        return;
    }
    m_unsent += data;
    writePending();
}

void PtyTransport::writePending() {
    while (!m_unsent.isEmpty()) {
        // A partial write removes only the bytes the master accepted and loops for the rest.
        const ssize_t n = ::write(m_master, m_unsent.constData(), size_t(m_unsent.size()));
        if (n > 0) {
            m_unsent.remove(0, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        clientGone();
        return;
    }
    // Everything is sent, so the write notifier is switched off; otherwise it would keep firing
    // while the master stays writable.
    m_writeNotifier->setEnabled(false);
}
