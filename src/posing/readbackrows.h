#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Messages;
class ServoModel;

// Rows read back from a board group, as the command list holds them. The board stored what the robot received
// (the robot profile applied on the way out), so each width goes back through the profile in use: a reversed
// channel turned back around its reference. A width on a limit narrower than the servo range may have been held
// there: what the list asked cannot be known, the limit itself is loaded, and the width is named.
namespace ReadBackRows {

struct Held {
    int row = 0; // 1-based
    int channel = 0;
    int width = 0; // as the board holds it
    bool operator==(const Held &o) const { return row == o.row && channel == o.channel && width == o.width; }
};

struct Result {
    QStringList rows;
    QList<Held> held;
};

Result toList(const QStringList &boardRows, const ServoModel &servos);
// The message naming the held widths ("row 3: S1 (Knee) 2000", at most maxItems, then "… +N"); empty for none.
QString describe(const QList<Held> &held, const ServoModel &servos, const Messages &messages, int maxItems = 20);

} // namespace ReadBackRows
