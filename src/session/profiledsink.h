#pragma once

#include "seams/commandsink.h"

#include <functional>

class ServoModel;

// The one place the robot profile meets the wire: every line of the session passes here on its way to the
// transport (or a recorder), and move lines leave with reversed channels turned and widths held inside the
// channels' limits (ServoModel::toWire). Other lines pass as they are.
class ProfiledSink : public CommandSink {
public:
    ProfiledSink(const ServoModel &servos, CommandSink *inner) : m_servos(servos), m_inner(inner) {}

    void setInner(CommandSink *inner) { m_inner = inner; }
    // Told every text the inner sink took, as it went (a move line that waits for a busy wire counts: the
    // last position always goes out).
    void setWritten(std::function<void(const QString &)> written) { m_written = std::move(written); }
    CommandSink *inner() const { return m_inner; }

    bool sendData(const QString &text) override;
    bool isOpen() const override { return m_inner->isOpen(); }
    bool sendMove(const QString &line) override;
    bool wireBusy() const override { return m_inner->wireBusy(); }
    QString toWire(const QString &move) const override;

private:
    const ServoModel &m_servos;
    CommandSink *m_inner;
    std::function<void(const QString &)> m_written;
};
