#pragma once

#include "seams/commandsink.h"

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
    // Drag moves are recorded with the rest and also listed on their own.
    bool sendMove(const QString &line) override {
        if (!sendData(line))
            return false;
        moves.append(line);
        return true;
    }
    bool wireBusy() const override { return busy; }

    QStringList sent;
    QStringList moves;
    bool busy = false;
    bool open = true;
    bool failWrites = false;
};
