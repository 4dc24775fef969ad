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
#include "link/ui/stoppeddownload.h"
#include "posing/ui/servopanel.h"
#include "session/appsettings.h"
#include "session/boardfiles.h"
#include "session/boardsession.h"
#include "session/downloadverifier.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

WindowLink::WindowLink(Tmain &window, BoardSession &session)
    : QObject(&window), m_window(window), m_session(session) {
    for (QPlainTextEdit *memo : {window.mlog(), window.mrx()}) {
        if (memo)
            MemoBound::install(memo);
    }
    m_controller = new LinkController(&m_session.transport(), window.toolBar(), window.statusBar(), window.prompt(),
                                      window.messages(), window.settings(), window.mlog(), this);

    m_session.setView(this);
    m_session.setSettingsStore(&window.settings());
    ServoPanel *servos = window.ServopanelX();
    DelayedSenders *senders = &m_session.senders();
    ReceiveDispatcher *dispatcher = &m_session.dispatcher();

    // What the walk, its download and the senders do shows in the views, each connected to what it shows.
    connect(dispatcher, &ReceiveDispatcher::prompt, window.prompt(),
            [prompt = window.prompt()](PromptKind kind, const QString &text) { prompt->showtip(kind, text); });
    window.statusBar()->attach(*dispatcher, window.messages(), *window.prompt());
    window.settingPanel()->attach(*dispatcher);
    window.ps2Panel()->attach(*dispatcher);
    window.nrf24Panel()->attach(*dispatcher);
    window.tiltPanel()->attach(*dispatcher);
    // The work area is frozen while a download's rows go out.
    connect(dispatcher->download(), &ActionDownload::workAreaEnabled, window.Rectangleall(), &QWidget::setEnabled);
    showDebug();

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
    connect(&m_session.boardFiles(), &BoardFiles::readStarted, this, [this](const QString &name) {
        m_window.statusBar()->setActivityText(m_window.messages().windowText(QStringLiteral("Reading")).arg(name));
    });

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

    watchBoardStore();

    connect(&window, &Tmain::closing, this, [this] {
        m_controller->setFDisableUpdate();
        m_session.dispatcher().detach();
    });
}

void WindowLink::watchBoardStore() {
    // A stored download shows in the file list without a Refresh.
    m_session.setRefreshAfterDownload(true);

    // The power-on group of each link's board, as this program set it, survives a restart. It shows once that
    // link is open: before, nothing tells which board the kept file list came from.
    AppSettings &settings = m_window.settings();
    BoardFiles &files = m_session.boardFiles();
    for (const auto &[link, text] : settings.offlineMarks())
        files.restoreOfflineMark(link, BoardFiles::OfflineMark::fromText(text));
    connect(&files, &BoardFiles::offlineMarkConfirmed, this,
            [this](const QString &link, const BoardFiles::OfflineMark &mark) {
                if (!m_window.settings().setOfflineMark(link, mark.text()))
                    m_window.prompt()->showtip(PromptKind::Message, m_window.settings().errorString());
            });

    // "#Down" always stores a new group: once it is stored the status line says so, with its number; said again
    // when the refreshed list has come, as the read-back in between empties the status line.
    connect(&m_session, &BoardSession::groupStored, this, [this](const QString &number) {
        m_storedGroup = DownloadVerifier::groupNumber(number);
        showStoredGroup();
    });
    connect(&files, &BoardFiles::filesChanged, this, [this] {
        showStoredGroup();
        m_storedGroup.clear();
    });
    // A download ended by STOP: what the board holds, and the offer to delete the partial group.
    new StoppedDownload(*m_session.dispatcher().download(), files, *m_window.prompt(), m_window.messages(), this);
}

void WindowLink::showStoredGroup() {
    if (!m_storedGroup.isEmpty())
        m_window.statusBar()->setActivityText(
            m_window.messages().windowText(QStringLiteral("DownStoredNew")).arg(m_storedGroup));
}

bool WindowLink::debugMode() const { return m_window.debugVisible(); }

bool WindowLink::agfPromptSuppressed() const { return m_window.settingPanel()->CheckBoxagf->isChecked(); }

void WindowLink::showDebug() {
    QPlainTextEdit *mrx = m_window.mrx();
    QPlainTextEdit *mlog = m_window.mlog();
    connect(&m_session.dispatcher(), &ReceiveDispatcher::rawReceived, mrx, [mrx](const QString &chunk) {
        // The chunk as it came, continuing the text; CR LF shows as one line break.
        QString text = chunk;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor end(mrx->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    });
    connect(&m_session.dispatcher(), &ReceiveDispatcher::gamepadKey, mlog,
            [mlog](const QString &, const QString &reply) { mlog->setPlainText(reply); });
    connect(&m_session.senders(), &DelayedSenders::debugCaption, &m_window, &QWidget::setWindowTitle);
}

WindowLink::~WindowLink() {
    // The session outlives this link: it must not ask widgets that are about to go, nor keep the window's
    // config file.
    m_session.setView(nullptr);
    m_session.setSettingsStore(nullptr);
}
