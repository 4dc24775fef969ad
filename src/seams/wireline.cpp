/*
 * Decides whether a line may go to the board. check drops one CR LF and refuses control
 * characters. It then judges a line that begins as a move as a whole move row of the row grammar.
 * Any other line is judged by scanning each embedded "#" digits "P" group for a plain width in the
 * pulse range. messageKey maps a refusal to a message key, and shown escapes text for a log or a
 * message.
 */
#include "seams/wireline.h"

#include "seams/pulserange.h"
#include "seams/rowgrammar.h"

namespace WireLine {

namespace {
bool isControl(char16_t u) {
    // C0 codes, DEL and the C1 range, and the Unicode line and paragraph separators, all count as
    // control characters.
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}
bool isDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

// A move stored inside another command: every "#" digits "P" group, wherever it stands, has a plain width
// of at most four digits inside the servo range.
Refusal embeddedPulses(QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'#')
            continue;
        qsizetype k = i + 1;
        while (k < n && isDigit(text[k].unicode()))
            ++k;
        // A "#" without digits, or digits not followed by "P", is ordinary text and is skipped;
        // "#STOP" and "#3GC1" pass here.
        if (k == i + 1 || k >= n || text[k] != u'P')
            continue;
        ++k;
        // A sign or blank right after "P" is refused outright, because the board could read such a
        // width another way.
        if (k < n && (text[k] == u'+' || text[k] == u'-' || text[k] == u' '))
            return Refusal::MalformedMove;
        const qsizetype digits = k;
        qint64 value = 0;
        while (k < n && isDigit(text[k].unicode())) {
            // Five or more width digits are refused, so "#1P01500" cannot pass as 1500.
            if (k - digits >= RowGrammar::MaxWidthDigits)
                return Refusal::MalformedMove;
            value = value * 10 + (text[k].unicode() - u'0');
            ++k;
        }
        if (k == digits)
            continue; // not a number: no pulse width the board could take
        // For an embedded "#1P3000" the value 3000 is above Max 2500, so the line is refused.
        if (value < PulseRange::Min || value > PulseRange::Max)
            return Refusal::PulseOutOfRange;
    }
    return Refusal::None;
}

Refusal movePulses(QStringView line) {
    const std::optional<RowGrammar::Move> move = RowGrammar::readMove(line);
    if (!move)
        return Refusal::MalformedMove;
    for (const RowGrammar::Pair &p : move->pairs)
        if (p.width < PulseRange::Min || p.width > PulseRange::Max)
            return Refusal::PulseOutOfRange;
    return Refusal::None;
}
} // namespace

qsizetype controlCharAt(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControl(text[i].unicode()))
            return i;
    return -1;
}

Refusal check(QStringView text) {
    const QStringView line = text.endsWith(u"\r\n") ? text.chopped(2) : text;
    if (controlCharAt(line) >= 0)
        return Refusal::ControlCharacter;
    // "#3GC1" does not begin as a move, so it goes to the embedded scan; "#3P1500T200" goes
    // through readMove and its range check.
    return RowGrammar::looksLikeMove(line) ? movePulses(line) : embeddedPulses(line);
}

QString messageKey(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::ControlCharacter:
        return QStringLiteral("LineControlChar");
    case Refusal::PulseOutOfRange:
        return QStringLiteral("LinePulseRange");
    case Refusal::MalformedMove:
        return QStringLiteral("LineMalformedMove");
    }
    return QString();
}

QString shown(QStringView text, int max) {
    QString out;
    qsizetype i = 0;
    // The cut counts output characters, so each escaped character uses two or four of max; the
    // ellipsis is added only when input was left unread.
    for (; i < text.size() && out.size() < max; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (isControl(u))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += text[i];
    }
    if (i < text.size())
        out += QStringLiteral("…");
    return out;
}

} // namespace WireLine
