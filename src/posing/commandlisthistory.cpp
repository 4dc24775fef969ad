#include "posing/commandlisthistory.h"

#include "posing/commandlistmodel.h"

#include <QTimer>

CommandListHistory::CommandListHistory(CommandListModel &model, QObject *parent)
    : QObject(parent), m_model(model), m_settled(current()) {
    connect(&model, &QAbstractItemModel::rowsInserted, this, &CommandListHistory::listChanged);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &CommandListHistory::listChanged);
    connect(&model, &QAbstractItemModel::modelReset, this, &CommandListHistory::listChanged);
    connect(&model, &QAbstractItemModel::dataChanged, this, &CommandListHistory::listChanged);
}

void CommandListHistory::setLimit(int steps) {
    m_limit = qMax(1, steps);
}

CommandListHistory::State CommandListHistory::current() const {
    return {m_model.texts(), m_model.easings()};
}

void CommandListHistory::listChanged() {
    if (m_restoring || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &CommandListHistory::commitPending);
    notify();
}

void CommandListHistory::commitPending() {
    if (!m_pending)
        return;
    m_pending = false;
    State now = current();
    if (now == m_settled)
        return;              // changed and changed back, or renumbered only
    m_steps.resize(m_index); // a new edit drops what could have been redone
    if (m_cleanIndex > m_index)
        m_cleanIndex = -1;
    m_steps.append({m_settled, now});
    ++m_index;
    if (m_steps.size() > m_limit) {
        m_steps.removeFirst();
        --m_index;
        m_cleanIndex = m_cleanIndex > 0 ? m_cleanIndex - 1 : -1;
    }
    m_settled = std::move(now);
    notify();
}

bool CommandListHistory::canUndo() const {
    return m_index > 0 || m_pending;
}

bool CommandListHistory::canRedo() const {
    return m_index < m_steps.size() && !m_pending;
}

bool CommandListHistory::isClean() const {
    return m_cleanIndex == m_index && (!m_pending || current() == m_settled);
}

void CommandListHistory::restore(const State &state, const State &other) {
    // The row to select: the first one that differs between the two states.
    int row = 0;
    while (row < state.rows.size() && row < other.rows.size() && state.rows.at(row) == other.rows.at(row) &&
           state.easings.value(row) == other.easings.value(row))
        ++row;
    m_restoring = true;
    m_model.setRows(state.rows, state.easings, row < state.rows.size() ? row : state.rows.size() - 1);
    m_restoring = false;
    m_settled = state;
}

void CommandListHistory::undo() {
    commitPending();
    if (m_index == 0)
        return;
    --m_index;
    restore(m_steps.at(m_index).before, m_steps.at(m_index).after);
    notify();
}

void CommandListHistory::redo() {
    commitPending();
    if (m_index >= m_steps.size())
        return;
    restore(m_steps.at(m_index).after, m_steps.at(m_index).before);
    ++m_index;
    notify();
}

void CommandListHistory::setClean() {
    commitPending();
    m_cleanIndex = m_index;
    notify();
}

void CommandListHistory::clear() {
    m_pending = false;
    m_steps.clear();
    m_index = 0;
    m_cleanIndex = 0;
    m_settled = current();
    notify();
}

void CommandListHistory::notify() {
    const bool u = canUndo(), r = canRedo(), c = isClean();
    if (u == m_lastCanUndo && r == m_lastCanRedo && c == m_lastClean)
        return;
    m_lastCanUndo = u;
    m_lastCanRedo = r;
    m_lastClean = c;
    Q_EMIT changed();
}
