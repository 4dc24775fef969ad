#pragma once

#include <QHash>
#include <QString>

class ServoModel;

// The board's gamepad keys as posing keys: each press ("Key=" name "D", reported unasked by the board) of a
// mapped key moves one channel by a step, as the user's change, so it goes to the robot and into a running
// take like a slider move. The map is text kept in config.ini: entries "key:channel:step" separated by commas,
// key as the board names it (L_U .. R_2), channel 1..32, step in microseconds with its sign, e.g.
// "L_U:1:10,L_D:1:-10,R_L:2:-20". Entries that do not read so are skipped. A release ("U") does nothing.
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
    // A key report as the dispatcher gives it ("L_UD"): a press of a mapped key moves its channel (within
    // the channel's limits). Answers the channel moved, or 0.
    int apply(ServoModel &servos, const QString &report) const;

private:
    QHash<QString, Nudge> m_map;
};
