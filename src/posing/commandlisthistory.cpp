/*
 * Records edits of the command list as undo steps by watching the model's change signals, not its
 * editors. The first change in a turn of the event loop marks a step pending and schedules
 * commitPending, which compares the list with m_settled and keeps only the differing middle rows.
 * Undo and redo commit first, then rebuild the whole list from m_settled and one side of a step,
 * and reset the model. While they do, m_restoring keeps that reset from being recorded.
 */
#include "posing/commandlisthistory.h"

#include "posing/commandlistmodel.h"

#include <QTimer>

// m_settled starts as the list at construction, so the first step is measured from there.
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

// Later changes in the same turn join the step already pending, and the reset made by restore is
// not recorded.
void CommandListHistory::listChanged() {
    if (m_restoring || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &CommandListHistory::commitPending);
    notify();
}

// A row with no easing counts as Linear. Comparing the data pointer and size first skips the text
// comparison for rows the edit did not touch.
bool CommandListHistory::sameRow(const State &a, int i, const State &b, int j) {
    const QString &x = a.rows.at(i), &y = b.rows.at(j);
    // Rows the edit left alone share their text with the list before it.
    return ((x.constData() == y.constData() && x.size() == y.size()) || x == y) &&
           a.easings.value(i, Easing::Linear) == b.easings.value(j, Easing::Linear);
}

// Example: before [A,B,C,D] and after [A,X,D] give at=1 and tail=1, so before keeps B,C and after
// keeps X. The tail is limited to qMin(n,m)-at so that the prefix and the suffix never overlap.
std::optional<CommandListHistory::Step> CommandListHistory::difference(const State &before, const State &after) {
    const int n = int(before.rows.size()), m = int(after.rows.size());
    Step step;
    while (step.at < qMin(n, m) && sameRow(before, step.at, after, step.at))
        ++step.at;
    if (step.at == n && n == m)
        return std::nullopt;
    while (step.tail < qMin(n, m) - step.at && sameRow(before, n - 1 - step.tail, after, m - 1 - step.tail))
        ++step.tail;
    step.before = {before.rows.mid(step.at, n - step.at - step.tail),
                   before.easings.mid(step.at, n - step.at - step.tail)};
    step.after = {after.rows.mid(step.at, m - step.at - step.tail), after.easings.mid(step.at, m - step.at - step.tail)};
    return step;
}

// This only holds when m_settled is the list on the other side of the step. The undo and redo
// order keeps it that way.
CommandListHistory::State CommandListHistory::across(const Step &step, const State &part) const {
    const State &now = m_settled;
    const int tailFrom = int(now.rows.size()) - step.tail;
    State out;
    out.rows.reserve(step.at + part.rows.size() + step.tail);
    out.easings.reserve(out.rows.capacity());
    const auto append = [&out](const QStringList &rows, const QVector<Easing> &easings) {
        out.rows << rows;
        out.easings << easings;
        out.easings.resize(out.rows.size()); // rows without an easing are linear
    };
    append(now.rows.mid(0, step.at), now.easings.mid(0, step.at));
    append(part.rows, part.easings);
    append(now.rows.mid(tailFrom), now.easings.mid(tailFrom));
    return out;
}

void CommandListHistory::commitPending() {
    if (!m_pending)
        return;
    m_pending = false;
    State now = current();
    std::optional<Step> step = difference(m_settled, now);
    if (!step)
        return;              // changed and changed back, or renumbered only
    // If the clean mark was among the redo steps just dropped, it can no longer be reached.
    m_steps.resize(m_index); // a new edit drops what could have been redone
    if (m_cleanIndex > m_index)
        m_cleanIndex = -1;
    m_steps.append(std::move(*step));
    ++m_index;
    if (m_steps.size() > m_limit) {
        m_steps.removeFirst();
        --m_index;
        // The state at index 0 is gone once the oldest step is dropped, so a clean mark there
        // becomes -1. Any other mark moves down by one.
        m_cleanIndex = m_cleanIndex > 0 ? m_cleanIndex - 1 : -1;
    }
    m_settled = std::move(now);
    notify();
}

// A pending change counts as undoable before it becomes a step.
bool CommandListHistory::canUndo() const {
    return m_index > 0 || m_pending;
}

bool CommandListHistory::canRedo() const {
    return m_index < m_steps.size() && !m_pending;
}

bool CommandListHistory::isClean() const {
    // A pending change that undid itself still leaves the list clean.
    return m_cleanIndex == m_index && (!m_pending || !difference(m_settled, current()));
}

void CommandListHistory::restore(const State &state, int select) {
    // The row selected is the first one that differs between the two lists.
    m_restoring = true;
    // An out-of-range select becomes the last row, or -1 on an empty list. Example: select 5 on a
    // 3-row list gives 2.
    m_model.setRows(state.rows, state.easings, select < state.rows.size() ? select : int(state.rows.size()) - 1);
    m_restoring = false;
    m_settled = state;
}

void CommandListHistory::undo() {
    commitPending();
    if (m_index == 0)
        return;
    --m_index;
    const Step &step = m_steps.at(m_index);
    restore(across(step, step.before), step.at);
    notify();
}

void CommandListHistory::redo() {
    commitPending();
    if (m_index >= m_steps.size())
        return;
    const Step &step = m_steps.at(m_index);
    restore(across(step, step.after), step.at);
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
