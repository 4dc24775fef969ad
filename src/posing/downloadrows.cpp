/*
 * Keeps the command list's download form, the eased rows cut into sub-rows, in a cache that every
 * reader reaches through expanded(). Any model signal, or a new easing step, only marks the cache
 * stale, and the next read rebuilds it from the model's texts and easings. That rebuild also
 * refreshes the limits and emits at most one message. Selection goes the other way: a download
 * line is mapped back to the list row it came from, and the editor selects that row.
 */
#include "posing/downloadrows.h"

#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"

DownloadRows::DownloadRows(CommandEditor &editor, QObject *parent) : QObject(parent), m_editor(editor) {
    CommandListModel *model = &editor.model();
    // Each model change only sets the flag, so a burst of edits costs a single expansion on the
    // next read.
    const auto stale = [this] { m_stale = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
}

void DownloadRows::setEaseStep(int ms) {
    // An unchanged step keeps the cached lines valid; any other value forces a re-expansion on the
    // next read.
    if (ms == m_step)
        return;
    m_step = ms;
    m_stale = true;
}

const QVector<EaseExpand::Line> &DownloadRows::expanded() const {
    if (m_stale) {
        const CommandListModel &model = m_editor.model();
        // expandList rewrites m_limits on every expansion, and linearFrom is checked first, so a
        // list that hit both bounds gives only the list-limit message.
        m_lines = EaseExpand::expandList(model.texts(), model.easings(), m_step, &m_limits);
        m_stale = false;
        // Said once per expansion; the lines a download sends are worked out on its first question.
        auto *self = const_cast<DownloadRows *>(this);
        if (m_limits.linearFrom >= 0)
            Q_EMIT self->message(QStringLiteral("EaseListLimit"));
        else if (m_limits.stepWidened)
            Q_EMIT self->message(QStringLiteral("EaseStepWidened"));
    }
    return m_lines;
}

QStringList DownloadRows::lines() const {
    QStringList out;
    for (const EaseExpand::Line &line : expanded())
        out.append(line.text);
    return out;
}

QVector<int> DownloadRows::sourceRows() const {
    QVector<int> out;
    for (const EaseExpand::Line &line : expanded())
        out.append(line.sourceRow);
    return out;
}

int DownloadRows::rowCount() const {
    return expanded().size();
}

QString DownloadRows::rowText(int row) const {
    const auto &lines = expanded();
    return row >= 0 && row < lines.size() ? lines.at(row).text : QString();
}

bool DownloadRows::selectRow(int row) {
    const auto &lines = expanded();
    if (lines.isEmpty())
        return false;
    return m_editor.selectRow(lines.at(qBound(0, row, int(lines.size()) - 1)).sourceRow);
}

int DownloadRows::selectedRow() const {
    return m_editor.selectedRow();
}

void DownloadRows::applyRowToServos(const QString &rowText) {
    m_editor.applyRowToServos(rowText);
}

EaseExpand::Limits DownloadRows::limits() const {
    // Called only to rebuild a stale expansion, so the limits copied out match the lines now kept.
    expanded();
    return m_limits;
}

QString DownloadRows::moveTime() const {
    return m_editor.moveTime();
}
