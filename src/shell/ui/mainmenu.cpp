/*
 * Builds the window's menu bar and gives each entry an access key from a table keyed by object
 * name. Keys are applied when an action is added or changed, on the bar through actionEvent() and
 * in each menu through an event filter that watch() installs once. markAll() catches entries that
 * were named only after they were added.
 */
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QActionEvent>
#include <QHash>
#include <QKeySequence>
#include <QMenu>

namespace {
// Access keys by entry; unique within each menu and on the bar.
const QHash<QString, QChar> &mnemonics() {
    // A letter needs to be unique only among its siblings: 'S' serves both Menusave in the file
    // menu and Menusetting in the tool menu.
    static const QHash<QString, QChar> keys{
        {QStringLiteral("Menu_file"), QLatin1Char('F')},      {QStringLiteral("MenuEdit"), QLatin1Char('E')},
        {QStringLiteral("Menu_tool"), QLatin1Char('T')},      {QStringLiteral("Menu_help"), QLatin1Char('H')},
        {QStringLiteral("Menunew"), QLatin1Char('N')},        {QStringLiteral("Menuopen"), QLatin1Char('O')},
        {QStringLiteral("Menusave"), QLatin1Char('S')},       {QStringLiteral("Menusaveas"), QLatin1Char('A')},
        {QStringLiteral("Menuclose"), QLatin1Char('C')},      {QStringLiteral("Menuexit"), QLatin1Char('X')},
        {QStringLiteral("MenuUndo"), QLatin1Char('U')},       {QStringLiteral("MenuRedo"), QLatin1Char('R')},
        {QStringLiteral("Menusetting"), QLatin1Char('S')},    {QStringLiteral("Menups2"), QLatin1Char('P')},
        {QStringLiteral("Menumpu6050"), QLatin1Char('F')},    {QStringLiteral("Menunrf24l01"), QLatin1Char('N')},
        {QStringLiteral("MenuRobotProfile"), QLatin1Char('R')}, {QStringLiteral("MenuLang"), QLatin1Char('L')},
        {QStringLiteral("MenuChinese"), QLatin1Char('C')},    {QStringLiteral("MenuEnglish"), QLatin1Char('E')},
        {QStringLiteral("Menuhelp"), QLatin1Char('H')},       {QStringLiteral("Menuhome"), QLatin1Char('M')},
        {QStringLiteral("MenuUpdate"), QLatin1Char('U')},     {QStringLiteral("Menuabout"), QLatin1Char('A')},
        {QStringLiteral("Menufileguanlian"), QLatin1Char('S')},
        {QStringLiteral("MenuImportCsv"), QLatin1Char('I')},  {QStringLiteral("MenuExport"), QLatin1Char('E')},
    };
    return keys;
}

bool hasWideCharacters(const QString &text) {
    for (QChar c : text)
        if (c.unicode() >= 0x2E80) // CJK and beyond: the key goes after the text in brackets
            return true;
    return false;
}
} // namespace

QChar MainMenu::mnemonicOf(const QString &name) {
    // An unnamed or unlisted entry gets a null QChar, which withMnemonic() treats as no key.
    return mnemonics().value(name);
}

QString MainMenu::withMnemonic(const QString &text, QChar key) {
    // Any '&' counts as already marked. This ends the ActionChanged loop that setText() starts,
    // and it keeps keys the translated text brings itself.
    if (key.isNull() || text.isEmpty() || text.contains(QLatin1Char('&')))
        return text;
    if (!hasWideCharacters(text)) {
        // The capital first ("Save &As"), then the letter in any case ("E&xit").
        qsizetype at = text.indexOf(key.toUpper());
        if (at < 0)
            at = text.indexOf(key, 0, Qt::CaseInsensitive);
        // For example, "Save As" with 'A' gives "Save &As", and "Exit" with 'X' finds the
        // lower-case x at 1 and gives "E&xit".
        if (at >= 0)
            return text.left(at) + QLatin1Char('&') + text.mid(at);
    }
    // "机器人配置(&R)…": the bracket goes before a closing ellipsis.
    QString base = text, tail;
    for (const QString &ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
        if (base.endsWith(ellipsis)) {
            tail = ellipsis;
            base.chop(ellipsis.size());
            break;
        }
    }
    // A Latin text lacking the letter falls through to here too: "Help" with 'M' becomes
    // "Help(&M)".
    return base + QStringLiteral("(&") + key.toUpper() + QLatin1Char(')') + tail;
}

void MainMenu::mark(QAction *action) {
    if (!action)
        return;
    // A submenu is listed under its QMenu's object name, because the action standing for it on its
    // parent is unnamed.
    const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
    const QString text = action->text();
    const QString marked = withMnemonic(text, mnemonicOf(name));
    if (marked != text)
        action->setText(marked); // raises ActionChanged again, which finds the key in place
}

void MainMenu::watch(QMenu *menu) {
    if (!menu)
        return;
    // The property keeps a menu that is seen again and again from getting more than one filter.
    if (!menu->property("mnemonicWatched").toBool()) {
        menu->setProperty("mnemonicWatched", true);
        menu->installEventFilter(this);
    }
    // Entries named after they were added get their keys here.
    for (QAction *a : menu->actions()) {
        // The recursion reaches nested menus such as the language menu under the tool menu.
        watch(a->menu());
        mark(a);
    }
}

void MainMenu::markAll() {
    for (QAction *a : actions()) {
        watch(a->menu());
        mark(a);
    }
}

void MainMenu::actionEvent(QActionEvent *event) {
    QMenuBar::actionEvent(event);
    // Runs after the base class, so the bar has already taken the action before its text is
    // marked.
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        watch(event->action()->menu());
        mark(event->action());
    }
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        QAction *action = static_cast<QActionEvent *>(event)->action();
        watch(action->menu());
        mark(action);
    }
    return QMenuBar::eventFilter(watched, event);
}

QAction *MainMenu::add(QMenu *menu, const char *name, const QString &text) {
    auto *a = new QAction(text, menu);
    // The name is set before addAction(), so the ActionAdded event already finds the key.
    a->setObjectName(QLatin1String(name));
    menu->addAction(a);
    return a;
}

MainMenu::MainMenu(QWidget *parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuBar1"));
    setNativeMenuBar(false);
    setFixedHeight(24);

    Menu_file = addMenu(QString::fromUtf8("文件"));
    // addMenu() raises ActionAdded before this name exists, so the top menus get their keys only
    // from markAll() at the end.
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
    // Window context keeps these keys working while focus is anywhere in the window, not only in
    // the menu.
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
    // Marks the top menus, which were named after they were added, and walks every submenu.
    markAll();
}

// findChild() searches recursively, so actions inside submenus are found too. It returns null for
// an unknown name.
QAction *MainMenu::action(const QString &name) const { return findChild<QAction *>(name); }
