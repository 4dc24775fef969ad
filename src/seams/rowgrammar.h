#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

// What a row of the action list may be, and how a move is read: the one grammar every reader and writer of
// rows and move lines uses (list entry, playback, download, the wire check, the robot profile, the pose a row
// shows, the coalescing of slow-link moves, the speed check, mirroring, exports, rows read back from the board).
//
//   move row     pair* ["T" time]      pair := "#" channel "P" width
//   MP3 rows     "#MP3=" name          "#MP3-Pause"
//   LED rows     "#LED-L" b            "#LED-R" b            "#LED-L" b "#LED-R" b       (b: "0" or "1")
//
// channel: 1 or 2 decimal digits, 1..32. width: 1 to 4 decimal digits (no sign, no blank; leading zeros read
// as decimal, as the board reads them). time: 0 to 5 digits, at most MaxTimeMs; an empty time means the row
// names none. A move row without pairs ("T500", "T", or an empty row as a text import keeps a blank line) is a
// wait. name: four printable ASCII characters other than
// "#" and blank. Nothing else is a row: blanks, signs, longer digit runs, a second command ("#Format",
// "#Down", "#3GC1", "#STOP" ...) or text around a row make it one the list does not hold.
// Action files keep move rows in a relative form (each width minus the channel's reference): there a width may
// carry a sign, and a pair of channel 0 may stand (it is dropped when the row is made absolute).
namespace RowGrammar {

constexpr int Channels = 32;
constexpr int MaxTimeMs = 65535;
constexpr int MaxChannelDigits = 2;
constexpr int MaxWidthDigits = 4;
constexpr int MaxTimeDigits = 5;

enum class Kind { Move, Mp3Play, Mp3Pause, Led, NotARow };
enum class Form { Absolute, Relative };

struct Pair {
    int channel = 0;
    int width = 0;
};

struct Move {
    QVarLengthArray<Pair, Channels> pairs;
    bool hasTime = false; // a "T" ends the pairs
    int timeMs = -1;      // its value; -1 when the row names no time (no "T", or "T" with no digits)
};

// The move a row or a move line holds, or nothing when the text is not a move row of the grammar.
// A trailing CR LF is not part of the row.
std::optional<Move> readMove(QStringView row, Form form = Form::Absolute);
// The move row's text: every pair as "#" channel "P" width in order, then "T" and the time when it has one.
QString writeMove(const Move &move);

Kind kind(QStringView row, Form form = Form::Absolute);
inline bool isListRow(QStringView row) {
    return kind(row) != Kind::NotARow;
}
// A row that moves servos: a move row with at least one pair.
bool isMoveWithPairs(QStringView row);
// Text that holds a move pair anywhere ("#" digits "P"), as a key-map command may.
bool holdsPair(QStringView text);
// Text that begins as a move does ("#" digits "P"): it is either a move row or refused, never another command.
bool looksLikeMove(QStringView text);

} // namespace RowGrammar
