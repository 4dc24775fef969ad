#pragma once

#include "link/protocol.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class ActionDownload;
class CommandRows;
class CommandSink;
class DispatcherView;
class Messages;
class ReceiveSource;
class ServoChannels;

// Timer periods of the link; tests shorten them.
struct DispatcherIntervals {
    int poll = 150;             // Timer2
    int delaySend = 10;         // delaysend
    int masterSend = 200;       // TimerMessage
    int rowSend = 150;          // timergridbug
    int downloadTimeout = 3000; // downchaoshi
    int applySettings = 1000;   // delayreadset
};

// The receive poll and the one-shot senders. Every 150 ms (or on demand through poll()) it takes what
// arrived, appends it to usbrxdata and walks the board's reply patterns in a fixed order, acting on each
// through DispatcherView and consuming the buffer as it goes. The senders turn bursts of servo changes
// into single move lines. The pose is read through ServoChannels; lines go out through CommandSink.
class ReceiveDispatcher : public QObject {
    Q_OBJECT
public:
    // usbrxdata never holds more; the oldest text is dropped (a line that never ends, noise, wrong baud).
    static constexpr int MaxBuffer = 64 * 1024;

    ReceiveDispatcher(ReceiveSource *source, CommandSink *sink, ServoChannels *servos, CommandRows *rows,
                      DispatcherView *view, const Messages *messages, QObject *parent = nullptr);
    ~ReceiveDispatcher() override;

    void setIntervals(const DispatcherIntervals &intervals);
    // Where a settings read is saved; AppPaths::setIni() unless set.
    void setSettingsPath(const QString &path) { m_setIniPath = path; }
    QString settingsPath() const;

    void start(); // starts the poll timer Timer2
    void stop();

    ActionDownload *download() const { return m_download; }

    // State (read-only views for the window, the CLI and tests).
    const QString &usbrxdata() const { return m_usbrxdata; }
    bool Freadbtn() const { return m_freadbtn; }
    bool readsetbtn() const { return m_readsetbtn; }
    const QStringList &readsetfilestr() const { return m_readsetfilestr; }
    QString servonum() const { return m_servonum; }
    bool donotsend() const { return m_donotsend; }
    void setDonotsend(bool on) { m_donotsend = on; }

    // MenufileopenClick: "#FRead-" + name, then the poll fills the read-back grid. Refused (false, nothing
    // sent, Freadbtn not set) without an open transport.
    bool readFile(const QString &name);
    // btnreadallsetClick: "#FRead-desktop.ini"; the poll collects the lines into set.ini.
    bool readSettings();
    // TrackBar1Tracking: the all-channel line goes out masterSend ms after the last call.
    void startMasterSend();
    // GridCmdClick: the selected row goes out rowSend ms later.
    void startRowSend();

    QTimer *
    timer(const char *objectName) const; // "Timer2", "delaysend", "TimerMessage", "timergridbug", "delayreadset"

public Q_SLOTS:
    // The poll: take what arrived and walk the reply patterns. Timer2Timer is the timer's slot.
    void Timer2Timer() { poll(); }
    void poll();
    // Steps 2 to 23 for one received chunk (the poll without taking from the transport).
    void processChunk(const QString &chunk);

    // A servo widget changed: remember it and send it within delaySend ms unless donotsend is set.
    void ServoChang(const QString &num);
    void delaysendTimer();
    void TimerMessageTimer();
    void timergridbugTimer();
    void delayreadsetTimer();

Q_SIGNALS:
    // set.ini was written at path after a settings read; delayreadset applies it a second later.
    void settingsSaved(const QString &path);
    void polled();
    // The poll acted on a board reply (the CLI waits for these; the window needs only the view).
    void replyRecognised(Protocol::ReplyKind kind);
    void fileListReceived(const QList<Protocol::BoardFile> &files);
    void fileReadFinished();
    // One content line of a file read, as it goes to the read-back grid.
    void readBackRow(const QString &command);

private:
    bool stepFileRead();
    bool stepSettingsRead();
    bool finishSettingsRead();
    bool stepReplies();
    void consumeThrough(int end);
    void append(const QString &chunk);
    void prompt(const char *key);

    ReceiveSource *m_source;
    CommandSink *m_sink;
    ServoChannels *m_servos;
    CommandRows *m_rows;
    DispatcherView *m_view;
    const Messages *m_messages;
    ActionDownload *m_download;

    QTimer *m_timer2;
    QTimer *m_delaysend;
    QTimer *m_timerMessage;
    QTimer *m_timergridbug;
    QTimer *m_delayreadset;

    QString m_usbrxdata;
    bool m_polling = false;
    bool m_freadbtn = false;
    bool m_readsetbtn = false;
    QStringList m_readsetfilestr;
    int m_readsetChars = 0;
    bool m_donotsend = false;
    QString m_servonum;
    QString m_setIniPath;
    QString m_savedSetIni;
};
