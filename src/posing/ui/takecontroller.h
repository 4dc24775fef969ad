#pragma once

#include "posing/gamepadnudge.h"
#include "posing/takemerge.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class BoardSession;
class CommandListHistory;
class Messages;
class PromptPanel;
class QAction;
class QPushButton;
class QTabWidget;
class ServoPanel;
class TakeRecorder;
class TServo;

// A live take in the window. Record Take (ButtonRecordTake, Ctrl+R) records the armed channels on one 50 Hz
// clock while the user moves them (sliders, keys, the master slider, mapped gamepad keys); the robot follows
// through the session's usual send path. Over a list, the list plays meanwhile without the armed channels.
// The button, STOP or the hour's end stops the take; the prompt then asks Keep / Discard: Keep lays the take
// into the list (TakeMerge) as one undo step, Discard leaves the list as it was. The question says so first
// when the take ran an hour, when the list would pass what the board keeps of a download, and when the list
// plays a recorded channel further from the take than the tolerance (config.ini TakeTolerance).
// The arming: a toggle on each servo widget (FArmTake) and the servo panel menu's "arm all shown" / "none".
class TakeController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget *window = nullptr; // holds the shortcut
        ServoPanel *panel = nullptr;
        QTabWidget *tabs = nullptr; // the button sits in the tab bar's corner, whichever tab is shown
        CommandListHistory *history = nullptr;
        PromptPanel *prompt = nullptr;
        const Messages *messages = nullptr;
        AppSettings *settings = nullptr;
        std::function<void(const QString &key)> showMessage; // a catalogue message in the prompt panel
    };

    TakeController(BoardSession &session, const Parts &parts, QObject *parent = nullptr);
    ~TakeController() override;

    TakeRecorder &recorder() const { return *m_recorder; }
    QPushButton *button() const { return m_button; }
    QAction *shortcutAction() const { return m_shortcut; }
    // The last take laid into the list as Keep would lay it (valid once a take ended).
    const TakeMerge::Result &merged() const { return m_merged; }
    // The question asked after the last take.
    const QString &question() const { return m_question; }

public Q_SLOTS:
    // Starts a take, or stops the running one.
    void ButtonRecordTakeClick();

Q_SIGNALS:
    // The question after a take is on screen.
    void asked();
    // The take was kept (true) or discarded.
    void decided(bool kept);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTake();
    void finishTake();
    void ask(); // the keep question, again after another prompt took the panel
    void keep();
    void discard();
    void showCaption();
    void attach(TServo *servo);
    QString text(const char *key) const;

    BoardSession &m_session;
    Parts m_parts;
    TakeRecorder *m_recorder;
    QPushButton *m_button = nullptr;
    QAction *m_shortcut = nullptr;
    GamepadNudge m_nudge;
    QElapsedTimer m_nudgeClock;
    TakeMerge::Result m_merged;
    QString m_question;
    bool m_layered = false; // the list plays under the take
    bool m_pending = false; // the question is waiting for its answer
};
