#pragma once

#include <QMenuBar>

class QAction;
class QActionEvent;
class QMenu;

// The menu bar `MenuBar1` with every entry of the window; entries carry their component names as objectName.
// Handlers are connected by the objects that own the behaviour.
// Every menu on the bar and every entry in them gets its access key, whoever sets its text and in either
// language: "&File" where the text holds the key's letter, "文件(&F)" where it does not. The keys belong to
// the entries' names, so menus added later (the Edit menu) get theirs too.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent);

    QAction *action(const QString &name) const;

    // The access key of an entry or menu by its objectName; a null QChar for none.
    static QChar mnemonicOf(const QString &name);
    // text with the access key `key` marked (unchanged when it already has one).
    static QString withMnemonic(const QString &text, QChar key);

    QMenu *Menu_file, *Menu_tool, *Menu_help, *MenuLang;
    QAction *Menunew, *Menuopen, *Menusave, *Menusaveas, *Menuclose, *Menuexit;
    QAction *MenuImportCsv, *MenuExport; // the list from and to CSV, JSON and C headers
    QAction *Menusetting, *Menups2, *Menumpu6050, *Menunrf24l01, *MenuChinese, *MenuEnglish;
    QAction *MenuRobotProfile; // the robot profile dialog; its text follows the language with the dialog
    QAction *Menuhelp, *Menuhome, *MenuUpdate, *Menuabout, *Menufileguanlian;

protected:
    void actionEvent(QActionEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *add(QMenu *menu, const char *name, const QString &text);
    void watch(QMenu *menu);
    void mark(QAction *action);
    void markAll();
};
