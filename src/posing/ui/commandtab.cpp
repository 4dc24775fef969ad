/*
 * Builds the command list tab: a strip with the time box, the action buttons and the switchable
 * MP3/LED groups above the command grid, plus the grid's pop-up menu. It then connects them so
 * that clicks, menu entries and grid requests become calls on the shared CommandEditor. The editor
 * holds the list and its selection; the tab keeps only its widgets and the row-click handler. The
 * constructor's order matters: the menu is parented to the grid, wiring needs every widget and
 * action, and captions must be set before the buttons are widened to fit them. The CommandRows
 * methods forward straight to the editor.
 */
#include "posing/ui/commandtab.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/posemirror.h"
#include "posing/servomodel.h"
#include "posing/ui/commandgrid.h"
#include "posing/ui/servopanelmenu.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Every strip button is made here so that it carries designWidth; fitButtons skips buttons without
// it and never sets one narrower than it.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, int width = 60) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(width);
    b->setProperty("designWidth", width); // the least width; a longer caption widens the button
    return b;
}

// Entries start with no text, which retranslate relies on to tell whether the Copy, Replace,
// Delete and Clear entries still need fallback captions.
QAction *makeAction(QMenu *menu, const char *name) {
    auto *a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    return a;
}

// The result is true only when a loaded catalogue maps msg.Play to exactly Play; an untranslated
// id returns as msg.Play, which does not match.
bool english() {
    // The catalogue is installed as a translator; an untranslated id comes back as itself.
    return qtTrId("msg.Play") == QLatin1String("Play");
}
} // namespace

CommandTab::CommandTab(CommandEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("CommandTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildStrip());
    // The grid gets the editor's own model, passed by reference, so rows the editor changes appear
    // in it.
    GridCmd = new CommandGrid(editor.model(), this);
    layout->addWidget(GridCmd, 1);
    // The menu is built after the grid because the grid is its parent. wire needs every widget and
    // action to exist, and fitButtons comes last so that it measures the captions retranslate has
    // just set.
    buildMenu();
    wire();
    retranslate();
    fitButtons();
}

QWidget *CommandTab::buildStrip() {
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("CmdStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    labtime = new QLabel(QString::fromUtf8("时间"), strip);
    labtime->setObjectName(QStringLiteral("labtime"));
    // The time box starts with the editor's current time text; wire keeps the two in step
    // afterwards.
    Edittime = new QLineEdit(m_editor.timeText(), strip);
    Edittime->setObjectName(QStringLiteral("Edittime"));
    Edittime->setAlignment(Qt::AlignCenter);
    Edittime->setFixedWidth(60);
    labms = new QLabel(QStringLiteral("ms"), strip);
    labms->setObjectName(QStringLiteral("labms"));
    btnaddcmd = makeButton(strip, "btnaddcmd", QString::fromUtf8("增加"));
    btnchangcmd = makeButton(strip, "btnchangcmd", QString::fromUtf8("修改"));
    btncmdInsert = makeButton(strip, "btncmdInsert", QString::fromUtf8("插入"));
    btndown = makeButton(strip, "btndown", QString::fromUtf8("下载"));
    btnplay = makeButton(strip, "btnplay", QString::fromUtf8("运行"), 70);
    btncplay = makeButton(strip, "btncplay", QString::fromUtf8("循环运行"), 80);
    btnmp3led = makeButton(strip, "btnmp3led", QStringLiteral("MP3"), 50);
    // These widgets go into the row in this order, left to right, ahead of the MP3 and LED groups.
    for (QWidget *w : std::initializer_list<QWidget *>{labtime, Edittime, labms, btnaddcmd, btnchangcmd, btncmdInsert,
                                                       btndown, btnplay, btncplay, btnmp3led})
        row->addWidget(w);

    // The MP3 and LED groups share one place; one of them is shown.
    MP3Rectangle = new QFrame(strip);
    MP3Rectangle->setObjectName(QStringLiteral("MP3Rectangle"));
    auto *mp3 = new QHBoxLayout(MP3Rectangle);
    mp3->setContentsMargins(0, 0, 0, 0);
    mp3->setSpacing(2);
    // The MP3 number box starts at 0001; each MP3 button hands its current text to the editor at
    // click time.
    editmp3name = new QLineEdit(QStringLiteral("0001"), MP3Rectangle);
    editmp3name->setObjectName(QStringLiteral("editmp3name"));
    editmp3name->setFixedWidth(50);
    editmp3name->setAlignment(Qt::AlignCenter);
    editmp3name->setStyleSheet(QStringLiteral("QLineEdit#editmp3name { font-weight: bold; color: coral; }"));
    btnmp3paly = makeButton(MP3Rectangle, "btnmp3paly", QString::fromUtf8("播放"), 50);
    btnmp3palyadd = makeButton(MP3Rectangle, "btnmp3palyadd", QStringLiteral("V"), 24);
    btnmp3stop = makeButton(MP3Rectangle, "btnmp3stop", QString::fromUtf8("停止"), 50);
    btnmp3stopadd = makeButton(MP3Rectangle, "btnmp3stopadd", QStringLiteral("V"), 24);
    for (QWidget *w :
         std::initializer_list<QWidget *>{editmp3name, btnmp3paly, btnmp3palyadd, btnmp3stop, btnmp3stopadd})
        mp3->addWidget(w);

    LEDRectangle = new QFrame(strip);
    LEDRectangle->setObjectName(QStringLiteral("LEDRectangle"));
    auto *led = new QHBoxLayout(LEDRectangle);
    led->setContentsMargins(0, 0, 0, 0);
    led->setSpacing(2);
    CornerL = makeButton(LEDRectangle, "CornerL", QStringLiteral("L"), 30);
    CornerR = makeButton(LEDRectangle, "CornerR", QStringLiteral("R"), 30);
    CornerL->setCheckable(true); // a toggle stays pressed until clicked again
    CornerR->setCheckable(true);
    Button11 = makeButton(LEDRectangle, "Button11", QStringLiteral("V"), 24);
    led->addWidget(CornerL);
    led->addWidget(CornerR);
    led->addWidget(Button11);
    // Only the MP3 group is shown at start; btnmp3ledClick swaps the two.
    LEDRectangle->hide();

    row->addWidget(MP3Rectangle);
    row->addWidget(LEDRectangle);
    // The stretch keeps the widgets packed to the left when the tab is wider than the strip.
    row->addStretch(1);

    // The filters route both boxes' key presses through eventFilter, which drops refused typed
    // characters.
    Edittime->installEventFilter(this);
    editmp3name->installEventFilter(this);
    return strip;
}

void CommandTab::buildMenu() {
    // The menu is parented to the grid, so GridCmd must exist before this runs.
    MenuCMD = new QMenu(GridCmd);
    MenuCMD->setObjectName(QStringLiteral("MenuCMD"));
    ItemCopy = makeAction(MenuCMD, "ItemCopy");
    ItemReplace = makeAction(MenuCMD, "ItemReplace");
    ItemDelete = makeAction(MenuCMD, "ItemDelete");
    itemclear = makeAction(MenuCMD, "itemclear");
    // The tag is read back when an entry fires, so one handler serves all three entries; itemclear
    // has its own slot and no tag.
    ItemCopy->setData(int(CommandEditor::TagCopy));
    ItemReplace->setData(int(CommandEditor::TagReplace));
    ItemDelete->setData(int(CommandEditor::TagDelete));
    MenuCMD->addSeparator();
    Menuinputtxtxd = makeAction(MenuCMD, "Menuinputtxtxd");
    Menuinputtxtwz = makeAction(MenuCMD, "Menuinputtxtwz");
    MenuCMD->addSeparator();
    ItemMirrorLR = makeAction(MenuCMD, "ItemMirrorLR");
    ItemMirrorRL = makeAction(MenuCMD, "ItemMirrorRL");
    ItemMirrorSwap = makeAction(MenuCMD, "ItemMirrorSwap");
    MenuCMD->addSeparator();
    ItemPlayFrom = makeAction(MenuCMD, "ItemPlayFrom");
    ItemLoopRows = makeAction(MenuCMD, "ItemLoopRows");
    // The grid takes these keys itself; the entries only show them.
    ItemPlayFrom->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Space));
    // WidgetShortcut limits these keys to the menu itself, so a Space pressed in the grid is
    // handled by the grid and does not also fire the action.
    ItemLoopRows->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space));
    for (QAction *entry : {ItemPlayFrom, ItemLoopRows})
        entry->setShortcutContext(Qt::WidgetShortcut);
}

void CommandTab::updateMirrorEntries() {
    // Both conditions must hold: a selected row in the model and at least one mirror pair in the
    // current profile. For example, a profile with no pairs disables all three entries, whatever
    // is selected.
    const bool offered = m_editor.model().hasSelection() && !m_editor.channels().profile().mirrorPairs().isEmpty();
    for (QAction *entry : {ItemMirrorLR, ItemMirrorRL, ItemMirrorSwap})
        entry->setEnabled(offered);
}

void CommandTab::wire() {
    CommandEditor &ed = m_editor;
    connect(Edittime, &QLineEdit::textChanged, &ed, &CommandEditor::setTimeText);
    // Only a differing text is written back, so the box's own edit, echoed by the editor, does not
    // set the same text again and move the cursor.
    connect(&ed, &CommandEditor::timeTextChanged, Edittime, [this](const QString &text) {
        if (Edittime->text() != text)
            Edittime->setText(text);
    });
    connect(btnaddcmd, &QPushButton::clicked, &ed, &CommandEditor::btnaddcmdClick);
    connect(btnchangcmd, &QPushButton::clicked, &ed, &CommandEditor::btnchangcmdClick);
    connect(btncmdInsert, &QPushButton::clicked, &ed, &CommandEditor::btncmdInsertClick);
    connect(btnmp3led, &QPushButton::clicked, this, &CommandTab::btnmp3ledClick);
    // The number box is read when the button is clicked, not when it is wired.
    connect(btnmp3paly, &QPushButton::clicked, this, [this] { m_editor.btnmp3palyClick(editmp3name->text()); });
    connect(btnmp3stop, &QPushButton::clicked, this, [this] { m_editor.btnmp3stopClick(editmp3name->text()); });
    connect(btnmp3palyadd, &QPushButton::clicked, this, [this] { m_editor.btnmp3palyaddClick(editmp3name->text()); });
    connect(btnmp3stopadd, &QPushButton::clicked, this, [this] { m_editor.btnmp3stopaddClick(editmp3name->text()); });
    connect(CornerL, &QPushButton::clicked, &ed, &CommandEditor::CornerLClick);
    connect(CornerR, &QPushButton::clicked, &ed, &CommandEditor::CornerRClick);
    // Button11 sends the state of both corner toggles as they are at click time.
    connect(Button11, &QPushButton::clicked, this,
            [this] { m_editor.Button11Click(CornerL->isChecked(), CornerR->isChecked()); });

    // Copy, Replace and Delete are one action chosen by the entry's tag; Copy and Delete take every picked row
    // when several are picked, as the keys do.
    for (QAction *item : {ItemCopy, ItemReplace, ItemDelete}) {
        connect(item, &QAction::triggered, this, [this, item] {
            // For example, with rows 2 and 5 picked, Copy puts both rows' text on the clipboard
            // here. With one row picked, or for Replace always, the choice falls through to
            // ItemTagClick.
            const int tag = item->data().toInt();
            const QList<int> picked = GridCmd->selectedRowList();
            if (picked.size() > 1 && tag == CommandEditor::TagCopy) {
                QGuiApplication::clipboard()->setText(m_editor.rowsText(picked));
                return;
            }
            if (picked.size() > 1 && tag == CommandEditor::TagDelete) {
                m_editor.removeRows(picked);
                return;
            }
            // Only Replace reads the clipboard; Copy and Delete on a single row pass an empty
            // string.
            const QString clip = tag == CommandEditor::TagReplace ? QGuiApplication::clipboard()->text() : QString();
            m_editor.ItemTagClick(tag, clip);
        });
    }
    // Text the editor emits on copyToClipboard replaces the clipboard's contents.
    connect(&ed, &CommandEditor::copyToClipboard, this,
            [](const QString &text) { QGuiApplication::clipboard()->setText(text); });
    connect(itemclear, &QAction::triggered, &ed, &CommandEditor::itemclearClick);
    connect(ItemMirrorLR, &QAction::triggered, this,
            [this] { m_editor.mirrorSelectedRow(PoseMirror::Direction::LeftToRight); });
    connect(ItemMirrorRL, &QAction::triggered, this,
            [this] { m_editor.mirrorSelectedRow(PoseMirror::Direction::RightToLeft); });
    connect(ItemMirrorSwap, &QAction::triggered, this,
            [this] { m_editor.mirrorSelectedRow(PoseMirror::Direction::Swap); });
    // The mirror entries are rechecked just before the menu opens, whenever the selection or the
    // profile changes, and once now, so they are right from the start.
    connect(MenuCMD, &QMenu::aboutToShow, this, &CommandTab::updateMirrorEntries);
    connect(ItemPlayFrom, &QAction::triggered, GridCmd, &CommandGrid::playFromKeyPressed);
    connect(ItemLoopRows, &QAction::triggered, GridCmd, &CommandGrid::loopKeyPressed);
    connect(&ed.model(), &CommandListModel::selectedRowChanged, this, &CommandTab::updateMirrorEntries);
    connect(&ed.channels(), &ServoModel::profileChanged, this, &CommandTab::updateMirrorEntries);
    updateMirrorEntries();
    // The position arrives in the viewport's coordinates, so it is mapped through the viewport,
    // not the grid, to open the menu under the cursor.
    connect(GridCmd, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { MenuCMD->popup(GridCmd->viewport()->mapToGlobal(pos)); });
    // The row numbers are dropped, because neither handler takes a row.
    connect(GridCmd, &CommandGrid::rowClicked, this, [this](int) { GridCmdClick(); });
    connect(GridCmd, &CommandGrid::rowDoubleClicked, this, [this](int) { GridCmdDblClick(); });

    // The grid's keys and its time cells.
    connect(GridCmd, &CommandGrid::deleteRequested, &ed, &CommandEditor::removeRows);
    connect(GridCmd, &CommandGrid::copyRequested, this,
            [this](const QList<int> &rows) { QGuiApplication::clipboard()->setText(m_editor.rowsText(rows)); });
    connect(GridCmd, &CommandGrid::pasteRequested, this,
            [this] { m_editor.pasteRows(QGuiApplication::clipboard()->text()); });
    // Edits in any other column are ignored; the editor checks the text and applies it.
    connect(GridCmd, &CommandGrid::cellEdited, this, [this](int row, int column, const QString &text) {
        if (column == CommandListModel::ColumnTime)
            m_editor.setRowTime(row, text);
        else if (column == CommandListModel::ColumnStart)
            m_editor.setRowStart(row, text);
    });
}

void CommandTab::GridCmdClick() {
    // With no handler set, a row click does nothing beyond the grid's own selection.
    if (m_rowClick)
        m_rowClick();
}

void CommandTab::btnmp3ledClick() {
    // isVisibleTo asks about this tab, so the swap works even while the tab itself is hidden. For
    // example, with the MP3 group shown, showLed is true: MP3 is hidden, LED is shown and the
    // button reads LED.
    const bool showLed = MP3Rectangle->isVisibleTo(this);
    MP3Rectangle->setVisible(!showLed);
    LEDRectangle->setVisible(showLed);
    btnmp3led->setText(showLed ? QStringLiteral("LED") : QStringLiteral("MP3"));
}

bool CommandTab::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == Edittime || watched == editmp3name) && event->type() == QEvent::KeyPress) {
        // Only typed characters are filtered: pasted text and keys without text (arrows) pass.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true swallows the key, so a character CmdRows::acceptsTypedChar refuses never
        // reaches the box.
        if (!text.isEmpty() && !CmdRows::acceptsTypedChar(text.at(0)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CommandTab::fitButtons() {
    for (QPushButton *b : findChildren<QPushButton *>()) {
        const QVariant design = b->property("designWidth");
        if (!design.isValid())
            continue;
        // Mnemonic ampersands are not drawn, so they are left out of the measure. For example, a
        // design width of 60 with a caption 70 pixels wide gives 86, while a 30-pixel caption
        // keeps 60.
        QString caption = b->text();
        caption.remove(QLatin1Char('&'));
        b->setFixedWidth(qMax(design.toInt(), b->fontMetrics().horizontalAdvance(caption) + 16));
    }
}

void CommandTab::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        QTimer::singleShot(0, this, &CommandTab::fitButtons); // after the window has put the new captions on
    // The menu's own captions are set right away; only the widening waits for the deferred call.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Texts outside the caption table; the table's own (Add, Play, the menu's edit entries…) arrive through it.
void CommandTab::retranslate() {
    const bool en = english();
    Menuinputtxtxd->setText(servoPanelCaption("Menuinputtxtxd", QString::fromUtf8("导入.txt(相对)文件")));
    Menuinputtxtwz->setText(servoPanelCaption("Menuinputtxtwz", QString::fromUtf8("导入.txt(完整)文件")));
    ItemMirrorLR->setText(mirrorCaption(PoseMirror::Direction::LeftToRight));
    ItemMirrorRL->setText(mirrorCaption(PoseMirror::Direction::RightToLeft));
    ItemMirrorSwap->setText(mirrorCaption(PoseMirror::Direction::Swap));
    ItemPlayFrom->setText(servoPanelCaption("ItemPlayFrom", QString::fromUtf8("从此行播放")));
    ItemLoopRows->setText(servoPanelCaption("ItemLoopRows", QString::fromUtf8("循环播放选中的行")));
    // The fallback captions are put on only while the entries are still empty, so text the caption
    // table has already set is kept.
    if (ItemCopy->text().isEmpty()) {
        ItemCopy->setText(en ? QStringLiteral("Copy") : QString::fromUtf8("复制"));
        ItemReplace->setText(en ? QStringLiteral("Replace") : QString::fromUtf8("替换"));
        ItemDelete->setText(en ? QStringLiteral("Delete") : QString::fromUtf8("删除"));
        itemclear->setText(en ? QStringLiteral("Clear") : QString::fromUtf8("清空"));
    }
}

// These CommandRows methods hold no state of their own; each one forwards to the editor.
int CommandTab::rowCount() const {
    return m_editor.rowCount();
}
QString CommandTab::rowText(int row) const {
    return m_editor.rowText(row);
}
bool CommandTab::selectRow(int row) {
    return m_editor.selectRow(row);
}
int CommandTab::selectedRow() const {
    return m_editor.selectedRow();
}
void CommandTab::applyRowToServos(const QString &rowText) {
    m_editor.applyRowToServos(rowText);
}
QString CommandTab::moveTime() const {
    return m_editor.moveTime();
}
