/*
 * Steps through the rows on a single-shot timer. Each step applies one row and sets the timer to
 * that row's time, then wraps to the next pass after the last row.
 */
#include "board/grouprunner.h"

GroupRunner::GroupRunner(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GroupRunner::step);
}

void GroupRunner::start(const QList<QByteArray> &rows, int count) {
    m_rows = rows;
    m_count = count;
    m_pass = 0;
    m_index = 0;
    m_running = true;
    // A zero timeout runs the first row from the event loop instead of inside start().
    m_timer.start(0);
}

void GroupRunner::stop() {
    m_timer.stop();
    m_running = false;
    m_rows.clear();
}

void GroupRunner::step() {
    if (m_index >= m_rows.size()) {
        ++m_pass;
        m_index = 0;
    }
    if (m_rows.isEmpty() || m_pass >= m_count) {
        stop();
        emit finished();
        return;
    }
    const std::optional<BoardCommands::Move> row = BoardCommands::parseMove(m_rows.at(m_index++));
    if (row)
        emit move(*row);
    // A row that does not parse as a move takes 0 ms, so the next row follows at once.
    m_timer.start(row ? row->timeMs : 0);
}
