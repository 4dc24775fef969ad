/*
 * Builds a MotionList from a document's tables and turns a list into timed playback steps.
 * fromDocument replays each table's layout onto a scratch panel and a copied reference table,
 * makes every command row absolute against the references in force at that point, and keeps one
 * easing per row. referencePose then resolves the starting pose from what the document leaves
 * behind. MotionSteps::steps walks the rows from that pose, carrying the pose forward and adding
 * each row's waitAfter to the next row's start.
 */
#include "posing/motionlist.h"

#include "posing/cmdrows.h"
#include "posing/layoutstring.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "posing/toxdocument.h"

#include <limits>

MotionList::Pose MotionList::referencePose(const ServoReferenceTable &servocankao, const ServoModel &panel) {
    Pose pose{};
    for (int n = 1; n <= ServoModel::Count; ++n) {
        const int kept = servocankao.at(n);
        // A nonzero Servocankao entry wins, clamped; zero falls back to the panel's reference.
        // Index 0 of the pose stays 0.
        pose[size_t(n)] = kept != 0 ? ServoModel::clamp(kept) : panel.reference(n);
    }
    return pose;
}

MotionList MotionList::fromDocument(const QVector<ToxDocument::Table1> &tables, const ServoReferenceTable &servocankao,
                                    const ServoModel &panel) {
    MotionList list;
    ServoModel scratch; // the layouts are applied to it as opening applies them to the panel
    for (int n = 1; n <= ServoModel::Count; ++n)
        scratch.setReference(n, panel.reference(n));
    // The copy is what XMLtoServoXY changes, so the caller's table and panel are never written.
    ServoReferenceTable references = servocankao;
    for (const ToxDocument::Table1 &table : tables) {
        if (table.hasServoPosition)
            ServoLayout::XMLtoServoXY(scratch, references, false, table.servoPosition);
        if (table.hasCmd) {
            list.rows.append(CmdRows::XDtocmd(true, table.cmd, scratch, references));
            // Appended together with the row, so rows and easings stay index-aligned; an unknown
            // ease name becomes Linear.
            list.easings.append(Easings::fromName(table.ease).value_or(Easing::Linear));
        }
    }
    // Taken after the last table, so it reflects every layout the document applied, not the one it
    // started from.
    list.reference = referencePose(references, scratch);
    for (int n = 1; n <= ServoModel::Count; ++n)
        list.panelReference[size_t(n)] = scratch.reference(n);
    list.profile = panel.profile();
    return list;
}

namespace MotionSteps {

qint64 waitAfter(const QString &row, qint64 waitBefore) {
    qint64 wait = waitBefore;
    if (const auto t = CmdRows::rowTime(row))
        wait = qBound(qint64(0), qint64(*t) + 5, qint64(std::numeric_limits<int>::max()));
    // Checked after the time, so an MP3 row waits 1000 ms even when it has a time.
    if (row.contains(QLatin1String("MP3")))
        wait = 1000;
    return wait;
}

QVector<int> channels(const QStringList &rows) {
    quint32 used = 0;
    for (const QString &row : rows)
        for (const MoveRow::Pair &p : MoveRows::read(row).pairs)
            used |= quint32(1) << (p.channel - 1);
    QVector<int> out;
    for (int n = 1; n <= ServoModel::Count; ++n)
        if (used & (quint32(1) << (n - 1)))
            out.append(n);
    return out;
}

QVector<MotionStep> steps(const MotionList &list) {
    QVector<MotionStep> out;
    out.reserve(list.rows.size());
    // The pose carries over from row to row, so each step's pose holds every earlier move as well
    // as its own.
    MotionList::Pose pose = list.reference;
    qint64 start = 0;
    qint64 wait = FirstWait;
    for (int i = 0; i < list.rows.size(); ++i) {
        const QString &text = list.rows.at(i);
        MotionStep step;
        step.startMs = start;
        // value() gives Linear for rows beyond the end of easings.
        step.easing = list.easings.value(i, Easing::Linear);
        const MoveRow move = MoveRows::read(text);
        step.move = move.isMove();
        if (step.move) {
            step.timeMs = move.timeMs;
            for (const MoveRow::Pair &p : move.pairs) {
                pose[size_t(p.channel)] = p.pulse; // named twice: the last value stands
                if (!step.moved.contains(p.channel))
                    step.moved.append(p.channel);
            }
        } else {
            step.command = text;
        }
        step.pose = pose;
        out.append(std::move(step));
        wait = waitAfter(text, wait);
        // The next row starts at this row's start plus this row's wait. Example: rows with times
        // 200 and 300 start at 0 and 205, and a third row would start at 510.
        start += wait;
    }
    return out;
}

} // namespace MotionSteps
