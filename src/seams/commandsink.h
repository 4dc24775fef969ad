#pragma once

#include "seams/rowgrammar.h"

#include <QString>

// Where board command lines go: the transport in the window and the CLI, a recorder in tests.
// sendData() answers false when the write failed; the calling operation then stops. The transport writes
// nothing that WireLine::check() refuses (see seams/wireline.h).
class CommandSink {
public:
    virtual ~CommandSink() = default;
    virtual bool sendData(const QString &text) = 0; // SendData: writes to whichever transport is open
    virtual bool isOpen() const = 0;                // any transport open
    // A move line from a drag: on a slow wire it may wait and be replaced by a newer move of the same channels;
    // the last one always goes out. Sinks without a wire send it at once.
    virtual bool sendMove(const QString &line) { return sendData(line); }
    // A row of the action list, as a click, Enter, playback and a download send it: only a row of the list's
    // grammar leaves (the last guard behind the checks where rows come in). False when refused or not written.
    bool sendRow(const QString &row) { return RowGrammar::isListRow(row) && sendData(row + QStringLiteral("\r\n")); }
    // The move row as the robot would receive it through this sink (a sink that applies the robot profile
    // turns and holds it), for commands that store moves on the board to run later.
    virtual QString toWire(const QString &move) const { return move; }
    // A line sent now would wait behind one still on the wire.
    virtual bool wireBusy() const { return false; }
};
