#include "posing/cmdrows.h"

#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "seams/rowgrammar.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVector>

#include <limits>

namespace CmdRows {

namespace {
// parseInteger over a view: rows are read in place, without copying each part.
std::optional<int> parseIntegerView(QStringView text) {
    // Nearly every text is a few plain digits, perhaps signed: those are read at once.
    const qsizetype n = text.size();
    const qsizetype first = n > 0 && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (n > first && n - first <= 9) { // nine digits cannot overflow
        int value = 0;
        qsizetype k = first;
        for (; k < n; ++k) {
            const char16_t u = text[k].unicode();
            if (u < u'0' || u > u'9')
                break;
            value = value * 10 + (u - u'0');
        }
        if (k == n)
            return text[0] == u'-' ? -value : value;
    }
    const bool padded = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const QStringView t = padded ? text.trimmed() : text;
    qsizetype i = 0;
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
    return parseIntegerView(text);
}

QString rowNumber(int oneBased) {
    QString text = QString::number(oneBased); // asked for every row on save and every drawn row
    if (text.size() < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString visiblePairs(const ServoModel &channels) {
    QString text;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        if (channels.isVisible(n))
            text += QStringLiteral("#%1P%2").arg(n).arg(channels.pulse(n));
    }
    return text;
}

QString visibleMoveRow(const ServoModel &channels, const QString &timeText) {
    return visiblePairs(channels) + QLatin1Char('T') + timeText;
}

namespace {
// Whether row holds the three-letter word: a search for its first letter, then the other two. Every row of
// a long list is asked this on open, save and drawing, and most rows hold neither first letter.
bool containsWord(QStringView row, const char (&word)[4]) {
    const QLatin1Char first(word[0]);
    for (qsizetype i = row.indexOf(first); i >= 0 && i + 2 < row.size(); i = row.indexOf(first, i + 1))
        if (row[i + 1] == QLatin1Char(word[1]) && row[i + 2] == QLatin1Char(word[2]))
            return true;
    return false;
}
} // namespace

bool isMp3OrLedRow(const QString &row) {
    // Cheap first: most rows of a long list hold neither word.
    if (!containsWord(row, "MP3") && !containsWord(row, "LED"))
        return false;
    const RowGrammar::Kind kind = RowGrammar::kind(row);
    return kind == RowGrammar::Kind::Mp3Play || kind == RowGrammar::Kind::Mp3Pause || kind == RowGrammar::Kind::Led;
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
    return RowGrammar::kind(mp3PlayRow(text.trimmed())) == RowGrammar::Kind::Mp3Play;
}

namespace {

struct Pair {
    QStringView channel;
    QStringView value;
    std::optional<int> channelNumber; // read once: every row of a long file passes here
    std::optional<int> valueNumber;
};

struct ReadRow {
    QVarLengthArray<Pair, 32> pairs; // every "#" n "P" value pair before the time
    QStringView bad;                 // the first "#" segment that is not such a pair, "#" included
    bool hasBad = false;
    bool hasTime = false;
    QStringView time; // the text after the "T" that ended the pairs
};

// Reads "#" n "P" value pairs up to the "T" that starts the time; each value ends at the next "#" or at that
// "T", the last one at the end of the row when there is no time. A "#" segment without "P" is not a pair.
ReadRow readPairs(const QString &row) {
    ReadRow out;
    const QStringView r(row);
    qsizetype pos = r.indexOf(QLatin1Char('#'));
    if (pos < 0)
        return out;
    while (pos < r.size() && r[pos] == QLatin1Char('#')) {
        qsizetype end = pos + 1;
        while (end < r.size() && r[end] != QLatin1Char('#') && r[end] != QLatin1Char('T'))
            ++end;
        const QStringView segment = r.mid(pos + 1, end - pos - 1);
        const qsizetype p = segment.indexOf(QLatin1Char('P'));
        if (p < 0) {
            if (!out.hasBad) {
                out.hasBad = true;
                out.bad = r.mid(pos, end - pos);
            }
        } else {
            Pair pair{segment.left(p), segment.mid(p + 1), std::nullopt, std::nullopt};
            pair.channelNumber = parseIntegerView(pair.channel);
            pair.valueNumber = parseIntegerView(pair.value);
            out.pairs.append(pair);
        }
        pos = end;
    }
    if (pos < r.size()) { // at the "T"
        out.hasTime = true;
        out.time = r.mid(pos + 1);
    }
    return out;
}

bool isChannelZero(const Pair &pair) {
    return pair.channel == QLatin1String("0");
}

// The first part of a row that has no reference to apply: a pair whose channel is not 1..32 (channel 0 is
// dropped, not refused) or whose value is not a whole number, or a "#" segment that is not a pair.
QString unconvertible(const ReadRow &read) {
    if (read.hasBad)
        return read.bad.toString();
    for (const Pair &pair : read.pairs) {
        if (isChannelZero(pair))
            continue;
        if (!pair.channelNumber || !ServoReferenceTable::valid(*pair.channelNumber) || !pair.valueNumber)
            return QLatin1Char('#') + pair.channel.toString() + QLatin1Char('P') + pair.value.toString();
    }
    return QString();
}

bool passesUnchanged(const QString &row, const ReadRow &read) {
    // MP3 and LED rows, and a row without a single pair (a time alone, a typed command such as "#STOP") are
    // not move rows: nothing to convert.
    // (A text that is no row at all passes too: the check where rows come in names it.)
    return containsWord(row, "MP3") || containsWord(row, "LED") || read.pairs.isEmpty();
}

// A row being written: on the stack, copied once into a string of its exact size (the list keeps it).
using RowBuffer = QVarLengthArray<char16_t, 512>;

void appendText(RowBuffer &out, QStringView text) {
    out.append(text.utf16(), text.size());
}

// QString::number without a temporary string per pair.
void appendNumber(RowBuffer &out, qint64 value) {
    char16_t digits[24];
    int n = 24;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[--n] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[--n] = u'-';
    out.append(digits + n, 24 - n);
}

// Rewrites every pair's value with shift(channel); pairs for channel "0" vanish; the time stays as written.
// A row with a part that cannot be converted gives an empty result and ok false: it must never reach the
// board or a file half converted. The empty row becomes "T".
template <typename Shift> QString convertRow(const QString &row, Shift shift, bool *ok) {
    if (ok)
        *ok = true;
    if (row.isEmpty())
        return QStringLiteral("T");
    const ReadRow read = readPairs(row);
    if (passesUnchanged(row, read))
        return row;
    if (!unconvertible(read).isNull()) {
        if (ok)
            *ok = false;
        return QString();
    }
    RowBuffer out;
    out.reserve(row.size() + 12 * read.pairs.size() + 1);
    for (const Pair &pair : read.pairs) {
        if (isChannelZero(pair))
            continue;
        out.append(u'#');
        appendText(out, pair.channel);
        out.append(u'P');
        appendNumber(out, qint64(*pair.valueNumber) + shift(*pair.channelNumber));
    }
    if (read.hasTime) {
        out.append(u'T');
        appendText(out, read.time);
    }
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

} // namespace

QString unconvertiblePart(const QString &row) {
    const ReadRow read = readPairs(row);
    if (row.isEmpty() || passesUnchanged(row, read))
        return QString();
    return unconvertible(read);
}

QString CmdtoXD(const QString &row, const ServoModel &channels, bool *ok) {
    return convertRow(
        row, [&](int n) { return -qint64(channels.reference(n)); }, ok);
}

QString XDtocmd(bool setxd, const QString &row, const ServoModel &channels, const ServoReferenceTable &servocankao,
                bool *ok) {
    return convertRow(
        row, [&](int n) { return qint64(setxd ? servocankao.at(n) : channels.reference(n)); }, ok);
}

std::optional<RowPose> readRowPose(const QString &row) {
    const std::optional<RowGrammar::Move> move = RowGrammar::readMove(row);
    if (!move || move->pairs.isEmpty())
        return std::nullopt;
    RowPose pose;
    pose.pulses.reserve(move->pairs.size());
    for (const RowGrammar::Pair &p : move->pairs)
        pose.pulses.append({p.channel, p.width});
    if (move->hasTime) { // the time as written ("0500" stays so in the time box)
        QStringView time = QStringView(row).mid(row.indexOf(QLatin1Char('T')) + 1);
        pose.time = (time.endsWith(u"\r\n") ? time.chopped(2) : time).toString();
    }
    return pose;
}

std::optional<QString> CmdtoServoPosition(ServoModel &channels, const QString &row, ServoModel::Origin origin) {
    const std::optional<RowPose> pose = readRowPose(row);
    if (!pose)
        return std::nullopt;
    for (const auto &[channel, pulse] : pose->pulses)
        channels.setPulse(channel, pulse, origin);
    return pose->time;
}

std::optional<int> rowTime(const QString &row) {
    const qsizetype t = row.indexOf(QLatin1Char('T'));
    return parseIntegerView(t >= 0 ? QStringView(row).mid(t + 1) : QStringView(row));
}

bool hasEditableTime(const QString &row) {
    const std::optional<RowPose> pose = readRowPose(row);
    return pose && !pose->pulses.isEmpty();
}

QString withRowTime(const QString &row, int ms) {
    const qsizetype t = row.indexOf(QLatin1Char('T'));
    return (t >= 0 ? row.left(t) : row) + QLatin1Char('T') + QString::number(ms);
}

QString withPulse(const QString &row, int channel, int pulse) {
    if (!ServoReferenceTable::valid(channel) || !hasEditableTime(row))
        return row;
    const ReadRow read = readPairs(row);
    const auto offset = [&row](QStringView part) { return qsizetype(part.data() - QStringView(row).data()); };
    const QString value = QString::number(pulse);
    QString out = row;
    bool named = false;
    // From the last pair back, so that earlier offsets stay good.
    for (qsizetype i = read.pairs.size() - 1; i >= 0; --i) {
        const Pair &pair = read.pairs.at(i);
        if (pair.channelNumber != channel)
            continue;
        out.replace(offset(pair.value), pair.value.size(), value);
        named = true;
    }
    if (named)
        return out;
    qsizetype at = read.hasTime ? offset(read.time) - 1 : row.size();
    for (const Pair &pair : read.pairs)
        if (pair.channelNumber && *pair.channelNumber > channel) {
            at = offset(pair.channel) - 1; // its "#"
            break;
        }
    return out.insert(at, QStringLiteral("#%1P%2").arg(channel).arg(value));
}

int rowWait(const QString &row, int previousWait) {
    if (row.contains(QLatin1String("MP3")))
        return 1000;
    return rowTime(row).value_or(previousWait);
}

QStringList pastedRows(const QString &text) {
    QStringList rows;
    const auto lines = QStringView(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QStringView line : lines) {
        QStringView row;
        if (line.contains(u'\t')) {
            for (QStringView cell : line.split(u'\t')) {
                cell = cell.trimmed();
                if (row.isEmpty() && !cell.isEmpty())
                    row = cell;
                if (cell.startsWith(u'#')) {
                    row = cell;
                    break;
                }
            }
        } else {
            row = line.trimmed();
        }
        if (!row.isEmpty())
            rows.append(row.toString());
    }
    return rows;
}

QString compactRow(const QString &row, const std::function<QString(int)> &label) {
    const std::optional<RowPose> pose = readRowPose(row);
    if (!pose || pose->pulses.isEmpty())
        return QString();
    // Only a row written as Add writes it is shortened: anything else in it would be hidden.
    QString canonical, compact;
    for (const auto &[channel, pulse] : pose->pulses) {
        canonical += QStringLiteral("#%1P%2").arg(channel).arg(pulse);
        if (!compact.isEmpty())
            compact += QStringLiteral(" \u00B7 ");
        const QString name = label ? label(channel) : QString();
        compact +=
            (name.isEmpty() ? QStringLiteral("S%1").arg(channel) : name) + QLatin1Char(' ') + QString::number(pulse);
    }
    if (pose->time) {
        const std::optional<int> ms = rowTime(row);
        if (!ms || QString::number(*ms) != *pose->time)
            return QString();
        canonical += QLatin1Char('T') + *pose->time;
    }
    return canonical == row ? compact : QString();
}

} // namespace CmdRows
