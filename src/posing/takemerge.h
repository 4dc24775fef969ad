#pragma once

#include "posing/easing.h"
#include "posing/takereduction.h"

#include <QStringList>
#include <QVector>

// A take recorded while the list played (its first sample at the list's start) laid into the list: the armed
// channels' pairs in the rows are replaced by the take's values at the rows' ends; a linear row inside which
// the take needs a key is cut there into rows that move the other channels along the same straight line;
// key times after the list's end become rows of their own. Rows the take does not touch stay as they are
// (MP3, LED and other rows, and the other channels). Eased rows are not cut: the armed channels follow their
// easing, which `worstUs` shows. Into an empty list the take goes as its reduced rows. Pure.
namespace TakeMerge {

struct Result {
    QStringList rows;
    QVector<Easing> easings;
    double worstUs = 0; // the farthest the merged list plays an armed channel from its samples
};

Result merge(const QStringList &rows, const QVector<Easing> &easings, const QVector<TakeReduction::Channel> &take,
             int periodMs, double toleranceUs);

} // namespace TakeMerge
