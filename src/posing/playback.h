#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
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
// A run can also start at a row (playFrom) or loop a range of rows (loopRows) while they are tuned. Such a run
// first brings the robot into the pose the rows before its first row leave (a lead-in move of LeadInMs), so it
// plays as it does within the whole list; a loop leads in again at each wrap for the channels the range moved.
// Rows added or removed during a run keep the range inside the list.
class Playback : public QObject {
    Q_OBJECT
public:
    explicit Playback(CommandEditor &editor, QObject *parent = nullptr);

    void btnplayClick();
    void btncplayClick();
    void btnstopClick(); // ends any run, then sends "#STOP"
    // From `row` to the end, once; a press while a run goes stops it, as Play does.
    void playFrom(int row);
    // Rows first..last over and over until stopped; a press while a run goes stops it.
    void loopRows(int first, int last);
    static constexpr int LeadInMs = 1000;
    void TMplayTimer();  // one tick; public so that tests and the CLI can step the run
    // A run of the list once under a take: the played lines leave `channels` to the user (their pairs are
    // dropped; a line naming only them is not sent, its wait kept) and the end says nothing. False when the
    // list is empty, no link is open or a run goes.
    bool playLeaving(const QSet<int> &channels);
    // Ends any run without the board's stop command (a take ended by its own button).
    void halt() { stop(); }
    const QSet<int> &leftAlone() const { return m_leftAlone; }
    // The line with the pairs of `channels` dropped; empty when it named only them. Other lines as they are.
    static QString withoutChannels(const QString &line, const QSet<int> &channels);

    bool isRunning() const { return m_running; }
    // How the last run ended: it played its rows (Finished), a button or STOP ended it (Stopped), or it could
    // not go on: a line the link would not take (LineNotSent) or no link (LinkLost). None before any run.
    enum class End { None, Finished, Stopped, LineNotSent, LinkLost };
    End lastEnd() const { return m_end; }
    // The 1-based list row whose line was not sent (LineNotSent), else 0.
    int unsentRow() const { return m_unsentRow; }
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
    void toggleRange(int first, int last, bool loop);
    void start(bool loop, int first = 0, int last = -1);
    int lastRow() const; // the range's last row, inside the list
    // The lead-in line: the pose the rows before `row` leave, on the channels that differ from `from`
    // (every channel the rows set when from is empty); empty when there is nothing to move.
    QString leadInLine(int row, const std::array<int, 33> *from) const;
    // The press's own checks (empty list, no link); false when one of them answered it.
    bool mayStart();
    void stop(End end = End::Stopped);
    qint64 now() const;
    void armNextTick(); // after a tick: m_wait more from when this tick was due (or from now, after a stall)

    CommandEditor &m_editor;
    QTimer m_timer;
    bool m_running = false;
    int m_playhang = 0;
    bool m_playxh = false;
    int m_first = 0;     // the run's first row
    int m_last = -1;     // its last row; -1: the list's end
    bool m_leadIn = false; // the next tick brings the robot to the pose before m_playhang
    bool m_wrapped = false; // ... after a wrap of a range: only the channels the range moved
    int m_easeStep = 50;
    QStringList m_lines; // the lines of the row being played
    int m_line = 0;      // the next of them
    int m_lineOffset = 0;
    int m_wait = 1;     // the nominal wait before the next tick
    qint64 m_dueMs = 0; // when the tick now running was due, on m_clock
    Clock m_clock;
    QElapsedTimer m_elapsed;
    QSet<int> m_leftAlone; // channels the run under a take does not move
    End m_end = End::None;
    int m_unsentRow = 0;
    StartGuard m_startGuard;
};
