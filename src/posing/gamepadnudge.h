#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class ServoModel;

// The board's gamepad keys as posing keys: each press ("Key=" name "D", reported unasked by the board) of a
// mapped key moves one channel by a step, as the user's change, so it goes to the robot and into a running
// take like a slider move. The map is text kept in config.ini: entries "key:channel:step" separated by commas,
// key as the board names it (L_U .. R_2), channel 1..32, step in microseconds with its sign, e.g.
// "L_U:1:10,L_D:1:-10,R_L:2:-20". Entries that do not read so are skipped. A release ("U") moves nothing.
// A press is one step: a key reported down again before its release is still the same press. Where the
// robot profile gives the channel a MaxSpeed, steps come no faster than it allows (|step| / MaxSpeed apart);
// a press that comes sooner moves nothing. The caller sends no nudge while the board is busy with a download
// or a read.
class GamepadNudge {
public:
    struct Nudge {
        int channel = 0;
        int stepUs = 0;
    };

    // The map from its text; `skipped` counts the entries that were left out.
    static QHash<QString, Nudge> parse(const QString &text, int *skipped = nullptr);

    void setMap(const QString &text) { m_map = parse(text); }
    bool isEmpty() const { return m_map.isEmpty(); }
    // A key report as the dispatcher gives it ("L_UD") at nowMs on a monotonic clock: a new press of a mapped
    // key moves its channel (within the channel's limits and MaxSpeed). Answers the channel moved, or 0.
    int apply(ServoModel &servos, const QString &report, qint64 nowMs);

private:
    QHash<QString, Nudge> m_map;
    QSet<QString> m_held;            // keys reported down and not yet up
    QHash<int, qint64> m_lastStepMs; // per channel: when its last step went
};
