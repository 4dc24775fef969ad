/*
 * Builds the posing tab around one command list model and wires it to the window's parts: editor,
 * playback, action files, undo history, motion view, download rows and servo layout. Commands
 * reach the board through a forwarding sink that asks the window for its current link on every
 * call. The editor is created first because playback, the tab, the download rows and the layout
 * controller all work through it. The destructor deletes the objects that use the sink and the
 * model before the unique_ptr members release them.
 */
#include "posing/ui/posingworkbench.h"

#include "link/commandsink.h"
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
#include "posing/ui/servolayoutcontroller.h"
#include "posing/ui/servopanel.h"
#include "posing/ui/tservo.h"
#include "shell/ui/mainmenu.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>

namespace {
// The link as the window has it at the moment of each call: it may be opened, closed or replaced later.
class ForwardingSink : public CommandSink {
public:
    // An empty target makes the sink behave as closed, and every send then fails.
    explicit ForwardingSink(std::function<CommandSink *()> target) : m_target(std::move(target)) {}
    bool sendData(const QString &text) override {
        // The link is fetched on every send, so a link opened, closed or replaced later is used
        // without rewiring; a null link counts as a failed send.
        CommandSink *sink = m_target ? m_target() : nullptr;
        return sink && sink->sendData(text);
    }
    bool isOpen() const override {
        CommandSink *sink = m_target ? m_target() : nullptr;
        return sink && sink->isOpen();
    }

private:
    std::function<CommandSink *()> m_target;
};
} // namespace

PosingWorkbench::PosingWorkbench(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_sink(std::make_unique<ForwardingSink>(parts.sink)),
      m_model(std::make_unique<CommandListModel>()), m_servocankao(std::make_unique<ServoReferenceTable>()) {
    ServoPanel &panel = *parts.servoPanel;
    // Controllers receive the eero wrapper rather than m_eero itself; the wrapper checks m_eero
    // when it is called, so an unset m_eero is simply skipped.
    m_eero = [this](const QString &text) { showEero(text); };
    const auto eero = [this](const QString &text) {
        if (m_eero)
            m_eero(text);
    };

    // The editor sends through m_sink and therefore always uses the window's current link.
    m_editor = new CommandEditor(panel, *m_model, m_sink.get(), this);
    m_playback = new Playback(*m_editor, this);
    m_files = new ActionFiles(panel, *m_model, *m_servocankao, this);

    m_tab = new CommandTab(*m_editor, parts.tabcmd);
    // parts.tabcmd must already have a layout, because the tab is added to it directly.
    parts.tabcmd->layout()->addWidget(m_tab);
    m_textPanel = new CommandTextPanel(parts.window);

    // The callback is copied so the lambda holds no pointer to this; an empty callback drops the
    // editor's messages.
    const auto showMessage = parts.showMessage;
    connect(m_editor, &CommandEditor::message, this, [showMessage](const QString &key) {
        if (showMessage)
            showMessage(key);
    });
    // The text panel opens with the editor's current text, and text it closes with goes back to
    // the editor through Button4Click.
    connect(m_tab, &CommandTab::textEditorRequested, this, [this] { m_textPanel->open(m_editor->editorText()); });
    connect(m_textPanel, &CommandTextPanel::closedWithText, m_editor, &CommandEditor::Button4Click);

    // If panel.stopButton() returns null, the controller simply wires no STOP.
    m_playbackController = new PlaybackController(*m_playback, m_tab->btnplay, m_tab->btncplay, panel.stopButton(),
                                                  *parts.messages, parts.showMessage, this);

    m_fileController = new ActionFileController(*m_files, parts.window, *parts.messages, parts.showText, eero, this);
    // Without a menu, the file commands stay unconnected; the tab's two import entries are
    // connected either way.
    if (MainMenu *menu = parts.menu)
        m_fileController->connectMenu(menu->Menuopen, menu->Menusave, menu->Menusaveas, menu->Menuclose,
                                      menu->Menufileguanlian);
    m_fileController->connectImports(m_tab->Menuinputtxtxd, m_tab->Menuinputtxtwz);
    connect(&panel, &ServoPanel::loadFileAsRelativeRequested, m_fileController, &ActionFileController::MenuItem11Click);

    // Undo and redo of every list edit; a saved or opened file is the clean state, shown in the caption.
    m_history = new CommandListHistory(*m_model, this);
    // Opening or saving a file marks the history clean, and each history change refreshes the
    // modified flag from isClean.
    connect(m_files, &ActionFiles::listMatchesFile, m_history, &CommandListHistory::setClean);
    connect(m_history, &CommandListHistory::changed, this,
            [this] { m_fileController->setModified(!m_history->isClean()); });
    // Without a menu, the tool menu's action is passed as null.
    m_editController =
        new EditHistoryController(*m_history, *m_editor, *parts.messages, parts.menu,
                                  parts.menu ? parts.menu->Menu_tool->menuAction() : nullptr, m_tab->MenuCMD, this);

    // The motion view beside the grid.
    MotionView::Channels channels;
    // The lambdas read the panel at draw time, so the view follows the panel's current state; a
    // channel with no servo widget is drawn blue; name is left unset.
    channels.visible = [&panel](int n) { return panel.isVisible(n); };
    channels.colour = [&panel](int n) { return panel.servo(n) ? panel.servo(n)->ServoColor() : QColor(Qt::blue); };
    channels.angles = [&panel] { return panel.showAngle(); };
    m_motionView = new MotionView(*m_model, channels, *parts.messages);
    auto *split = new QSplitter(Qt::Horizontal, m_tab);
    split->setObjectName(QStringLiteral("CmdSplitter"));
    // replaceWidget hands back the layout item that held GridCmd; deleting that item frees only
    // the item, and GridCmd itself moves into the splitter next.
    delete m_tab->layout()->replaceWidget(m_tab->GridCmd, split);
    split->addWidget(m_tab->GridCmd);
    split->addWidget(m_motionView);
    // Equal stretch factors split any extra width evenly between the grid and the view.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    connect(m_motionView, &MotionView::rowClicked, this, [this](int row) {
        // The row is selected first so that GridCmdClick acts on it, exactly as a click on the
        // grid would.
        m_model->setSelectedRow(row);
        m_tab->GridCmdClick(); // as a click on the grid: pose the widgets and move the robot
    });
    connect(m_playback, &Playback::positionChanged, m_motionView, &MotionView::setPlayPosition);
    // Only the stop needs handling; while running, each positionChanged moves the cursor.
    connect(m_playback, &Playback::runningChanged, m_motionView, [this](bool running) {
        if (!running)
            m_motionView->clearPlayPosition();
    });
    // Changes in visibility or in the degree display only change how the view paints, so a repaint
    // is enough.
    connect(&panel, &ServoPanel::channelVisibilityChanged, m_motionView, qOverload<>(&QWidget::update));
    connect(&panel, &ServoPanel::showAngleChanged, m_motionView, qOverload<>(&QWidget::update));

    m_downloadRows = new DownloadRows(*m_editor, this);

    // The layout controller sends its lines through the editor's sendLine and receives its result.
    m_layout = new ServoLayoutController(
        panel, *m_servocankao, *parts.config, [this](const QString &line) { return m_editor->sendLine(line); }, eero,
        this);
}

PosingWorkbench::~PosingWorkbench() {
    // The editor and playback hold the sink and the model; they go first, with what watches the model.
    delete m_editController;
    delete m_history;
    delete m_downloadRows;
    delete m_playbackController;
    delete m_playback;
    delete m_editor;
}

// Playback and the download rows take the same ease step, so both ease rows alike.
void PosingWorkbench::setEaseStep(int ms) {
    m_playback->setEaseStep(ms);
    m_downloadRows->setEaseStep(ms);
}

// The servo set's layout is applied before the file controller's FormCreate receives the caption
// and the argument file.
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
    // Each call creates a new box, which frees itself when dismissed; open() returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
