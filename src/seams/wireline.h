#pragma once

#include <QString>
#include <QStringView>

// What may leave for the board as one command line: printable text ended by at most one CR LF; a line that
// begins as a move ("#" and a digit) is a move row of the row grammar (seams/rowgrammar.h) with every width
// inside the servo range; a move stored inside another command (a key map, the fall command) has a plain
// width inside that range. The transport refuses anything else, so no row, file or front end can put a second
// command, a width the board could read otherwise (a sign, a blank, a long digit run) or a wild pulse on the wire.
namespace WireLine {

enum class Refusal { None, ControlCharacter, PulseOutOfRange, MalformedMove };

// The index of the first control character (C0 codes, DEL, C1 codes) in text; -1 when there is none.
qsizetype controlCharAt(QStringView text);
// Text as handed to the send operation, its one trailing CR LF allowed.
Refusal check(QStringView text);
// The message key that tells the user of a refusal ("LineControlChar", ...); empty for None.
QString messageKey(Refusal refusal);
// The text for a log or a message: control characters as \r, \n, \t or \xNN, cut after max characters.
QString shown(QStringView text, int max = 80);

} // namespace WireLine
