#pragma once

#include "posing/servomodel.h"

#include <QString>

// Pose commands of the servo panel, as plain text without CR LF. Nothing here sends.
namespace PoseCommands {

// The delayed single-channel send: "#" n "P" pulse "T100".
QString singleChannelMove(const ServoModel &channels, int channel);

// Master slider: every channel, hidden ones too, takes the slider value truncated toward zero, as the user's
// change. The all-channel line sent afterwards is allVisibleMove().
void applyMasterSlider(ServoModel &channels, double sliderValue);
// "#" n "P" pulse for each visible channel, then "T" and the time box text.
QString allVisibleMove(const ServoModel &channels, const QString &timeText);

// Set to refer State: each visible channel's pulse becomes its reference and its relative value 0;
// hidden channels keep theirs (nothing is sent). Answers the reference pulse string ("#1P1500#2P1620") for
// ReferPosition.
QString setReferState(ServoModel &channels);

// Returns to refer State: each visible channel is given its reference as pulse, with no per-channel send;
// answers the line to send, "#" n "P" reference ... "T2000".
QString returnToReferState(ServoModel &channels);

} // namespace PoseCommands
