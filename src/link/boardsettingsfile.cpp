/*
 * Holds the board settings read from a profile file: two baud strings and one gamepad command per
 * PS2 key, each keeping its default when the file lacks it.
 */
#include "link/boardsettingsfile.h"

#include "shell/configvalues.h"
#include "shell/profilefile.h"

BoardSettingsFile::BoardSettingsFile() {
    for (const QString &k : ConfigValues::ps2Keys())
        Ps2 << defaultFor(k);
}

QString BoardSettingsFile::defaultFor(const QString &ps2Key) {
    return ps2Key == QLatin1String("PS2_L_D") ? QStringLiteral("#GC1") : QStringLiteral("#0GC1");
}

BoardSettingsFile BoardSettingsFile::read(const QString &path) {
    const ProfileFile f(path);
    const QString &s = ConfigValues::section();
    BoardSettingsFile b;
    b.Baud1 = f.readString(s, QStringLiteral("Baud1"), b.Baud1);
    b.Baud2 = f.readString(s, QStringLiteral("Baud2"), b.Baud2);
    const QStringList &keys = ConfigValues::ps2Keys();
    // The constructor filled Ps2 in key order, so index i matches keys[i].
    for (int i = 0; i < keys.size(); ++i)
        b.Ps2[i] = f.readString(s, keys[i], b.Ps2[i]);
    return b;
}
