#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class CommandEditor;

// Playback of the action list on the robot (TMplay). One tick plays one row: it is selected, posed on the
// channels (time box included) and sent; the timer's interval then becomes the wait before the next row:
// row time + 5 ms, 1000 ms after an MP3 row, unchanged after a row without a whole-number time (LED rows).
// Play runs the list once, Cycle Play in a loop; either button stops any run, and every stop (a button,
// or a tick without a link) restores both captions and clears Playxh.
// An eased row is played as its sub-rows (EaseExpand), one per tick, each waiting its own time and the last
// one its time + 5 ms, so the row as a whole takes as long as a plain one.
class Playback : public QObject {
    Q_OBJECT
public:
    explicit Playback(CommandEditor &editor, QObject *parent = nullptr);

    void btnplayClick();
    void btncplayClick();
    void btnstopClick(); // sends "#STOP"; the run goes on
    void TMplayTimer();  // one tick; public so that tests and the CLI can step the run

    bool isRunning() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); } // the wait before the next tick
    int playhang() const { return m_playhang; }
    bool Playxh() const { return m_playxh; }
    QTimer *TMplay() { return &m_timer; }
    // The step eased rows are cut into (Easings::DefaultStepMs unless set).
    void setEaseStep(int ms) { m_easeStep = ms; }
    int easeStep() const { return m_easeStep; }

Q_SIGNALS:
    // Caption keys: the button that starts a run shows "Stop"; a stop restores "Play" and "CyclePlay".
    void playCaptionChanged(const QString &key);
    void cyclePlayCaptionChanged(const QString &key);
    void message(const QString &key); // "Listisempty", "Notonline", "PlayFinish"
    void runningChanged(bool running);
    // The line just sent belongs to list row `row` and starts offsetMs into it; nextMs later the next goes.
    void positionChanged(int row, int offsetMs, int nextMs);

private:
    void toggle(bool loop);
    void start(bool loop);
    void stop();

    CommandEditor &m_editor;
    QTimer m_timer;
    int m_playhang = 0;
    bool m_playxh = false;
    int m_easeStep = 50;
    QStringList m_lines; // the lines of the row being played
    int m_line = 0;      // the next of them
    int m_lineOffset = 0;
};
