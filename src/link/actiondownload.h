#pragma once

#include <QObject>
#include <QTimer>

class CommandSink;
class CommandRows;
class DispatcherView;
class Messages;

// Storing the command list in the board as an action group: "#Down", one row per "A" from the board,
// "#Stop" right after the last row, then the board's "Down+OK+" and its group number. The poll feeds the
// board's replies in; the 3 s time-out downchaoshi ends a download whose acknowledgements stop.
class ActionDownload : public QObject {
    Q_OBJECT
public:
    enum class Start { Started, EmptyList, NotConnected, SendFailed };
    Q_ENUM(Start)

    ActionDownload(CommandSink *sink, CommandRows *rows, DispatcherView *view, const Messages *messages,
                   QObject *parent = nullptr);

    void setTimeoutInterval(int ms) { m_downchaoshi.setInterval(ms); }
    // The lines a download sends (the command list with eased rows expanded), when not the list itself.
    void setRows(CommandRows *rows) { m_rows = rows; }
    QTimer *downchaoshi() { return &m_downchaoshi; }

    bool DownStart() const { return m_downStart; }
    int Downhang() const { return m_downhang; }
    bool Downfiled() const { return m_downfiled; }
    // After the last row and "#Stop": the board's "Down+OK+" (possibly preceded by its last "A") is due.
    bool awaitingResult() const { return m_awaitingResult; }

    // btndownClick: starts a download of every row of the command list.
    Start btndownClick();

    // Poll step 2: a lone "A" while no download runs; the board still waits for lines. Answers "#Stop"
    // and swallows the board's following "Down+OK+".
    void strayAck();
    // Poll step 7: the board asks for the next row. False when the poll is to end here.
    bool ack();
    // Poll step 8 with the complete "Down+OK+" line in buffer. False when the poll is to end here.
    bool downOk(const QString &buffer);

public Q_SLOTS:
    void downchaoshiTimer();

Q_SIGNALS:
    void progressChanged(int percent);
    // The download ended: success with the board's group number, or time-out.
    void finished(bool success, const QString &number);

private:
    void setProgress(int percent, const QString &label);
    QString text(const char *key) const;

    CommandSink *m_sink;
    CommandRows *m_rows;
    DispatcherView *m_view;
    const Messages *m_messages;
    QTimer m_downchaoshi;
    bool m_downStart = false;
    int m_downhang = 0;
    bool m_downfiled = false;
    bool m_awaitingResult = false;
};
