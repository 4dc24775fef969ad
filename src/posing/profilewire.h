#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class RobotProfile;

// The robot profile applied to what goes to the board. A move line ("#" channel "P" width ..., as a drag, a row,
// a played or downloaded sub-row sends it) leaves with each reversed channel turned around its reference
// (reference - relative) and then every width held inside its channel's limits. Other lines pass unchanged.
// Moves are read by the one row grammar (seams/rowgrammar.h); a line that begins as a move but does not read
// as one is not a move the profile can bound: apply() leaves it and the sink refuses it.
namespace ProfileWire {

using Reference = std::function<int(int channel)>;

struct Clamp {
    int channel = 0;
    int asked = 0; // the width the line asked for (after reversing)
    int sent = 0;  // the limit it was held at
};

// Whether the line is a move line (it begins with "#" and a digit).
bool isMoveLine(QStringView line);
// The width the robot receives for the width a list asks of a channel: turned around the reference when the
// channel is reversed, then held inside its limits; *clamp (when given) says whether and where it was held.
int wireWidth(const RobotProfile &profile, int channel, int width, int reference, Clamp *clamp = nullptr);
// The line as it goes to the board; the clamps made are appended to *clamps.
QString apply(const QString &line, const RobotProfile &profile, const Reference &reference,
              QList<Clamp> *clamps = nullptr);

// Rows of a list (1-based row numbers) that would be held at a limit, for telling the user before they go.
struct RowClamp {
    int row = 0;
    QList<Clamp> clamps;
};
QList<RowClamp> check(const QStringList &rows, const RobotProfile &profile, const Reference &reference);
// One line per row: "row 3: S1 (Knee) 2400 -> 2000, S5 ..."; at most maxRows rows, then "... and N more rows".
QString describe(const QList<RowClamp> &rows, const RobotProfile &profile, int maxRows = 20);

} // namespace ProfileWire
