#pragma once

#include <QString>
#include <QVector>

class ServoModel;
class ServoReferenceTable;

// The layout string: per channel "#" n "SV" v "X" x "Y" y "P" p "D" d, no separators. It records place,
// visibility, pulse width p and relative value d of each channel, so p - d is the reference pulse width.
namespace ServoLayout {

struct Entry {
    QString channelText; // as written; names no channel unless it is 1..32
    bool visible = true; // hidden only when the text after "V" is exactly "0"
    int x = 0;
    int y = 0;
    int pulse = 0;
    bool hasRelative = false; // the entry carries its "D" field
    int relative = 0;

    int channel() const; // 1..32, or 0 when the text names no channel
};

// Splits a layout string into its entries, one per "#". A field that is not a whole number takes the
// value of the same field in the entry before (0 in the first entry). The last field of the last entry is
// read from its first 10 characters.
QVector<Entry> parse(const QString &text);

// ServoXYtoXML: the layout string of the 32 channels, in channel order.
QString ServoXYtoXML(const ServoModel &channels);

// XMLtoServoXY: applies a layout string as a File change (nothing is sent). Each entry naming a channel sets its
// visibility and place; then
//   setxd true:  reference := p - d, pulse := p, Servocankao[n] := the reference as the channel holds it;
//   setxd false: pulse := p - d, Servocankao[n] := p - d; the reference stays.
// With setxd true the relative value is left at pulse - reference. Entries without "D" keep their pulse
// width; answers how many there were, each of which the window announces with eeroText().
// A reference p - d outside 500..2500 is clamped into it (rows are made absolute against it, so it must be a
// pulse width the servos take); the channels where that happened are appended to *clamped.
int XMLtoServoXY(ServoModel &channels, ServoReferenceTable &servocankao, bool setxd, const QString &temp,
                 QVector<int> *clamped = nullptr);

// The text of the plain message box raised once per entry without "D" (not from the message catalogue).
inline QString eeroText() {
    return QStringLiteral("eero");
}

} // namespace ServoLayout
