#include "posing/playback.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/posinglog.h"

#include <limits>

Playback::Playback(CommandEditor &editor, QObject *parent) : QObject(parent), m_editor(editor) {
    m_timer.setTimerType(Qt::PreciseTimer);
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
    m_editor.sendLine(CmdRows::stopCommand());
}

void Playback::toggle(bool loop) {
    if (m_editor.model().isEmpty()) {
        stop();
        Q_EMIT message(QStringLiteral("Listisempty"));
        return;
    }
    if (!m_editor.linkOpen())
        return;
    if (isRunning())
        stop();
    else
        start(loop);
}

void Playback::start(bool loop) {
    m_playhang = 0;
    m_playxh = loop;
    m_timer.setInterval(1);
    m_timer.start();
    if (loop)
        Q_EMIT cyclePlayCaptionChanged(QStringLiteral("Stop"));
    else
        Q_EMIT playCaptionChanged(QStringLiteral("Stop"));
    Q_EMIT runningChanged(true);
}

void Playback::stop() {
    const bool wasRunning = isRunning();
    m_timer.stop();
    m_playhang = 0;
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
    if (!model.isEmpty()) {
        // Rows removed during a run: play the last one that is left.
        const int row = qBound(0, m_playhang, model.count() - 1);
        model.setSelectedRow(row);
        const QString text = model.rowText(row);
        m_editor.applyRowToServos(text);
        m_editor.sendLine(text);
        if (const auto t = CmdRows::rowTime(text)) {
            m_editor.setTimeText(QString::number(*t));
            const qint64 wait = qint64(*t) + 5;
            m_timer.setInterval(int(qBound(qint64(0), wait, qint64(std::numeric_limits<int>::max()))));
        }
        if (text.contains(QLatin1String("MP3")))
            m_timer.setInterval(1000);
    }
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
