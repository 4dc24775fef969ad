#pragma once

#include "board/boardcommands.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

// Runs the rows of an action group a number of times in real time: each move row is applied when it is
// reached and takes its "T" time; other rows (MP3, LED) take no time. finished() comes after the last row of
// the last pass has had its time, or at once for an empty group or a count of 0.
class GroupRunner : public QObject {
    Q_OBJECT
public:
    explicit GroupRunner(QObject *parent = nullptr);

    void start(const QList<QByteArray> &rows, int count);
    void stop();
    bool isRunning() const { return m_running; }

signals:
    void move(const BoardCommands::Move &move);
    void finished();

private:
    void step();

    QTimer m_timer;
    QList<QByteArray> m_rows;
    int m_count = 0;
    int m_pass = 0;
    int m_index = 0;
    bool m_running = false;
};
