#pragma once

#include <QString>
#include <QStringList>

class ProfileFile;

// Every key of section [Config] of config.ini with its default, read in the order the window applies them.
// A plain value object: the window puts the values into its controls, the CLI takes what it needs.
struct ConfigValues {
    QString User;
    QString Lang;
    QString DelaySendTime = QStringLiteral("10");
    QString TcpHost = QStringLiteral("11.11.11.1");
    QString TcpPort = QStringLiteral("6000");
    QString COM = QStringLiteral("COM6");
    QString Baud = QStringLiteral("9600");
    QString Pitch = QStringLiteral("0"); // 3DOF_Pitch
    QString Roll = QStringLiteral("0");  // 3DOF_Roll
    QString Wu = QStringLiteral("0");    // 3DOF_wu
    bool DonotTipAGF = false;
    bool ServoShowAngle = false;
    QString FileList;
    QString ServoSet;
    QString Baud1 = QStringLiteral("9600");
    QString Baud2 = QStringLiteral("9600");
    QStringList Ps2; // the twelve gamepad keys, in ps2Keys() order
    QString HelpUrl;

    ConfigValues();
    static ConfigValues load(const ProfileFile &file);

    static const QString &section();
    static const QStringList &ps2Keys();
    // "0" means unchecked; any other text, the empty text included, means checked.
    static bool checkedUnlessZero(const QString &value) { return value != QLatin1String("0"); }
    // The board baud rates offered by the radio groups, in the order the rule tests them.
    static const QStringList &boardBaudRates();
    // Index into boardBaudRates() of the button a stored value checks (the last rate it contains), or -1.
    static int boardBaudIndex(const QString &value);
    // The standard panel layout: 8 x 4 grid, all visible, 1500 us, relative 0.
    static QString standardLayout();
    static QString defaultHelpUrl();
};
