/*
 * Turns SIGINT and SIGTERM into a Qt signal through a socket pair: the handler writes a byte into
 * one end, a QSocketNotifier on the other wakes the event loop, and onReadable drains it and emits
 * interrupted. The pair lives in g_fds, shared by handler and object. On non-Unix builds nothing
 * is installed.
 */
#include "cli/interruptnotifier.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
int g_fds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing else is safe here; a full pipe already holds a pending wake-up.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}
#endif
} // namespace

InterruptNotifier::InterruptNotifier(QObject *parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    for (int fd : g_fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InterruptNotifier::onReadable);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
#endif
}

InterruptNotifier::~InterruptNotifier() {
#ifdef Q_OS_UNIX
    // A failed socketpair left nothing installed to undo.
    if (g_fds[0] < 0)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    // Marks the pair closed so the destructor cannot close it twice.
    g_fds[0] = g_fds[1] = -1;
#endif
}

void InterruptNotifier::onReadable() {
#ifdef Q_OS_UNIX
    char buffer[64];
    while (::read(g_fds[1], buffer, sizeof buffer) > 0) {
    }
#endif
    m_interrupted = true;
    Q_EMIT interrupted();
}
