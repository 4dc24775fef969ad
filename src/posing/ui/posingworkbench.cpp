#include "posing/ui/posingworkbench.h"

#include "link/commandsink.h"
#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/playback.h"
#include "posing/servoreferencetable.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/commandtab.h"
#include "posing/ui/commandtextpanel.h"
#include "posing/ui/playbackcontroller.h"
#include "posing/ui/servolayoutcontroller.h"
#include "posing/ui/servopanel.h"
#include "shell/ui/mainmenu.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The link as the window has it at the moment of each call: it may be opened, closed or replaced later.
class ForwardingSink : public CommandSink {
public:
    explicit ForwardingSink(std::function<CommandSink *()> target) : m_target(std::move(target)) {}
    bool sendData(const QString &text) override {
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
    m_eero = [this](const QString &text) { showEero(text); };
    const auto eero = [this](const QString &text) {
        if (m_eero)
            m_eero(text);
    };

    m_editor = new CommandEditor(panel, *m_model, m_sink.get(), this);
    m_playback = new Playback(*m_editor, this);
    m_files = new ActionFiles(panel, *m_model, *m_servocankao, this);

    m_tab = new CommandTab(*m_editor, parts.tabcmd);
    parts.tabcmd->layout()->addWidget(m_tab);
    m_textPanel = new CommandTextPanel(parts.window);

    const auto showMessage = parts.showMessage;
    connect(m_editor, &CommandEditor::message, this, [showMessage](const QString &key) {
        if (showMessage)
            showMessage(key);
    });
    connect(m_tab, &CommandTab::textEditorRequested, this, [this] { m_textPanel->open(m_editor->editorText()); });
    connect(m_textPanel, &CommandTextPanel::closedWithText, m_editor, &CommandEditor::Button4Click);

    m_playbackController = new PlaybackController(*m_playback, m_tab->btnplay, m_tab->btncplay, panel.stopButton(),
                                                  *parts.messages, parts.showMessage, this);

    m_fileController = new ActionFileController(*m_files, parts.window, *parts.messages, parts.showText, eero, this);
    if (MainMenu *menu = parts.menu)
        m_fileController->connectMenu(menu->Menuopen, menu->Menusave, menu->Menusaveas, menu->Menuclose,
                                      menu->Menufileguanlian);
    m_fileController->connectImports(m_tab->Menuinputtxtxd, m_tab->Menuinputtxtwz);
    connect(&panel, &ServoPanel::loadFileAsRelativeRequested, m_fileController, &ActionFileController::MenuItem11Click);

    m_layout = new ServoLayoutController(
        panel, *m_servocankao, *parts.config, [this](const QString &line) { return m_editor->sendLine(line); }, eero,
        this);
}

PosingWorkbench::~PosingWorkbench() {
    // The editor and playback hold the sink and the model; they go first.
    delete m_playbackController;
    delete m_playback;
    delete m_editor;
}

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
    box->open();
}
