#include "link/delayedsenders.h"

#include "link/dispatcherview.h"
#include "link/namedtimer.h"
#include "link/protocol.h"
#include "seams/commandrows.h"
#include "seams/commandsink.h"
#include "seams/rowgrammar.h"

DelayedSenders::DelayedSenders(CommandSink *sink, ServoModel *servos, CommandRows *rows, DispatcherView *view,
                               QObject *parent)
    : QObject(parent), m_sink(sink), m_servos(servos), m_rows(rows), m_view(view) {
    const SenderIntervals iv;
    m_delaysend = makeTimer(this, "delaysend", iv.delaySend);
    m_timerMessage = makeTimer(this, "TimerMessage", iv.masterSend);
    m_timergridbug = makeTimer(this, "timergridbug", iv.rowSend);
    m_rowEditSend = makeTimer(this, "rowEditSend", iv.delaySend);
    connect(m_delaysend, &QTimer::timeout, this, &DelayedSenders::delaysendTimer);
    connect(m_timerMessage, &QTimer::timeout, this, &DelayedSenders::TimerMessageTimer);
    connect(m_timergridbug, &QTimer::timeout, this, &DelayedSenders::timergridbugTimer);
    connect(m_rowEditSend, &QTimer::timeout, this, &DelayedSenders::rowEditSendTimer);
}

void DelayedSenders::setIntervals(const SenderIntervals &iv) {
    m_delaysend->setInterval(iv.delaySend);
    m_timerMessage->setInterval(iv.masterSend);
    m_timergridbug->setInterval(iv.rowSend);
    m_rowEditSend->setInterval(iv.delaySend);
}

void DelayedSenders::setDelaySendMs(int ms) {
    const int period = qBound(MinDelaySendMs, ms, MaxDelaySendMs);
    m_delaysend->setInterval(period);
    m_rowEditSend->setInterval(period);
}

int DelayedSenders::delaySendMs() const {
    return m_delaysend->interval();
}

QTimer *DelayedSenders::timer(const char *objectName) const {
    const QLatin1String name(objectName);
    for (QTimer *t : {m_delaysend, m_timerMessage, m_timergridbug, m_rowEditSend}) {
        if (t->objectName() == name)
            return t;
    }
    return nullptr;
}

void DelayedSenders::ServoChang(int channel, ServoModel::Origin origin) {
    if (origin != ServoModel::User || m_masterHolds || !m_servos)
        return;
    m_servonum = channel;
    m_pulse = m_servos->pulse(channel);
    // While the wire is busy the move waits in the link anyway, replaced by newer ones: hand it over now, so
    // the line that goes out when the wire frees holds the latest position.
    if (m_sink && m_sink->wireBusy()) {
        m_delaysend->stop();
        delaysendTimer();
        return;
    }
    // A running timer keeps its phase: a drag sends at most one line per period.
    if (!m_delaysend->isActive())
        m_delaysend->start();
}

void DelayedSenders::delaysendTimer() {
    m_delaysend->stop();
    if (m_masterHolds || !ServoModel::valid(m_servonum))
        return;
    m_sink->sendMove(Protocol::servoMove(m_servonum, m_pulse));
}

void DelayedSenders::startMasterSend() {
    m_masterHolds = true;
    // A running timer keeps its phase: a continuous drag sends the all-channel line every interval.
    if (!m_timerMessage->isActive())
        m_timerMessage->start();
}

void DelayedSenders::TimerMessageTimer() {
    m_timerMessage->stop();
    if (!m_servos)
        return;
    QList<QPair<int, int>> moves;
    for (int ch = 1; ch <= ServoModel::Count; ++ch) {
        if (m_servos->isVisible(ch))
            moves.append({ch, m_servos->pulse(ch)});
    }
    const QString ms = m_rows ? m_rows->moveTime() : QStringLiteral("1000");
    m_masterHolds = false;
    m_sink->sendMove(Protocol::moveLine(moves, ms));
}

void DelayedSenders::startRowSend() {
    m_timergridbug->start();
}

void DelayedSenders::timergridbugTimer() {
    m_timergridbug->stop();
    if (!m_rows)
        return;
    const int r = m_rows->selectedRow();
    if (r < 0 || r > m_rows->rowCount() - 1)
        return;
    if (m_view && m_view->debugMode())
        Q_EMIT debugCaption(QString::number(r));
    const QString text = m_rows->rowText(r);
    if (!RowGrammar::isListRow(text))
        return;                     // never in the list; the sink would refuse it too
    m_rows->applyRowToServos(text); // a Playback change: its pose goes out as the row itself
    m_sink->sendRow(text);
}

void DelayedSenders::startEditedRowSend(const QString &rowText) {
    m_editedRow = rowText;
    if (m_sink && m_sink->wireBusy()) { // it waits in the link, where a newer row replaces it
        m_rowEditSend->stop();
        rowEditSendTimer();
        return;
    }
    // A running timer keeps its phase: a drag sends at most one line per period.
    if (!m_rowEditSend->isActive())
        m_rowEditSend->start();
}

void DelayedSenders::rowEditSendTimer() {
    m_rowEditSend->stop();
    if (m_editedRow.isEmpty())
        return;
    const QString text = m_editedRow;
    m_editedRow.clear();
    if (!RowGrammar::isListRow(text))
        return;
    if (m_rows)
        m_rows->applyRowToServos(text); // a Playback change: its pose goes out as the row itself
    if (m_sink)
        m_sink->sendMove(text + Protocol::crlf());
}

void DelayedSenders::cancelPending() {
    m_delaysend->stop();
    m_rowEditSend->stop();
    m_editedRow.clear();
    m_timerMessage->stop();
    m_timergridbug->stop();
    m_masterHolds = false;
}
