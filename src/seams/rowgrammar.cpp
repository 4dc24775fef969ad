/*
 * Parses and classifies action-list rows by scanning characters by hand. readNumber reads bounded
 * digit runs; readMove builds a Move of channel and width pairs with an optional time; kind sorts
 * a row into MP3, LED, move or not a row, and leaves the move case to readMove. writeMove turns a
 * Move back into text. holdsPair and looksLikeMove are looser scans for a "#" digits "P" pattern
 * and never build a Move.
 */
#include "seams/rowgrammar.h"

namespace RowGrammar {

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads 1..maxDigits digits at i; -1 when there is no digit or the run is longer.
int readNumber(QStringView text, qsizetype &i, int maxDigits) {
    const qsizetype start = i;
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        // The limit is checked before a digit is added, so with maxDigits 2 the text "123" gives
        // -1 at its third digit rather than 12. The bounded run also keeps value far from int
        // overflow.
        if (i - start >= maxDigits)
            return -1;
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // When i has not moved there was no digit, so "#P500" fails at the channel read.
    return i == start ? -1 : value;
}

QStringView withoutLineEnd(QStringView row) {
    return row.endsWith(u"\r\n") ? row.chopped(2) : row;
}

bool isLedPart(QStringView text, char16_t side) {
    return text.size() == 7 && text.startsWith(u"#LED-") && text[5] == side && (text[6] == u'0' || text[6] == u'1');
}
} // namespace

std::optional<Move> readMove(QStringView text, Form form) {
    const QStringView row = withoutLineEnd(text);
    Move move;
    if (row.isEmpty())
        return move; // an empty row (a blank line of a text import): a wait of the row before's time
    qsizetype i = 0;
    while (i < row.size() && row[i] == u'#') {
        ++i;
        const int channel = readNumber(row, i, MaxChannelDigits);
        // Relative rows may name channel 0, while absolute rows start at channel 1.
        const int lowest = form == Form::Relative ? 0 : 1;
        if (channel < lowest || channel > Channels || i >= row.size() || row[i] != u'P')
            return std::nullopt;
        ++i;
        int sign = 1;
        // A sign is taken only in relative form; in absolute form a "-" stays in place and the
        // width read that follows finds no digit and refuses the row.
        if (form == Form::Relative && i < row.size() && (row[i] == u'-' || row[i] == u'+'))
            sign = row[i++] == u'-' ? -1 : 1;
        const int width = readNumber(row, i, MaxWidthDigits);
        // A row is capped at 4 * Channels = 128 pairs; a longer run of pairs is refused instead of
        // growing pairs without bound.
        if (width < 0 || move.pairs.size() >= 4 * Channels)
            return std::nullopt;
        move.pairs.append({channel, sign * width});
    }
    // Whatever follows the last pair must begin with "T"; any other character makes the text not a
    // row.
    if (i < row.size()) {
        if (row[i] != u'T')
            return std::nullopt;
        ++i;
        move.hasTime = true;
        if (i < row.size()) {
            move.timeMs = readNumber(row, i, MaxTimeDigits);
            // The time must end the row, so "T500x" is refused, and "T70000" is refused because it
            // is above MaxTimeMs. A bare trailing "T" leaves hasTime true with timeMs -1.
            if (move.timeMs < 0 || move.timeMs > MaxTimeMs || i != row.size())
                return std::nullopt;
        }
    }
    return move;
}

QString writeMove(const Move &move) {
    QString out;
    out.reserve(move.pairs.size() * 8 + 7);
    for (const Pair &p : move.pairs) { // (a relative width keeps its minus)
        out += u'#';
        out += QString::number(p.channel);
        out += u'P';
        out += QString::number(p.width);
    }
    if (move.hasTime) {
        out += u'T';
        if (move.timeMs >= 0)
            out += QString::number(move.timeMs);
    }
    return out;
}

Kind kind(QStringView text, Form form) {
    const QStringView row = withoutLineEnd(text);
    // A play row is exactly "#MP3=" and four characters, each above blank, below DEL and not "#",
    // so no second command can follow it.
    if (row.startsWith(u"#MP3=")) {
        if (row.size() != 9)
            return Kind::NotARow;
        for (qsizetype i = 5; i < 9; ++i) {
            const char16_t u = row[i].unicode();
            if (u <= 0x20 || u >= 0x7f || u == u'#')
                return Kind::NotARow;
        }
        return Kind::Mp3Play;
    }
    if (row == u"#MP3-Pause")
        return Kind::Mp3Pause;
    if (row.startsWith(u"#LED-")) {
        if (isLedPart(row, u'L') || isLedPart(row, u'R'))
            return Kind::Led;
        // The combined form is "#LED-L" b followed directly by "#LED-R" b, 14 characters in all;
        // the reversed order is not a row.
        if (row.size() == 14 && isLedPart(row.left(7), u'L') && isLedPart(row.mid(7), u'R'))
            return Kind::Led;
        return Kind::NotARow;
    }
    return readMove(row, form) ? Kind::Move : Kind::NotARow;
}

bool isMoveWithPairs(QStringView row) {
    const std::optional<Move> move = readMove(row);
    return move && !move->pairs.isEmpty();
}

bool holdsPair(QStringView text) {
    // Every "#" is tried in turn. Unlike looksLikeMove, the pair may stand anywhere in the text,
    // and nothing needs to follow the "P".
    for (qsizetype i = text.indexOf(u'#'); i >= 0; i = text.indexOf(u'#', i + 1)) {
        qsizetype k = i + 1;
        while (k < text.size() && isDigit(text[k]))
            ++k;
        if (k > i + 1 && k < text.size() && text[k] == u'P')
            return true;
    }
    return false;
}

bool looksLikeMove(QStringView text) {
    if (text.size() < 3 || text[0] != u'#' || !isDigit(text[1]))
        return false;
    qsizetype k = 2;
    while (k < text.size() && isDigit(text[k]))
        ++k;
    // For "#12P" the scan stops at k = 3, which holds "P", so it is true even though no width
    // follows.
    return k < text.size() && text[k] == u'P';
}

} // namespace RowGrammar
