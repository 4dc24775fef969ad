#pragma once

#include "link/dispatcherview.h"
#include "link/protocol.h"
#include "shell/promptkind.h"

#include <QObject>

class ActionDownload;
class DelayedSenders;
class FileTab;
class Nrf24Panel;
class PromptPanel;
class Ps2Panel;
class QPlainTextEdit;
class QWidget;
class ReceiveDispatcher;
class SettingPanel;
class StatusBarWidget;
class TiltPanel;
struct SetIniSnapshot;

// The receive walk's, the download's and the senders' effects on the main window: prompts, the debug memos,
// the status bar, the settings panels and the file tab; and the answers to the walk's questions.
class WindowDispatcherView : public QObject, public DispatcherView {
    Q_OBJECT
public:
    struct Widgets {
        QWidget *window = nullptr;   // its caption shows the clicked row in debug mode
        QWidget *workArea = nullptr; // Rectangleall
        PromptPanel *prompt = nullptr;
        QPlainTextEdit *mlog = nullptr;
        QPlainTextEdit *mrx = nullptr;
        StatusBarWidget *statusBar = nullptr;
        SettingPanel *setting = nullptr;
        Ps2Panel *ps2 = nullptr;
        Nrf24Panel *nrf24 = nullptr;
        TiltPanel *tilt = nullptr;
        FileTab *fileTab = nullptr;
    };

    explicit WindowDispatcherView(const Widgets &widgets, QObject *parent = nullptr);

    // Shows what the walk, its download and the senders do from now on.
    void attach(ReceiveDispatcher &dispatcher, DelayedSenders &senders);

    bool debugMode() const override;
    bool agfPromptSuppressed() const override;

    void showTip(PromptKind kind, const QString &text);
    void appendReceived(const QString &chunk);
    void showGamepadKey(const QString &report, const QString &reply);
    void setCaption(const QString &text);
    void setWorkAreaEnabled(bool enabled);
    void setProgress(int percent);
    void setProgressLabel(const QString &text);
    void checkBoardBaud(int port, const QString &rate);
    void hideGamepadPanel();
    void hideRemotePanel();
    void setTiltReading(const Protocol::TiltReading &r);
    // ApplyBoardSettingsFile: the board baud rates and gamepad keys read from set.ini into the panels.
    void showBoardSettings(const SetIniSnapshot &settings);
    void setFileList(const QList<Protocol::BoardFile> &files);
    void clearReadBack();
    void appendReadBackRow(const QString &number, const QString &command);

private:
    Widgets m_w;
};
