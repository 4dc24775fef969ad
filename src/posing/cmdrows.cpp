#include "posing/cmdrows.h"

#include "posing/servochannels.h"
#include "posing/servoreferencetable.h"

#include <QVector>

#include <limits>

namespace CmdRows {

std::optional<int> parseInteger(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const ushort u = t[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

QString rowNumber(int oneBased) {
    return QStringLiteral("%1").arg(oneBased, 2, 10, QLatin1Char('0'));
}

QString visiblePairs(const ServoChannels &channels) {
    QString text;
    for (int n = 1; n <= ServoChannels::Count; ++n) {
        if (channels.isVisible(n))
            text += QStringLiteral("#%1P%2").arg(n).arg(channels.pulse(n));
    }
    return text;
}

QString visibleMoveRow(const ServoChannels &channels, const QString &timeText) {
    return visiblePairs(channels) + QLatin1Char('T') + timeText;
}

bool isMp3OrLedRow(const QString &row) {
    return row.contains(QLatin1String("MP3")) || row.contains(QLatin1String("LED"));
}

QString mp3PlayRow(const QString &soundNumber) {
    return QStringLiteral("#MP3=") + soundNumber;
}
QString mp3PauseRow() {
    return QStringLiteral("#MP3-Pause");
}

QString ledRow(bool left, bool right) {
    return QStringLiteral("#LED-L%1#LED-R%2").arg(left ? 1 : 0).arg(right ? 1 : 0);
}

QString ledCommand(bool leftSide, bool pressed) {
    return QStringLiteral("#LED-%1%2").arg(leftSide ? QLatin1Char('L') : QLatin1Char('R')).arg(pressed ? 1 : 0);
}

QString stopCommand() {
    return QStringLiteral("#STOP");
}

bool acceptsTypedChar(QChar c) {
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || u < 0x20 || u == 0x7f;
}

bool soundNumberValid(const QString &text) {
    return text.trimmed().size() == 4;
}

namespace {

struct Pair {
    QString channel;
    QString value;
};

struct ReadRow {
    QVector<Pair> pairs; // every pair ended by "#" or, the last one, by "T"
    QString time;        // the text after the "T" that ended the last pair
};

// Reads "#" n "P" value pairs; each ends at the next "#", the last one at "T". A pair ended by neither,
// and a "#" segment without "P", are dropped.
ReadRow readPairs(const QString &row) {
    ReadRow out;
    int hash = row.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return out;
    QString rest = row.mid(hash + 1);
    while (true) {
        const int p = rest.indexOf(QLatin1Char('P'));
        hash = rest.indexOf(QLatin1Char('#'));
        if (p < 0 || (hash >= 0 && hash < p)) {
            if (hash < 0)
                break;
            rest = rest.mid(hash + 1);
            continue;
        }
        Pair pair{rest.left(p), QString()};
        rest = rest.mid(p + 1);
        hash = rest.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            pair.value = rest.left(hash);
            out.pairs.append(pair);
            rest = rest.mid(hash + 1);
            continue;
        }
        const int t = rest.indexOf(QLatin1Char('T'));
        if (t >= 0) {
            pair.value = rest.left(t);
            out.pairs.append(pair);
            out.time = rest.mid(t + 1);
        }
        break;
    }
    return out;
}

// Rewrites every pair's value with shift(channel); pairs for channel "0" vanish. A pair whose channel is
// not 1..32 or whose value is not a number has no reference to apply and is kept as written.
// A row without a single readable pair (a command typed in the editor) is returned unchanged, so that
// saving never turns it into something else; the empty row becomes "T".
template <typename Shift> QString convertRow(const QString &row, Shift shift) {
    if (isMp3OrLedRow(row))
        return row;
    const ReadRow read = readPairs(row);
    if (read.pairs.isEmpty() && !row.isEmpty())
        return row;
    QString out;
    for (const Pair &pair : read.pairs) {
        if (pair.channel == QLatin1String("0"))
            continue;
        const auto channel = parseInteger(pair.channel);
        const auto value = parseInteger(pair.value);
        out += QLatin1Char('#') + pair.channel + QLatin1Char('P');
        if (channel && value && ServoReferenceTable::valid(*channel))
            out += QString::number(qint64(*value) + shift(*channel));
        else
            out += pair.value;
    }
    return out + QLatin1Char('T') + read.time;
}

} // namespace

QString CmdtoXD(const QString &row, const ServoChannels &channels) {
    return convertRow(row, [&](int n) { return -qint64(channels.reference(n)); });
}

QString XDtocmd(bool setxd, const QString &row, const ServoChannels &channels, const ServoReferenceTable &servocankao) {
    return convertRow(row, [&](int n) { return qint64(setxd ? servocankao.at(n) : channels.reference(n)); });
}

std::optional<QString> CmdtoServoPosition(ServoChannels &channels, const QString &row) {
    if (isMp3OrLedRow(row) || !row.contains(QLatin1Char('P')) || !row.contains(QLatin1Char('#')))
        return std::nullopt;
    QString temp = row;
    std::optional<QString> time;
    const int t = temp.indexOf(QLatin1Char('T'));
    if (t >= 0) {
        time = temp.mid(t + 1);
        temp.truncate(t);
    }
    while (true) {
        const int hash = temp.indexOf(QLatin1Char('#'));
        if (hash < 0)
            break;
        temp.remove(0, hash + 1);
        const int p = temp.indexOf(QLatin1Char('P'));
        if (p < 0)
            break;
        const QString channelText = temp.left(p);
        temp.remove(0, p + 1);
        const int next = temp.indexOf(QLatin1Char('#'));
        const QString pulseText = next >= 0 ? temp.left(next) : temp.left(10);
        const auto channel = parseInteger(channelText);
        const auto pulse = parseInteger(pulseText);
        // A pulse text that is not a number leaves that channel where it is.
        if (channel && pulse && ServoReferenceTable::valid(*channel))
            channels.setPulse(*channel, *pulse);
    }
    return time;
}

std::optional<int> rowTime(const QString &row) {
    const int t = row.indexOf(QLatin1Char('T'));
    return parseInteger(t >= 0 ? row.mid(t + 1) : row);
}

} // namespace CmdRows
