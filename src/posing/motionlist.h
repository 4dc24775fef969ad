#pragma once

#include "posing/easing.h"
#include "posing/robotprofile.h"

#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

class ServoModel;
class ServoReferenceTable;
namespace ToxDocument {
struct Table1;
}

// A command list taken out of the workbench to be written in another format: its rows as the list holds them
// (absolute pulse widths), the easing of each row, the reference pose the motion starts from (channels 1..32)
// and the robot profile that names, limits and reverses the channels. A plain value.
struct MotionList {
    using Pose = std::array<int, 33>; // index 1..32

    QStringList rows;
    QVector<Easing> easings; // one per row (missing ones are linear)
    Pose reference{};
    RobotProfile profile;
    // The panel's references, around which the wire turns the reversed channels of the profile; 0 where not
    // known (the reference pose is taken).
    Pose panelReference{};

    // The reference pose the workbench's list stands on: Servocankao (what the rows were last made absolute
    // against, the open file's reference), and the panel's own reference where Servocankao holds nothing.
    static Pose referencePose(const ServoReferenceTable &servocankao, const ServoModel &panel);
    // A document's tables as the workbench opens it completely: each layout is applied in turn (Servocankao
    // starting from `servocankao`) and every row made absolute against the references of the layouts before
    // it; the reference pose is the one the document leaves behind. Rows must convert (checked by the caller).
    static MotionList fromDocument(const QVector<ToxDocument::Table1> &tables, const ServoReferenceTable &servocankao,
                                   const ServoModel &panel);
};

// One row of a list as the robot goes through it when the list is played.
struct MotionStep {
    qint64 startMs = 0;        // when playback sends the row, counted from the first row
    std::optional<int> timeMs; // a move row's time, when it is a whole number
    Easing easing = Easing::Linear;
    bool move = false;
    QVector<int> moved;      // the channels a move row names, in the row's order, each once
    MotionList::Pose pose{}; // the pose held after the row: the reference pose, then every row's pulse widths
    QString command;         // the text of a row that is not a move (MP3, LED)
};

namespace MotionSteps {

// The wait playback keeps after a row, given the wait before it: the row's time + 5 ms, 1000 ms after an MP3
// row, otherwise the wait before (1 ms before the first row).
qint64 waitAfter(const QString &row, qint64 waitBefore);
constexpr qint64 FirstWait = 1;
// The channels that the list's move rows name, ascending.
QVector<int> channels(const QStringList &rows);
// Every row with its start, pose and command. Move rows are read as playback reads them (pulse widths within
// 500..2500, pairs naming no channel left out).
QVector<MotionStep> steps(const MotionList &list);

} // namespace MotionSteps
