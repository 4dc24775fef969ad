/*
 * Keeps one SpeedCheck of the command list and rebuilds it only when asked. Inserted or removed
 * rows, a reset, changed data, a new profile or a new easing step each mark it stale, bump the
 * generation and emit changed(); check() then rebuilds it on its next call.
 */
#include "posing/speedwatch.h"

#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"

SpeedWatch::SpeedWatch(const CommandListModel &model, const ServoModel &servos, QObject *parent)
    : QObject(parent), m_model(model), m_servos(servos) {
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &SpeedWatch::invalidate);
    connect(&model, &QAbstractItemModel::modelReset, this, &SpeedWatch::invalidate);
    connect(&model, &QAbstractItemModel::dataChanged, this, &SpeedWatch::invalidate);
    connect(&servos, &ServoModel::profileChanged, this, &SpeedWatch::invalidate);
}

const SpeedCheck &SpeedWatch::check() const {
    if (m_stale) {
        // Rebuilt here rather than in invalidate, so a burst of changes between two calls costs
        // one check.
        m_check = SpeedCheck(m_model.texts(), m_model.easings(), m_servos.profile(), m_easeStep);
        m_stale = false;
    }
    return m_check;
}

void SpeedWatch::setEaseStep(int ms) {
    if (ms == m_easeStep)
        return;
    m_easeStep = ms;
    invalidate();
}

void SpeedWatch::invalidate() {
    m_stale = true;
    ++m_generation;
    Q_EMIT changed();
}
