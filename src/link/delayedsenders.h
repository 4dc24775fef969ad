#pragma once

#include <QObject>

class CommandRows;
class CommandSink;
class DispatcherView;
class QTimer;
class ServoChannels;

// Timer periods of the senders; tests shorten them.
struct SenderIntervals {
    int delaySend = 10;   // delaysend
    int masterSend = 200; // TimerMessage
    int rowSend = 150;    // timergridbug
};

// The three one-shot senders that turn bursts of user changes into single move lines: a moved servo
// (delaysend), the master slider (TimerMessage) and a clicked command row (timergridbug). They read the pose
// through ServoChannels and hold back while its donotsend is set: the one "don't send" switch, which code
// that poses the channels sets around its changes.
class DelayedSenders : public QObject {
    Q_OBJECT
public:
    DelayedSenders(CommandSink *sink, ServoChannels *servos, CommandRows *rows, DispatcherView *view,
                   QObject *parent = nullptr);

    void setIntervals(const SenderIntervals &intervals);
    void setSink(CommandSink *sink) { m_sink = sink; }
    void setView(DispatcherView *view) { m_view = view; }
    QTimer *timer(const char *objectName) const; // "delaysend", "TimerMessage", "timergridbug"

    int servonum() const { return m_servonum; } // the channel that changed last; 0 before any

    // TrackBar1Tracking: holds back the per-servo sends; the all-channel line goes out masterSend ms after the
    // last call and releases them.
    void startMasterSend();
    // GridCmdClick: the selected row goes out rowSend ms later.
    void startRowSend();
    // STOP: none of the pending sends goes out.
    void cancelPending();

public Q_SLOTS:
    // A servo widget changed: remember it and send it within delaySend ms unless donotsend is set.
    void ServoChang(int channel);
    void delaysendTimer();
    void TimerMessageTimer();
    void timergridbugTimer();

Q_SIGNALS:
    // In debug mode the window's caption shows the index of the row sent by a click.
    void debugCaption(const QString &text);

private:
    bool holdBack() const;

    CommandSink *m_sink;
    ServoChannels *m_servos;
    CommandRows *m_rows;
    DispatcherView *m_view;
    QTimer *m_delaysend;
    QTimer *m_timerMessage;
    QTimer *m_timergridbug;
    int m_servonum = 0;
};
