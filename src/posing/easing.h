#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// Easing of a move row: how the servos travel from the pose before the row to the row's pulse widths.
// Linear is what the board does with a plain row; the others are played and downloaded as short sub-rows
// that follow the curve.
enum class Easing { Linear = 0, EaseInOut, EaseIn, EaseOut };

namespace Easings {

constexpr int DefaultStepMs = 50;
constexpr int MinStepMs = 10;
constexpr int MaxStepMs = 1000;

// Names as the action file stores them: "linear", "ease-in-out", "ease-in", "ease-out".
QString name(Easing easing);
// A stored name, in any case; nullopt for an unknown one (the row is then played linearly).
std::optional<Easing> fromName(const QString &name);
const QVector<Easing> &all();

// The share of the way done at time share t (0..1, clamped): 0 at t = 0, 1 at t = 1.
double apply(Easing easing, double t);
// The steepest slope of apply(): how many times faster than a linear move the curve travels at its fastest
// (1 for Linear, 2 for the quadratic curves).
double peakSlope(Easing easing);

} // namespace Easings

// A move row read for playback and drawing: its pairs (channel 1..32 with a pulse width clamped to 500..2500)
// and its time. Pairs with another channel or a value that is not a number are left out, as a click on the
// row leaves those channels alone.
struct MoveRow {
    struct Pair {
        int channel = 0;
        int pulse = 0;
    };
    QVector<Pair> pairs;
    std::optional<int> timeMs; // the text after the first "T" as a whole number
    bool isMove() const { return !pairs.isEmpty(); }
};

namespace MoveRows {
// Reads a row; MP3 and LED rows, and rows without "#" and "P", give no pairs.
MoveRow read(const QString &row);
// "#" n "P" pulse ... "T" time.
QString write(const QVector<MoveRow::Pair> &pairs, int timeMs);
} // namespace MoveRows

// Expansion of eased rows into the sub-rows that Play and Download send. Pure functions of the list.
// Bounded whatever the times: a row gets at most MaxSubRowsPerRow sub-rows (its step widened for a long
// row), a list at most MaxSubRowsPerList (eased rows past that go as they stand, linearly).
namespace EaseExpand {

constexpr int MaxSubRowsPerRow = 1000;
constexpr int MaxSubRowsPerList = 20000;

// The step a row of timeMs is cut into: stepMs, or wider where that would give more than MaxSubRowsPerRow.
qint64 rowStep(qint64 timeMs, int stepMs);

// Pulse widths after the rows before `row` (index 1..32; 0 where no earlier row set the channel).
std::array<int, 33> poseBefore(const QStringList &rows, int row);

// Whether a read row is cut into sub-rows (expandRow gives more than the row itself): an eased move row with a
// whole-number time longer than the step, every channel of which an earlier row set.
bool expands(const MoveRow &move, Easing easing, const std::array<int, 33> &start, int stepMs);

// The lines that stand for one row: the row itself when it is linear, not a move row, has no whole-number
// time, or names a channel no earlier row set (its start is unknown), or when the step covers the whole
// time; otherwise ceil(time / rowStep) sub-rows with every channel of the row at the eased share of its way,
// whose times add up to the row's time, the last one at the row's own pulse widths.
QStringList expandRow(const QString &row, Easing easing, const std::array<int, 33> &start, int stepMs);

// The whole list as it goes to the board: every row's lines in order, with the list row each came from.
struct Line {
    QString text;
    int sourceRow = 0;
};
// What the bounds changed in an expansion, for a message.
struct Limits {
    bool stepWidened = false; // some row was cut into wider steps than asked
    int linearFrom = -1;      // the first eased row sent linearly once the list's sub-rows ran out; -1 none
};
QVector<Line> expandList(const QStringList &rows, const QVector<Easing> &easings, int stepMs, Limits *limits = nullptr);

} // namespace EaseExpand
