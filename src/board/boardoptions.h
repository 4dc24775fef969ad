#pragma once

#include "board/boardengine.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command line of zeltrix-board.
struct BoardOptions {
    int tcpPort = -1; // -1: no TCP; 0: the system chooses
    QString ptyLink;  // empty: no pty
    QString storeDir = QStringLiteral(".");
    QString traceFile;
    bool split = false;
    int splitPauseMs = 30;
    quint32 seed = 1;
    int keyEveryMs = 0;
    bool foreignNames = false; // the store lists files of any name ending in ".txt"
    int baud = 0;              // 0: the wire is as fast as the link
    int tilt[3] = {0, 0, 0};
    BoardEngineConfig engine;
};

struct BoardOptionsResult {
    std::optional<BoardOptions> options; // nullopt: exit with exitCode after printing message
    QString message;                     // help text, version or the error
    int exitCode = 0;
};

BoardOptionsResult parseBoardOptions(const QStringList &arguments);
