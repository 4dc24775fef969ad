#pragma once

#include <QObject>

class CommandEditor;
class CommandListHistory;
class Messages;
class QAction;
class QMenu;
class QMenuBar;

// The command list's undo, redo and easing in the window: the Edit menu MenuEdit (MenuUndo Ctrl+Z, MenuRedo
// Ctrl+Y / Ctrl+Shift+Z) placed before `before` on the menu bar, the same two entries (ItemUndo, ItemRedo)
// and the easing sub-menu MenuEasing (EaseLinear, EaseInOut, EaseIn, EaseOut) in the grid's pop-up menu.
class EditHistoryController : public QObject {
    Q_OBJECT
public:
    EditHistoryController(CommandListHistory &history, CommandEditor &editor, const Messages &messages,
                          QMenuBar *menuBar, QAction *before, QMenu *gridMenu, QObject *parent = nullptr);

    QMenu *MenuEdit = nullptr;
    QAction *MenuUndo = nullptr;
    QAction *MenuRedo = nullptr;
    QAction *ItemUndo = nullptr;
    QAction *ItemRedo = nullptr;
    QMenu *MenuEasing = nullptr;
    QAction *easingAction(int easing) const; // by int(Easing)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void retranslate();

    CommandListHistory &m_history;
    CommandEditor &m_editor;
    const Messages &m_messages;
    QList<QAction *> m_easings;
};
