#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

QAction *MainMenu::add(QMenu *menu, const char *name, const QString &text) {
    auto *a = new QAction(text, menu);
    a->setObjectName(QLatin1String(name));
    menu->addAction(a);
    return a;
}

MainMenu::MainMenu(QWidget *parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuBar1"));
    setNativeMenuBar(false);
    setFixedHeight(24);

    Menu_file = addMenu(QString::fromUtf8("文件"));
    Menu_file->setObjectName(QStringLiteral("Menu_file"));
    // New: an empty list, as Close leaves it (after the unsaved-work question).
    Menunew = add(Menu_file, "Menunew", QString::fromUtf8("新建"));
    Menuopen = add(Menu_file, "Menuopen", QString::fromUtf8("打开"));
    Menusave = add(Menu_file, "Menusave", QString::fromUtf8("保存"));
    Menusaveas = add(Menu_file, "Menusaveas", QString::fromUtf8("另存为"));
    Menuclose = add(Menu_file, "Menuclose", QString::fromUtf8("关闭"));
    Menu_file->addSeparator();
    MenuImportCsv = add(Menu_file, "MenuImportCsv", QString::fromUtf8("导入 CSV…"));
    MenuExport = add(Menu_file, "MenuExport", QString::fromUtf8("导出…"));
    Menu_file->addSeparator();
    Menuexit = add(Menu_file, "Menuexit", QString::fromUtf8("退出"));
    Menunew->setShortcut(QKeySequence::New);
    Menuopen->setShortcut(QKeySequence::Open);
    Menusave->setShortcut(QKeySequence::Save);
    Menusaveas->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Menuclose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    Menuexit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction *a : {Menunew, Menuopen, Menusave, Menusaveas, Menuclose, Menuexit})
        a->setShortcutContext(Qt::WindowShortcut);

    Menu_tool = addMenu(QString::fromUtf8("工具"));
    Menu_tool->setObjectName(QStringLiteral("Menu_tool"));
    Menusetting = add(Menu_tool, "Menusetting", QString::fromUtf8("设置"));
    Menups2 = add(Menu_tool, "Menups2", QString::fromUtf8("PS2手柄"));
    Menumpu6050 = add(Menu_tool, "Menumpu6050", QString::fromUtf8("跌倒设置"));
    Menunrf24l01 = add(Menu_tool, "Menunrf24l01", QString::fromUtf8("Nrf24L01遥控器设置"));
    MenuRobotProfile = add(Menu_tool, "MenuRobotProfile", QString::fromUtf8("机器人配置…"));
    Menu_tool->addSeparator();
    MenuLang = Menu_tool->addMenu(QString::fromUtf8("语言"));
    MenuLang->setObjectName(QStringLiteral("MenuLang"));
    MenuChinese = add(MenuLang, "MenuChinese", QString::fromUtf8("中文"));
    MenuEnglish = add(MenuLang, "MenuEnglish", QStringLiteral("English"));
    MenuChinese->setCheckable(true);
    MenuEnglish->setCheckable(true);

    Menu_help = addMenu(QString::fromUtf8("帮助"));
    Menu_help->setObjectName(QStringLiteral("Menu_help"));
    Menuhelp = add(Menu_help, "Menuhelp", QString::fromUtf8("帮助"));
    Menuhome = add(Menu_help, "Menuhome", QString::fromUtf8("官网")); // present, does nothing
    MenuUpdate = add(Menu_help, "MenuUpdate", QString::fromUtf8("升级"));
    Menuabout = add(Menu_help, "Menuabout", QString::fromUtf8("关于"));
    Menu_help->addSeparator();
    Menufileguanlian = add(Menu_help, "Menufileguanlian", QString::fromUtf8("关联"));
}

QAction *MainMenu::action(const QString &name) const { return findChild<QAction *>(name); }
