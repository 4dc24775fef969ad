#pragma once

#include "shell/promptkind.h"

#include <QObject>
#include <QTimer>

class CommandSink;
class CommandRows;
class Messages;

// Storing the command list in the board as an action group: "#Down", one row per "A" from the board,
// "#Stop" right after the last row, then the board's "A" for that row and its "Down+OK+" with the group
// number. The receive walk feeds the board's replies in; the 3 s time-out downchaoshi ends a download whose
// acknowledgements stop, and ends the board's side of it with "#Stop".
class ActionDownload : public QObject {
    Q_OBJECT
public:
    // RefusedRow: a row the wire would refuse (a control character, a pulse outside the servo range); nothing
    // is sent, so the board is never left waiting in download mode.
    // TooLarge: more lines or bytes than the board keeps of one download; nothing is sent.
    enum class Start { Started, EmptyList, NotConnected, SendFailed, RefusedRow, TooLarge };
    Q_ENUM(Start)
    // Idle; Sending rows (DownStart); AwaitingResult after "#Stop"; Abandoned: a timed-out download was ended
    // with "#Stop", and the board's next "Down+OK+" answers that, not a stored list (Downfiled); Stopped: STOP
    // ended it with "#Stop" while rows were going, and the board's "Down+OK+" names the group holding the rows
    // sent before.
    enum class State { Idle, Sending, AwaitingResult, Abandoned, Stopped };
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
    bool Downfiled() const { return m_state == State::Abandoned; }
    // After "#Stop" (the last row sent, or STOP): the board's last "A" and its "Down+OK+" are due.
    bool awaitingResult() const { return m_state == State::AwaitingResult || m_state == State::Stopped; }
    // Rows of the running (or last) download the board has acknowledged with its "A".
    int rowsAcknowledged() const { return qMax(0, m_acks - 1); }

    // btndownClick: starts a download of every row of the command list.
    Start btndownClick();
    // The lines a download sends now fit what the board keeps of one (DownloadCapacity).
    bool fitsBoard() const;

    // The board's "A": the next row (or, after the last row, the acknowledgement of that row). False when
    // the row could not be selected or sent, or no download waits for it.
    bool ack();
    // The complete "Down+OK+" line. True only for the result of a download that sent every row and "#Stop"
    // and had every row acknowledged; an answer that comes earlier fails the download.
    bool downOk(const QString &buffer);

    // STOP: while rows are going, "#Stop" ends the download at once, so that no further row goes out and the
    // board's stop command that follows is not stored as a row. stopped() then says what the board holds.
    // False when no rows were going (nothing to end).
    bool stop();

public Q_SLOTS:
    void downchaoshiTimer();

Q_SIGNALS:
    // btndownClick is about to send "#Down": what the board sent before is no answer to it.
    void starting();
    void progressChanged(int percent);              // ProgressBar
    void progressLabelChanged(const QString &text); // Label2
    void workAreaEnabled(bool enabled);             // Rectangleall: frozen while rows go out
    void prompt(PromptKind kind, const QString &text);
    // The download ended: success with the board's group number; failure by time-out (no number) or by an
    // answer before every row was acknowledged (the number the board named, which may hold part of the list).
    void finished(bool success, const QString &number);
    // A download ended by STOP: the board stored rowsSent of rowCount rows as group `number` (as the board wrote
    // it; empty when it did not answer). Followed by finished(false, "").
    void stopped(const QString &number, int rowsSent, int rowCount);

private:
    void setProgress(int percent, const QString &label);
    void endStopped(const QString &number);
    QString text(const char *key) const;

    CommandSink *m_sink;
    CommandRows *m_rows;
    const Messages *m_messages;
    QTimer m_downchaoshi;
    State m_state = State::Idle;
    int m_downhang = 0;
    int m_acks = 0; // "A"s taken since "#Down" (the first answers "#Down" itself)
    int m_rowsSent = 0; // rows sent before STOP ended the download
};
