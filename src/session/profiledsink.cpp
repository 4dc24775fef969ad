#include "session/profiledsink.h"

#include "posing/servomodel.h"

bool ProfiledSink::sendData(const QString &text) {
    return m_inner->sendData(m_servos.toWire(text));
}

bool ProfiledSink::sendMove(const QString &line) {
    return m_inner->sendMove(m_servos.toWire(line));
}
