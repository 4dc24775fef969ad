#pragma once

#include "posing/motionlist.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Messages;

// A command list written for other programs. All three are functions of the list and the options alone (UTF-8,
// no byte-order mark), so the window and zeltrix-cli write the same bytes for the same list. By default the pulse
// widths are those the robot receives: every move row (every sub-row of an eased row in the C header) passes the
// robot profile as it does on its way to the board (reversed channels turned around the reference pose, widths
// held inside the limits), and so does the reference pose the motion starts from; Values::Raw writes the list's own
// values. Each format says which values it holds and which profile: the channels it limits or reverses. Columns are the
// channels the list's move rows name, ascending; every row carries the whole pose the robot holds after it (a channel a
// row leaves out keeps its value from the rows before, starting from the reference pose). Start times are
// those of playback: the first row at 0, each next one after the wait playback keeps (row time + 5 ms,
// 1000 ms after an MP3 row, the wait before after an LED row).
//
// CSV (RFC 4180, CR LF after every line): a note line of one field beginning with "#", e.g.
//   # values: received; robot profile: S1 Coxa 1000..1800; S2 reversed
//   (or "# values: raw; robot profile ... not applied"), then a header line
//   start_ms,time_ms,S1,S3 Knee,...,easing,command,moves
// a channel column named "S" n, followed by a blank and the profile's name where it has one; then one line
// per row: start, move time (empty for a row that is no move), the held pulse widths, the easing name, the
// text of a row that is no move (MP3, LED), and the channels the row names, separated by blanks. Fields
// holding a comma, a quote or a line break are quoted, quotes doubled. A command cell that a spreadsheet would
// take for a formula (it begins with "=", "+", "-", "@", a tab or a CR) or that begins with an apostrophe gets
// a leading apostrophe; the import takes one leading apostrophe off again.
//
// JSON (LF line ends), keys in this order:
//   {"rows": [{"start": 0, "time": 1000, "easing": "linear", "pulses": {"1": 1500}, "moves": [1],
//              "command": null}, ...],
//    "reference": {"1": 1500, ... "32": 1500}, "names": {"3": "Knee"}, "values": "received",
//    "profile": {"limits": {"1": [1000, 1800]}, "reversed": [2]}}     ("values": "raw" for the list's own values)
//
// C header: include guard ZELTRIX_MOTION_H, <stdint.h>, ZELTRIX_MOTION_CHANNELS and ZELTRIX_MOTION_FRAMES,
// arrays of the channel numbers, the reference pose, frame start and move times in ms and the pulse widths
// [frames][channels], and the command of each frame that is no move. Eased rows are cut into sub-frames of
// stepMs as playback cuts them. Names and row texts appear only in comments and string literals, escaped; the
// comment at the top names the values and the profile.
namespace MotionExport {

enum class Format { Csv, Json, Header };
// "csv", "json", "header" (any case).
std::optional<Format> formatFromName(const QString &name);
QString suffix(Format format); // "csv", "json", "h"

constexpr int DefaultStepMs = 20;

// Which pulse widths an export holds: what the robot receives under the list's profile, or the list's own.
enum class Values { Received, Raw };
struct Options {
    Values values = Values::Received;
    int stepMs = DefaultStepMs; // the C header's sub-frames of eased rows
};

// Why a list cannot be written: the C header needs a move row, and start times that fit 32 bits.
enum class Fault { None, NoMoves, TooLong };
struct Result {
    QByteArray bytes;
    Fault fault = Fault::None;
    bool ok() const { return fault == Fault::None; }
};

QByteArray csv(const MotionList &list, Values values = Values::Received);
QByteArray json(const MotionList &list, Values values = Values::Received);
Result header(const MotionList &list, const Options &options = {});
Result write(const MotionList &list, Format format, const Options &options = {});

// A line as the robot receives it under the list's profile, reversed channels turned around the panel's
// references as the wire turns them (the line unchanged when it is no move line).
QString received(const MotionList &list, const QString &line);
// The list with every row and the reference pose as the robot receives them.
MotionList received(const MotionList &list);
// "values: received; robot profile: S1 Knee 1000..1800; S2 reversed" (the note of every format).
QString profileNote(const MotionList &list, Values values);
// The command cell of a CSV line: guarded against spreadsheet formulas, then quoted where needed.
QString csvCommand(const QString &command);
// The import's side: one leading apostrophe taken off.
QString csvCommandText(const QString &cell);

// The column name of a channel: "S" n, then a blank and the profile's name when it has one.
QString columnName(const RobotProfile &profile, int channel);
// A CSV field, quoted when it holds a comma, a quote or a line break.
QString csvField(const QString &text);
// The text of a fault in the catalogue's language (its key without one).
QString describe(Fault fault, const Messages *messages);

} // namespace MotionExport
