#pragma once

#include <QWidget>
#include <functional>

class AppSettings;
class Messages;
class MainMenu;
class PromptPanel;
class PortToolBar;
class StatusBarWidget;
class FileTab;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QFrame;
class ServoPanel;
class PosingWorkbench;
class BoardSession;
class CommandSink;
class SettingPanel;
class Ps2Panel;
class Nrf24Panel;
class TiltPanel;
class FileTabController;
class WindowLink;
class CloudSession;
class CloudTab;
class DeferredTabPage;
class DownloadOptions;
class SafetyButtonKeeper;
class SpeedQuestion;
class UnsavedListGuard;
class TakeController;

// The main window. It composes the subsystems' widgets and objects and runs start-up and shut-down; the
// behaviour of each subsystem lives in that subsystem's classes.
class Tmain : public QWidget {
    Q_OBJECT
public:
    // settings: the program's settings, made at start. args: the program's arguments after the program name.
    Tmain(Messages &messages, AppSettings &settings, const QStringList &args = {}, QWidget *parent = nullptr);
    // With settings of its own, read from configPath (tests start windows this way).
    Tmain(Messages &messages, const QString &configPath, const QStringList &args = {}, QWidget *parent = nullptr);
    ~Tmain() override;

    static QString versionText();
    const QString &maincaption() const { return m_maincaption; }
    bool FDisableUpdate() const { return m_FDisableUpdate; }
    int debugmode() const { return m_debugmode; }
    bool debugVisible() const;
    const QString &FLanguage() const { return m_FLanguage; }
    AppSettings &settings() const { return *m_settings; }
    // The action file named on the command line, opened once the posing part is composed.
    const QString &argumentFile() const { return m_argumentFile; }

    Messages &messages() { return m_messages; }
    PromptPanel *prompt() const { return m_prompt; }
    MainMenu *menu() const { return m_menu; }
    QWidget *Rectangleall() const { return m_rectangleall; }
    PortToolBar *toolBar() const { return m_toolbar; }
    StatusBarWidget *statusBar() const { return m_statusbar; }
    FileTab *fileTab() const { return m_fileTab; }
    QTabWidget *TabControl1() const { return m_tabs; }
    QPlainTextEdit *mlog() const { return m_mlog; }
    QPlainTextEdit *mrx() const { return m_mrx; }
    ServoPanel *ServopanelX() const { return m_servopanelX; }
    PosingWorkbench *posing() const { return m_posing; }
    SettingPanel *settingPanel() const { return m_setting; }
    Ps2Panel *ps2Panel() const { return m_ps2; }
    Nrf24Panel *nrf24Panel() const { return m_nrf24; }
    TiltPanel *tiltPanel() const { return m_tilt; }
    WindowLink *link() const { return m_link; }
    CloudSession *cloud() const { return m_cloud; }
    // The cloud tab, built now if it has not been shown yet.
    CloudTab *cloudTab();
    DownloadOptions *downloadOptions() const { return m_downloadOptions; }
    // The Save changes question before anything replaces an unsaved list.
    UnsavedListGuard *unsavedGuard() const { return m_unsaved; }
    SafetyButtonKeeper *stopKeeper() const { return m_stopKeeper; }
    // Record Take: a live take of the armed servos, kept into the list or discarded.
    TakeController *take() const { return m_take; }
    // The question before Play, Cycle Play and Download when rows ask a servo for more than its MaxSpeed.
    SpeedQuestion *speedQuestion() const { return m_speedQuestion; }

    // The board session every part of the window works on: link, command list, editor, files.
    BoardSession *session() const { return m_session; }
    // SendData: the one send operation; false when no transport is open or the write failed.
    bool SendData(const QString &text);
    // Lines go to sink instead of the transport (a recorder in tests); nullptr restores the transport.
    void setCommandSink(CommandSink *sink);
    FileTabController *fileController() const { return m_fileController; }

    // Shows a catalogue message in the prompt panel (kind 1).
    void showMessage(const QString &key);
    // AddLog: a line in the debug log, only while it is shown.
    void AddLog(const QString &text);
    void LoadConfig();
    void SetLanguage(int lang);

    // Providers for the close path: the layout string of the servo panel.
    void setLayoutTextProvider(std::function<QString()> provider) { m_layoutText = std::move(provider); }

public Q_SLOTS:
    void TabControl1Click();
    void MenuexitClick();
    void MenuaboutClick();
    void MenuhelpClick();
    void MenuChineseClick();
    void MenuEnglishClick();
    void FormResize();

Q_SIGNALS:
    void Timer1Timer();            // 2.5 s after start: the deferred start-up checks
    void closing();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QStringList &args);
    // Saves the layout and the file list; false (window stays open) when that failed the first time.
    bool FormClose();
    // Shows why config.ini could not be written, in the prompt panel; extra goes on a line of its own.
    void showConfigWriteError(const QString &extra = QString());
    void writeLanguage();
    // The servo model takes the stored layout (ServoSet) before any widget shows it.
    void poseFromConfig();
    // The widgets, in the order they depend on each other; the session exists already.
    void buildLayout();
    void buildWorkArea(); // menu, work rectangle, port tool bar, splitter, servo panel
    QWidget *buildTabs(); // the tab control with the command, file and cloud tabs; answers the command page
    void buildStatusAndMemos();
    void buildUpdater();
    void buildFloatingPanels(); // settings, PS2, nRF24L01, tilt
    void buildPosing(QWidget *tabcmd);
    void buildFileTabController();
    // Start-up steps of FormCreate.
    void placeStartWidgets();
    void connectCommandTab();
    void connectCloud();
    void connectDownloadChecks();
    void startTimer1();
    void connectMenus();
    // The window's splitters as one block for config.ini, and the window put back as it was closed.
    QByteArray splitterState() const;
    void restoreWindowState();
    QFrame *makeFloatingPanel(const char *name, const QSize &size);
    void applyCaptions();
    // Where the debug memos start: below the stop button, so that they never lie under it.
    int memoTop() const;

    Messages &m_messages;
    AppSettings *m_ownSettings = nullptr; // made by the path constructor
    AppSettings *m_settings;
    QString m_maincaption;
    QString m_FLanguage;
    QString m_argumentFile;
    int m_debugmode = 0;
    bool m_FDisableUpdate = false;
    bool m_closed = false;
    bool m_roomRuleSet = false; // the splitter's growth rule, set after the first layout
    bool m_closeWriteFailed = false;
    bool m_leaveConfirmed = false; // the user answered the Save changes question for this close
    std::function<QString()> m_layoutText;

    MainMenu *m_menu = nullptr;
    QWidget *m_rectangleall = nullptr;
    PortToolBar *m_toolbar = nullptr;
    ServoPanel *m_servopanelX = nullptr;
    PosingWorkbench *m_posing = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_tabtang = nullptr;
    QTabWidget *m_tabs = nullptr;
    FileTab *m_fileTab = nullptr;
    CloudSession *m_cloud = nullptr;
    DeferredTabPage *m_cloudPage = nullptr; // the cloud tab, built when first shown
    StatusBarWidget *m_statusbar = nullptr;
    QPlainTextEdit *m_mlog = nullptr;
    QPlainTextEdit *m_mrx = nullptr;
    PromptPanel *m_prompt = nullptr;
    QTimer *m_timer1 = nullptr;
    SettingPanel *m_setting = nullptr;
    Ps2Panel *m_ps2 = nullptr;
    Nrf24Panel *m_nrf24 = nullptr;
    TiltPanel *m_tilt = nullptr;
    BoardSession *m_session = nullptr;
    FileTabController *m_fileController = nullptr;
    WindowLink *m_link = nullptr;
    DownloadOptions *m_downloadOptions = nullptr;
    UnsavedListGuard *m_unsaved = nullptr;
    SafetyButtonKeeper *m_stopKeeper = nullptr;
    TakeController *m_take = nullptr;
    SpeedQuestion *m_speedQuestion = nullptr;
};
