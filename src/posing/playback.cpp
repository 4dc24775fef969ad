/*
 * Plays the command list on the robot from a single-shot timer: each TMplayTimer tick sends one
 * line and then arms the next. toggleRange decides whether a press stops the current run or starts
 * a new one, optionally through the start guard. start resets the run state and arms the first
 * tick after 1 ms. stop clears that state and emits signals only when a run was going. Lead-in
 * moves, eased sub-rows and the wrap of a looped range are all handled inside TMplayTimer.
 * armNextTick sets the next due time on the injected clock, or on the elapsed timer when none is
 * set.
 */
#include "posing/playback.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/easing.h"
#include "posing/posinglog.h"

#include <limits>

Playback::Playback(CommandEditor &editor, QObject *parent) : QObject(parent), m_editor(editor) {
    // Without an injected clock, now() counts from this point.
    m_elapsed.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    // Each tick arms the next with its own wait, so a stopped run never fires again.
    m_timer.setSingleShot(true);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &Playback::TMplayTimer);
}

void Playback::btnplayClick() {
    toggle(false);
}
void Playback::btncplayClick() {
    toggle(true);
}

void Playback::playFrom(int row) {
    toggleRange(qMax(0, row), -1, false);
}
void Playback::loopRows(int first, int last) {
    // The last row is raised to at least the first, so loopRows(5, 2) loops row 5 alone.
    toggleRange(qMax(0, first), qMax(qMax(0, first), last), true);
}

void Playback::btnstopClick() {
    // The run ends first: no row may follow the board's stop command.
    stop();
    Q_EMIT stopPressed();
    m_editor.sendLine(CmdRows::stopCommand());
}

qint64 Playback::now() const {
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

void Playback::armNextTick() {
    const qint64 t = now();
    if (t - m_dueMs > MaxCatchUpMs) // this tick came after a stall: the run goes on from here
        m_dueMs = t;
    m_dueMs += m_wait;
    // A due time already past gives 0, so the tick fires at once.
    m_timer.start(int(qBound(qint64(0), m_dueMs - t, qint64(std::numeric_limits<int>::max()))));
}

void Playback::toggle(bool loop) {
    toggleRange(0, -1, loop);
}

bool Playback::mayStart() {
    if (m_editor.model().isEmpty()) {
        stop();
        Q_EMIT message(QStringLiteral("Listisempty"));
        return false;
    }
    if (!m_editor.linkOpen()) {
        Q_EMIT message(QStringLiteral("Notonline")); // a press that cannot play says why
        return false;
    }
    return true;
}

void Playback::toggleRange(int first, int last, bool loop) {
    if (!mayStart())
        return;
    // This comes after mayStart, so an empty list or a closed link is reported before a press is
    // taken as a stop.
    if (isRunning()) {
        stop();
        return;
    }
    // The first row is capped when go runs, not at the press, so a guard that answers after rows
    // were removed still starts inside the list.
    const auto go = [this, first, last, loop] { start(loop, qMin(first, m_editor.model().count() - 1), last); };
    if (!m_startGuard) {
        go();
        return;
    }
    // The answer may come after the list or the link changed: the press is judged again then.
    m_startGuard([this, go] {
        if (!isRunning() && mayStart())
            go();
    });
}

int Playback::lastRow() const {
    const int end = m_editor.model().count() - 1;
    // A range end beyond the list, for example after removals, is cut to its last row.
    return m_last < 0 ? end : qMin(m_last, end);
}

QString Playback::leadInLine(int row, const std::array<int, 33> *from) const {
    const std::array<int, 33> pose = EaseExpand::poseBefore(m_editor.model().texts(), row);
    QVector<MoveRow::Pair> pairs;
    for (int c = 1; c <= 32; ++c)
        if (pose[size_t(c)] != 0 && (!from || (*from)[size_t(c)] != pose[size_t(c)]))
            pairs.append({c, pose[size_t(c)]});
    return pairs.isEmpty() ? QString() : MoveRows::write(pairs, LeadInMs);
}

bool Playback::playLeaving(const QSet<int> &channels) {
    if (m_running || m_editor.model().isEmpty() || !m_editor.linkOpen())
        return false;
    start(false);
    // Set after start, which leaves m_leftAlone untouched; only stop clears it.
    m_leftAlone = channels;
    return true;
}

QString Playback::withoutChannels(const QString &line, const QSet<int> &channels) {
    const MoveRow move = MoveRows::read(line);
    if (!move.isMove() || channels.isEmpty())
        return line;
    QVector<MoveRow::Pair> kept;
    for (const auto &p : move.pairs)
        if (!channels.contains(p.channel))
            kept.append(p);
    if (kept.size() == move.pairs.size())
        return line; // untouched rows go out exactly as written
    if (kept.isEmpty())
        return QString();
    // Example: with channels {2}, a row naming channels 1 and 2 keeps only channel 1's pair, and a
    // row naming only channel 2 comes back empty.
    if (move.timeMs)
        return MoveRows::write(kept, *move.timeMs);
    QString out;
    for (const auto &p : kept)
        out += QStringLiteral("#%1P%2").arg(p.channel).arg(p.pulse);
    return out;
}

void Playback::start(bool loop, int first, int last) {
    m_first = first;
    m_last = last;
    // Rows before row 0 leave no pose, so only a run starting later leads in.
    m_leadIn = first > 0;
    m_wrapped = false;
    m_playhang = first;
    m_lines.clear();
    m_line = 0;
    m_playxh = loop;
    m_running = true;
    m_end = End::None;
    m_unsentRow = 0;
    m_wait = 1;
    m_dueMs = now() + m_wait;
    m_timer.start(m_wait);
    if (loop)
        Q_EMIT cyclePlayCaptionChanged(QStringLiteral("Stop"));
    else
        Q_EMIT playCaptionChanged(QStringLiteral("Stop"));
    Q_EMIT runningChanged(true);
}

void Playback::stop(End end) {
    const bool wasRunning = m_running;
    // The end is recorded only for a running run, so stopping while idle keeps the last run's
    // result.
    if (wasRunning)
        m_end = end;
    m_running = false;
    m_timer.stop();
    m_playhang = 0;
    m_lines.clear();
    m_line = 0;
    m_playxh = false;
    m_leadIn = false;
    m_leftAlone.clear();
    // State is cleared even when idle, but captions and runningChanged are emitted only when a run
    // actually ended.
    if (!wasRunning)
        return;
    Q_EMIT playCaptionChanged(QStringLiteral("Play"));
    Q_EMIT cyclePlayCaptionChanged(QStringLiteral("CyclePlay"));
    Q_EMIT runningChanged(false);
}

void Playback::TMplayTimer() {
    if (!m_editor.linkOpen()) {
        qCInfo(lcPosing) << "playback stopped: no link";
        stop(End::LinkLost);
        return;
    }
    CommandListModel &model = m_editor.model();
    // A lead-in tick sends only the lead-in and waits LeadInMs + 5 before the row. If the lead-in
    // is empty, the same tick goes on to play the row.
    if (m_leadIn && !model.isEmpty()) {
        m_leadIn = false;
        const int row = qBound(0, m_playhang, model.count() - 1);
        std::array<int, 33> end{};
        if (m_wrapped)
            end = EaseExpand::poseBefore(model.texts(), lastRow() + 1);
        const QString line = withoutChannels(leadInLine(row, m_wrapped ? &end : nullptr), m_leftAlone);
        if (!line.isEmpty()) {
            m_editor.applyRowToServos(line);
            if (!m_editor.sendRow(line)) {
                qCWarning(lcPosing) << "playback stopped: the lead-in to row" << row + 1 << "was not sent";
                m_unsentRow = row + 1;
                stop(End::LineNotSent);
                return;
            }
            m_wait = LeadInMs + 5;
            armNextTick();
            return;
        }
    }
    bool rowDone = true;
    if (!model.isEmpty()) {
        // Rows removed during a run: play the last one that is left.
        const int row = qBound(0, m_playhang, model.count() - 1);
        const QString text = model.rowText(row);
        if (m_line == 0) {
            // m_line 0 marks a fresh row: it is expanded once, eased from the pose the earlier
            // rows leave.
            m_lines = EaseExpand::expandRow(text, model.rowEasing(row), EaseExpand::poseBefore(model.texts(), row),
                                            m_easeStep);
            m_lineOffset = 0;
        }
        // Falls back to the row's own text when the expansion has no line at this index.
        const QString whole = m_lines.value(m_line, text);
        const QString line = withoutChannels(whole, m_leftAlone);
        model.setSelectedRow(row);
        // A line emptied by withoutChannels is neither posed nor sent, but its wait still applies.
        if (!line.isEmpty())
            m_editor.applyRowToServos(line);
        if (!line.isEmpty() && !m_editor.sendRow(line)) {
            // The link would not take it (a refused line, a failed write): the run ends here.
            qCWarning(lcPosing) << "playback stopped: row" << row + 1 << "was not sent";
            m_unsentRow = row + 1;
            stop(End::LineNotSent);
            return;
        }
        // The same rules as MotionSteps::waitAfter; a row without a whole-number time keeps the
        // previous wait.
        if (const auto t = CmdRows::rowTime(text)) {
            m_editor.setTimeText(QString::number(*t));
            m_wait = int(qBound(qint64(0), qint64(*t) + 5, qint64(std::numeric_limits<int>::max())));
        }
        if (text.contains(QLatin1String("MP3")))
            m_wait = 1000;
        if (m_lines.size() > 1) {
            // A sub-row of an eased row: its own time, the row's 5 ms after the last one.
            const int lineTime = CmdRows::rowTime(whole).value_or(0);
            ++m_line;
            rowDone = m_line >= m_lines.size();
            // Example: a row cut into four 50 ms sub-lines waits 50, 50, 50 and then 55, with
            // offsets 0, 50, 100 and 150.
            m_wait = lineTime + (rowDone ? 5 : 0);
            Q_EMIT positionChanged(row, m_lineOffset, lineTime);
            m_lineOffset += lineTime;
        } else {
            Q_EMIT positionChanged(row, 0, m_wait);
        }
        if (rowDone) {
            m_line = 0;
            m_lines.clear();
        }
    }
    if (rowDone) {
        ++m_playhang;
        if (m_playhang > lastRow()) {
            if (m_playxh) {
                // A loop goes back to m_first and leads in again only when that row is not row 0;
                // m_wrapped limits the lead-in to the channels that differ.
                m_playhang = qMin(m_first, model.count() - 1);
                m_leadIn = m_playhang > 0;
                m_wrapped = true;
            } else {
                // Read before stop() clears m_leftAlone.
                const bool underTake = !m_leftAlone.isEmpty();
                stop(End::Finished);
                if (!underTake) // a take goes on after the list
                    Q_EMIT message(QStringLiteral("PlayFinish"));
            }
        }
    }
    // A stop earlier in this tick has cleared m_running, so nothing is re-armed.
    if (m_running)
        armNextTick();
}
