/*
 * Implements the board's command-line parsers on top of one bounded digit reader. Each parser
 * moves a byte position forward through the line and gives up at the first byte that breaks the
 * expected shape, so a line either parses to its end or yields nullopt. parseRun and parseEnable
 * share parseRunAt, which requires the number after "GC" to end the line. The file-name helpers
 * only look at the name text and never touch a file.
 */
#include "board/boardcommands.h"

#include <QRegularExpression>

namespace BoardCommands {

namespace {

// Reads a run of decimal digits at pos (at most maxDigits of them, so the value cannot overflow).
// Answers -1 when there is no digit at pos or the run is longer than maxDigits.
qint64 readNumber(const QByteArray &text, int &pos, int maxDigits) {
    // The length check comes before each digit is added, so exactly maxDigits digits are accepted
    // and one more gives -1: with 9, "123456789" reads 123456789 and "1234567890" gives -1. On
    // success pos is left just after the last digit.
    int start = pos;
    qint64 value = 0;
    while (pos < text.size() && text.at(pos) >= '0' && text.at(pos) <= '9') {
        if (pos - start >= maxDigits)
            return -1;
        value = value * 10 + (text.at(pos) - '0');
        ++pos;
    }
    // pos == start means no digit was read. A value read is never negative, so -1 cannot be
    // mistaken for one.
    return pos == start ? -1 : value;
}

// Empty text answers true, because the loop finds nothing to reject.
bool isDigits(const QString &text) {
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A lone "+" or "-" passes too, since the rest after the sign is empty.
bool isSignedDigits(const QString &text) {
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        return isDigits(text.mid(1));
    return isDigits(text);
}

// Trace of "#3GC2": '#' at 0, group 3 ends at pos 2, "GC" matches, count 2 ends at pos 5, which is
// the line size, so Run{3, 2}. "#3GC2x" fails on the trailing byte.
std::optional<Run> parseRunAt(const QByteArray &line, int pos) {
    if (pos >= line.size() || line.at(pos) != '#')
        return std::nullopt;
    ++pos;
    const qint64 group = readNumber(line, pos, 9);
    if (group < 0 || !line.mid(pos).startsWith("GC"))
        return std::nullopt;
    pos += 2;
    const qint64 count = readNumber(line, pos, 9);
    if (count < 0 || pos != line.size())
        return std::nullopt;
    return Run{int(group), int(count)};
}

} // namespace

// Trace of "#5P1620#6P1500T100": target (5, 1620), then (6, 1500), then 'T' and 100 to the end, so
// timeMs is 100. A width is taken as read, 0..99999.
std::optional<Move> parseMove(const QByteArray &line) {
    Move move;
    int pos = 0;
    while (pos < line.size() && line.at(pos) == '#') {
        ++pos;
        // Only two digits are read for a channel, and the range check then rejects "#0P" and
        // "#33P". "#033P" already fails in readNumber.
        const qint64 channel = readNumber(line, pos, 2);
        if (channel < 1 || channel > channelCount || pos >= line.size() || line.at(pos) != 'P')
            return std::nullopt;
        ++pos;
        const qint64 width = readNumber(line, pos, 5);
        if (width < 0)
            return std::nullopt;
        move.targets.append({int(channel), int(width)});
    }
    // The loop only enters on '#', so a line that does not start with '#' has no targets.
    if (move.targets.isEmpty())
        return std::nullopt;
    // Only a "T" time running to the end of the line may follow the last target. Without one,
    // timeMs stays 0.
    if (pos < line.size()) {
        if (line.at(pos) != 'T')
            return std::nullopt;
        ++pos;
        const qint64 time = readNumber(line, pos, 9);
        if (time < 0 || pos != line.size())
            return std::nullopt;
        move.timeMs = int(time);
    }
    return move;
}

std::optional<Run> parseRun(const QByteArray &line) {
    return parseRunAt(line, 0);
}

std::optional<Run> parseEnable(const QByteArray &line) {
    static const QByteArray prefix = "#Enable";
    if (!line.startsWith(prefix))
        return std::nullopt;
    // "#Enable#3GC2" is parsed from the '#' after the prefix, which gives Run{3, 2}.
    return parseRunAt(line, prefix.size());
}

std::optional<Baud> parseBaud(const QByteArray &line) {
    static const QList<int> rates = {9600, 19200, 38400, 57600, 115200};
    // For "#Baud1=115200", byte 5 is the port digit and byte 6 must be '='. A size of at least 8
    // guarantees one byte where a digit can be.
    if (!line.startsWith("#Baud") || line.size() < 8 || line.at(6) != '=')
        return std::nullopt;
    const int port = line.at(5) == '1' ? 1 : line.at(5) == '2' ? 2 : 0;
    int pos = 7;
    const qint64 rate = readNumber(line, pos, 6);
    // A failed read gives -1, which is not in rates, so no separate check is needed. Six digits
    // hold the largest rate.
    if (port == 0 || pos != line.size() || !rates.contains(int(rate)))
        return std::nullopt;
    return Baud{port, int(rate)};
}

// Each command is the text between "#nK" and the next "#(n+1)K" found after it, and the twelfth
// runs to the end of the line. "#PS2#1Ka#2Kb…#12Kl" gives "a" to "l". A command may be empty, and
// it may hold '#' as long as it does not hold the next marker.
std::optional<QStringList> parseKeyMap(const QByteArray &line, const QByteArray &prefix) {
    if (!line.startsWith(prefix))
        return std::nullopt;
    QStringList commands;
    int pos = prefix.size();
    const QByteArray first = "#1K";
    if (line.mid(pos, first.size()) != first)
        return std::nullopt;
    pos += first.size();
    for (int key = 2; key <= 12; ++key) {
        const QByteArray marker = "#" + QByteArray::number(key) + "K";
        const int next = line.indexOf(marker, pos);
        if (next < 0)
            return std::nullopt;
        commands.append(QString::fromLatin1(line.mid(pos, next - pos)));
        pos = next + marker.size();
    }
    commands.append(QString::fromLatin1(line.mid(pos)));
    return commands;
}

std::optional<TiltSettings> parseTilt(const QByteArray &line) {
    static const QByteArray prefix = "#Mpu.1.";
    if (!line.startsWith(prefix))
        return std::nullopt;
    const QString rest = QString::fromLatin1(line.mid(prefix.size()));
    // "-003.+012.05.#0GC1" splits into "-003", "+012", "05", "#0GC1". The parts from the fourth on
    // are joined again with '.', so a command that contains dots is kept whole.
    const QStringList parts = rest.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return std::nullopt;
    TiltSettings tilt;
    tilt.pitch = parts.at(0);
    tilt.roll = parts.at(1);
    tilt.error = parts.at(2);
    tilt.command = parts.mid(3).join(QLatin1Char('.'));
    // Empty pitch, roll or error fields pass these checks, since isDigits answers true on empty
    // text.
    if (!isSignedDigits(tilt.pitch) || !isSignedDigits(tilt.roll) || !isDigits(tilt.error))
        return std::nullopt;
    return tilt;
}

std::optional<QString> fileArgument(const QByteArray &line, const QByteArray &prefix) {
    if (!line.startsWith(prefix))
        return std::nullopt;
    return QString::fromLatin1(line.mid(prefix.size()));
}

bool isSafeFileName(const QString &name) {
    // The length is counted in UTF-8 bytes, not characters. Codes below 0x20 and DEL are rejected
    // in the loop below.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > 255)
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

int groupOfFileName(const QString &name) {
    // No leading zero is allowed and at most nine digits, so toInt cannot overflow: "0.txt" gives
    // 0, while "012.txt" and "1234567890.txt" give -1.
    static const QRegularExpression pattern(QStringLiteral("^(0|[1-9][0-9]{0,8})\\.txt$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

qint64 totalMoveTime(const QList<QByteArray> &rows) {
    qint64 total = 0;
    for (const QByteArray &row : rows) {
        // Rows that are not moves, such as "#3GC2", add nothing, and a move without "T" adds 0.
        if (const std::optional<Move> move = parseMove(row))
            total += move->timeMs;
    }
    return total;
}

} // namespace BoardCommands
