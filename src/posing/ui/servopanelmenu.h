#pragma once

#include <QMenu>

namespace PoseMirror {
enum class Direction;
}

// The servo panel's pop-up menu MenuPanel. Each entry is a QAction named as the entry; the panel turns
// their triggers into its own signals.
class ServoPanelMenu : public QMenu {
    Q_OBJECT
public:
    explicit ServoPanelMenu(QWidget *parent = nullptr);

    QAction *MenuItem11; // Load file as the relative value
    QAction *MenuItem8;  // Set to refer State
    QAction *MenuItem9;  // Returns to refer State
    QAction *MenuSendPose;   // the whole visible pose to the robot as one move
    QAction *MenuMirrorLR;   // Mirror left -> right
    QAction *MenuMirrorRL;   // Mirror right -> left
    QAction *MenuMirrorSwap; // Swap sides
    QAction *MenuArmAllVisible; // every shown servo is recorded by the next take
    QAction *MenuDisarmAll;     // no servo is
    QAction *Menu2_Move; // move mode; checked while on
    QAction *Menu2_Reset;
    QAction *Menu2_Hexapod;
    QAction *Menu2_17dof;
    QAction *Menu2_arm;

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

private:
    QAction *addEntry(const char *name);
};

// The caption of a component from the installed catalogue ("cap.<component>.Text"), or the Chinese text when no
// catalogue is installed.
QString servoPanelCaption(const char *component, const QString &chinese);
// The caption of a mirror entry; the command grid's menu shows the same three.
QString mirrorCaption(PoseMirror::Direction direction);
