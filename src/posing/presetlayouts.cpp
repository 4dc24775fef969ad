/*
 * Builds the layout strings of the panel's presets: one entry per channel, giving visibility,
 * panel position and pulse width, joined in channel order. Three fixed tables hold the robot
 * layouts. standardLayout computes the plain grid from the two grid arrays rather than from a
 * table. layout() picks a table by preset and falls back to that grid.
 */
#include "posing/presetlayouts.h"

#include "posing/servomodel.h"

namespace PresetLayouts {

namespace {

// One channel's entry: whether it is shown, its position on the panel and its pulse width in
// microseconds.
struct Place {
    bool visible;
    int x;
    int y;
    int pulse;
};

using Table = Place[ServoModel::Count];

// Column and row origins of the plain grid, eight columns by four rows, one cell for each of 32
// channels.
constexpr int GridX[8] = {5, 108, 210, 312, 414, 516, 618, 720};
constexpr int GridY[4] = {5, 95, 185, 275};

// Channels 1..32 in order. Hidden channels stay at their grid place.
constexpr Table Hexapod = {
    {false, 5, 5, 1500},    {false, 108, 5, 1500},   {false, 210, 5, 1500},   {true, 371, 258, 1500},
    {true, 464, 242, 1500}, {true, 558, 255, 1500},  {true, 371, 140, 1500},  {true, 464, 123, 1500},
    {true, 557, 144, 1500}, {true, 372, 28, 1500},   {true, 464, 6, 1500},    {true, 556, 28, 1500},
    {false, 414, 95, 1500}, {false, 516, 95, 1500},  {false, 618, 95, 1500},  {false, 720, 95, 1500},
    {false, 5, 185, 1500},  {false, 108, 185, 1500}, {false, 210, 185, 1500}, {false, 312, 185, 1500},
    {true, 26, 25, 1500},   {true, 120, 6, 1500},    {true, 213, 23, 1500},   {true, 25, 129, 1500},
    {true, 118, 116, 1500}, {true, 212, 136, 1500},  {true, 20, 257, 1500},   {true, 114, 238, 1500},
    {true, 208, 251, 1500}, {false, 516, 275, 1500}, {false, 618, 275, 1500}, {false, 720, 275, 1500},
};

// Hidden channels keep their plain-grid cell. A few channels carry pulse widths other than 1500,
// and these become part of the reference pose when the layout is applied.
constexpr Table Humanoid17 = {
    {true, 147, 307, 1500},  {true, 240, 308, 1500},  {true, 239, 238, 2100},  {true, 239, 167, 1500},
    {true, 239, 96, 1500},   {false, 516, 5, 1500},   {false, 618, 5, 1500},   {true, 45, 34, 1500},
    {true, 141, 25, 900},    {true, 238, 17, 900},    {true, 330, 4, 1500},    {true, 422, 13, 2100},
    {true, 517, 19, 2100},   {true, 612, 26, 1500},   {false, 574, 134, 1500}, {true, 423, 95, 1500},
    {true, 422, 166, 1500},  {true, 422, 236, 900},   {true, 422, 306, 1500},  {true, 516, 307, 1500},
    {false, 414, 185, 1500}, {false, 516, 185, 1500}, {false, 618, 185, 1500}, {false, 720, 185, 1477},
    {false, 5, 275, 1500},   {false, 108, 275, 1500}, {false, 210, 275, 1500}, {false, 312, 275, 1500},
    {false, 414, 275, 1361}, {false, 516, 275, 1500}, {false, 618, 275, 1500}, {false, 720, 275, 1500},
};

// Only channels 1 to 6 are shown; channels 7 to 32 sit at their plain-grid cells with 1500.
constexpr Table Arm = {
    {true, 57, 204, 1500},   {true, 149, 169, 1500},  {true, 240, 130, 1500},  {true, 331, 91, 1500},
    {true, 422, 59, 1500},   {true, 515, 16, 1500},   {false, 618, 5, 1500},   {false, 720, 5, 1500},
    {false, 5, 95, 1500},    {false, 108, 95, 1500},  {false, 210, 95, 1500},  {false, 312, 95, 1500},
    {false, 414, 95, 1500},  {false, 516, 95, 1500},  {false, 618, 95, 1500},  {false, 720, 95, 1500},
    {false, 5, 185, 1500},   {false, 108, 185, 1500}, {false, 210, 185, 1500}, {false, 312, 185, 1500},
    {false, 414, 185, 1500}, {false, 516, 185, 1500}, {false, 618, 185, 1500}, {false, 720, 185, 1500},
    {false, 5, 275, 1500},   {false, 108, 275, 1500}, {false, 210, 275, 1500}, {false, 312, 275, 1500},
    {false, 414, 275, 1500}, {false, 516, 275, 1500}, {false, 618, 275, 1500}, {false, 720, 275, 1500},
};

// Writes one entry. For example, channel 4 of Hexapod gives "#4SV1X371Y258P1500D0": the number
// after "#", the visible flag as 1 or 0 after "V", then x, y and pulse, and a fixed D0.
QString entry(int n, const Place &p) {
    return QStringLiteral("#%1SV%2X%3Y%4P%5D0").arg(n).arg(p.visible ? 1 : 0).arg(p.x).arg(p.y).arg(p.pulse);
}

// Concatenates the entries for channels 1..Count with no separator; table index n - 1 holds
// channel n.
QString fromTable(const Table &table) {
    QString text;
    for (int n = 1; n <= ServoModel::Count; ++n)
        text += entry(n, table[n - 1]);
    return text;
}

} // namespace

QString standardLayout() {
    QString text;
    // Channel 10, for example, lands in column 9 mod 8 = 1 and row 9 div 8 = 1, so it gets x 108,
    // y 95 and the centre pulse width.
    for (int n = 1; n <= ServoModel::Count; ++n)
        text += entry(n, Place{true, GridX[(n - 1) % 8], GridY[(n - 1) / 8], ServoModel::PulseCentre});
    return text;
}

QString layout(Preset preset) {
    switch (preset) {
    case Preset::Hexapod:
        return fromTable(Hexapod);
    case Preset::Humanoid17:
        return fromTable(Humanoid17);
    case Preset::Arm:
        return fromTable(Arm);
    // Reset, like any value not listed, ends at the plain grid below.
    case Preset::Reset:
        break;
    }
    return standardLayout();
}

} // namespace PresetLayouts
