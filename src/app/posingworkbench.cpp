#include "app/posingworkbench.h"

#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/downloadrows.h"
#include "posing/playback.h"
#include "posing/servoreferencetable.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/commandgrid.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/commandtextpanel.h"
#include "posing/ui/edithistorycontroller.h"
#include "posing/ui/motionview.h"
#include "posing/ui/playbackcontroller.h"
#include "posing/ui/robotprofilecontroller.h"
#include "posing/ui/servolayoutcontroller.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/tservo.h"
#include "session/boardsession.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/modeless.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>

PosingWorkbench::PosingWorkbench(BoardSession &session, const Parts &parts, QObject *parent)
    : QObject(parent), m_session(session), m_parts(parts) {
    ServoPanel &panel = *parts.servoPanel;
    m_eero = [this](const QString &text) { showEero(text); };
    const auto eero = [this](const QString &text) {
        if (m_eero)
            m_eero(text);
    };

    CommandEditor *const editor = &session.editor();
    m_tab = new CommandTab(*editor, parts.tabcmd);
    parts.tabcmd->layout()->addWidget(m_tab);
    m_textPanel = new CommandTextPanel(parts.window, *parts.messages);
    m_textPanel->setKeepClear(panel.stopButton());

    const auto showMessage = parts.showMessage;
    connect(editor, &CommandEditor::message, this, [showMessage](const QString &key) {
        if (showMessage)
            showMessage(key);
    });
    connect(m_tab, &CommandTab::textEditorRequested, this, [this, editor] { m_textPanel->open(editor->editorText()); });
    m_textPanel->setApply([editor](const QString &text) { return editor->Button4Click(text); });
    connect(editor, &CommandEditor::refused, this, [showText = parts.showText](const QString &text) {
        if (showText)
            showText(text);
    });

    connect(&session.downloadRows(), &DownloadRows::message, this, [showMessage](const QString &key) {
        if (showMessage)
            showMessage(key);
    });
    m_playbackController = new PlaybackController(session.playback(), m_tab->btnplay, m_tab->btncplay, panel.stopButton(),
                                                  *parts.messages, parts.showMessage, this);
    // Space on the grid: Play when idle, STOP while a run goes.
    connect(m_tab->GridCmd, &CommandGrid::playKeyPressed, this, [this, &panel] {
        if (m_session.playback().isRunning())
            panel.stopButton()->click();
        else
            m_tab->btnplay->click();
    });
    // Shift+Space: from the selected row on; Ctrl+Shift+Space: the selected rows over and over. Either stops a
    // run that goes.
    connect(m_tab->GridCmd, &CommandGrid::playFromKeyPressed, this, [this, &panel] {
        if (m_session.playback().isRunning()) {
            panel.stopButton()->click();
            return;
        }
        const QList<int> rows = m_tab->GridCmd->selectedRowList();
        m_session.playback().playFrom(rows.isEmpty() ? 0 : rows.first());
    });
    connect(m_tab->GridCmd, &CommandGrid::loopKeyPressed, this, [this, &panel] {
        if (m_session.playback().isRunning()) {
            panel.stopButton()->click();
            return;
        }
        const QList<int> rows = m_tab->GridCmd->selectedRowList();
        if (rows.isEmpty())
            m_session.playback().loopRows(0, m_session.model().count() - 1);
        else
            m_session.playback().loopRows(rows.first(), rows.last());
    });

    m_fileController = new ActionFileController(session.actionFiles(), parts.window, *parts.messages, parts.showText, eero, this);
    if (MainMenu *menu = parts.menu) {
        m_fileController->connectMenu(menu->Menuopen, menu->Menusave, menu->Menusaveas, menu->Menuclose,
                                      menu->Menufileguanlian);
        connect(menu->Menunew, &QAction::triggered, m_fileController, &ActionFileController::MenucloseClick);
        m_fileController->connectTransfer(menu->MenuImportCsv, menu->MenuExport);
    }
    m_fileController->connectImports(m_tab->Menuinputtxtxd, m_tab->Menuinputtxtwz);
    connect(&panel, &ServoPanel::loadFileAsRelativeRequested, m_fileController, &ActionFileController::MenuItem11Click);

    // Undo and redo of every list edit; a saved or opened file is the clean state, shown in the caption.
    m_history = new CommandListHistory(session.model(), this);
    connect(&session.actionFiles(), &ActionFiles::listMatchesFile, m_history, &CommandListHistory::setClean);
    // An opened document starts a new history: undo never brings another file's rows under this file's name,
    // where the next Save would write them.
    connect(&session.actionFiles(), &ActionFiles::documentOpened, m_history, &CommandListHistory::clear);
    connect(m_history, &CommandListHistory::changed, this,
            [this] { m_fileController->setModified(!m_history->isClean()); });
    m_editController =
        new EditHistoryController(*m_history, *editor, *parts.messages, parts.menu,
                                  parts.menu ? parts.menu->Menu_tool->menuAction() : nullptr, m_tab->MenuCMD, this);

    // The motion view beside the grid.
    MotionView::Channels channels;
    ServoModel &servos = session.servos();
    channels.visible = [&servos](int n) { return servos.isVisible(n); };
    channels.angles = [&panel] { return panel.showAngle(); };
    channels.name = [&servos](int n) { return servos.profile().channel(n).name; };
    m_motionView = new MotionView(session.model(), channels, *parts.messages);
    auto *split = new QSplitter(Qt::Horizontal, m_tab);
    split->setObjectName(QStringLiteral("CmdSplitter"));
    delete m_tab->layout()->replaceWidget(m_tab->GridCmd, split);
    split->addWidget(m_tab->GridCmd);
    split->addWidget(m_motionView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    connect(m_motionView, &MotionView::rowClicked, this, [this](int row) {
        m_session.model().setSelectedRow(row);
        m_tab->GridCmdClick(); // as a click on the grid: pose the widgets and move the robot
    });
    // Dragging on the curves edits the list through the editor; the dragged row poses the robot as it goes.
    m_motionView->setEditor(editor);
    connect(m_motionView, &MotionView::rowEditing, this,
            [this](int, const QString &text) { m_session.senders().startEditedRowSend(text); });
    // STOP ends a drag on the curves: nothing more goes out and nothing is committed on release.
    connect(&session.playback(), &Playback::stopPressed, m_motionView, &MotionView::dropDrag);
    connect(&session.playback(), &Playback::positionChanged, m_motionView, &MotionView::setPlayPosition);
    connect(&session.playback(), &Playback::runningChanged, m_motionView, [this](bool running) {
        if (!running)
            m_motionView->clearPlayPosition();
    });
    connect(&session.servos(), &ServoModel::layoutChanged, m_motionView, qOverload<>(&QWidget::update));
    // Moves that ask a servo for more than its MaxSpeed: red in the view and in the grid's Time cells.
    m_motionView->setSpeedWatch(&session.speedWatch());
    m_tab->GridCmd->setSpeedMarks(&session.speedWatch(), parts.messages);
    connect(&panel, &ServoPanel::showAngleChanged, m_motionView, qOverload<>(&QWidget::update));

    // Channel names of the robot profile: the grid's row tips and the motion view's legend follow it.
    m_tab->GridCmd->setChannelNames([&servos](int n) { return servos.profile().channel(n).name; });
    connect(&servos, &ServoModel::profileChanged, m_motionView, qOverload<>(&QWidget::update));
    if (parts.menu && parts.settings)
        m_profile = new RobotProfileController(servos, *parts.settings, *parts.messages, parts.window,
                                               parts.menu->MenuRobotProfile, parts.showText, this);

    m_layout =
        new ServoLayoutController(panel, session.servos(), session.servocankao(), *parts.settings, *editor, eero, this);
}

PosingWorkbench::~PosingWorkbench() {
    // What watches the session's list goes before the session.
    delete m_editController;
    delete m_history;
    delete m_playbackController;
}

CommandListModel &PosingWorkbench::model() const { return m_session.model(); }
Playback &PosingWorkbench::playback() const { return m_session.playback(); }
ActionFiles &PosingWorkbench::files() const { return m_session.actionFiles(); }

void PosingWorkbench::FormCreate(const QString &maincaption, const QString &servoSet, const QString &argumentFile) {
    m_layout->applyLayout(servoSet);
    m_fileController->FormCreate(maincaption, argumentFile);
}

QString PosingWorkbench::layoutText() const {
    return m_layout->layoutText();
}

void PosingWorkbench::showEero(const QString &text) {
    // A plain box that does not stop the window: start-up and file opening go on behind it.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, m_parts.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    Modeless::show(box); // STOP stays within reach
}
