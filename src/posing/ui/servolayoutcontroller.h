#pragma once

#include "posing/robotprofile.h"

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class CommandEditor;
class ServoModel;
class ServoPanel;
class ServoReferenceTable;
namespace PoseMirror {
enum class Direction;
}

// The servo panel's menu on the core: the four preset layouts, Set to refer State (ReferPosition),
// Returns to refer State (the "T2000" move), mirroring the pose by the robot profile, and the layout string kept
// under ServoSet in config.ini — applied at start, written when move mode is left by a double click and at close
// (layoutText()).
class ServoLayoutController : public QObject {
    Q_OBJECT
public:
    using Notice = std::function<void(const QString &text)>;

    // The menu entries come from panel; the layout and the reference pose are the servo model's.
    ServoLayoutController(ServoPanel &panel, ServoModel &servos, ServoReferenceTable &servocankao, AppSettings &settings,
                          CommandEditor &editor, Notice eero, QObject *parent = nullptr);

    // XMLtoServoXY(true, text) with nothing sent; used at start with the stored ServoSet and by the presets.
    void applyLayout(const QString &text);
    // ServoXYtoXML of the servo model now.
    QString layoutText() const;

    void Menu2_ResetClick();
    void Menu2_HexapodClick();
    void Menu2_17dofClick();
    void Menu2_armClick();
    void MenuItem8Click(); // Set to refer State
    void MenuItem9Click(); // Returns to refer State
    // Mirrors the pose by the robot profile's pairs and sends the pairs as one move line in the time box's
    // time (1000 ms when it holds no usable number): the delayed senders would send only the last channel changed.
    void mirrorPose(PoseMirror::Direction direction);
    void saveLayout();     // ServoSet := layoutText()
    // Sends every visible channel's pulse width as one move line in the time box's time (1000 ms when it holds
    // no usable number): the robot then holds the pose shown.
    void sendPose();

private:
    QString moveTime() const;
    void takePresetProfile(RobotProfile::Preset preset);

    ServoModel &m_servos;
    ServoReferenceTable &m_servocankao;
    AppSettings &m_settings;
    CommandEditor &m_editor; // the "T2000" move goes out through it
    Notice m_eero;
};
