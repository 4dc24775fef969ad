#pragma once

#include "seams/commandrows.h"

#include <QWidget>

#include <functional>

class CommandEditor;
class CommandGrid;
class GridColumn;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The command list tab Tabcmd: the tool strip (time box, Add, Change, Insert, Download, Play, Cycle Play,
// the MP3 and LED groups), the grid GridCmd and its pop-up menu MenuCMD. Recording and editing are the
// editor's; this class turns clicks into its calls. Play and Download are wired by their own controllers.
// It is also the command list as the link sees it (CommandRows).
class CommandTab : public QWidget, public CommandRows {
    Q_OBJECT
public:
    explicit CommandTab(CommandEditor &editor, QWidget *parent = nullptr);

    CommandEditor &editor() const { return m_editor; }

    // What a row click does: the link's timergridbug (pose the widgets from the row, then send it).
    void setRowClickHandler(std::function<void()> handler) { m_rowClick = std::move(handler); }
    void GridCmdClick();
    void GridCmdDblClick() { Q_EMIT textEditorRequested(); }
    // Swaps the MP3 and LED groups (btnmp3led).
    void btnmp3ledClick();

    // CommandRows: the list, its selection and the time box.
    int rowCount() const override;
    QString rowText(int row) const override;
    bool selectRow(int row) override;
    int selectedRow() const override;
    void applyRowToServos(const QString &rowText) override;
    QString moveTime() const override;
    QString timeBoxText() const { return moveTime(); }

    QLabel *labtime;
    QLineEdit *Edittime;
    QLabel *labms;
    QPushButton *btnaddcmd;
    QPushButton *btnchangcmd;
    QPushButton *btncmdInsert;
    QPushButton *btndown;
    QPushButton *btnplay;
    QPushButton *btncplay;
    QPushButton *btnmp3led;
    QFrame *MP3Rectangle;
    QLineEdit *editmp3name;
    QPushButton *btnmp3paly;
    QPushButton *btnmp3palyadd;
    QPushButton *btnmp3stop;
    QPushButton *btnmp3stopadd;
    QFrame *LEDRectangle;
    QPushButton *CornerL;
    QPushButton *CornerR;
    QPushButton *Button11;
    CommandGrid *GridCmd;
    QMenu *MenuCMD;
    QAction *ItemCopy;
    QAction *ItemReplace;
    QAction *ItemDelete;
    QAction *itemclear;
    QAction *Menuinputtxtxd;
    QAction *Menuinputtxtwz;
    QAction *ItemMirrorLR;   // the selected row mirrored left -> right
    QAction *ItemMirrorRL;   // right -> left
    QAction *ItemMirrorSwap; // sides swapped
    QAction *ItemPlayFrom;   // play from the selected row (Shift+Space)
    QAction *ItemLoopRows;   // loop the selected rows (Ctrl+Shift+Space)

Q_SIGNALS:
    void textEditorRequested(); // a double click on the grid opens the text editor

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // EdittimeKeyDown, editmp3nameKeyDown
    void changeEvent(QEvent *event) override;
    // Widens each button of the strip that its caption does not fit (never below its design width).
    void fitButtons();

private:
    QWidget *buildStrip();
    void buildMenu();
    void wire();
    void retranslate();
    // The mirror entries are offered for a selected row while the robot profile has mirror pairs.
    void updateMirrorEntries();

    CommandEditor &m_editor;
    std::function<void()> m_rowClick;
};
