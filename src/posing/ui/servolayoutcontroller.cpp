#include "posing/ui/servolayoutcontroller.h"

#include "posing/commandeditor.h"
#include "posing/layoutstring.h"
#include "posing/posecommands.h"
#include "posing/presetlayouts.h"
#include "posing/servoreferencetable.h"
#include "posing/ui/servopanel.h"
#include "session/appsettings.h"

ServoLayoutController::ServoLayoutController(ServoPanel &panel, ServoReferenceTable &servocankao, AppSettings &settings,
                                             CommandEditor &editor, Notice eero, QObject *parent)
    : QObject(parent), m_panel(panel), m_servocankao(servocankao), m_settings(settings), m_editor(editor),
      m_eero(std::move(eero)) {
    connect(&panel, &ServoPanel::resetLayoutRequested, this, &ServoLayoutController::Menu2_ResetClick);
    connect(&panel, &ServoPanel::hexapodLayoutRequested, this, &ServoLayoutController::Menu2_HexapodClick);
    connect(&panel, &ServoPanel::humanoidLayoutRequested, this, &ServoLayoutController::Menu2_17dofClick);
    connect(&panel, &ServoPanel::armLayoutRequested, this, &ServoLayoutController::Menu2_armClick);
    connect(&panel, &ServoPanel::setReferenceRequested, this, &ServoLayoutController::MenuItem8Click);
    connect(&panel, &ServoPanel::returnToReferenceRequested, this, &ServoLayoutController::MenuItem9Click);
    connect(&panel, &ServoPanel::layoutSaveRequested, this, &ServoLayoutController::saveLayout);
}

void ServoLayoutController::applyLayout(const QString &text) {
    int missing = 0;
    {
        missing = ServoLayout::XMLtoServoXY(m_panel, m_servocankao, true, text);
    }
    for (int i = 0; i < missing; ++i) {
        if (m_eero)
            m_eero(ServoLayout::eeroText());
    }
}

QString ServoLayoutController::layoutText() const {
    return ServoLayout::ServoXYtoXML(m_panel);
}

void ServoLayoutController::Menu2_ResetClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Reset));
}
void ServoLayoutController::Menu2_HexapodClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Hexapod));
}
void ServoLayoutController::Menu2_17dofClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Humanoid17));
}
void ServoLayoutController::Menu2_armClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Arm));
}

void ServoLayoutController::MenuItem8Click() {
    const QString refer = PoseCommands::setReferState(m_panel);
    m_settings.setReferPosition(refer); // a failure is logged; the pose itself is set
}

void ServoLayoutController::MenuItem9Click() {
    QString line;
    {
        const DonotsendGuard quiet(m_panel);
        line = PoseCommands::returnToReferState(m_panel);
    }
    m_editor.sendLine(line);
}

void ServoLayoutController::saveLayout() {
    m_settings.setServoSet(layoutText()); // a failure is logged; the close path writes the layout again
}
