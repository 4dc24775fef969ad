#pragma once

#include "posing/curveedit.h"
#include "posing/motioncurve.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CommandEditor;
class CommandListModel;
class Messages;
class SpeedWatch;

// The motion view beside the command list: each visible channel's pulse width (or angle) over the rows'
// accumulated move times, eased rows along their curve, MP3/LED/other rows as markers. A click selects the
// row at that time (rowClicked); hovering names channel, time and value; while a list plays, a cursor runs
// along it. It redraws on every change of the list; the curve is worked out again once for all the changes
// made before it is next needed. Drawn with QPainter; where rows or points outnumber the pixel columns, each
// column is drawn once (the curve as the span of its values in that column). Everything but the selected
// row's band and the play cursor is kept as a picture until the list, the size or a channel's look changes,
// so a moving selection (a download, playback) repaints at the cost of one copy. Each channel has a colour of
// its own. Only the channels the list moves are drawn, unless none moves; the strip under the plot holds the
// legend: first a switch that shows or hides the channels held still, then each listed channel's colour and
// name (or "S<n>"), elided, as many as fit. Clicking a channel's entry hides or shows its curve.
// With an editor the curves are edited (CurveEdit): a row's point dragged up or down sets the channel's width
// in that row, a row's edge dragged sideways its move time, a band dragged on empty plot selects the points
// in it so that dragging one of them moves them all. While dragging, the picture is kept and only what the
// drag changes is drawn over it (the dragged channels' curves, or the rows from the dragged edge on, shifted);
// the list changes once, on release, and rowEditing hands the edited row out as it goes.
class MotionView : public QWidget {
    Q_OBJECT
public:
    struct Channels {
        std::function<bool(int)> visible;  // the channel's widget is shown
        std::function<QColor(int)> colour; // its colour; unset: channelColour
        std::function<bool()> angles;      // values shown in degrees
        std::function<QString(int)> name;  // the robot profile's name of the channel; empty: none
    };

    MotionView(CommandListModel &model, Channels channels, const Messages &messages, QWidget *parent = nullptr);

    const MotionCurve &curve() const;
    // Geometry of the plot, for clicks and tests.
    QRectF plotRect() const;
    double xOf(double tMs) const;
    double timeAt(double x) const;
    double yOf(double pulse) const;
    // The text hovering at pos shows; empty away from every curve.
    QString hoverText(const QPoint &pos) const;
    // The legend's entries as drawn, in order ("…" last when not all of them fit).
    QStringList legend() const;
    // Where the legend's entry `index` is drawn (clicking there toggles it); empty for no such entry.
    QRectF legendRect(int index) const;
    // Whether a channel's curve is drawn now.
    bool drawn(int channel) const;
    // The view's colour of a channel: 32 colours told apart on white.
    static QColor channelColour(int channel);
    // The playback cursor in ms on the time axis; -1 when nothing plays.
    double playPositionMs() const;
    int playRow() const { return m_playRow; }
    // The list's speed check: too-fast moves drawn red, each channel's steepest move in its legend tip.
    void setSpeedWatch(const SpeedWatch *watch);
    // The tip of the legend's entry `index`: a channel's steepest move and limit; empty for other entries.
    QString legendToolTip(int index) const;

    // Edits go through this editor (none: the view only shows and selects).
    void setEditor(CommandEditor *editor);
    // What a press at pos would drag.
    CurveEdit::Hit hitAt(const QPointF &pos) const;
    // The points the last rubber band selected.
    const QVector<CurveEdit::Point> &selectedPoints() const { return m_selection; }

public Q_SLOTS:
    // The line just sent belongs to `row`, offsetMs into it; the cursor runs on for nextMs.
    void setPlayPosition(int row, int offsetMs, int nextMs);
    void clearPlayPosition();
    // The drag under way ends without changing the list (STOP); the held button moves nothing until pressed
    // again.
    void dropDrag();

Q_SIGNALS:
    void rowClicked(int row);
    // A drag changed the row it edits: its text as the drag has it now (the list changes on release).
    void rowEditing(int row, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void listChanged();
    // The picture of the axes, the row edges, the markers and the curves (transparent elsewhere).
    const QPixmap &picture(const MotionCurve &c);
    void drawPicture(QPainter &p, const MotionCurve &c) const;
    double valueOf(double pulse) const; // pulse or angle
    QString nameOf(int channel) const;
    // The legend's entries with the swatch colour and the x of each, in the strip between from and to.
    struct LegendEntry {
        QString text;
        QColor colour; // invalid for the "…" entry and the switch
        double x;
        double width = 0;
        int channel = 0;     // 0: the switch (or "…")
        bool off = false;    // a listed channel not drawn, or the switch showing still channels
        bool toggle = false; // the switch of the channels held still
    };
    bool defaultDrawn(const MotionCurve &c, int channel) const;
    bool anyMoves(const MotionCurve &c) const;
    QColor colourOf(int channel) const;
    void toggleEntry(const LegendEntry &e);
    QVector<LegendEntry> legendEntries(const MotionCurve &c) const;
    QFont smallFont() const; // the axis labels' and the strip's
    int rowAtX(double x) const;
    CurveEdit::Frame frame() const;
    void startDrag();
    void dragTo(const QPointF &pos, Qt::KeyboardModifiers modifiers);
    void endDrag();
    void cancelDrag();
    // The picture with the rows from the dragged edge on moved to where the drag puts them.
    void paintShiftedPicture(QPainter &p, const QPixmap &layer, const MotionCurve &c) const;
    // Over the picture: the dragged curves, the band, the selected points.
    void paintEdit(QPainter &p, const MotionCurve &c) const;
    void drawCurve(QPainter &p, const MotionCurve &c, int channel) const;

    CommandListModel &m_model;
    Channels m_channels;
    const Messages &m_messages;
    mutable MotionCurve m_curve;
    mutable bool m_curveStale = true;
    mutable quint64 m_curveGeneration = 0;
    QPixmap m_picture;
    QString m_pictureKey; // what the picture shows: size, curve, channels' visibility and colours, texts
    int m_playRow = -1;
    double m_playStartMs = 0;
    int m_playNextMs = 0;
    QElapsedTimer m_playClock;
    QTimer m_animate;
    bool m_showStill = false;
    QSet<int> m_toggled; // channels the user switched from their default

    enum class Drag { None, Pressed, Values, Time, Band };
    CommandEditor *m_editor = nullptr;
    std::unique_ptr<CurveEdit> m_edit;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    CurveEdit::Hit m_pressHit;
    QRectF m_band;
    QVector<CurveEdit::Point> m_selection;
    QSet<int> m_lifted;       // channels left out of the picture while their points are dragged
    MotionCurve m_preview;    // the curve with the dragged widths
    bool m_committing = false; // the list changes by this view's own drag
    const SpeedWatch *m_speed = nullptr;
};
