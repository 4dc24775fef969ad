#pragma once

#include <QString>
#include <QStringView>

// What may leave for the board as one command line: printable text ended by at most one CR LF, and, where
// it moves servos ("#" channel "P" width), no pulse width outside the servo range. The transport refuses
// anything else, so no row, file or front end can put a second command or a wild pulse on the wire.
namespace WireLine {

enum class Refusal { None, ControlCharacter, PulseOutOfRange };

// The index of the first control character (C0 codes, DEL, C1 codes) in text; -1 when there is none.
qsizetype controlCharAt(QStringView text);
// Text as handed to the send operation, its one trailing CR LF allowed.
Refusal check(QStringView text);
// The text for a log or a message: control characters as \r, \n, \t or \xNN, cut after max characters.
QString shown(QStringView text, int max = 80);

} // namespace WireLine
