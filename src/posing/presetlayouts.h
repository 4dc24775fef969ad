#pragma once

#include <QString>

// The fixed layout strings of the panel's menu: the plain grid (also the default of ServoSet) and the
// three robot layouts. Every entry has d = 0, so applying one makes its pulse widths the reference pose.
namespace PresetLayouts {

enum class Preset { Reset, Hexapod, Humanoid17, Arm };

// Channel n visible at column (n-1) mod 8, row (n-1) div 8 of the grid, 1500 us.
QString standardLayout();
QString layout(Preset preset);

} // namespace PresetLayouts
