#pragma once

#include "posing/motioncurve.h"

#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

class CommandEditor;

// Editing the action list on the motion view's curves, without a widget: what lies under the mouse (a row's
// point, the channel's pulse width where the row ends, or a row's edge, its end on the time axis), the snapping
// and limits of a drag, and the rows it gives. A drag changes nothing until commit(), which writes the rows
// through the editor as the grid's edits do: one change of the list, so one undo step.
//
// Points are drawn at the end of every move row for every channel whose width is known there. A point the row
// does not name is the width held from an earlier row; dragging it adds the channel to the row. A rubber band
// takes only the points the rows name, so a sweep never adds pairs. Marker rows (MP3, LED) have neither points
// nor a draggable edge: their waits are fixed.
class CurveEdit {
public:
    static constexpr int PulseStep = 10;     // µs a value drag snaps to
    static constexpr int FinePulseStep = 1;  // with Shift
    static constexpr int TimeStepMs = 10;    // ms an edge drag snaps to

    // Where the plot lies and what its axes span: the view's geometry as the picture is drawn.
    struct Frame {
        QRectF plot;
        qint64 totalMs = 0;
        double pulseLow = 500;
        double pulseHigh = 2500;
        double xOf(double tMs) const;
        double timeAt(double x) const;
        double yOf(double pulse) const;
        double pulseAt(double y) const;
    };
    struct Point {
        int row = -1;
        int channel = 0;
        bool operator==(const Point &o) const { return row == o.row && channel == o.channel; }
    };
    enum class Kind { None, Point, Edge };
    struct Hit {
        Kind kind = Kind::None;
        int row = -1;
        int channel = 0; // for a point
    };
    using Drawn = std::function<bool(int)>; // whether a channel's curve is drawn

    // The nearest point within radius pixels of pos (points win over edges; at the same distance a named point
    // over a held one, then the curve drawn on top: the later channel, the later row), else the nearest
    // draggable edge within radius, at one place the later row.
    static Hit hitTest(const MotionCurve &c, const Frame &f, const QPointF &pos, const Drawn &drawn,
                       double radius);
    // The points the rows name, of drawn channels, inside the band.
    static QVector<Point> pointsIn(const MotionCurve &c, const Frame &f, const QRectF &band, const Drawn &drawn);
    // Where a point is drawn; its pulse width (nothing when not known).
    static std::optional<int> pointValue(const MotionCurve &c, const Point &p);
    static int snapPulse(double pulse, bool fine);
    static int snapTime(double ms); // to TimeStepMs, inside 0..RowCheck::MaxMoveTimeMs

    explicit CurveEdit(CommandEditor &editor);

    bool active() const { return m_kind != Kind::None; }
    Kind kind() const { return m_kind; }

    // A value drag of `points` (grabbed among them) from their widths in c.
    void beginValues(const MotionCurve &c, const QVector<Point> &points, const Point &grabbed);
    // The grabbed point to pulse, snapped; every other point by the same change, each held inside its channel's
    // limits. Answers whether any width changed since the last call.
    bool moveValues(double pulse, bool fine);
    const QVector<Point> &points() const { return m_points; }
    const QVector<int> &values() const { return m_values; } // the points' widths now
    Point grabbed() const { return m_grabbed; }
    // c with the drag's widths: the curves to draw while dragging.
    MotionCurve preview(const MotionCurve &c) const;

    // An edge drag of row's end: its move time from the end at endMs, snapped and bounded. Answers whether it
    // changed since the last call.
    void beginTime(const MotionCurve &c, int row);
    bool moveTime(double endMs);
    int timeMs() const { return m_timeMs; }
    int originalTimeMs() const { return m_originalTimeMs; }
    // Rows after the edited one that take its wait (no time of their own): they stretch with it.
    int followers() const { return m_followers; }

    // The edited row (the grabbed point's, or the edge's) and its text as the drag has it now.
    int row() const;
    QString rowText() const;
    // Writes the drag into the list through the editor; the drag ends. False when nothing changed.
    bool commit();
    void cancel();

private:
    QString textOf(int row) const; // the row's text with the drag applied

    CommandEditor &m_editor;
    Kind m_kind = Kind::None;
    QVector<Point> m_points;
    QVector<int> m_original;
    QVector<int> m_values;
    Point m_grabbed;
    int m_grabbedIndex = 0;
    int m_timeRow = -1;
    qint64 m_timeStart = 0;
    int m_timeMs = 0;
    int m_originalTimeMs = 0;
    int m_followers = 0;
};
