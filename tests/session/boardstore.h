#pragma once

#include "support/boardchild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A virtual board (zeltrix-board) on 127.0.0.1 with a store of two groups and its settings file, tracing every
// line it receives.
struct BoardWithStore {
    QTemporaryDir dir;
    QString store = dir.filePath(QStringLiteral("store"));
    QString trace = dir.filePath(QStringLiteral("trace.txt"));
    std::unique_ptr<BoardChild> board;

    bool start() {
        QDir().mkpath(store);
        if (!write(QStringLiteral("0.txt"), "#1P1000T10\r\n#2P1100T10\r\n") ||
            !write(QStringLiteral("1.txt"), "#2P1100T10\r\n"))
            return false;
        board = std::make_unique<BoardChild>(QStringList{"--tcp", "0", "--pty", dir.filePath("link"), "--store", store,
                                                         "--trace", trace, "--format-ms", "200"});
        return board->waitReady() && board->tcpPort != 0;
    }
    bool write(const QString &name, const QByteArray &bytes) const {
        QFile f(store + QLatin1Char('/') + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool holds(const QString &name) const { return QFile::exists(store + QLatin1Char('/') + name); }
    // Every line the board received, each ended by LF.
    QByteArray traced() const {
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
