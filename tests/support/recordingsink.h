#pragma once

#include "link/commandsink.h"

#include <QStringList>

// A link that keeps what was sent; it can be closed or made to fail its writes.
class RecordingSink : public CommandSink {
public:
    bool sendData(const QString &text) override {
        if (!open || failWrites)
            return false;
        sent.append(text);
        return true;
    }
    bool isOpen() const override { return open; }

    QStringList sent;
    bool open = true;
    bool failWrites = false;
};
