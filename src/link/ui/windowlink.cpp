#include "link/ui/windowlink.h"

#include "link/delayedsenders.h"
#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "link/transport.h"
#include "link/ui/filetab.h"
#include "link/ui/linkcontroller.h"
#include "link/ui/memobound.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "link/ui/windowdispatcherview.h"
#include "posing/ui/servopanel.h"
#include "shell/configvalues.h"
#include "shell/profilefile.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/tmain.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Whatever the window sends through: its transport, or a sink a test hands it.
class WindowSink : public CommandSink {
public:
    explicit WindowSink(Tmain &w) : m_w(w) {}
    bool sendData(const QString &text) override { return m_w.SendData(text); }
    bool isOpen() const override { return m_w.commandSink() && m_w.commandSink()->isOpen(); }
    bool sendMove(const QString &line) override { return m_w.commandSink() && m_w.commandSink()->sendMove(line); }
    bool wireBusy() const override { return m_w.commandSink() && m_w.commandSink()->wireBusy(); }

private:
    Tmain &m_w;
};
} // namespace

WindowLink::WindowLink(Tmain &window) : QObject(&window), m_window(window) {
    m_transport = new Transport(this);
    m_transport->setTextEncoding(window.configFile().readString(ConfigValues::section(), Transport::encodingKey(),
                                                                Transport::defaultEncoding()));
    m_transport->setConnectTimeout(
        window.configFile().readString(ConfigValues::section(), Transport::connectTimeoutKey()).trimmed().toInt());
    for (QPlainTextEdit *memo : {window.mlog(), window.mrx()}) {
        if (memo)
            MemoBound::install(memo);
    }
    m_controller = new LinkController(m_transport, window.toolBar(), window.statusBar(), window.prompt(),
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
    m_view = std::make_unique<WindowDispatcherView>(w, window.configFile(), window.messages());

    ServoPanel *servos = window.ServopanelX();
    m_sink = std::make_unique<WindowSink>(window);
    m_dispatcher =
        new ReceiveDispatcher(m_transport, m_sink.get(), &m_rows, m_view.get(), &window.messages(), this);
    m_senders = new DelayedSenders(m_sink.get(), servos, &m_rows, m_view.get(), this);

    // A moved servo goes out within 10 ms; code that poses the panel sets donotsend around its changes.
    connect(servos, &ServoPanel::servoChanged, m_senders,
            [this](int channel) { m_senders->ServoChang(QString::number(channel)); });
    // The master slider: nothing per widget; one line for all visible channels after the last move.
    connect(servos, &ServoPanel::masterSliderTracking, m_senders, [this] { m_senders->startMasterSend(); });
    connect(window.settingPanel(), &SettingPanel::readAllSettingsRequested, m_dispatcher, [this] {
        if (m_dispatcher->readSettings())
            m_window.statusBar()->setActivityText(m_window.messages().windowText(QStringLiteral("ReadingSettings")));
    });
    connect(m_dispatcher, &ReceiveDispatcher::settingsSaved, this,
            [this] { m_window.statusBar()->setActivityText(QString()); });
    connect(m_dispatcher, &ReceiveDispatcher::fileReadFinished, this,
            [this] { m_window.statusBar()->setActivityText(QString()); });

    // The File tab says when there is no board to list.
    const auto linkState = [this] { m_window.fileTab()->setConnected(m_transport->isOpen()); };
    connect(m_transport, &Transport::serialStateChanged, this, linkState);
    connect(m_transport, &Transport::tcpStateChanged, this, linkState);

    // A running download shows in the status bar; once its final prompt is closed the bar is empty again.
    ActionDownload *download = m_dispatcher->download();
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
        m_dispatcher->detach();
    });
}

WindowLink::~WindowLink() {
    // The dispatcher and the senders hold the view and the sink; they go before them and the transport.
    delete m_senders;
    m_senders = nullptr;
    delete m_dispatcher;
    m_dispatcher = nullptr;
}
