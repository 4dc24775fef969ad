#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The board's settings file desktop.ini: plain "Key=value" lines, no section header, CR LF line ends. The
// workbench reads it back line by line and puts "[Config]" in front, so a section header here would be
// repeated. Lines are kept as bytes in their order; setting a key replaces its line or appends one.
class BoardSettingsFile {
public:
    static const QStringList &gamepadKeys(); // PS2_L_U .. PS2_R_2, in the order of the key map
    static QStringList remoteKeys();         // Nrf24L01 .. Nrf24L12
    static BoardSettingsFile defaults();     // Baud1, Baud2 at 9600 and every gamepad key at "#0GC1"

    static BoardSettingsFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    const QList<QByteArray> &lines() const { return m_lines; }
    // The value of key (case-insensitive), or def when the key is missing.
    QString value(const QString &key, const QString &def = QString()) const;
    void setValue(const QString &key, const QString &value);

private:
    int indexOf(const QString &key) const;
    QList<QByteArray> m_lines;
};
