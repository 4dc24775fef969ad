/*
 * Builds the undo and redo entries of an Edit menu and of the grid's pop-up menu, plus an easing
 * sub-menu in the pop-up, and keeps their enabled state and texts current. The constructor creates
 * only the parts whose menu it is given; a null menu bar or grid menu leaves those pointers null,
 * and later code checks for that. refresh sets the enabled state from the history's canUndo and
 * canRedo and reruns on each history change. retranslate reruns on languageChanged and on a
 * LanguageChange event seen by either watched menu. The easing actions sit in one QActionGroup, so
 * checking one unchecks the others.
 */
#include "posing/ui/edithistorycontroller.h"

#include "posing/commandeditor.h"
#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/easing.h"
#include "shell/messages.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
// Each name is both the easing action's object name and its message key, indexed by int(Easing):
// the easing whose int is 1 gets "EaseInOut" for both.
const char *const kEasingNames[] = {"EaseLinear", "EaseInOut", "EaseIn", "EaseOut"}; // int(Easing) order
} // namespace

EditHistoryController::EditHistoryController(CommandListHistory &history, CommandEditor &editor,
                                             const Messages &messages, QMenuBar *menuBar, QAction *before,
                                             QMenu *gridMenu, QObject *parent)
    : QObject(parent), m_history(history), m_editor(editor), m_messages(messages) {
    // Without a menu bar, MenuEdit, MenuUndo and MenuRedo stay null; refresh and retranslate skip
    // them.
    if (menuBar) {
        MenuEdit = new QMenu(menuBar);
        MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
        menuBar->insertMenu(before, MenuEdit);
        MenuUndo = MenuEdit->addAction(QString());
        MenuUndo->setObjectName(QStringLiteral("MenuUndo"));
        MenuUndo->setShortcuts(QKeySequence::Undo);
        MenuRedo = MenuEdit->addAction(QString());
        MenuRedo->setObjectName(QStringLiteral("MenuRedo"));
        // Redo answers to two shortcuts, Ctrl+Y and Ctrl+Shift+Z, while Undo takes the platform's
        // standard Undo keys.
        MenuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
        connect(MenuUndo, &QAction::triggered, &history, &CommandListHistory::undo);
        connect(MenuRedo, &QAction::triggered, &history, &CommandListHistory::redo);
        // Watched so that a LanguageChange event delivered to this menu reaches eventFilter and
        // retranslates.
        MenuEdit->installEventFilter(this);
    }
    if (gridMenu) {
        gridMenu->addSeparator();
        MenuEasing = gridMenu->addMenu(QString());
        MenuEasing->setObjectName(QStringLiteral("MenuEasing"));
        auto *group = new QActionGroup(MenuEasing);
        for (Easing e : Easings::all()) {
            QAction *a = MenuEasing->addAction(QString());
            a->setObjectName(QLatin1String(kEasingNames[int(e)]));
            a->setCheckable(true);
            group->addAction(a);
            // e is captured by value, so each action applies its own easing to the editor's
            // selection.
            connect(a, &QAction::triggered, this, [this, e] { m_editor.setSelectedEasing(e); });
            m_easings.append(a);
        }
        // The entries show the selected row's easing when the menu opens.
        connect(gridMenu, &QMenu::aboutToShow, this, [this] {
            const CommandListModel &model = m_editor.model();
            const bool any = model.hasSelection();
            MenuEasing->setEnabled(any);
            // The entry is checked even when nothing is selected; the lookup uses m_easings in
            // Easings::all() order, which must match int(Easing).
            m_easings.at(int(model.rowEasing(model.selectedRow())))->setChecked(true);
        });
        gridMenu->addSeparator();
        ItemUndo = gridMenu->addAction(QString());
        ItemUndo->setObjectName(QStringLiteral("ItemUndo"));
        ItemRedo = gridMenu->addAction(QString());
        ItemRedo->setObjectName(QStringLiteral("ItemRedo"));
        connect(ItemUndo, &QAction::triggered, &history, &CommandListHistory::undo);
        connect(ItemRedo, &QAction::triggered, &history, &CommandListHistory::redo);
        gridMenu->installEventFilter(this);
    }
    connect(&history, &CommandListHistory::changed, this, &EditHistoryController::refresh);
    connect(&messages, &Messages::languageChanged, this, &EditHistoryController::retranslate);
    // Sets the initial enabled state and texts, because no signal has fired yet.
    refresh();
    retranslate();
}

// QList::value gives null for an index outside the list, e.g. 7 with four easings, or any index
// when no grid menu was given.
QAction *EditHistoryController::easingAction(int easing) const {
    return m_easings.value(easing);
}

// Either action of a pair may be null when its menu was never built; those are skipped.
void EditHistoryController::refresh() {
    for (QAction *a : {MenuUndo, ItemUndo})
        if (a)
            a->setEnabled(m_history.canUndo());
    for (QAction *a : {MenuRedo, ItemRedo})
        if (a)
            a->setEnabled(m_history.canRedo());
}

bool EditHistoryController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base result is returned, so the menu still gets its own LanguageChange handling.
    return QObject::eventFilter(watched, event);
}

void EditHistoryController::retranslate() {
    const auto text = [this](const char *key) { return m_messages.GetText(QLatin1String(key)); };
    if (MenuEdit) {
        MenuEdit->setTitle(text("Edit"));
        MenuUndo->setText(text("Undo"));
        MenuRedo->setText(text("Redo"));
    }
    // ItemUndo is built only together with MenuEasing and m_easings, so all three are present
    // here.
    if (ItemUndo) {
        ItemUndo->setText(text("Undo"));
        ItemRedo->setText(text("Redo"));
        MenuEasing->setTitle(text("Easing"));
        // Pairs m_easings[i] with kEasingNames[i], which holds only while the actions were added
        // in int(Easing) order.
        for (int i = 0; i < m_easings.size(); ++i)
            m_easings.at(i)->setText(text(kEasingNames[i]));
    }
}
