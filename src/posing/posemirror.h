#pragma once

#include "posing/robotprofile.h"
#include "posing/servomodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class ServoReferenceTable;

// Mirroring a pose or command rows across the robot's body by the mirror pairs of its profile. A partner
// takes the other's relative value (pulse width minus reference) times the pair's sign:
//   LeftToRight  the right channel of each pair takes the left's
//   RightToLeft  the left channel takes the right's
//   Swap         both exchange, each times the sign
// Results are held inside the channel's limits (within 500..2500). Pure functions of their inputs, apart from
// the model that mirrorPose() writes into.
namespace PoseMirror {

enum class Direction { LeftToRight, RightToLeft, Swap };

struct Pair {
    int left = 0;
    int right = 0;
    int sign = -1;
    bool operator==(const Pair &o) const { return left == o.left && right == o.right && sign == o.sign; }
};

// The profile's pairs (RobotProfile::mirrorPairs) with their signs: the MirrorSign of the channel that names the
// other as its partner; when both do, the left one's.
QList<Pair> pairs(const RobotProfile &profile);

// Reference pulse widths by channel, index 1..32 (index 0 unused).
using References = std::array<int, ServoModel::Count + 1>;
References references(const ServoModel &channels);       // the panel's references (ServoCK)
References references(const ServoReferenceTable &table); // a file's reference pose (Servocankao)

// Mirrors the pose of the model's profile pairs whose two channels are both visible (the panel shows and sends
// only visible channels). The changes carry origin. Answers the channels of those pairs, in channel order,
// for the one move line that sends them (empty: nothing to mirror).
QList<int> mirrorPose(ServoModel &channels, Direction direction, ServoModel::Origin origin);
// "#" n "P" pulse for each channel, then "T" and time: the line that moves them together.
QString moveLine(const ServoModel &channels, const QList<int> &touched, const QString &time);

// The row with its move mirrored. Pulse widths in the row are absolute; references give each channel's
// relative zero. A partner missing from the row is added after the pair it mirrors; Swap of a pair with only one
// side in the row moves the other side instead. Pairs of other channels, the time and rows that are not move
// rows (MP3, LED, a typed command, a row with a part that is not a channel/pulse pair) stay as written.
QString mirrorRow(const QString &row, const RobotProfile &profile, const References &references, Direction direction);

} // namespace PoseMirror
