/*
 * Builds the [Config] value object that the window and the command line share. The constructor
 * sets the defaults, including the standard layout, the help link and one gamepad command per
 * gamepad key. load() then reads each key over those defaults, so a key missing from the file
 * keeps its default. The static helpers pass through to the protocol, layout and path tables, so
 * the key names, baud lists and section name come from one place.
 */
#include "session/configvalues.h"

#include "link/protocol.h"
#include "posing/presetlayouts.h"
#include "shell/apppaths.h"
#include "shell/profilefile.h"

// Sizing Ps2 to one entry per key is what lets load() assign v.Ps2[i] by index; every key starts
// with the same command text.
ConfigValues::ConfigValues() : ServoSet(standardLayout()), HelpUrl(defaultHelpUrl()) {
    for (int i = 0; i < ps2Keys().size(); ++i)
        Ps2 << QStringLiteral("#0GC1");
}

const QString &ConfigValues::section() { return AppPaths::settingsSection(); }

const QStringList &ConfigValues::ps2Keys() { return Protocol::gamepadKeys(); }

const QStringList &ConfigValues::boardBaudRates() { return Protocol::boardBaudRates(); }

int ConfigValues::boardBaudIndex(const QString &value) { return Protocol::boardBaudIndex(value); }

QString ConfigValues::standardLayout() { return PresetLayouts::standardLayout(); }

QString ConfigValues::defaultHelpUrl() { return QStringLiteral("https://update.zeltrix.com/help.htm"); }

// Each key is read with the field's current default as its fallback, so a partial or empty file
// yields a fully filled object.
ConfigValues ConfigValues::load(const ProfileFile &f) {
    ConfigValues v;
    const QString &s = section();
    v.User = f.readString(s, QStringLiteral("User"), v.User);
    v.Lang = f.readString(s, QStringLiteral("Lang"), v.Lang);
    v.DelaySendTime = f.readString(s, QStringLiteral("DelaySendTime"), v.DelaySendTime);
    v.TcpHost = f.readString(s, QStringLiteral("TcpHost"), v.TcpHost);
    v.TcpPort = f.readString(s, QStringLiteral("TcpPort"), v.TcpPort);
    v.COM = f.readString(s, QStringLiteral("COM"), v.COM);
    v.Baud = f.readString(s, QStringLiteral("Baud"), v.Baud);
    v.Pitch = f.readString(s, QStringLiteral("3DOF_Pitch"), v.Pitch);
    v.Roll = f.readString(s, QStringLiteral("3DOF_Roll"), v.Roll);
    v.Wu = f.readString(s, QStringLiteral("3DOF_wu"), v.Wu);
    // These flags are read as text with "0" as the fallback, then turned to bool: an absent key
    // gives "0", so false; "1" or an empty value give true.
    v.DonotTipAGF = checkedUnlessZero(f.readString(s, QStringLiteral("DonotTipAGF"), QStringLiteral("0")));
    v.ServoShowAngle = checkedUnlessZero(f.readString(s, QStringLiteral("ServoShowAngle"), QStringLiteral("0")));
    v.FileList = f.readString(s, QStringLiteral("FileList"), v.FileList);
    v.ServoSet = f.readString(s, QStringLiteral("ServoSet"), v.ServoSet);
    v.Baud1 = f.readString(s, QStringLiteral("Baud1"), v.Baud1);
    v.Baud2 = f.readString(s, QStringLiteral("Baud2"), v.Baud2);
    // This relies on the constructor having made Ps2 exactly ps2Keys().size() long; the keys are
    // read in that same order.
    for (int i = 0; i < ps2Keys().size(); ++i)
        v.Ps2[i] = f.readString(s, ps2Keys().at(i), v.Ps2.at(i));
    v.HelpUrl = f.readString(s, QStringLiteral("HelpUrl"), v.HelpUrl);
    return v;
}
