/*
 * Turns each outgoing line into its wire form through the servo model, hands it to the inner sink,
 * and reports the turned text to the written callback only when the inner sink accepted it.
 */
#include "session/profiledsink.h"

#include "posing/servomodel.h"

bool ProfiledSink::sendData(const QString &text) {
    const QString wire = m_servos.toWire(text);
    const bool sent = m_inner->sendData(wire);
    if (sent && m_written)
        m_written(wire);
    return sent;
}

QString ProfiledSink::toWire(const QString &move) const {
    return m_servos.toWire(move);
}

bool ProfiledSink::sendMove(const QString &line) {
    const QString wire = m_servos.toWire(line);
    const bool sent = m_inner->sendMove(wire);
    if (sent && m_written)
        m_written(wire);
    return sent;
}
