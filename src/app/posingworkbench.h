#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ActionFileController;
class BoardSession;
class ActionFiles;
class CommandListHistory;
class CommandListModel;
class EditHistoryController;
class MotionView;
class CommandTab;
class CommandTextPanel;
class MainMenu;
class Messages;
class Playback;
class PlaybackController;
class RobotProfileController;
class AppSettings;
class QWidget;
class ServoLayoutController;
class ServoPanel;

// Posing in the window: the command list (tab, grid, text editor), playback, action files and the servo
// panel's layout menu, as views over the board session's list, editor, playback and files. The window hands it
// the parts it needs.
class PosingWorkbench : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget *window = nullptr; // parent of the text editor overlay, the dialogs, and whose caption changes
        ServoPanel *servoPanel = nullptr;
        QWidget *tabcmd = nullptr; // the Tabcmd page; the command tab goes into its layout
        MainMenu *menu = nullptr;
        Messages *messages = nullptr;
        AppSettings *settings = nullptr;
        std::function<void(const QString &key)> showMessage; // a catalogue message in the prompt panel
        std::function<void(const QString &text)> showText;   // a literal text in the prompt panel
        std::function<bool()> debugVisible;                  // the debug memos are shown
    };

    PosingWorkbench(BoardSession &session, const Parts &parts, QObject *parent = nullptr);
    ~PosingWorkbench() override;

    // Start-up: the stored layout (ServoSet) with nothing sent, the base caption, then the command-line file.
    void FormCreate(const QString &maincaption, const QString &servoSet, const QString &argumentFile);
    // The layout string for ServoSet at close.
    QString layoutText() const;

    // The plain message box of a layout entry without "D"; a non-modal box unless replaced.
    void setEeroHandler(std::function<void(const QString &)> handler) { m_eero = std::move(handler); }

    CommandListModel &model() const;
    Playback &playback() const;
    ActionFiles &files() const;
    CommandTab *commandTab() const { return m_tab; }
    ActionFileController *fileController() const { return m_fileController; }
    CommandListHistory &history() const { return *m_history; }
    EditHistoryController *editController() const { return m_editController; }
    // The robot profile's menu entry and dialog; nullptr without a menu.
    RobotProfileController *profileController() const { return m_profile; }

private:
    void showEero(const QString &text);

    BoardSession &m_session;
    Parts m_parts;
    CommandTab *m_tab = nullptr;
    CommandTextPanel *m_textPanel = nullptr;
    ActionFileController *m_fileController = nullptr;
    ServoLayoutController *m_layout = nullptr;
    PlaybackController *m_playbackController = nullptr;
    CommandListHistory *m_history = nullptr;
    EditHistoryController *m_editController = nullptr;
    MotionView *m_motionView = nullptr;
    RobotProfileController *m_profile = nullptr;
    std::function<void(const QString &)> m_eero;
};
