#include "seams/wireline.h"

#include "seams/pulserange.h"

namespace WireLine {

namespace {
bool isControl(char16_t u) {
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}
bool isDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

// Every "#" digits "P" digits group, wherever it stands (a move row, or a move inside a key-map command).
bool pulsesInRange(QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'#')
            continue;
        qsizetype k = i + 1;
        while (k < n && isDigit(text[k].unicode()))
            ++k;
        if (k == i + 1 || k >= n || text[k] != u'P')
            continue;
        ++k;
        while (k < n && text[k] == u' ')
            ++k;
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            ++k;
        const qsizetype digits = k;
        qint64 value = 0;
        while (k < n && isDigit(text[k].unicode())) {
            if (value <= PulseRange::Max)
                value = value * 10 + (text[k].unicode() - u'0');
            ++k;
        }
        if (k == digits)
            continue; // not a number: no pulse width the board could take
        const bool negative = text[digits - 1] == u'-';
        if (negative || value < PulseRange::Min || value > PulseRange::Max)
            return false;
    }
    return true;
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
    if (!pulsesInRange(line))
        return Refusal::PulseOutOfRange;
    return Refusal::None;
}

QString shown(QStringView text, int max) {
    QString out;
    qsizetype i = 0;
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
