#pragma once

#include <QString>

// Where the poll takes received text from: the transport in the window and the CLI, a script in tests.
class ReceiveSource {
public:
    virtual ~ReceiveSource() = default;
    // Everything received since the last call (serial bytes and TCP text, decoded). Answers false when the
    // serial read failed; the poll then ends at once and the next one tries again.
    virtual bool takeReceived(QString *chunk) = 0;
};
