#pragma once

#include "seams/rowgrammar.h"

#include <QString>
#include <QStringList>

class Messages;

// The check every row passes where it comes into the list (a file, an import, the text editor, the clipboard,
// rows read back from the board, the time box): a row holds no control character, a move time the board takes
// (0..MaxMoveTimeMs), and is a row of the list's grammar (a move, MP3 or LED row: seams/rowgrammar.h), never
// another board command. A refused row changes nothing.
namespace RowCheck {

// The longest move the board is asked for: 65535 ms, the largest 16-bit time.
constexpr int MaxMoveTimeMs = 65535;

enum class Fault { None, ControlCharacter, MoveTime, NotARow };

// A time text: a whole number outside 0..MaxMoveTimeMs is a fault; any other text is left to the board.
Fault timeFault(const QString &timeText);
// A row: a control character anywhere, the text after its first "T" as timeFault() reads it, or a text the
// row grammar does not take.
// Rows of an action file in their relative form: signed widths and channel 0 pairs are taken.
Fault fault(const QString &row, RowGrammar::Form form = RowGrammar::Form::Absolute);

struct Refusal {
    int row = -1; // 0-based index of the first refused row
    Fault fault = Fault::None;
    QString text;
    bool refused() const { return fault != Fault::None; }
};
Refusal firstFault(const QStringList &rows, RowGrammar::Form form = RowGrammar::Form::Absolute);

// The message naming where the row came from (a file name, or the text of a source key such as
// "SourceEditor"), its 1-based number and the row as far as it can be shown. Without a catalogue: the keys.
QString describe(const Refusal &refusal, const QString &where, const Messages *messages);
// The message for a time box whose text rows cannot take.
QString describeTime(Fault fault, const QString &timeText, const Messages *messages);

} // namespace RowCheck
