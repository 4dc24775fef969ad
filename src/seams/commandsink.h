#pragma once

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
    // A line sent now would wait behind one still on the wire.
    virtual bool wireBusy() const { return false; }
};
