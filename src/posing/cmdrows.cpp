#include "posing/cmdrows.h"

#include "posing/servochannels.h"
#include "posing/servoreferencetable.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace CmdRows {

namespace {
// parseInteger over a piece of a row, so that reading a row copies nothing.
std::optional<int> parseNumber(QStringView text) {
    const bool blanks = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const QStringView t = blanks ? text.trimmed() : text;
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

} // namespace

std::optional<int> parseInteger(const QString &text) {
    return parseNumber(text);
}

QString rowNumber(int oneBased) {
    QString number = QString::number(oneBased); // every row of a list on screen and in a file passes here
    return oneBased >= 0 && oneBased < 10 ? QLatin1Char('0') + number : number;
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
    // Two character searches and a look at what follows: the library's substring search prepares its needle
    // on every call, which costs more than the search itself, and every row of a long file passes here.
    const auto follows = [&row](QChar first, QLatin1String rest) {
        for (qsizetype i = row.indexOf(first); i >= 0; i = row.indexOf(first, i + 1))
            if (QStringView(row).mid(i + 1).startsWith(rest))
                return true;
        return false;
    };
    return follows(u'M', QLatin1String("P3")) || follows(u'L', QLatin1String("ED"));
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

// Pieces of the row being read: views into it, copied only into the result.
struct Pair {
    QStringView channel;
    QStringView value;
};

struct ReadRow {
    QVarLengthArray<Pair, 32> pairs; // every pair ended by "#" or, the last one, by "T"
    QStringView time;    // the text after the "T" that ended the last pair
};

// Reads "#" n "P" value pairs; each ends at the next "#", the last one at "T". A pair ended by neither,
// and a "#" segment without "P", are dropped. One pass over the row: every row of a long file comes here.
ReadRow readPairs(QStringView row) {
    ReadRow out;
    const QChar *c = row.data();
    const qsizetype size = row.size();
    qsizetype i = 0;
    while (i < size && c[i] != u'#')
        ++i;
    while (i < size) {
        const qsizetype start = ++i; // just after the "#"
        qsizetype p = -1;            // the first "P" of the segment
        while (i < size && c[i] != u'#') {
            if (p < 0 && c[i] == u'P')
                p = i;
            ++i;
        }
        if (p < 0)
            continue;
        const QStringView channel(c + start, p - start);
        if (i < size) { // ended by the next "#"
            out.pairs.append({channel, QStringView(c + p + 1, i - p - 1)});
            continue;
        }
        const QStringView last(c + p + 1, size - p - 1);
        for (qsizetype t = 0; t < last.size(); ++t) {
            if (last[t] == u'T') {
                out.pairs.append({channel, last.left(t)});
                out.time = last.mid(t + 1);
                break;
            }
        }
    }
    return out;
}

// The converted row is written into one buffer, sized for the longest result, and copied once into a
// string of its exact size: every row of a long file passes through, and the list keeps the result.
class RowWriter {
public:
    // Every pair may grow by up to 20 characters (a value of 64 bits with its sign); the rest is copied.
    RowWriter(qsizetype rowSize, qsizetype pairs) : m_buffer(rowSize + 20 * pairs + 1), m_p(m_buffer.data()) {}

    void put(QChar c) { *m_p++ = c; }
    void put(QStringView text) {
        std::copy(text.begin(), text.end(), m_p);
        m_p += text.size();
    }
    void putNumber(qint64 value) {
        char16_t digits[24];
        int n = 0;
        quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
        do {
            digits[n++] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            put(QLatin1Char('-'));
        while (n > 0)
            put(QChar(digits[--n]));
    }
    QString text() const { return QString(m_buffer.constData(), m_p - m_buffer.constData()); }

private:
    QVarLengthArray<QChar, 512> m_buffer;
    QChar *m_p;
};

// A pair's number: the common short run of digits directly, anything else as parseInteger reads it.
std::optional<int> pairNumber(QStringView text) {
    const qsizetype size = text.size();
    if (size == 0 || size > 9)
        return parseNumber(text);
    qsizetype i = text.front() == u'-' ? 1 : 0;
    if (i == size)
        return std::nullopt;
    int value = 0;
    for (; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return parseNumber(text);
        value = value * 10 + (u - u'0');
    }
    return text.front() == u'-' ? -value : value;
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
    RowWriter out(row.size(), read.pairs.size());
    for (const Pair &pair : read.pairs) {
        if (pair.channel == u"0")
            continue;
        const auto channel = pairNumber(pair.channel);
        const auto value = pairNumber(pair.value);
        out.put(QLatin1Char('#'));
        out.put(pair.channel);
        out.put(QLatin1Char('P'));
        if (channel && value && ServoReferenceTable::valid(*channel))
            out.putNumber(qint64(*value) + shift(*channel));
        else
            out.put(pair.value);
    }
    out.put(QLatin1Char('T'));
    out.put(read.time);
    return out.text();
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
