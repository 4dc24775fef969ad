#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class AppSettings;
class Messages;
class QAction;
class QWidget;
class RobotProfileDialog;
class ServoModel;

// The robot profile in the window: the profile recorded in config.ini put on the servo model at start
// (ProfileKeeper), and the Tool menu's entry (MenuRobotProfile) opening RobotProfileDialog over the window. What
// cannot be read at start, and a profile that cannot be kept for the next start, are said in the prompt panel.
class RobotProfileController : public QObject {
    Q_OBJECT
public:
    using ShowText = std::function<void(const QString &text)>;

    RobotProfileController(ServoModel &servos, AppSettings &settings, const Messages &messages, QWidget *window,
                           QAction *menuEntry, ShowText showText, QObject *parent = nullptr);

    // Start-up: the recorded profile file (if any) onto the model. An unreadable file leaves the defaults.
    void loadStored();
    // The file the profile in use came from; empty when none.
    const QString &currentFile() const { return m_currentFile; }
    // The open dialog, if any.
    RobotProfileDialog *dialog() const;

public Q_SLOTS:
    // Opens the dialog (modeless: the window and its STOP stay usable); an open one is raised.
    void MenuRobotProfileClick();

private:
    void retranslate();
    void show(const QString &text);

    ServoModel &m_servos;
    AppSettings &m_settings;
    const Messages &m_messages;
    QWidget *m_window;
    QAction *m_menuEntry;
    ShowText m_showText;
    QString m_currentFile;
    QPointer<RobotProfileDialog> m_dialog;
};
