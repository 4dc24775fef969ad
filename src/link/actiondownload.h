#pragma once

#include "shell/promptkind.h"

#include <QObject>
#include <QTimer>

class CommandSink;
class CommandRows;
class Messages;

// Storing the command list in the board as an action group: "#Down", one row per "A" from the board,
// "#Stop" right after the last row, then the board's "Down+OK+" and its group number. The receive walk feeds
// the board's replies in; the 3 s time-out downchaoshi ends a download whose acknowledgements stop.
class ActionDownload : public QObject {
    Q_OBJECT
public:
    enum class Start { Started, EmptyList, NotConnected, SendFailed };
    Q_ENUM(Start)
    // Idle; Sending rows (DownStart); AwaitingResult after "#Stop"; StrayAnswered: a lone "A" was answered
    // with "#Stop" and the board's next "Down+OK+" is not ours (Downfiled).
    enum class State { Idle, Sending, AwaitingResult, StrayAnswered };
    Q_ENUM(State)

    ActionDownload(CommandSink *sink, CommandRows *rows, const Messages *messages, QObject *parent = nullptr);

    void setTimeoutInterval(int ms) { m_downchaoshi.setInterval(ms); }
    void setSink(CommandSink *sink) { m_sink = sink; }
    // The lines a download sends (the command list with eased rows expanded), when not the list itself.
    void setRows(CommandRows *rows) { m_rows = rows; }
    QTimer *downchaoshi() { return &m_downchaoshi; }

    State state() const { return m_state; }
    bool DownStart() const { return m_state == State::Sending; }
    int Downhang() const { return m_downhang; }
    bool Downfiled() const { return m_state == State::StrayAnswered; }
    // After the last row and "#Stop": the board's "Down+OK+" (possibly preceded by its last "A") is due.
    bool awaitingResult() const { return m_state == State::AwaitingResult; }

    // btndownClick: starts a download of every row of the command list.
    Start btndownClick();

    // Stray acknowledgement: a lone "A" while no download runs; the board still waits for lines. Answers
    // "#Stop" and swallows the board's following "Down+OK+".
    void strayAck();
    // The board asks for the next row. False when the row could not be selected or sent.
    bool ack();
    // The complete "Down+OK+" line. False when it was swallowed after a stray acknowledgement.
    bool downOk(const QString &buffer);

public Q_SLOTS:
    void downchaoshiTimer();

Q_SIGNALS:
    void progressChanged(int percent);            // ProgressBar
    void progressLabelChanged(const QString &text); // Label2
    void workAreaEnabled(bool enabled);             // Rectangleall: frozen while rows go out
    void prompt(PromptKind kind, const QString &text);
    // The download ended: success with the board's group number, or time-out.
    void finished(bool success, const QString &number);

private:
    void setProgress(int percent, const QString &label);
    QString text(const char *key) const;

    CommandSink *m_sink;
    CommandRows *m_rows;
    const Messages *m_messages;
    QTimer m_downchaoshi;
    State m_state = State::Idle;
    int m_downhang = 0;
};
