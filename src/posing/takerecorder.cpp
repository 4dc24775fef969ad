/*
 * Samples the armed channels' pulse widths from the servo model every 20 ms while a take runs.
 * start() makes one empty Channel per armed channel, in ascending order, and takes sample 0 at
 * once. Each timer tick catches up to the samples due and stops the take at MaxMs. Arming cannot
 * change while recording.
 */
#include "posing/takerecorder.h"

#include "posing/servomodel.h"

#include <algorithm>

TakeRecorder::TakeRecorder(ServoModel &servos, QObject *parent) : QObject(parent), m_servos(servos) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(PeriodMs);
    // A clock set through setClock replaces the elapsed timer, so a test can feed tick chosen
    // times.
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(m_clock ? m_clock() : m_elapsed.elapsed()); });
}

void TakeRecorder::setArmed(int channel, bool armed) {
    if (!ServoModel::valid(channel) || m_recording || isArmed(channel) == armed)
        return; // the channels of a running take stay as they are
    if (armed)
        m_armed.insert(channel);
    else
        m_armed.remove(channel);
    Q_EMIT armedChanged(channel, armed);
}

QList<int> TakeRecorder::armed() const {
    QList<int> out(m_armed.begin(), m_armed.end());
    std::sort(out.begin(), out.end());
    return out;
}

void TakeRecorder::armAllVisible() {
    for (int ch = 1; ch <= ServoModel::Count; ++ch)
        setArmed(ch, m_servos.isVisible(ch));
}

void TakeRecorder::disarmAll() {
    for (int ch : armed())
        setArmed(ch, false);
}

bool TakeRecorder::start() {
    if (m_recording || m_armed.isEmpty())
        return false;
    m_take.clear();
    for (int ch : armed())
        m_take.append(TakeReduction::Channel{ch, {}});
    m_recording = true;
    m_elapsed.start();
    sampleOnce();
    m_timer.start();
    Q_EMIT recordingChanged(true);
    return true;
}

void TakeRecorder::stop() {
    if (!m_recording)
        return;
    m_timer.stop();
    m_recording = false;
    Q_EMIT recordingChanged(false);
}

void TakeRecorder::tick(qint64 elapsedMs) {
    if (!m_recording || m_take.isEmpty())
        return;
    // For example, at 65 ms due is 65 / 20 + 1 = 4, so samples 0..3 exist after the loop, and a
    // late tick fills each missed slot with the current widths.
    const qint64 due = qMin(elapsedMs, MaxMs) / PeriodMs + 1; // samples 0 .. elapsed / period
    while (m_take.first().samples.size() < due)
        sampleOnce();
    if (elapsedMs >= MaxMs) {
        stop();
        Q_EMIT tooLong();
    }
}

void TakeRecorder::sampleOnce() {
    for (auto &c : m_take)
        c.samples.append(m_servos.pulse(c.channel));
}

qint64 TakeRecorder::durationMs() const {
    // Samples sit at 0, 20, 40 ms and so on, so n samples span (n - 1) periods.
    return m_take.isEmpty() || m_take.first().samples.isEmpty() ? 0
                                                                : qint64(m_take.first().samples.size() - 1) * PeriodMs;
}

void TakeRecorder::clearTake() {
    if (!m_recording)
        m_take.clear();
}
