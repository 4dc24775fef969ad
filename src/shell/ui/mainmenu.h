#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar `MenuBar1` with every entry of the window; entries carry their component names as objectName.
// Handlers are connected by the objects that own the behaviour.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent);

    QAction *action(const QString &name) const;

    QMenu *Menu_file, *Menu_tool, *Menu_help, *MenuLang;
    QAction *Menunew, *Menuopen, *Menusave, *Menusaveas, *Menuclose, *Menuexit;
    QAction *MenuImportCsv, *MenuExport; // the list from and to CSV, JSON and C headers
    QAction *Menusetting, *Menups2, *Menumpu6050, *Menunrf24l01, *MenuChinese, *MenuEnglish;
    QAction *MenuRobotProfile; // the robot profile dialog; its text follows the language with the dialog
    QAction *Menuhelp, *Menuhome, *MenuUpdate, *Menuabout, *Menufileguanlian;

private:
    QAction *add(QMenu *menu, const char *name, const QString &text);
};
