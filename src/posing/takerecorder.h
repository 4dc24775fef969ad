#pragma once

#include "posing/takereduction.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class ServoModel;

// Records a take: while it runs, the armed channels' pulse widths on the servo model are sampled at 50 Hz on
// one clock (a late tick fills the samples it missed with the values of that moment, so the samples stay
// on the clock). Whatever moves the model is recorded: the sliders, keys, the master slider, the gamepad.
// Stops by itself at MaxMs and says so. Widget-free.
class TakeRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int PeriodMs = 20;
    static constexpr qint64 MaxMs = 60 * 60 * 1000; // an hour

    explicit TakeRecorder(ServoModel &servos, QObject *parent = nullptr);

    void setArmed(int channel, bool armed);
    bool isArmed(int channel) const { return m_armed.contains(channel); }
    QList<int> armed() const; // ascending
    void armAllVisible();
    void disarmAll();

    // Starts a take of the armed channels (nothing armed: false); the first sample is taken at once.
    bool start();
    void stop();
    bool isRecording() const { return m_recording; }
    // One tick of the clock: the samples due by elapsedMs since the start. Public for tests and for a
    // caller that drives its own clock.
    void tick(qint64 elapsedMs);

    // The last take (the one running, while it runs).
    const QVector<TakeReduction::Channel> &take() const { return m_take; }
    qint64 durationMs() const;
    void clearTake();
    // The clock ticks read; a test may set its own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void armedChanged(int channel, bool armed);
    void recordingChanged(bool recording);
    void tooLong(); // the take reached MaxMs and was stopped

private:
    void sampleOnce();

    ServoModel &m_servos;
    QSet<int> m_armed;
    QVector<TakeReduction::Channel> m_take;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    bool m_recording = false;
};
