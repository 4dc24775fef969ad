#include "app/tmain.h"

#include "app/posingworkbench.h"
#include "app/windowlink.h"
#include "cloud/cloudaccess.h"
#include "cloud/cloudsession.h"
#include "cloud/ui/cloudtab.h"
#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/protocol.h"
#include "link/receivedispatcher.h"
#include "link/ui/downloadoptions.h"
#include "link/ui/filetab.h"
#include "link/ui/filetabcontroller.h"
#include "link/ui/linkcontroller.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "posing/actionfiles.h"
#include "posing/downloadrows.h"
#include "posing/layoutstring.h"
#include "posing/playback.h"
#include "posing/readbackrows.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/robotprofilecontroller.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/speedquestion.h"
#include "posing/ui/takecontroller.h"
#include "posing/ui/unsavedlistguard.h"
#include "session/appsettings.h"
#include "session/boardsession.h"
#include "session/downloadverifier.h"
#include "shell/messages.h"
#include "shell/ui/aboutbox.h"
#include "shell/ui/captionapplier.h"
#include "shell/ui/deferredtabpage.h"
#include "shell/ui/floatingpanel.h"
#include "shell/ui/gesturecut.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/modeless.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/safetybuttonkeeper.h"
#include "update/ui/upgradepanel.h"
#include "update/updatecontroller.h"
#include "update/updateinstaller.h"
#include "version.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

Tmain::Tmain(Messages &messages, const QString &configPath, const QStringList &args, QWidget *parent)
    : Tmain(messages, *new AppSettings(configPath), args, parent) {
    m_ownSettings = m_settings;
}

Tmain::Tmain(Messages &messages, AppSettings &settings, const QStringList &args, QWidget *parent)
    : QWidget(parent), m_messages(messages), m_settings(&settings) {
    setObjectName(QStringLiteral("Tmain"));
    resize(1000, 680);
    // Centred on the screen, and no larger than its free area (a 1280 x 720 screen with a task bar).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        resize(qMin(1000, free.width() - 16), qMin(680, free.height() - 40));
        move(free.center() - QPoint(width() / 2, height() / 2 + 15));
    }
    // The board session first: every widget below shows it or calls it.
    m_session = new BoardSession(m_messages, this);
    m_session->applyLinkSettings(*m_settings);
    poseFromConfig();
    buildLayout();
    FormCreate(args);
}

Tmain::~Tmain() {
    // The link and the posing parts watch the session; they go first, then the widgets and everything else
    // the window made, then the session, then the config file.
    delete m_link;
    delete m_take;
    delete m_posing;
    const QObjectList parts = children();
    QList<QPointer<QObject>> owned(parts.begin(), parts.end());
    for (const QPointer<QObject> &part : owned) {
        if (part && part != m_session)
            delete part.data();
    }
    delete m_session;
    delete m_ownSettings;
}

QString Tmain::versionText() {
    return QStringLiteral(ZELTRIX_VERSION_TEXT);
}

void Tmain::poseFromConfig() {
    // The stored layout poses the model before the servo panel exists, so that it builds only the widgets of
    // the channels shown. FormCreate applies it once more and announces its entries without a relative value.
    ServoLayout::XMLtoServoXY(m_session->servos(), m_session->servocankao(), true, m_settings->servoSet());
}

QFrame *Tmain::makeFloatingPanel(const char *name, const QSize &size) {
    auto *panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->resize(size);
    panel->hide();
    return panel;
}

void Tmain::buildLayout() {
    buildWorkArea();
    QWidget *tabcmd = buildTabs();
    buildStatusAndMemos();
    buildUpdater();
    buildFloatingPanels();
    buildPosing(tabcmd);
    buildFileTabController();
}

void Tmain::buildWorkArea() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_menu = new MainMenu(this);
    outer->setMenuBar(m_menu);

    // The work rectangle: everything the prompt panel freezes.
    m_rectangleall = new QWidget(this);
    m_rectangleall->setObjectName(QStringLiteral("Rectangleall"));
    outer->addWidget(m_rectangleall);
    auto *work = new QVBoxLayout(m_rectangleall);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);

    m_toolbar = new PortToolBar(m_rectangleall);
    work->addWidget(m_toolbar);

    m_splitter = new QSplitter(Qt::Vertical, m_rectangleall);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    work->addWidget(m_splitter, 1);

    // The servo panel shows the session's servo model.
    m_servopanelX = new ServoPanel(m_session->servos(), m_splitter);
    m_servopanelX->attachMasterSlider(m_toolbar->TrackBar1);
    m_servopanelX->attachMasterOffset(m_toolbar->CheckMasterOffset);
    m_servopanelX->attachSentPose(&m_session->sentPose()); // the widgets mark what the robot was not sent
    m_splitter->addWidget(m_servopanelX);
}

QWidget *Tmain::buildTabs() {
    m_tabtang = new QWidget(m_splitter);
    m_tabtang->setObjectName(QStringLiteral("tabtang"));
    auto *tabLayout = new QVBoxLayout(m_tabtang);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_tabtang);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    tabLayout->addWidget(m_tabs);
    m_splitter->addWidget(m_tabtang);
    // The first layout fits the servo panel to the window around the command area's design height; from then
    // on a larger window gives its extra height to the list and the motion view (showEvent).
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({450, 210});

    auto *tabcmd = new QWidget;
    tabcmd->setObjectName(QStringLiteral("Tabcmd"));
    tabcmd->setLayout(new QVBoxLayout);
    tabcmd->layout()->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(tabcmd, QString::fromUtf8("命令列表"));
    m_fileTab = new FileTab;
    m_tabs->addTab(m_fileTab, QString::fromUtf8("文件"));
    m_cloud = new CloudSession(
        m_messages, CloudAccess::load(m_settings->cloudSettings(), QProcessEnvironment::systemEnvironment()), this);
    // The cloud tab is built when it is first shown (or asked for).
    m_cloudPage = new DeferredTabPage(
        m_tabs, QStringLiteral("Tabyun"), QString::fromUtf8("云存储"),
        [this] {
            auto *tab = new CloudTab(*m_cloud, m_messages,
                                     [this](PromptKind kind, const QString &text) { m_prompt->showtip(kind, text); });
            tab->setWithdrawTip([this](const QString &text) {
                if (m_prompt->isVisible() && m_prompt->text() == text)
                    m_prompt->closeshowtip();
            });
            tab->setUser(m_cloud->FCurrentUser());
            return tab;
        },
        this);
    connect(m_cloudPage, &DeferredTabPage::built, this,
            [this](QWidget *page) { CaptionApplier::apply(page, m_messages); });
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int) { TabControl1Click(); });
    return tabcmd;
}

void Tmain::buildStatusAndMemos() {
    m_statusbar = new StatusBarWidget(m_rectangleall);
    m_rectangleall->layout()->addWidget(m_statusbar);

    // Debug memos float over the servo area, hidden until the eighth click on the tab bar.
    m_mlog = new QPlainTextEdit(m_rectangleall);
    m_mlog->setObjectName(QStringLiteral("mlog"));
    m_mrx = new QPlainTextEdit(m_rectangleall);
    m_mrx->setObjectName(QStringLiteral("mrx"));
    for (QPlainTextEdit *memo : {m_mlog, m_mrx}) {
        memo->setReadOnly(true);
        memo->setMaximumBlockCount(5000); // a chatty board must not grow memory without end
        memo->viewport()->installEventFilter(this);
    }
}

void Tmain::buildUpdater() {
    // The update check: the automatic one after start, the menu's, and the restart after a swap.
    auto *updater =
        new UpdateController(m_settings->updateUrl(), versionText(), QCoreApplication::applicationFilePath(), this);
    new UpgradePanel(m_rectangleall, *updater, m_messages, [this](const QString &key) { showMessage(key); });
    connect(this, &Tmain::Timer1Timer, updater, &UpdateController::autoCheck);
    connect(m_menu->MenuUpdate, &QAction::triggered, updater, &UpdateController::MenuUpdateClick);
    // The new program starts only once unsaved work is saved or given up; the window then closes.
    // The guard always answers: yes after Save or Discard, no after Cancel or a failed save.
    updater->setRestartGuard([this](std::function<void(bool)> answer) {
        m_unsaved->confirm([answer] { answer(true); }, [answer] { answer(false); });
    });
    connect(
        updater, &UpdateController::restartRequested, this,
        [this] {
            m_leaveConfirmed = true; // answered before the new program was started
            close();
        },
        Qt::QueuedConnection);
    connect(this, &Tmain::closing, updater, &UpdateController::stopDownload);
}

void Tmain::buildFloatingPanels() {
    // Floating panels: children of the window, not of the work rectangle, so they stay usable.
    CommandSink &sink = m_session->sink();
    m_setting = new SettingPanel(this, *m_settings, sink);
    m_ps2 = new Ps2Panel(this, *m_settings, sink);
    m_nrf24 = new Nrf24Panel(this, *m_settings, sink);
    m_tilt = new TiltPanel(this, *m_settings, sink, m_setting);
}

void Tmain::buildPosing(QWidget *tabcmd) {
    // The command list tab, playback, action files and the layout menu; the text editor overlay Rectanglecmd.
    PosingWorkbench::Parts posing;
    posing.window = this;
    posing.servoPanel = m_servopanelX;
    posing.tabcmd = tabcmd;
    posing.menu = m_menu;
    posing.messages = &m_messages;
    posing.settings = m_settings;
    posing.showMessage = [this](const QString &key) { showMessage(key); };
    posing.showText = [this](const QString &text) { m_prompt->showtip(PromptKind::LongMessage, text); };
    posing.debugVisible = [this] { return debugVisible(); };
    m_posing = new PosingWorkbench(*m_session, posing, this);
    m_prompt = new PromptPanel(this, m_rectangleall);
    m_unsaved =
        new UnsavedListGuard(m_session->actionFiles(), *m_posing->fileController(), *m_prompt, m_messages, this);
    // Finished messages: in the prompt, or only in the status bar under quiet notices.
    m_prompt->setQuietNotices(m_settings->quietNotices());
    connect(m_settings, &AppSettings::changed, m_prompt, [this](const QString &key) {
        if (key == AppSettings::Keys::QuietNotices)
            m_prompt->setQuietNotices(m_settings->quietNotices());
    });
    TakeController::Parts take;
    take.window = this;
    take.panel = m_servopanelX;
    take.tabs = m_tabs;
    take.history = &m_posing->history();
    take.prompt = m_prompt;
    take.messages = &m_messages;
    take.settings = m_settings;
    take.showMessage = posing.showMessage;
    m_take = new TakeController(*m_session, take, this);
    // STOP stays enabled, uncovered and on Esc whatever freezes or covers the work area.
    m_stopKeeper = new SafetyButtonKeeper(this, m_servopanelX->stopButton());
    // STOP also ends the mouse gesture under way: a held slider or drag sends nothing more until pressed again.
    connect(&m_session->playback(), &Playback::stopPressed, new GestureCut(this), &GestureCut::cut);
    // Rows asking a servo for more than its MaxSpeed are listed before Play or Cycle Play sends anything; STOP
    // drops a question still waiting.
    m_speedQuestion = new SpeedQuestion(m_session->speedWatch(), *m_prompt, m_messages, this);
    m_session->playback().setStartGuard(
        [this](std::function<void()> start) { m_speedQuestion->confirm(std::move(start)); });
    connect(&m_session->playback(), &Playback::stopPressed, m_speedQuestion, &SpeedQuestion::drop);
}

void Tmain::buildFileTabController() {
    const auto loadToCommandList = [this](const QStringList &boardRows) {
        // A row holding a control character or a move time the board refuses loads nothing: said before the
        // unsaved-work question, which would be asked for nothing.
        const QString source = QStringLiteral("SourceReadBack");
        if (!m_session->editor().acceptsRows(boardRows, source))
            return;
        // The board holds what the robot received: the list takes the widths back through the profile.
        const ReadBackRows::Result back = ReadBackRows::toList(boardRows, m_session->servos());
        m_unsaved->confirm([this, back, source] {
            if (!m_session->editor().loadRows(back.rows, source))
                return;
            m_tabs->setCurrentIndex(0);
            if (!back.held.isEmpty())
                m_prompt->showtip(PromptKind::LongMessage,
                                  ReadBackRows::describe(back.held, m_session->servos(), m_messages));
        });
    };
    m_fileController = new FileTabController(m_fileTab, m_prompt, m_messages, *m_session, loadToCommandList, this);
}

void Tmain::FormCreate(const QStringList &args) {
    m_maincaption = QStringLiteral("ZELTRIX V") + versionText();
    setWindowTitle(m_maincaption);

    // Swap files left behind by a self-update (the backup, a download never swapped in).
    UpdateInstaller::removeLeftovers(QCoreApplication::applicationFilePath());

    placeStartWidgets();
    LoadConfig();
    m_argumentFile = args.value(0);
    m_posing->FormCreate(m_maincaption, m_settings->servoSet(), m_argumentFile);
    setLayoutTextProvider([this] { return m_posing->layoutText(); });

    m_link = new WindowLink(*this, *m_session);
    m_link->controller()->fillPortList(m_settings->serialPort());
    connectCommandTab();
    connectCloud();
    connectDownloadChecks();
    SetLanguage(Messages::languageAtStart(m_FLanguage));
    // The recorded robot profile, once the prompt panel speaks the user's language.
    if (RobotProfileController *profile = m_posing->profileController())
        profile->loadStored();
    startTimer1();
    connectMenus();
    restoreWindowState();
}

void Tmain::placeStartWidgets() {
    for (const char *name : {"qingjiaosetting", "Upgrade", "setting", "ps2_set", "Rectcp"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->hide();
    if (auto *cmd = findChild<QWidget *>(QStringLiteral("Rectanglecmd"))) {
        cmd->resize(980, cmd->height());
        cmd->move(10, 60);
        cmd->hide();
    }
    m_mlog->setGeometry(827, 32, 171, 169);
    m_mrx->setGeometry(827, 208, 171, 193);
    FormResize();
    m_mlog->hide();
    m_mrx->hide();
    m_prompt->hide();
    m_tabs->setCurrentIndex(0);
    m_fileTab->RecalcColumnWidth();
}

void Tmain::connectCommandTab() {
    // A clicked row goes out through the session's senders; Download stores the list in the board.
    CommandTab *commands = m_posing->commandTab();
    commands->setRowClickHandler([this] { m_session->senders().startRowSend(); });
    const auto download = [this] {
        switch (m_session->dispatcher().download()->btndownClick()) {
        case ActionDownload::Start::NotConnected:
            showMessage(QStringLiteral("Notonline"));
            break;
        case ActionDownload::Start::SendFailed:
            showMessage(QStringLiteral("SendErro"));
            break;
        default:
            break;
        }
    };
    // A list that can go (rows and a link, no more than the board keeps) is asked about first when rows move a
    // servo too fast; an empty list, a closed link or a list too large is said at once.
    connect(commands->btndown, &QPushButton::clicked, this, [this, download] {
        if (m_session->isOpen() && !m_session->model().isEmpty() && m_session->dispatcher().download()->fitsBoard())
            m_speedQuestion->confirm(download);
        else
            download();
    });
}

CloudTab *Tmain::cloudTab() {
    return static_cast<CloudTab *>(m_cloudPage->page());
}

void Tmain::connectCloud() {
    m_cloud->setUser(m_settings->user());
    m_cloud->setUserStore([this](const QString &user) { m_settings->setUser(user); }); // SaveCurrentUser
    m_cloud->setCurrentFileProvider([this] { return m_posing->files().FFileName(); });
    connect(m_cloud, &CloudSession::openActionFile, this, [this](const QString &path, const QString &key) {
        // The cloud keeps the copy until it is opened or the question is cancelled.
        m_unsaved->confirm(
            [this, path, key] {
                m_posing->files().OpenCloudCopy(path, key);
                m_cloud->releaseOpenedCopy();
            },
            [this] { m_cloud->releaseOpenedCopy(); });
    });
    connect(&m_posing->files(), &ActionFiles::cloudCopySaved, m_cloud, &CloudSession::offerUploadBack);
    connect(m_cloud, &CloudSession::logLine, this, &Tmain::AddLog);
    // The cloud's prompts are the tab's: it exists before the automatic login runs.
    connect(this, &Tmain::Timer1Timer, this, &Tmain::cloudTab);
    connect(this, &Tmain::Timer1Timer, m_cloud, &CloudSession::AutoLoginThreadFun);
    connect(this, &Tmain::closing, m_cloud, &CloudSession::shutDown);
}

void Tmain::connectDownloadChecks() {
    // Eased rows go to the board as their sub-rows; a stored group is read back and compared when asked.
    m_downloadOptions = new DownloadOptions(m_setting, *m_settings, m_messages);
    m_session->setEaseStep(m_downloadOptions->easeStep());
    connect(m_downloadOptions, &DownloadOptions::easeStepChanged, m_session, &BoardSession::setEaseStep);
    DownloadVerifier &verifier = m_session->verifier();
    verifier.setEnabled(m_downloadOptions->verify());
    connect(m_downloadOptions, &DownloadOptions::verifyChanged, &verifier, &DownloadVerifier::setEnabled);
    connect(&verifier, &DownloadVerifier::finished, this, [this](const DownloadVerifier::Result &r) {
        m_prompt->showtip(PromptKind::Message, DownloadVerifier::describe(r, m_messages));
    });
    // Rows the robot's limits hold back go clamped; the user is told which as they start to go.
    connect(m_session, &BoardSession::clampedRows, this, [this](const QList<ProfileWire::RowClamp> &rows) {
        const QString list = ProfileWire::describe(rows, m_session->servos().profile());
        m_prompt->showtip(PromptKind::LongMessage, m_messages.windowText(QStringLiteral("ClampedRows")).arg(list));
    });
}

void Tmain::startTimer1() {
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(2500);
    connect(m_timer1, &QTimer::timeout, this, &Tmain::Timer1Timer);
    m_timer1->start();
}

void Tmain::connectMenus() {
    connect(m_menu->Menusetting, &QAction::triggered, m_setting, &SettingPanel::MenusettingClick);
    connect(m_menu->Menups2, &QAction::triggered, m_ps2, &Ps2Panel::Menups2Click);
    connect(m_menu->Menunrf24l01, &QAction::triggered, m_nrf24, &Nrf24Panel::Menunrf24l01Click);
    connect(m_menu->Menumpu6050, &QAction::triggered, m_tilt, &TiltPanel::Menumpu6050Click);
    connect(m_setting->CheckBox1JD, &QCheckBox::toggled, m_servopanelX, &ServoPanel::CheckBox1JDChange);
    connect(m_servopanelX, &ServoPanel::showAngleChanged, this, [this](bool on) {
        if (!m_settings->setServoShowAngle(on))
            showConfigWriteError();
    });
    for (FloatingPanel *panel : std::initializer_list<FloatingPanel *>{m_setting, m_ps2, m_nrf24, m_tilt}) {
        connect(panel, &FloatingPanel::writeFailed, this, [this](const QString &message) {
            qWarning("config.ini could not be written: %s", qPrintable(message));
            m_prompt->showtip(PromptKind::Message, message);
        });
        connect(panel, &FloatingPanel::refused, this, [this](const QString &key, const QString &argument) {
            m_prompt->showtip(PromptKind::Message, m_messages.GetText(key).arg(argument));
        });
    }
    connect(m_menu->Menuexit, &QAction::triggered, this, &Tmain::MenuexitClick);
    connect(m_menu->Menuabout, &QAction::triggered, this, &Tmain::MenuaboutClick);
    connect(m_menu->Menuhelp, &QAction::triggered, this, &Tmain::MenuhelpClick);
    connect(m_menu->MenuChinese, &QAction::triggered, this, &Tmain::MenuChineseClick);
    connect(m_menu->MenuEnglish, &QAction::triggered, this, &Tmain::MenuEnglishClick);
}

void Tmain::LoadConfig() {
    const AppSettings &s = *m_settings;
    m_FLanguage = s.language();
    m_toolbar->EditHost->setText(s.tcpHost());
    m_toolbar->Editport->setText(QString::number(s.tcpPort()));
    m_toolbar->selectBaudRate(s.baudRate());
    m_setting->Numdelaytime->setValue(s.delaySendMs());
    m_tilt->Labelp->setText(s.tiltPitch());
    m_tilt->Labelr->setText(s.tiltRoll());
    m_tilt->Labelw->setText(s.tiltError());
    m_setting->CheckBoxagf->setChecked(s.donotTipAGF());
    {
        const QSignalBlocker quiet(m_setting->CheckBox1JD); // loading a value is not a change to store
        m_setting->CheckBox1JD->setChecked(s.servoShowAngle());
    }
    m_servopanelX->applyShowAngle(s.servoShowAngle());
    // FileList: the stored text in the form the board sends its list in.
    bool listed = false;
    const QList<Protocol::BoardFile> files = Protocol::readfilename(s.fileList() + QStringLiteral("\r\n"), &listed);
    if (listed)
        m_session->boardFiles().setFiles(files);
    m_setting->checkBaud(1, s.boardBaud(1));
    m_setting->checkBaud(2, s.boardBaud(2));
    m_ps2->setKeyTexts(s.gamepadKeys());
}

void Tmain::SetLanguage(int lang) {
    const auto l = lang == Messages::English ? Messages::English : Messages::Chinese;
    m_menu->MenuEnglish->setChecked(l == Messages::English);
    m_menu->MenuChinese->setChecked(l == Messages::Chinese);
    m_messages.setLanguage(l);
    applyCaptions(); // also done on LanguageChange; harmless twice, needed when no translator event arrives
}

void Tmain::applyCaptions() {
    CaptionApplier::apply(this, m_messages);
}

void Tmain::MenuChineseClick() {
    SetLanguage(Messages::Chinese);
    m_FLanguage = QStringLiteral("Chinese");
    writeLanguage();
}

void Tmain::MenuEnglishClick() {
    SetLanguage(Messages::English);
    m_FLanguage = QStringLiteral("English");
    writeLanguage();
}

void Tmain::writeLanguage() {
    if (!m_settings->setLanguage(m_FLanguage))
        showConfigWriteError();
}

void Tmain::showConfigWriteError(const QString &extra) {
    QString text = m_settings->errorString();
    if (!extra.isEmpty())
        text += QLatin1Char('\n') + extra;
    m_prompt->showtip(PromptKind::Message, text);
}

bool Tmain::SendData(const QString &text) {
    return m_session->sendData(text);
}

void Tmain::setCommandSink(CommandSink *sink) {
    m_session->setCommandSink(sink);
}

void Tmain::showMessage(const QString &key) {
    // "Play finished" is a notice: under quiet notices it goes to the status bar.
    const PromptKind kind = key == QLatin1String("PlayFinish") ? PromptKind::Notice : PromptKind::Message;
    m_prompt->showtip(kind, m_messages.GetText(key));
}

void Tmain::AddLog(const QString &text) {
    if (m_mlog->isVisible())
        m_mlog->appendPlainText(text);
}

bool Tmain::debugVisible() const {
    return m_mlog->isVisible();
}

void Tmain::TabControl1Click() {
    ++m_debugmode;
    if (m_debugmode == 8) {
        m_mlog->show();
        m_mrx->show();
        m_mlog->raise();
        m_mrx->raise();
        FormResize(); // laid out below STOP at once
        m_debugmode = 0;
    } else {
        m_mlog->hide();
        m_mrx->hide();
    }
}

void Tmain::MenuexitClick() {
    close();
}

void Tmain::MenuaboutClick() {
    // Modeless like every dialog of the program: STOP stays within reach. An open box is brought to the front.
    auto *about = findChild<TfrmAbout *>(QStringLiteral("TfrmAbout"), Qt::FindDirectChildrenOnly);
    if (!about) {
        about = new TfrmAbout(m_maincaption, this);
        about->setAttribute(Qt::WA_DeleteOnClose);
    }
    Modeless::show(about);
}

void Tmain::MenuhelpClick() {
    // Without a browser the user still learns where the help is.
    const QString &help = m_settings->helpUrl();
    if (!QDesktopServices::openUrl(QUrl(help)))
        m_prompt->showtip(PromptKind::LongMessage, m_messages.windowText(QStringLiteral("HelpAt")).arg(help));
}

void Tmain::FormResize() {
    m_fileTab->RecalcColumnWidth();
    // The memos are anchored left, top and right: their right edge follows the window's.
    for (QPlainTextEdit *memo : {m_mlog, m_mrx})
        memo->resize(qMax(60, width() - memo->x() - 2), memo->height());
    if (m_mlog->isVisible()) {
        const int top = memoTop();
        const int h = qMax(40, (m_servopanelX->height() - (top - 40)) / 2 - 15);
        m_mlog->resize(m_mlog->width(), h);
        m_mrx->resize(m_mrx->width(), h);
        m_mlog->move(m_mlog->x(), top);
        m_mrx->move(m_mrx->x(), m_mlog->y() + m_mlog->height() + 10);
    }
}

int Tmain::memoTop() const {
    const QWidget *stop = m_stopKeeper ? m_stopKeeper->button() : nullptr;
    if (!stop)
        return 40;
    return qMax(40, m_rectangleall->mapFrom(this, stop->geometry().bottomLeft()).y() + 6);
}

void Tmain::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void Tmain::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_roomRuleSet)
        return;
    m_roomRuleSet = true;
    QTimer::singleShot(0, this, [this] {
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
    });
}

void Tmain::changeEvent(QEvent *e) {
    if (e->type() == QEvent::LanguageChange)
        applyCaptions();
    QWidget::changeEvent(e);
}

bool Tmain::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_mlog->viewport())
            m_mlog->clear(); // mlogDblClick
        else if (watched == m_mrx->viewport())
            m_mrx->clear(); // mrxDblClick
    }
    return QWidget::eventFilter(watched, event);
}

QByteArray Tmain::splitterState() const {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    const auto *commands = findChild<QSplitter *>(QStringLiteral("CmdSplitter"));
    stream << m_splitter->saveState() << (commands ? commands->saveState() : QByteArray());
    return out;
}

void Tmain::restoreWindowState() {
    // The window comes back as it was closed: place, size, maximised, the splitters.
    if (!m_settings->windowGeometry().isEmpty())
        restoreGeometry(m_settings->windowGeometry());
    QDataStream stream(m_settings->windowSplitters());
    QByteArray work, commands;
    stream >> work >> commands;
    if (stream.status() != QDataStream::Ok)
        return;
    m_splitter->restoreState(work);
    if (auto *split = findChild<QSplitter *>(QStringLiteral("CmdSplitter")))
        split->restoreState(commands);
}

bool Tmain::FormClose() {
    if (m_closed)
        return true;
    const QString fileList = m_fileTab->fileListText();
    const QString layout = m_layoutText ? m_layoutText() : m_settings->servoSet();
    if (!m_settings->setCloseState(layout, fileList, saveGeometry(), splitterState())) {
        // The first time the window stays open and says so; closing again leaves without saving, so a
        // read-only folder cannot keep the window from closing.
        if (!m_closeWriteFailed) {
            m_closeWriteFailed = true;
            showConfigWriteError(m_messages.windowText(QStringLiteral("CloseNotSaved")));
            return false;
        }
        qWarning("closing without saving the layout: %s", qPrintable(m_settings->errorString()));
    }
    m_closed = true;
    m_FDisableUpdate = true;
    Q_EMIT closing();
    return true;
}

void Tmain::closeEvent(QCloseEvent *e) {
    // An unsaved list is asked about first; the answer closes the window again (Save, Discard) or keeps it.
    if (!m_closed && !m_leaveConfirmed && m_unsaved && m_unsaved->needsQuestion()) {
        e->ignore();
        m_unsaved->confirm([this] {
            m_leaveConfirmed = true;
            close();
        });
        return;
    }
    if (FormClose()) {
        e->accept();
    } else {
        m_leaveConfirmed = false; // the window stays: the next close asks again if the list is still unsaved
        e->ignore();
    }
}
