#pragma once

#include <QString>

// Where board command lines go: the transport in the window and the CLI, a recorder in tests.
// sendData() answers false when the write failed; the calling operation then stops.
class CommandSink {
public:
    virtual ~CommandSink() = default;
    virtual bool sendData(const QString &text) = 0; // SendData: writes to whichever transport is open
    virtual bool isOpen() const = 0;                // any transport open
};
