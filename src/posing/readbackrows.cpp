/*
 * Turns rows read back from the board into command-list rows by undoing the profile's reversal
 * channel by channel, and lists the widths whose asked value cannot be recovered. toList rewrites
 * each readable row and gathers Held entries. describe formats those entries into the catalogue's
 * ReadBackHeld text.
 */
#include "posing/readbackrows.h"

#include "posing/cmdrows.h"
#include "posing/servomodel.h"
#include "shell/messages.h"

namespace ReadBackRows {

Result toList(const QStringList &boardRows, const ServoModel &servos) {
    Result out;
    const RobotProfile &profile = servos.profile();
    // With a default profile the board rows already are the list rows, and nothing is held.
    if (profile.isDefault()) {
        out.rows = boardRows;
        return out;
    }
    out.rows.reserve(boardRows.size());
    for (int r = 0; r < boardRows.size(); ++r) {
        QString row = boardRows.at(r);
        if (const std::optional<CmdRows::RowPose> pose = CmdRows::readRowPose(row)) {
            for (const auto &pair : pose->pulses) {
                const int channel = pair.first, width = pair.second;
                const int reference = servos.reference(channel);
                const int value = profile.listValue(channel, width, reference);
                // On a limit, or turned back beyond the servo range: the width asked is not known.
                const bool lost = profile.channel(channel).reverse && value != 2 * reference - width;
                if (profile.atLimit(channel, width) || lost)
                    out.held.append({r + 1, channel, width});
                // Only widths that change are written back into the row; a row that does not read
                // as a pose is kept as it came.
                if (value != width)
                    row = CmdRows::withPulse(row, channel, value);
            }
        }
        out.rows.append(row);
    }
    return out;
}

QString describe(const QList<Held> &held, const ServoModel &servos, const Messages &messages, int maxItems) {
    if (held.isEmpty())
        return QString();
    QStringList lines;
    for (int i = 0; i < held.size() && i < maxItems; ++i) {
        const Held &h = held.at(i);
        const QString name = servos.profile().channel(h.channel).name;
        const QString who =
            name.isEmpty() ? QStringLiteral("S%1").arg(h.channel) : QStringLiteral("S%1 (%2)").arg(h.channel).arg(name);
        lines.append(QStringLiteral("%1: %2 %3").arg(h.row).arg(who).arg(h.width));
    }
    // Entries past maxItems are counted in one closing line, and the joined lines fill the %1 of
    // the catalogue text.
    if (held.size() > maxItems)
        lines.append(QStringLiteral("… +%1").arg(held.size() - maxItems));
    return messages.GetText(QStringLiteral("ReadBackHeld")).arg(lines.join(QLatin1Char('\n')));
}

} // namespace ReadBackRows
