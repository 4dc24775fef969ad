#pragma once

#include <QColor>
#include <QString>

class Messages;
class MotionCurve;
class MotionView;
class QPainter;
class SpeedCheck;

// How the views show moves that ask a servo for more than its MaxSpeed: the grid's Time cell in red with a tip
// naming the channels, the motion view's curve red where the row moves it, and the legend's tip with each
// channel's steepest move in the list.
namespace SpeedMarks {

QColor colour();
// The tip of a too-fast row, one line per channel: "S1 (Knee): asks 4000 µs/s, limit 2000 µs/s"; empty for a
// row within the limits.
QString rowTip(const SpeedCheck &check, int row, const Messages &messages);
// The tip of a channel's legend entry: its steepest move in the list (speed and 1-based row) and, when it has
// one, its limit.
QString channelTip(const SpeedCheck &check, int channel, const Messages &messages);
// Over the motion view's curves: a faint red band on each too-fast row and, for each drawn channel it moves
// too fast, that part of the channel's curve in red.
void draw(QPainter &p, const MotionView &view, const MotionCurve &curve, const SpeedCheck &check);

} // namespace SpeedMarks
