#pragma once

#include "posing/easing.h"

#include <QPointF>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// The motion of a command list over time, as the motion view draws it: each row spans its move time on a
// time axis that starts at 0 with the first row; a channel travels from its value before the row to the
// row's value along the row's easing. Pure: a function of the rows and their easings.
// Held compactly, since lists run to many thousand rows: per row the set of channels it moves and their
// pulse widths, with the whole pose kept every few rows so that a value at any time is found quickly.
class MotionCurve {
public:
    // Times are 64-bit: a list of rows near the largest int time adds up far beyond it.
    struct RowSpan {
        qint64 startMs = 0;
        qint64 durationMs = 0;
        bool move = false; // a move row (MP3, LED and other rows are markers)
        bool mp3 = false;  // the row names an MP3 command
    };

    MotionCurve() = default;
    MotionCurve(const QStringList &rows, const QVector<Easing> &easings);

    int rowCount() const { return m_spans.size(); }
    const RowSpan &span(int row) const { return m_spans.at(row); }
    Easing easing(int row) const { return m_easings.value(row, Easing::Linear); }
    qint64 totalMs() const { return m_totalMs; }

    // The pulse width of a channel at time t, or nothing before the end of the first row that sets it (where
    // it comes from is not known) and for channels no row sets. After the last row it keeps its last value.
    // A row that names a channel twice moves it to the last value named.
    std::optional<double> valueAt(int channel, double tMs) const;
    // Channels that some move row sets, ascending.
    const QVector<int> &channels() const { return m_channels; }
    // Whether rows set the channel to more than one pulse width: a channel held at one value does not move.
    bool moves(int channel) const { return channel >= 1 && channel <= 32 && (m_moving & bit(channel)); }
    // The row playing at time t: the first row whose span holds t; before 0 the first row, after the end
    // the last. -1 for an empty list.
    int rowAt(double tMs) const;
    // The points to draw a channel's curve with: at every row edge and, inside eased rows, every sampleMs,
    // but never more than MaxSamplesPerRow inside one row (the samples then spread over it), so the count
    // follows the rows and the pixels asked for, never the length of a time.
    static constexpr int MaxSamplesPerRow = 4096;
    QVector<QPointF> points(int channel, qint64 sampleMs = 20) const;

    // A row's own pulse width for the channel: nothing where the row does not name it.
    std::optional<int> pulseIn(int row, int channel) const;
    // The channel's pulse width once the row has played: nothing while no row up to it set the channel.
    std::optional<int> valueAfter(int channel, int row) const;
    // The row sets the channel to pulse (500..2500), as though its text said so: a preview of an edit that
    // costs a few kept poses, not a reading of every row. The channel must be one that some row sets.
    void setPulse(int row, int channel, int pulse);

private:
    static constexpr int PoseStride = 64; // rows between two kept poses
    using Pose = std::array<quint16, 33>; // pulse width per channel 1..32, 0 where not known yet

    bool sets(int row, int channel) const { return m_moved.at(row) & bit(channel); }
    int pulse(int row, int channel) const; // only where sets(row, channel)
    std::optional<double> valueBefore(int channel, int row) const;
    int firstEndingAfter(double tMs) const; // the first row whose span ends after t; rowCount() if none
    static quint32 bit(int channel) { return quint32(1) << (channel - 1); }

    QVector<RowSpan> m_spans;
    QVector<Easing> m_easings;
    QVector<quint32> m_moved;      // per row: the channels it sets (bit n-1 for channel n)
    QVector<int> m_firstPulse;     // per row: index of its first pulse width in m_pulses
    QVector<quint16> m_pulses;     // the pulse widths of every row's set channels, by channel
    QVector<Pose> m_poses;         // the pose before row k * PoseStride, for k = 0 .. rowCount() / PoseStride
    QVector<int> m_channels;
    quint32 m_moving = 0; // bit n-1: channel n takes more than one value
    qint64 m_totalMs = 0;
};
