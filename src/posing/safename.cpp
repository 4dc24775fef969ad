/*
 * Drops control, format, separator and lone-surrogate code points from a name, then trims its
 * ends. A surrogate pair is judged by the code point it forms, and the pair is kept or dropped
 * whole.
 */
#include "posing/safename.h"

namespace SafeName {

bool dropped(char32_t u) {
    if (u == 0x200C || u == 0x200D) // zero-width non-joiner / joiner
        return false;
    switch (QChar::category(u)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // a lone half of a pair
        return true;
    default:
        return false;
    }
}

QString clean(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A lone high or low surrogate falls to the else branch, where its category,
        // Other_Surrogate, drops it.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            if (!dropped(QChar::surrogateToUcs4(c, name[i + 1])))
                out.append(name.mid(i, 2));
            ++i;
        } else if (!dropped(c.unicode())) {
            out += c;
        }
    }
    return out.trimmed();
}

} // namespace SafeName
