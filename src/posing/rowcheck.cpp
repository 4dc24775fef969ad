/*
 * Checks rows and time texts where they enter the list, and words the refusal. fault() looks for a
 * control character first, then lets the row grammar take the row; only a row it does not take has
 * the text after its first "T" read by timeFault(), so an out-of-range time is named rather than a
 * plain not-a-row fault. firstFault() walks the rows in order and stops at the first fault.
 * describe() and describeTime() turn a result into a catalogue message.
 */
#include "posing/rowcheck.h"

#include "seams/rowgrammar.h"
#include "seams/wireline.h"
#include "shell/messages.h"

namespace RowCheck {

namespace {
QString text(const Messages *messages, const QString &key) {
    const QString t = messages ? messages->GetText(key) : QString();
    // Without a catalogue, or when the catalogue has no text for the key, the key itself is used
    // with four placeholders appended, so the arg() calls that follow still have somewhere to go.
    return t.isEmpty() ? key + QStringLiteral(" %1 %2 %3 %4") : t;
}
} // namespace

Fault timeFault(const QString &timeText) {
    if (WireLine::controlCharAt(timeText) >= 0)
        return Fault::ControlCharacter;
    const QStringView t = QStringView(timeText).trimmed();
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+'))
        ++i;
    // A lone sign or an empty text holds no number and is left to the board.
    if (i >= t.size())
        return Fault::None;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u < u'0' || u > u'9')
            return Fault::None; // not a number: sent as it stands, the wait keeps its value
        // Digits stop adding up once the value is past the limit, so a long run cannot overflow
        // and still reads as too large; e.g. "999999" stops at 99999, which is above 65535.
        if (value <= MaxMoveTimeMs)
            value = value * 10 + (u - u'0');
    }
    // "-0" passes. Any other negative number is a fault, and so is anything above MaxMoveTimeMs.
    return (negative && value != 0) || value > MaxMoveTimeMs ? Fault::MoveTime : Fault::None;
}

Fault fault(const QString &row, RowGrammar::Form form) {
    if (WireLine::controlCharAt(row) >= 0)
        return Fault::ControlCharacter;
    if (RowGrammar::kind(row, form) != RowGrammar::Kind::NotARow)
        return Fault::None;
    // A row the grammar refused may still carry a time, and a time out of range is the more
    // precise message.
    const qsizetype t = row.indexOf(QLatin1Char('T'));
    if (t >= 0 && timeFault(row.mid(t + 1)) == Fault::MoveTime)
        return Fault::MoveTime;
    return Fault::NotARow;
}

Refusal firstFault(const QStringList &rows, RowGrammar::Form form) {
    for (int i = 0; i < rows.size(); ++i)
        if (const Fault f = fault(rows.at(i), form); f != Fault::None)
            return {i, f, rows.at(i)};
    return {};
}

QString describe(const Refusal &refusal, const QString &where, const Messages *messages) {
    const QString shown = WireLine::shown(refusal.text);
    if (refusal.fault == Fault::ControlCharacter)
        return text(messages, QStringLiteral("RowControlChar")).arg(where).arg(refusal.row + 1).arg(shown);
    if (refusal.fault == Fault::NotARow)
        return text(messages, QStringLiteral("RowNotARow")).arg(where).arg(refusal.row + 1).arg(shown);
    // Any fault other than the two above gets the move-time message, the only one that also
    // carries the limit.
    return text(messages, QStringLiteral("RowMoveTime")).arg(where).arg(refusal.row + 1).arg(MaxMoveTimeMs).arg(shown);
}

QString describeTime(Fault fault, const QString &timeText, const Messages *messages) {
    if (fault == Fault::ControlCharacter)
        return text(messages, QStringLiteral("TimeControlChar")).arg(WireLine::shown(timeText));
    return text(messages, QStringLiteral("TimeRange")).arg(MaxMoveTimeMs).arg(WireLine::shown(timeText));
}

} // namespace RowCheck
