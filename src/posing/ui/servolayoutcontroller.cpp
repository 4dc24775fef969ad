/*
 * Turns the servo panel's menu requests into changes on the servo model and into lines sent
 * through the command editor. Preset layouts are applied through ServoLayout's XML reading, and
 * three of them also put their robot profile in use through ProfileKeeper while the profile in use
 * is still a stock one. Mirroring and sending the pose each send one move line timed by moveTime
 * from the editor's time text. The reference pose and the layout string are written to
 * AppSettings.
 */
#include "posing/ui/servolayoutcontroller.h"

#include "posing/cmdrows.h"
#include "posing/commandeditor.h"
#include "posing/layoutstring.h"
#include "posing/posecommands.h"
#include "posing/posemirror.h"
#include "posing/presetlayouts.h"
#include "posing/servomodel.h"
#include "posing/rowcheck.h"
#include "posing/servoreferencetable.h"
#include "posing/ui/servopanel.h"
#include "session/appsettings.h"
#include "session/profilekeeper.h"

ServoLayoutController::ServoLayoutController(ServoPanel &panel, ServoModel &servos, ServoReferenceTable &servocankao,
                                             AppSettings &settings, CommandEditor &editor, Notice eero, QObject *parent)
    : QObject(parent), m_servos(servos), m_servocankao(servocankao), m_settings(settings), m_editor(editor),
      m_eero(std::move(eero)) {
    connect(&panel, &ServoPanel::resetLayoutRequested, this, &ServoLayoutController::Menu2_ResetClick);
    connect(&panel, &ServoPanel::hexapodLayoutRequested, this, &ServoLayoutController::Menu2_HexapodClick);
    connect(&panel, &ServoPanel::humanoidLayoutRequested, this, &ServoLayoutController::Menu2_17dofClick);
    connect(&panel, &ServoPanel::armLayoutRequested, this, &ServoLayoutController::Menu2_armClick);
    connect(&panel, &ServoPanel::setReferenceRequested, this, &ServoLayoutController::MenuItem8Click);
    connect(&panel, &ServoPanel::returnToReferenceRequested, this, &ServoLayoutController::MenuItem9Click);
    connect(&panel, &ServoPanel::sendPoseRequested, this, &ServoLayoutController::sendPose);
    connect(&panel, &ServoPanel::mirrorLeftToRightRequested, this,
            [this] { mirrorPose(PoseMirror::Direction::LeftToRight); });
    connect(&panel, &ServoPanel::mirrorRightToLeftRequested, this,
            [this] { mirrorPose(PoseMirror::Direction::RightToLeft); });
    connect(&panel, &ServoPanel::swapSidesRequested, this, [this] { mirrorPose(PoseMirror::Direction::Swap); });
    connect(&panel, &ServoPanel::layoutSaveRequested, this, &ServoLayoutController::saveLayout);
}

void ServoLayoutController::applyLayout(const QString &text) {
    // XMLtoServoXY answers a count, and m_eero is called with eeroText once for each; with no
    // m_eero set, nothing is reported.
    const int missing = ServoLayout::XMLtoServoXY(m_servos, m_servocankao, true, text);
    for (int i = 0; i < missing; ++i) {
        if (m_eero)
            m_eero(ServoLayout::eeroText());
    }
}

QString ServoLayoutController::layoutText() const {
    return ServoLayout::ServoXYtoXML(m_servos);
}

// The Reset layout leaves the robot profile as it is; only the three other presets also take their
// profile.
void ServoLayoutController::Menu2_ResetClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Reset));
}
void ServoLayoutController::Menu2_HexapodClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Hexapod));
    takePresetProfile(RobotProfile::Preset::Hexapod);
}
void ServoLayoutController::Menu2_17dofClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Humanoid17));
    takePresetProfile(RobotProfile::Preset::Humanoid17);
}
void ServoLayoutController::Menu2_armClick() {
    applyLayout(PresetLayouts::layout(PresetLayouts::Preset::Arm));
    takePresetProfile(RobotProfile::Preset::Arm);
}

void ServoLayoutController::takePresetProfile(RobotProfile::Preset preset) {
    // A preset layout brings its joint names and left/right pairs, unless the user's own profile is in use; the
    // preset is kept for the next start as any profile in use is.
    ProfileKeeper keeper(m_servos, m_settings);
    // A recorded path that is not the keeper's own copy is a file the user chose, so it is never
    // replaced here.
    const QString recorded = m_settings.robotProfile();
    if (!recorded.isEmpty() && !keeper.isKeptCopy(recorded))
        return;
    const RobotProfile &current = m_servos.profile();
    // Only a default profile or one exactly equal to a preset is swapped; a profile edited into
    // anything else stays, even when it lives in a kept copy.
    const bool ours = current.isDefault() || current == RobotProfile::preset(RobotProfile::Preset::Hexapod) ||
                      current == RobotProfile::preset(RobotProfile::Preset::Humanoid17) ||
                      current == RobotProfile::preset(RobotProfile::Preset::Arm);
    QString error;
    // An empty file path is passed, so the preset is not tied to a file; a failure to keep it is
    // only logged and the layout already applied stays.
    if (ours && !keeper.use(RobotProfile::preset(preset), QString(), &error))
        qWarning("robot profile not kept: %s", qPrintable(error));
}

void ServoLayoutController::MenuItem8Click() {
    const QString refer = PoseCommands::setReferState(m_servos);
    m_settings.setReferPosition(refer); // a failure is logged; the pose itself is set
}

void ServoLayoutController::MenuItem9Click() {
    m_editor.sendLine(PoseCommands::returnToReferState(m_servos));
}

void ServoLayoutController::mirrorPose(PoseMirror::Direction direction) {
    // A played row's kind of change: its line goes out by itself, not through the delayed senders.
    const QList<int> touched = PoseMirror::mirrorPose(m_servos, direction, ServoModel::Playback);
    // With no channel touched, nothing is sent.
    if (touched.isEmpty())
        return;
    m_editor.sendLine(PoseMirror::moveLine(m_servos, touched, moveTime()));
}

// The time text must parse as an integer from 0 to RowCheck::MaxMoveTimeMs: "750" gives "750",
// while an empty text, "abc", "-5" or anything above the limit gives "1000".
QString ServoLayoutController::moveTime() const {
    const auto ms = CmdRows::parseInteger(m_editor.timeText());
    const bool usable = ms && *ms >= 0 && *ms <= RowCheck::MaxMoveTimeMs;
    return usable ? QString::number(*ms) : QStringLiteral("1000");
}

void ServoLayoutController::sendPose() {
    const QString line = PoseCommands::allVisibleMove(m_servos, moveTime());
    if (line.contains(QLatin1Char('P'))) // no visible channel: nothing to send
        m_editor.sendLine(line);
}

void ServoLayoutController::saveLayout() {
    m_settings.setServoSet(layoutText()); // a failure is logged; the close path writes the layout again
}
