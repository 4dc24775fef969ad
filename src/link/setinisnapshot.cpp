/*
 * Fills a settings snapshot from set.ini. It starts from the defaults, so a missing file or key
 * keeps them.
 */
#include "link/setinisnapshot.h"

#include "link/protocol.h"
#include "shell/apppaths.h"
#include "shell/profilefile.h"

// Ps2 gets one default per gamepad key, in the same order, so read() can overwrite it by position.
SetIniSnapshot::SetIniSnapshot() {
    for (const QString &k : Protocol::gamepadKeys())
        Ps2 << defaultFor(k);
}

QString SetIniSnapshot::defaultFor(const QString &ps2Key) {
    return ps2Key == QLatin1String("PS2_L_D") ? QStringLiteral("#GC1") : QStringLiteral("#0GC1");
}

SetIniSnapshot SetIniSnapshot::read(const QString &path) {
    const ProfileFile f(path);
    const QString &s = AppPaths::settingsSection();
    SetIniSnapshot b;
    b.Baud1 = f.readString(s, QStringLiteral("Baud1"), b.Baud1);
    b.Baud2 = f.readString(s, QStringLiteral("Baud2"), b.Baud2);
    const QStringList &keys = Protocol::gamepadKeys();
    for (int i = 0; i < keys.size(); ++i)
        b.Ps2[i] = f.readString(s, keys[i], b.Ps2[i]);
    return b;
}
