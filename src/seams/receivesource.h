#pragma once

#include <QString>

#include <functional>

// Where received board text comes from: the transport in the window and the CLI, a script in tests. The
// source pushes every chunk to its receiver as it arrives, already decoded; nothing polls it.
class ReceiveSource {
public:
    using Receiver = std::function<void(const QString &chunk)>;
    virtual ~ReceiveSource() = default;
    // The one receiver of every chunk from now on; an empty receiver detaches.
    virtual void setReceiver(Receiver receiver) = 0;
};
