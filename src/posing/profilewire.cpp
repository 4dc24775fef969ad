/*
 * Rewrites move lines on their way to the board under the robot profile and reports where widths
 * were held. wireWidth does the work for one channel. apply reads a line through the row grammar,
 * passes each pair through wireWidth and writes the move back. check runs apply over a list only
 * to gather the clamps, and describe turns them into text.
 */
#include "posing/profilewire.h"

#include "posing/robotprofile.h"
#include "seams/rowgrammar.h"

#include <algorithm>

namespace ProfileWire {

bool isMoveLine(QStringView line) {
    return RowGrammar::looksLikeMove(line);
}

int wireWidth(const RobotProfile &profile, int channel, int width, int reference, Clamp *clamp) {
    const RobotProfile::Channel &c = profile.channel(channel);
    // Reversal mirrors the width around the reference in 64 bits, so extreme inputs cannot
    // overflow. With reference 1500 and width 1700 the channel asks for 1300; with a minimum of
    // 1400 it sends 1400.
    const qint64 asked = c.reverse ? 2 * qint64(reference) - width : qint64(width);
    const int sent = int(std::clamp<qint64>(asked, c.minimum, c.maximum));
    if (clamp)
        *clamp = {channel, int(std::clamp<qint64>(asked, -99999, 99999)), sent};
    return sent;
}

QString apply(const QString &line, const RobotProfile &profile, const Reference &reference, QList<Clamp> *clamps) {
    // A default profile changes nothing, so the line is returned untouched without being read.
    if (!isMoveLine(line) || profile.isDefault())
        return line;
    std::optional<RowGrammar::Move> move = RowGrammar::readMove(line);
    if (!move)
        return line;
    for (RowGrammar::Pair &p : move->pairs) {
        Clamp clamp;
        // Without a reference function, each channel turns around PulseRange::Centre.
        p.width = wireWidth(profile, p.channel, p.width, reference ? reference(p.channel) : PulseRange::Centre, &clamp);
        if (clamp.asked != clamp.sent && clamps)
            clamps->append(clamp);
    }
    QString out = RowGrammar::writeMove(*move);
    // The rewritten move gets the line's CRLF ending appended when the line had one; other endings
    // are not added back.
    if (line.endsWith(QLatin1String("\r\n")))
        out += QLatin1String("\r\n");
    return out;
}

QList<RowClamp> check(const QStringList &rows, const RobotProfile &profile, const Reference &reference) {
    QList<RowClamp> out;
    if (profile.isDefault())
        return out;
    for (int r = 0; r < rows.size(); ++r) {
        QList<Clamp> clamps;
        // The rewritten text is discarded; only each row's clamps are kept, under 1-based row
        // numbers.
        apply(rows.at(r), profile, reference, &clamps);
        if (!clamps.isEmpty())
            out.append({r + 1, clamps});
    }
    return out;
}

QString describe(const QList<RowClamp> &rows, const RobotProfile &profile, int maxRows) {
    QStringList lines;
    for (int i = 0; i < rows.size() && i < maxRows; ++i) {
        QStringList parts;
        for (const Clamp &c : rows.at(i).clamps) {
            const QString name = profile.channel(c.channel).name;
            const QString who = name.isEmpty() ? QStringLiteral("S%1").arg(c.channel)
                                               : QStringLiteral("S%1 (%2)").arg(c.channel).arg(name);
            parts.append(QStringLiteral("%1 %2 -> %3").arg(who).arg(c.asked).arg(c.sent));
        }
        lines.append(QStringLiteral("%1: %2").arg(rows.at(i).row).arg(parts.join(QStringLiteral(", "))));
    }
    // Rows past maxRows are counted in one closing line: 25 rows with maxRows 20 end in "... +5".
    if (rows.size() > maxRows)
        lines.append(QStringLiteral("... +%1").arg(rows.size() - maxRows));
    return lines.join(QLatin1Char('\n'));
}

} // namespace ProfileWire
