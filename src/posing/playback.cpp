#include "posing/playback.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/easing.h"
#include "posing/posinglog.h"

#include <limits>

Playback::Playback(CommandEditor &editor, QObject *parent) : QObject(parent), m_editor(editor) {
    m_elapsed.start();
    m_timer.setTimerType(Qt::PreciseTimer);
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
    m_timer.start(int(qBound(qint64(0), m_dueMs - t, qint64(std::numeric_limits<int>::max()))));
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

void Playback::toggle(bool loop) {
    if (!mayStart())
        return;
    if (isRunning()) {
        stop();
        return;
    }
    if (!m_startGuard) {
        start(loop);
        return;
    }
    // The answer may come after the list or the link changed: the press is judged again then.
    m_startGuard([this, loop] {
        if (!isRunning() && mayStart())
            start(loop);
    });
}

void Playback::start(bool loop) {
    m_playhang = 0;
    m_lines.clear();
    m_line = 0;
    m_playxh = loop;
    m_running = true;
    m_wait = 1;
    m_dueMs = now() + m_wait;
    m_timer.start(m_wait);
    if (loop)
        Q_EMIT cyclePlayCaptionChanged(QStringLiteral("Stop"));
    else
        Q_EMIT playCaptionChanged(QStringLiteral("Stop"));
    Q_EMIT runningChanged(true);
}

void Playback::stop() {
    const bool wasRunning = m_running;
    m_running = false;
    m_timer.stop();
    m_playhang = 0;
    m_lines.clear();
    m_line = 0;
    m_playxh = false;
    if (!wasRunning)
        return;
    Q_EMIT playCaptionChanged(QStringLiteral("Play"));
    Q_EMIT cyclePlayCaptionChanged(QStringLiteral("CyclePlay"));
    Q_EMIT runningChanged(false);
}

void Playback::TMplayTimer() {
    if (!m_editor.linkOpen()) {
        qCInfo(lcPosing) << "playback stopped: no link";
        stop();
        return;
    }
    CommandListModel &model = m_editor.model();
    bool rowDone = true;
    if (!model.isEmpty()) {
        // Rows removed during a run: play the last one that is left.
        const int row = qBound(0, m_playhang, model.count() - 1);
        const QString text = model.rowText(row);
        if (m_line == 0) {
            m_lines = EaseExpand::expandRow(text, model.rowEasing(row), EaseExpand::poseBefore(model.texts(), row),
                                            m_easeStep);
            m_lineOffset = 0;
        }
        const QString line = m_lines.value(m_line, text);
        model.setSelectedRow(row);
        m_editor.applyRowToServos(line);
        if (!m_editor.sendLine(line)) {
            // The link would not take it (a refused line, a failed write): the run ends here.
            qCWarning(lcPosing) << "playback stopped: row" << row + 1 << "was not sent";
            stop();
            return;
        }
        if (const auto t = CmdRows::rowTime(text)) {
            m_editor.setTimeText(QString::number(*t));
            m_wait = int(qBound(qint64(0), qint64(*t) + 5, qint64(std::numeric_limits<int>::max())));
        }
        if (text.contains(QLatin1String("MP3")))
            m_wait = 1000;
        if (m_lines.size() > 1) {
            // A sub-row of an eased row: its own time, the row's 5 ms after the last one.
            const int lineTime = CmdRows::rowTime(line).value_or(0);
            ++m_line;
            rowDone = m_line >= m_lines.size();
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
        if (m_playhang >= model.count()) {
            if (m_playxh) {
                m_playhang = 0;
            } else {
                stop();
                Q_EMIT message(QStringLiteral("PlayFinish"));
            }
        }
    }
    if (m_running)
        armNextTick();
}
