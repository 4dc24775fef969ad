#pragma once

#include <QString>
#include <QStringList>

// The snapshot of the board's settings file kept in set.ini: the two board baud rates and the gamepad key map,
// with the defaults a missing key takes. PS2_L_D defaults to "#GC1", as boards have always shipped it.
struct SetIniSnapshot {
    QString Baud1 = QStringLiteral("9600");
    QString Baud2 = QStringLiteral("9600");
    QStringList Ps2; // in Protocol::gamepadKeys() order

    SetIniSnapshot();
    // Reads set.ini (section Config); a missing file gives the defaults.
    static SetIniSnapshot read(const QString &path);
    static QString defaultFor(const QString &ps2Key);
};
