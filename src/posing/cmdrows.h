#pragma once

#include "posing/servomodel.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <optional>

class ServoReferenceTable;

// Command rows of the action list: one board command line each, without its CR LF.
//   move row   "#" n "P" pulse ... "T" time      MP3 rows "#MP3=0001", "#MP3-Pause"
//   LED row    "#LED-L1#LED-R0"
// Pure functions of their inputs; nothing here sends or shows anything.
namespace CmdRows {

// A whole number: optional sign and decimal digits, blanks around allowed; fails on overflow.
std::optional<int> parseInteger(const QString &text);

// Row number as the list shows it: at least two digits ("01" ... "99", "100").
QString rowNumber(int oneBased);

// "#" n "P" pulse for every visible channel in channel order; empty when none is visible.
QString visiblePairs(const ServoModel &channels);
// A move row of every visible channel: visiblePairs + "T" + time text.
QString visibleMoveRow(const ServoModel &channels, const QString &timeText);

bool isMp3OrLedRow(const QString &row);
QString mp3PlayRow(const QString &soundNumber);  // "#MP3=" number
QString mp3PauseRow();                           // "#MP3-Pause"
QString ledRow(bool left, bool right);           // "#LED-L1#LED-R0" ...
QString ledCommand(bool leftSide, bool pressed); // "#LED-L1" / "#LED-L0" / "#LED-R1" / "#LED-R0"
QString stopCommand();                           // "#STOP"

// Key filters of the time box and the sound number box: digits and control characters only.
bool acceptsTypedChar(QChar c);
// The sound number box after trimming must hold exactly four characters.
bool soundNumberValid(const QString &text);

// Row conversions rewrite every "#" n "P" value pair before the row's "T" (all of them when it has none);
// the time and MP3 / LED rows stay as written, pairs of channel 0 are dropped. A row holding a pair with no
// reference to apply (channel outside 1..32, value not a whole number) or a "#" segment that is not a pair
// cannot be converted: the result is empty and *ok false.
// The part of row that stops its conversion, or a null string when it converts.
QString unconvertiblePart(const QString &row);
// CmdtoXD: the relative form of an absolute row (each value minus the channel's reference ServoCK).
QString CmdtoXD(const QString &row, const ServoModel &channels, bool *ok = nullptr);
// XDtocmd: the absolute form of a relative row; against Servocankao (setxd true) or ServoCK (false).
QString XDtocmd(bool setxd, const QString &row, const ServoModel &channels, const ServoReferenceTable &servocankao,
                bool *ok = nullptr);

// The pose a row click reads from a move row of the row grammar (seams/rowgrammar.h): its pairs in order and its
// time ("" for a "T" with no digits). Nothing for MP3/LED rows, rows without pairs and texts that are no move row.
struct RowPose {
    QVector<QPair<int, int>> pulses; // channel, pulse width
    std::optional<QString> time;
};
std::optional<RowPose> readRowPose(const QString &row);

// CmdtoServoPosition: moves the channels to the pulse widths of a row. Answers the row's time text when
// the row names one (the time box then takes it), nothing otherwise. MP3 and LED rows change nothing.
// The channels learn the change as origin's (a played or clicked row: Playback).
std::optional<QString> CmdtoServoPosition(ServoModel &channels, const QString &row,
                                          ServoModel::Origin origin = ServoModel::Playback);

// The move time of a row as playback reads it: the text after the first "T" (the whole row without one),
// when that is a whole number.
std::optional<int> rowTime(const QString &row);

// A row whose move time can be set: a move row with at least one channel pair (not an MP3 or LED row).
bool hasEditableTime(const QString &row);
// The row with its time text (after the first "T") replaced by ms, or "T" ms appended when it has none.
QString withRowTime(const QString &row, int ms);
// The row with every pair of the channel (before its "T") set to pulse, the rest as written; a row that does not
// name the channel gets the pair in channel order among its pairs. Rows without a channel pair (MP3, LED, a
// time alone) and channels outside 1..32 come back unchanged.
QString withPulse(const QString &row, int channel, int pulse);
// The wait playback gives a row before the next one, without its 5 ms margin: 1000 ms after an MP3 row, the
// row's whole-number time, else the wait of the row before (previousWait).
int rowWait(const QString &row, int previousWait);

// The rows of pasted text: one per non-blank line (CR LF, CR or LF). A line of tab-separated cells, as a
// spreadsheet copies a row, gives its first cell that starts with "#", else its first non-blank cell. Blanks
// around a row are dropped.
QStringList pastedRows(const QString &text);

// The short form of a canonical move row for display: "S1 1500 · S2 1620", each channel named by label(n).
// Empty for every other row (MP3/LED rows, rows typed in another form), which shows as it stands.
QString compactRow(const QString &row, const std::function<QString(int)> &label);

} // namespace CmdRows
