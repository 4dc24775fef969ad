#pragma once

#include "posing/easing.h"
#include "posing/robotprofile.h"

#include <QStringList>
#include <QVector>

#include <array>
#include <limits>

// How fast a command list asks each servo to travel, against the robot profile's MaxSpeed (µs per second).
// A move row asks each channel it changes for |its pulse width - the width the channel held before the row| /
// the row's move time; a row with time 0 that changes a channel asks for an infinite speed. An eased row that
// is played as sub-rows (EaseExpand::expands, at the easing step) travels fastest at the peak of its curve:
// that speed times Easings::peakSlope. A channel's first row (where it comes from is not known) and rows
// without a whole-number time are not measured. Rows are read as playback reads them (MoveRows::read); a
// channel a row does not name holds its width. Pure: a function of the rows, their easings, the profile and
// the step.
class SpeedCheck {
public:
    static constexpr double Infinite = std::numeric_limits<double>::infinity();

    // One channel of a row that asks more than its limit.
    struct Excess {
        int channel = 0;
        double asked = 0; // µs per second; Infinite for a row of time 0
        int limit = 0;    // the channel's MaxSpeed
        int from = 0;     // the width held before the row
        int to = 0;       // the row's width
    };
    struct Row {
        int row = 0;                    // 0-based
        Easing easing = Easing::Linear; // as the row plays (Linear where it goes as one line)
        QVector<Excess> excess;         // ascending channels
    };
    // The steepest move of a channel in the whole list; row -1 where it has none that is measured.
    struct Steepest {
        double speed = 0;
        int row = -1;
    };

    SpeedCheck() = default;
    SpeedCheck(const QStringList &rows, const QVector<Easing> &easings, const RobotProfile &profile,
               int easeStepMs = Easings::DefaultStepMs);

    // The rows that ask too much, in list order.
    const QVector<Row> &tooFast() const { return m_tooFast; }
    bool isEmpty() const { return m_tooFast.isEmpty(); }
    // The row's entry in tooFast(), or nullptr when it asks nothing beyond a limit.
    const Row *tooFastRow(int row) const;
    Steepest steepest(int channel) const;
    // The profile the rows were checked against.
    const RobotProfile &profile() const { return m_profile; }

    // A speed as shown: whole µs per second, "∞" for an infinite one.
    static QString speedText(double speed);
    // "S1 (Knee)", or "S1" for a channel without a name.
    QString channelText(int channel) const;
    // One line per row, its number 1-based: "3: S1 (Knee) 4000 > 2000, S5 ∞ > 1500" (µs per second); at most
    // maxRows rows, then "... +N" for the rest.
    QString describe(int maxRows = 20) const;

private:
    RobotProfile m_profile;
    QVector<Row> m_tooFast;
    QVector<int> m_index; // per list row: its index in m_tooFast, or -1
    std::array<Steepest, 33> m_steepest{};
};
