#pragma once

#include "posing/motionlist.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Messages;

// A command list written for other programs. All three are functions of the list alone (UTF-8, no byte-order
// mark), so the window and zeltrix-cli write the same bytes for the same list. Columns are the channels the
// list's move rows name, ascending; every row carries the whole pose the robot holds after it (a channel a
// row leaves out keeps its value from the rows before, starting from the reference pose). Start times are
// those of playback: the first row at 0, each next one after the wait playback keeps (row time + 5 ms,
// 1000 ms after an MP3 row, the wait before after an LED row).
//
// CSV (RFC 4180, CR LF after every line): a header line
//   start_ms,time_ms,S1,S3 Knee,...,easing,command,moves
// a channel column named "S" n, followed by a blank and the profile's name where it has one; then one line
// per row: start, move time (empty for a row that is no move), the held pulse widths, the easing name, the
// text of a row that is no move (MP3, LED), and the channels the row names, separated by blanks. Fields
// holding a comma, a quote or a line break are quoted, quotes doubled.
//
// JSON (LF line ends), keys in this order:
//   {"rows": [{"start": 0, "time": 1000, "easing": "linear", "pulses": {"1": 1500}, "moves": [1],
//              "command": null}, ...],
//    "reference": {"1": 1500, ... "32": 1500}, "names": {"3": "Knee"}}
//
// C header: include guard ZELTRIX_MOTION_H, <stdint.h>, ZELTRIX_MOTION_CHANNELS and ZELTRIX_MOTION_FRAMES,
// arrays of the channel numbers, the reference pose, frame start and move times in ms and the pulse widths
// [frames][channels], and the command of each frame that is no move. Eased rows are cut into sub-frames of
// stepMs as playback cuts them. Names and row texts appear only in comments and string literals, escaped.
namespace MotionExport {

enum class Format { Csv, Json, Header };
// "csv", "json", "header" (any case).
std::optional<Format> formatFromName(const QString &name);
QString suffix(Format format); // "csv", "json", "h"

constexpr int DefaultStepMs = 20;

// Why a list cannot be written: the C header needs a move row, and start times that fit 32 bits.
enum class Fault { None, NoMoves, TooLong };
struct Result {
    QByteArray bytes;
    Fault fault = Fault::None;
    bool ok() const { return fault == Fault::None; }
};

QByteArray csv(const MotionList &list);
QByteArray json(const MotionList &list);
Result header(const MotionList &list, int stepMs = DefaultStepMs);
Result write(const MotionList &list, Format format, int stepMs = DefaultStepMs);

// The column name of a channel: "S" n, then a blank and the profile's name when it has one.
QString columnName(const RobotProfile &profile, int channel);
// A CSV field, quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &text);
// The text of a fault in the catalogue's language (its key without one).
QString describe(Fault fault, const Messages *messages);

} // namespace MotionExport
