#pragma once

#include "posing/easing.h"
#include "posing/motionlist.h"
#include "posing/profilewire.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class Messages;

// Reads a CSV motion as MotionExport::csv writes it (UTF-8, a byte-order mark allowed, lines ended by CR LF or
// LF, RFC 4180 quoting) back into command rows. The header names the columns: start_ms, time_ms (required),
// "S" n [name] per channel, easing, command, moves; any order, each once. A line with a command is that row;
// otherwise a move row naming the channels of "moves" and every channel whose cell differs from the pose held
// before it (without a "moves" column: the changed channels, all of them on the first line or when none
// changed). An empty channel cell keeps the held value. The cells a line leaves unnamed before a channel is
// first named give its reference pose. Start times are checked, not used. Lines before the header holding one
// field that begins with "#" are notes; the export's note "# values: received; ..." marks pulse widths as the
// robot received them. A command cell loses one leading apostrophe (the export's guard against formulas).
namespace MotionImport {

constexpr qint64 MaxBytes = 8 * 1024 * 1024;
constexpr int MaxRows = 100000;
constexpr int MaxFieldChars = 65536;

enum class Fault {
    None,
    Empty,       // no header line
    TooLarge,    // above MaxBytes, MaxRows or MaxFieldChars
    NotText,     // not UTF-8
    BadQuote,    // a quote opened and not closed, or text after a closing quote
    BadHeader,   // a column name that is unknown or given twice
    NoTime,      // no time_ms column
    ColumnCount, // a line with another number of fields than the header
    NotNumber,   // a cell that is not a whole number in its range
    BadEasing,   // an easing name that is not known
    BadMoves,    // "moves" naming something other than a channel column
    BadCommand,  // a command row the list cannot hold or an action file cannot store
};

struct Error {
    Fault fault = Fault::None;
    int line = 0;     // 1-based line of the file (0: the file as a whole)
    int column = 0;   // 1-based field (0: the line as a whole)
    QStringList args; // for the message: the cell, the column name, a count or a range
};

struct Result {
    QStringList rows; // absolute, as the list holds them
    QVector<Easing> easings;
    MotionList::Pose reference{}; // per channel; 0 where the file does not show it
    bool received = false;        // the widths are what the robot received (the export's default)
    Error error;
    bool ok() const { return error.fault == Fault::None; }
};

Result read(const QByteArray &bytes);

// Widths the robot received made list values again under the profile in use: each reversed channel turned
// back (rows and reference pose) around the panel's reference the wire turns it around, so that playing the list sends
// the file's widths again. Nothing for a file of list values (--raw) or a profile that reverses nothing. A width the
// profile had held at a limit stays at it.
void toListValues(Result &result, const RobotProfile &profile, const ProfileWire::Reference &panelReference);

// "file: line L, column C: ..." in the catalogue's language (message keys without one).
QString describe(const Error &error, const QString &fileName, const Messages *messages);

} // namespace MotionImport
