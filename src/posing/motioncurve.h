#pragma once

#include "posing/easing.h"

#include <QPointF>
#include <QStringList>
#include <QVector>

#include <optional>

// The motion of a command list over time, as the motion view draws it: each row spans its move time on a
// time axis that starts at 0 with the first row; a channel travels from its value before the row to the
// row's value along the row's easing. Pure: a function of the rows and their easings.
class MotionCurve {
public:
    struct RowSpan {
        int startMs = 0;
        int durationMs = 0;
        bool move = false; // a move row (MP3, LED and other rows are markers)
    };

    MotionCurve() = default;
    MotionCurve(const QStringList &rows, const QVector<Easing> &easings);

    int rowCount() const { return m_spans.size(); }
    const RowSpan &span(int row) const { return m_spans.at(row); }
    int totalMs() const { return m_totalMs; }

    // The pulse width of a channel at time t, or nothing before the end of the first row that sets it (where
    // it comes from is not known) and for channels no row sets. After the last row it keeps its last value.
    std::optional<double> valueAt(int channel, double tMs) const;
    // Channels that some move row sets, ascending.
    const QVector<int> &channels() const { return m_channels; }
    // The row playing at time t: the first row whose span holds t; before 0 the first row, after the end
    // the last. -1 for an empty list.
    int rowAt(double tMs) const;
    // The points to draw a channel's curve with: at every row edge and, inside eased rows, every sampleMs.
    QVector<QPointF> points(int channel, int sampleMs = 20) const;

private:
    struct Segment { // one channel inside one row
        int row = 0;
        int from = 0; // 0: unknown start
        int to = 0;
    };
    QVector<RowSpan> m_spans;
    QVector<Easing> m_easings;
    QVector<QVector<Segment>> m_segments; // per channel 1..32 (index 0 unused), in row order
    QVector<int> m_channels;
    int m_totalMs = 0;
};
