#pragma once

#include <QHostAddress>
#include <QTcpSocket>

#include <array>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A listening socket whose accept queue is full (backlog 0, filled and never accepted): the kernel drops
// further connection requests, so a connect to it neither succeeds nor fails until its time-out.
struct SilentPeer {
    SilentPeer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd, 0) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
        for (auto &filler : fillers) {
            filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, port);
            filler->waitForConnected(500);
        }
    }
    ~SilentPeer() {
        fillers = {};
        if (fd >= 0)
            ::close(fd);
    }
    bool ready() const { return port != 0; }
    int fd = -1;
    quint16 port = 0;
    std::array<std::unique_ptr<QTcpSocket>, 3> fillers;
};
