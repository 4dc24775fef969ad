#include "app/windowlink.h"

#include "app/tmain.h"
#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/linkcontroller.h"
#include "link/ui/memobound.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "link/ui/windowdispatcherview.h"
#include "posing/ui/servopanel.h"
#include "session/boardsession.h"
#include "session/configvalues.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"

#include <QPlainTextEdit>
#include <QPushButton>

WindowLink::WindowLink(Tmain &window, BoardSession &session)
    : QObject(&window), m_window(window), m_session(session) {
    for (QPlainTextEdit *memo : {window.mlog(), window.mrx()}) {
        if (memo)
            MemoBound::install(memo);
    }
    m_controller = new LinkController(&m_session.transport(), window.toolBar(), window.statusBar(), window.prompt(),
                                      window.messages(), window.configFile(), window.mlog(), this);

    WindowDispatcherView::Widgets w;
    w.window = &window;
    w.workArea = window.Rectangleall();
    w.prompt = window.prompt();
    w.mlog = window.mlog();
    w.mrx = window.mrx();
    w.statusBar = window.statusBar();
    w.setting = window.settingPanel();
    w.ps2 = window.ps2Panel();
    w.nrf24 = window.nrf24Panel();
    w.tilt = window.tiltPanel();
    w.fileTab = window.fileTab();
    m_view = new WindowDispatcherView(w, this);
    m_view->attach(m_session.dispatcher(), m_session.senders());
    m_session.setView(m_view);
    m_session.setSettingsStore(&window.configFile());
    ServoPanel *servos = window.ServopanelX();
    DelayedSenders *senders = &m_session.senders();
    ReceiveDispatcher *dispatcher = &m_session.dispatcher();

    // A servo the user moves goes out through the session's senders, which follow the servo model. The master
    // slider: nothing per channel; one line for all visible channels.
    connect(servos, &ServoPanel::masterSliderTracking, senders, &DelayedSenders::startMasterSend);
    connect(window.settingPanel(), &SettingPanel::readAllSettingsRequested, dispatcher, [this] {
        if (m_session.dispatcher().readSettings())
            m_window.statusBar()->setActivityText(m_window.messages().windowText(QStringLiteral("ReadingSettings")));
    });
    connect(dispatcher, &ReceiveDispatcher::settingsSaved, this,
            [this] { m_window.statusBar()->setActivityText(QString()); });
    connect(dispatcher, &ReceiveDispatcher::fileReadFinished, this,
            [this] { m_window.statusBar()->setActivityText(QString()); });
    connect(dispatcher, &ReceiveDispatcher::readAbandoned, this,
            [this] { m_window.statusBar()->setActivityText(QString()); });

    // A moved slider without a link says so in the status bar, until a link is open.
    const auto notOnline = [this] {
        if (m_session.isOpen())
            return;
        m_saidNotOnline = true;
        m_window.statusBar()->setActivityText(m_window.messages().GetText(QStringLiteral("Notonline")));
    };
    connect(&m_session.servos(), &ServoModel::channelChanged, this, [notOnline](int, ServoModel::Origin origin) {
        if (origin == ServoModel::User)
            notOnline();
    });
    connect(servos, &ServoPanel::masterSliderTracking, this, notOnline);

    // The File tab says when there is no board to list.
    const auto linkState = [this] {
        m_window.fileTab()->setConnected(m_session.transport().isOpen());
        if (m_saidNotOnline && m_session.isOpen()) {
            m_saidNotOnline = false;
            m_window.statusBar()->setActivityText(QString());
        }
    };
    connect(&m_session.transport(), &Transport::serialStateChanged, this, linkState);
    connect(&m_session.transport(), &Transport::tcpStateChanged, this, linkState);

    // A running download shows in the status bar; once its final prompt is closed the bar is empty again.
    ActionDownload *download = dispatcher->download();
    connect(download, &ActionDownload::progressChanged, this, [this](int percent) {
        m_window.statusBar()->setActivityText(
            m_window.messages().windowText(QStringLiteral("Downloading")).arg(percent));
    });
    connect(download, &ActionDownload::finished, this, [this] {
        m_window.statusBar()->setActivityText(QString());
        m_resetProgressOnClose = true;
    });
    connect(window.prompt(), &PromptPanel::closed, this, [this] {
        if (!m_resetProgressOnClose)
            return;
        m_resetProgressOnClose = false;
        m_window.statusBar()->setProgress(0);
    });
    connect(&window, &Tmain::closing, this, [this] {
        m_controller->setFDisableUpdate();
        m_session.dispatcher().detach();
    });
}

WindowLink::~WindowLink() {
    // The session outlives this link: it must not ask widgets that are about to go, nor keep the window's
    // config file.
    m_session.setView(nullptr);
    m_session.setSettingsStore(nullptr);
}
