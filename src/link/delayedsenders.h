#pragma once

#include "posing/servomodel.h"

#include <QObject>

class CommandRows;
class CommandSink;
class DispatcherView;
class QTimer;

// Timer periods of the senders; tests shorten them.
struct SenderIntervals {
    int delaySend = 10;   // delaysend
    int masterSend = 200; // TimerMessage
    int rowSend = 150;    // timergridbug
};

// The three one-shot senders that turn bursts of user changes into single move lines: a moved servo
// (delaysend), the master slider (TimerMessage) and a clicked command row (timergridbug). They follow the
// user's changes of the servo model only: a played row, a file or the board moving the pose sends nothing
// channel by channel. A moved channel goes out with the pulse width it had when it changed.
class DelayedSenders : public QObject {
    Q_OBJECT
public:
    DelayedSenders(CommandSink *sink, ServoModel *servos, CommandRows *rows, DispatcherView *view,
                   QObject *parent = nullptr);

    void setIntervals(const SenderIntervals &intervals);
    // The period of the moved-servo and dragged-row sends (the DelaySendTime setting), bounded to
    // MinDelaySendMs..MaxDelaySendMs. A send
    // waiting now goes one new period from now.
    void setDelaySendMs(int ms);
    int delaySendMs() const;
    static constexpr int MinDelaySendMs = 10;
    static constexpr int MaxDelaySendMs = 500;
    void setSink(CommandSink *sink) { m_sink = sink; }
    void setView(DispatcherView *view) { m_view = view; }
    QTimer *timer(const char *objectName) const; // "delaysend", "TimerMessage", "timergridbug", "rowEditSend"

    int servonum() const { return m_servonum; } // the channel the user changed last; 0 before any

    // TrackBar1Tracking: holds back the per-servo sends; the all-channel line goes out masterSend ms after the
    // first call and releases them.
    void startMasterSend();
    // GridCmdClick: the selected row goes out rowSend ms later.
    void startRowSend();
    // A row being dragged on the motion view: as a clicked row, the widgets take its pose and the row goes out,
    // here as a drag's move line (replaced by a newer one on a busy wire) at most once per delaySend period,
    // with the text it has when it goes.
    void startEditedRowSend(const QString &rowText);
    // STOP: none of the pending sends goes out.
    void cancelPending();

public Q_SLOTS:
    // A channel of the model changed: the user's change goes out within delaySend ms with its pulse width
    // (unless the master slider holds the sends back); changes of any other origin send nothing.
    void ServoChang(int channel, ServoModel::Origin origin);
    void delaysendTimer();
    void TimerMessageTimer();
    void timergridbugTimer();
    void rowEditSendTimer();

Q_SIGNALS:
    // In debug mode the window's caption shows the index of the row sent by a click.
    void debugCaption(const QString &text);

private:
    CommandSink *m_sink;
    ServoModel *m_servos;
    CommandRows *m_rows;
    DispatcherView *m_view;
    QTimer *m_delaysend;
    QTimer *m_timerMessage;
    QTimer *m_timergridbug;
    QTimer *m_rowEditSend;
    QString m_editedRow; // the dragged row's text waiting for rowEditSend
    int m_servonum = 0;
    int m_pulse = 0;            // the pulse width of m_servonum when it changed
    bool m_masterHolds = false; // from the master slider's first move until its line went out
};
