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
    QVector<Pair> pairs; // every "#" n "P" value pair before the time
    QString bad;         // the first "#" segment that is not such a pair, when there is one
    bool hasTime = false;
    QString time;        // the text after the "T" that ended the pairs
};

// Reads "#" n "P" value pairs up to the "T" that starts the time; each value ends at the next "#" or at that
// "T", the last one at the end of the row when there is no time. A "#" segment without "P" is not a pair.
ReadRow readPairs(const QString &row) {
    ReadRow out;
    int pos = row.indexOf(QLatin1Char('#'));
    if (pos < 0)
        return out;
    while (pos < row.size() && row.at(pos) == QLatin1Char('#')) {
        int end = pos + 1;
        while (end < row.size() && row.at(end) != QLatin1Char('#') && row.at(end) != QLatin1Char('T'))
            ++end;
        const QString segment = row.mid(pos + 1, end - pos - 1);
        const int p = segment.indexOf(QLatin1Char('P'));
        if (p < 0) {
            if (out.bad.isNull())
                out.bad = QLatin1Char('#') + segment;
        } else {
            out.pairs.append({segment.left(p), segment.mid(p + 1)});
        }
        pos = end;
    }
    if (pos < row.size()) { // at the "T"
        out.hasTime = true;
        out.time = row.mid(pos + 1);
    }
    return out;
}

// The first part of a row that has no reference to apply: a pair whose channel is not 1..32 (channel 0 is
// dropped, not refused) or whose value is not a whole number, or a "#" segment that is not a pair.
QString unconvertible(const ReadRow &read) {
    if (!read.bad.isNull())
        return read.bad;
    for (const Pair &pair : read.pairs) {
        if (pair.channel == QLatin1String("0"))
            continue;
        const auto channel = parseInteger(pair.channel);
        if (!channel || !ServoReferenceTable::valid(*channel) || !parseInteger(pair.value))
            return QLatin1Char('#') + pair.channel + QLatin1Char('P') + pair.value;
    }
    return QString();
}

bool passesUnchanged(const QString &row, const ReadRow &read) {
    // MP3 and LED rows, and a row without a single pair (a time alone, a typed command such as "#STOP") are
    // not move rows: nothing to convert.
    return isMp3OrLedRow(row) || read.pairs.isEmpty();
}

// Rewrites every pair's value with shift(channel); pairs for channel "0" vanish; the time stays as written.
// A row with a part that cannot be converted gives an empty result and ok false: it must never reach the
// board or a file half converted. The empty row becomes "T".
template <typename Shift> QString convertRow(const QString &row, Shift shift, bool *ok) {
    if (ok)
        *ok = true;
    const ReadRow read = readPairs(row);
    if (row.isEmpty())
        return QStringLiteral("T");
    if (passesUnchanged(row, read))
        return row;
    if (!unconvertible(read).isNull()) {
        if (ok)
            *ok = false;
        return QString();
    }
    QString out;
    for (const Pair &pair : read.pairs) {
        if (pair.channel == QLatin1String("0"))
            continue;
        const int channel = *parseInteger(pair.channel);
        const int value = *parseInteger(pair.value);
        out += QLatin1Char('#') + pair.channel + QLatin1Char('P') + QString::number(qint64(value) + shift(channel));
    }
    if (read.hasTime)
        out += QLatin1Char('T') + read.time;
    return out;
}

} // namespace

QString unconvertiblePart(const QString &row) {
    const ReadRow read = readPairs(row);
    if (row.isEmpty() || passesUnchanged(row, read))
        return QString();
    return unconvertible(read);
}

QString CmdtoXD(const QString &row, const ServoChannels &channels, bool *ok) {
    return convertRow(row, [&](int n) { return -qint64(channels.reference(n)); }, ok);
}

QString XDtocmd(bool setxd, const QString &row, const ServoChannels &channels, const ServoReferenceTable &servocankao,
                bool *ok) {
    return convertRow(row, [&](int n) { return qint64(setxd ? servocankao.at(n) : channels.reference(n)); }, ok);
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
