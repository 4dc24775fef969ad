/*
 * Builds the servo panel's pop-up menu and its captions. The constructor adds the entries in a
 * fixed order with separators, each a QAction named after its entry and created without text;
 * retranslate then fills every caption and the two tips. Captions come from servoPanelCaption,
 * which uses the installed catalogue's "cap.<entry>.Text" and otherwise the built-in Chinese text.
 * A language change runs retranslate again, so the captions follow whichever catalogue is
 * installed.
 */
#include "servopanelmenu.h"

#include "posing/posemirror.h"

#include <QEvent>

// qtTrId returns the id itself when no catalogue has an entry for it, so an unchanged id means
// untranslated: for "MenuItem8", getting back "cap.MenuItem8.Text" selects the Chinese fallback.
QString servoPanelCaption(const char *component, const QString &chinese) {
    const QByteArray id = QByteArray("cap.") + component + ".Text";
    const QString text = qtTrId(id.constData());
    return text == QLatin1String(id) ? chinese : text;
}

// Swap leaves the switch through break, so every path reaches a return, including a value outside
// the three cases.
QString mirrorCaption(PoseMirror::Direction direction) {
    switch (direction) {
    case PoseMirror::Direction::LeftToRight:
        return servoPanelCaption("MenuMirrorLR", QString::fromUtf8("镜像：左 → 右"));
    case PoseMirror::Direction::RightToLeft:
        return servoPanelCaption("MenuMirrorRL", QString::fromUtf8("镜像：右 → 左"));
    case PoseMirror::Direction::Swap:
        break;
    }
    return servoPanelCaption("MenuMirrorSwap", QString::fromUtf8("左右互换"));
}

ServoPanelMenu::ServoPanelMenu(QWidget *parent) : QMenu(parent) {
    setObjectName(QStringLiteral("MenuPanel"));
    // The order of these calls and separators is the order the entries appear in the menu.
    MenuItem11 = addEntry("MenuItem11");
    addSeparator();
    MenuItem8 = addEntry("MenuItem8");
    addSeparator();
    MenuItem9 = addEntry("MenuItem9");
    MenuSendPose = addEntry("MenuSendPose");
    addSeparator();
    MenuMirrorLR = addEntry("MenuMirrorLR");
    MenuMirrorRL = addEntry("MenuMirrorRL");
    MenuMirrorSwap = addEntry("MenuMirrorSwap");
    addSeparator();
    MenuArmAllVisible = addEntry("MenuArmAllVisible");
    MenuDisarmAll = addEntry("MenuDisarmAll");
    addSeparator();
    Menu2_Move = addEntry("Menu2_Move");
    // Only the move entry is checkable.
    Menu2_Move->setCheckable(true);
    Menu2_Reset = addEntry("Menu2_Reset");
    addSeparator();
    Menu2_Hexapod = addEntry("Menu2_Hexapod");
    Menu2_17dof = addEntry("Menu2_17dof");
    Menu2_arm = addEntry("Menu2_arm");
    // Must come after every entry exists, because retranslate sets the text of every action
    // member.
    retranslate();
}

// The text stays empty here; retranslate sets it.
QAction *ServoPanelMenu::addEntry(const char *name) {
    QAction *action = addAction(QString());
    action->setObjectName(QLatin1String(name));
    return action;
}

void ServoPanelMenu::retranslate() {
    MenuItem11->setText(servoPanelCaption("MenuItem11", QStringLiteral("加载文件为相对值")));
    MenuItem8->setText(servoPanelCaption("MenuItem8", QStringLiteral("设置为参考状态")));
    MenuItem9->setText(servoPanelCaption("MenuItem9", QStringLiteral("恢复到参考状态")));
    MenuSendPose->setText(servoPanelCaption("MenuSendPose", QString::fromUtf8("发送当前姿态")));
    // The tips use qtTrId directly, with no Chinese fallback.
    MenuSendPose->setToolTip(qtTrId("win.SendPoseTip"));
    MenuMirrorLR->setText(mirrorCaption(PoseMirror::Direction::LeftToRight));
    MenuMirrorRL->setText(mirrorCaption(PoseMirror::Direction::RightToLeft));
    MenuMirrorSwap->setText(mirrorCaption(PoseMirror::Direction::Swap));
    MenuArmAllVisible->setText(servoPanelCaption("MenuArmAllVisible", QString::fromUtf8("录制所有显示的舵机")));
    MenuArmAllVisible->setToolTip(qtTrId("win.TakeArmAllTip"));
    MenuDisarmAll->setText(servoPanelCaption("MenuDisarmAll", QString::fromUtf8("不录制任何舵机")));
    Menu2_Move->setText(servoPanelCaption("Menu2_Move", QStringLiteral("设置面板")));
    Menu2_Reset->setText(servoPanelCaption("Menu2_Reset", QStringLiteral("重置面板")));
    Menu2_Hexapod->setText(servoPanelCaption("Menu2_Hexapod", QStringLiteral("六足机器人布局")));
    Menu2_17dof->setText(servoPanelCaption("Menu2_17dof", QStringLiteral("17DOF人形布局")));
    Menu2_arm->setText(servoPanelCaption("Menu2_arm", QStringLiteral("机械臂布局")));
}

// The base class still handles every event, LanguageChange included.
void ServoPanelMenu::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}
