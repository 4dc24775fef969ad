#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class CommandEditor;

// Playback of the action list on the robot (TMplay). One tick plays one row: it is selected, posed on the
// channels (time box included) and sent; the timer's interval then becomes the wait before the next row:
// row time + 5 ms, 1000 ms after an MP3 row, unchanged after a row without a whole-number time (LED rows).
// Play runs the list once, Cycle Play in a loop; either button stops any run, and every stop (a button,
// STOP, a tick without a link, a line the link would not take) restores both captions and clears Playxh.
// An eased row is played as its sub-rows (EaseExpand), one per tick, each waiting its own time and the last
// one its time + 5 ms, so the row as a whole takes as long as a plain one.
// The waits are kept against one clock from the start of the run: each tick is due at the sum of the waits
// before it, so a tick that fires late shortens the next wait and lateness never adds up over sub-rows and
// rows. After a stall of more than MaxCatchUpMs the run goes on from the moment it woke, rather than
// sending the lines it missed back to back.
class Playback : public QObject {
    Q_OBJECT
public:
    explicit Playback(CommandEditor &editor, QObject *parent = nullptr);

    void btnplayClick();
    void btncplayClick();
    void btnstopClick(); // ends any run, then sends "#STOP"
    void TMplayTimer();  // one tick; public so that tests and the CLI can step the run

    bool isRunning() const { return m_running; }
    int interval() const { return m_wait; } // the wait before the next tick, as the rows give it
    // A monotonic clock in ms (injected by tests); the timer is armed for what is left until the next tick.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    static constexpr int MaxCatchUpMs = 100;
    int playhang() const { return m_playhang; }
    bool Playxh() const { return m_playxh; }
    QTimer *TMplay() { return &m_timer; }
    // Asked before a button starts a run on a list that can play (rows and an open link): it calls `start` when
    // the user goes on, or never. Until then nothing is sent; the list and the link are looked at again then.
    using StartGuard = std::function<void(std::function<void()> start)>;
    void setStartGuard(StartGuard guard) { m_startGuard = std::move(guard); }
    // The step eased rows are cut into (Easings::DefaultStepMs unless set).
    void setEaseStep(int ms) { m_easeStep = ms; }
    int easeStep() const { return m_easeStep; }

Q_SIGNALS:
    // Caption keys: the button that starts a run shows "Stop"; a stop restores "Play" and "CyclePlay".
    void playCaptionChanged(const QString &key);
    void cyclePlayCaptionChanged(const QString &key);
    void message(const QString &key); // "Listisempty", "Notonline", "PlayFinish"
    void runningChanged(bool running);
    // STOP was pressed: whatever else is about to move the robot (delayed sends, a waiting move) must go too.
    void stopPressed();
    // The line just sent belongs to list row `row` and starts offsetMs into it; nextMs later the next goes.
    void positionChanged(int row, int offsetMs, int nextMs);

private:
    void toggle(bool loop);
    // The press's own checks (empty list, no link); false when one of them answered it.
    bool mayStart();
    void start(bool loop);
    void stop();
    qint64 now() const;
    void armNextTick(); // after a tick: m_wait more from when this tick was due (or from now, after a stall)

    CommandEditor &m_editor;
    QTimer m_timer;
    bool m_running = false;
    int m_playhang = 0;
    bool m_playxh = false;
    int m_easeStep = 50;
    QStringList m_lines; // the lines of the row being played
    int m_line = 0;      // the next of them
    int m_lineOffset = 0;
    int m_wait = 1;     // the nominal wait before the next tick
    qint64 m_dueMs = 0; // when the tick now running was due, on m_clock
    Clock m_clock;
    QElapsedTimer m_elapsed;
    StartGuard m_startGuard;
};
