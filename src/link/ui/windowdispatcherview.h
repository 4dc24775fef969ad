#pragma once

#include "link/dispatcherview.h"

#include <functional>

class FileTab;
class Messages;
class Nrf24Panel;
class ProfileFile;
class PromptPanel;
class Ps2Panel;
class QPlainTextEdit;
class QWidget;
class SettingPanel;
class StatusBarWidget;
class TiltPanel;

// The poll's and the download's effects on the main window: prompts, the debug memos, the status bar, the
// settings panels, the file tab and config.ini.
class WindowDispatcherView : public DispatcherView {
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

    WindowDispatcherView(const Widgets &widgets, ProfileFile &config, const Messages &messages);

    void showTip(PromptKind kind, const QString &text) override;
    bool debugMode() const override;
    void appendReceived(const QString &chunk) override;
    void setLogText(const QString &text) override;
    void setCaption(const QString &text) override;

    void setWorkAreaEnabled(bool enabled) override;
    void setProgress(int percent) override;
    void setProgressLabel(const QString &text) override;
    void setGamepadKey(const QString &text) override;

    bool agfPromptSuppressed() const override;
    void checkBoardBaud(int port, const QString &rate) override;
    void writeConfig(const QString &key, const QString &value) override;
    void hideGamepadPanel() override;
    void hideRemotePanel() override;
    void setTiltReading(const Protocol::TiltReading &r) override;
    void applyBoardSettingsFile(const QString &path) override;

    void setFileList(const QList<Protocol::BoardFile> &files) override;
    void clearReadBack() override;
    int readBackRowCount() const override;
    void appendReadBackRow(const QString &number, const QString &command) override;

    // ApplyBoardSettingsFile: set.ini's board baud rates and gamepad keys into the panels and config.ini.

private:
    bool writeConfigPairs(const QList<QPair<QString, QString>> &pairs);

    Widgets m_w;
    ProfileFile &m_config;
    const Messages &m_messages;
};
