/*
 * Turns the bytes of a CSV motion into command rows, easings and a reference pose. read rejects
 * oversize input, drops a UTF-8 byte-order mark, decodes the text, and lets split cut it into
 * records that remember their starting line. Leading note records are skipped, the header maps
 * each name to a field index through columnOf, and each later record becomes either a command text
 * or a "#nPvT" move row. Along the way, held tracks the pose across rows. toListValues may then
 * mirror reversed channels back, and describe turns an Error into a located message.
 */
#include "posing/motionimport.h"

#include "posing/cmdrows.h"
#include "posing/motionexport.h"
#include "posing/profilewire.h"
#include "posing/rowcheck.h"
#include "seams/pulserange.h"
#include "shell/messages.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace MotionImport {

namespace {

// line is where the record starts; a quoted field may carry it over several physical lines.
struct Record {
    int line = 0;
    QStringList fields;
};

Error error(Fault fault, int line, int column, const QStringList &args = {}) {
    return Error{fault, line, column, args};
}

bool lineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Splits the text into records (RFC 4180); empty lines are skipped. Line numbers count CR LF, LF and a lone CR.
Error split(const QString &text, QVector<Record> *records) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // A CR directly followed by LF is consumed as one line end, so CR LF, LF and a lone CR each
    // add exactly one to line.
    const auto skipLineEnd = [&] {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        ++line;
    };
    while (i < n) {
        if (lineEnd(text.at(i))) {
            skipLineEnd();
            continue;
        }
        // The check runs before appending, so at most MaxRows + 1 records are kept; note lines
        // count among them.
        if (records->size() > MaxRows) // the header and MaxRows rows
            return error(Fault::TooLarge, line, 0);
        Record rec;
        rec.line = line;
        while (true) {
            // 1-based number of the field being read, used only for error positions.
            const int column = int(rec.fields.size()) + 1;
            QString field;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                // An unclosed quote is reported at the line where it opened, not at the end of the
                // text.
                const int opened = line;
                ++i;
                while (true) {
                    if (i >= n)
                        return error(Fault::BadQuote, opened, column);
                    const QChar c = text.at(i);
                    if (c == QLatin1Char('"')) {
                        // A doubled quote inside a quoted field yields one quote character.
                        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                            field += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside a quoted field still advance line so later records report
                    // true lines; in CR LF only the LF counts.
                    if (c == QLatin1Char('\n') ||
                        (c == QLatin1Char('\r') && !(i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))))
                        ++line;
                    field += c;
                    ++i;
                    if (field.size() > MaxFieldChars)
                        return error(Fault::TooLarge, opened, column);
                }
                // After a closing quote only a comma, a line end or the end of text may follow;
                // "a"b fails here.
                if (i < n && text.at(i) != QLatin1Char(',') && !lineEnd(text.at(i)))
                    return error(Fault::BadQuote, line, column);
            } else {
                const qsizetype from = i;
                while (i < n && text.at(i) != QLatin1Char(',') && !lineEnd(text.at(i))) {
                    // A quote inside an unquoted field is rejected rather than kept as text.
                    if (text.at(i) == QLatin1Char('"'))
                        return error(Fault::BadQuote, line, column);
                    ++i;
                }
                if (i - from > MaxFieldChars)
                    return error(Fault::TooLarge, line, column);
                field = text.mid(from, i - from);
            }
            rec.fields.append(field);
            // A comma always opens another field, so "a," ends with an empty second field, even at
            // the end of the text.
            if (i < n && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            break;
        }
        records->append(rec);
        // The record ended at a line end; any further empty lines are skipped by the check at the
        // top of the outer loop.
        if (i < n)
            skipLineEnd();
    }
    return Error{};
}

// Accepts only unsigned decimal digits after trimming, so "-1", "+1" and "1.5" fail. Eighteen
// digits at most keeps v * 10 + digit inside qint64, since 999999999999999999 is below its
// maximum. Example: " 1500 " with range 500..2500 gives 1500.
std::optional<qint64> wholeNumber(const QString &cell, qint64 min, qint64 max) {
    const QString t = cell.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v < min || v > max)
        return std::nullopt;
    return v;
}

enum class Kind { Start, Time, Channel, Easing, Command, Moves };
struct Column {
    Kind kind;
    int channel = 0;
};

// Fixed names match case-insensitively after trimming, so " TIME_MS " is the time column.
std::optional<Column> columnOf(const QString &name) {
    const QString t = name.trimmed();
    static const QList<QPair<QString, Kind>> fixed = {
        {QStringLiteral("start_ms"), Kind::Start}, {QStringLiteral("time_ms"), Kind::Time},
        {QStringLiteral("easing"), Kind::Easing},  {QStringLiteral("command"), Kind::Command},
        {QStringLiteral("moves"), Kind::Moves},
    };
    for (const auto &f : fixed)
        if (t.compare(f.first, Qt::CaseInsensitive) == 0)
            return Column{f.second, 0};
    // An "S" or "s", one or two digits, then optionally whitespace and any name, which may span
    // lines. "S3 Knee" gives channel 3; "S0" and "S33" fail the range check, and "S123" fails the
    // pattern.
    static const QRegularExpression channel(QStringLiteral("^[Ss]([0-9]{1,2})(?:\\s.*)?$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = channel.match(t);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= 32)
            return Column{Kind::Channel, n};
    }
    return std::nullopt;
}

} // namespace

Result read(const QByteArray &input) {
    Result result;
    // Size is checked on the raw bytes before any decoding work.
    if (input.size() > MaxBytes) {
        result.error = error(Fault::TooLarge, 0, 0);
        return result;
    }
    QByteArray bytes = input;
    // Removing the mark keeps it from becoming part of the first header name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Invalid UTF-8 rejects the whole file instead of decoding with replacement characters.
    if (decoder.hasError()) {
        result.error = error(Fault::NotText, 0, 0);
        return result;
    }
    QVector<Record> records;
    if (Error e = split(text, &records); e.fault != Fault::None) {
        result.error = e;
        return result;
    }
    // Notes before the header: one field beginning with "#". The export's note says which values it holds.
    qsizetype notes = 0;
    // Only a note beginning "# values: received" sets received; "# values: raw" and other notes
    // leave it false.
    for (; notes < records.size(); ++notes) {
        const Record &rec = records.at(notes);
        if (rec.fields.size() != 1 || !rec.fields.constFirst().startsWith(QLatin1Char('#')))
            break;
        if (rec.fields.constFirst().startsWith(QLatin1String("# values: received")))
            result.received = true;
    }
    // After this, records[0] is the header and every later record is a row.
    records.remove(0, notes);
    if (records.isEmpty()) {
        result.error = error(Fault::Empty, 0, 0);
        return result;
    }

    // The header.
    const Record &head = records.constFirst();
    QVector<Column> columns;
    int timeColumn = -1, startColumn = -1, easingColumn = -1, commandColumn = -1, movesColumn = -1;
    // Indexed 1..32 by channel (index 0 unused); -1 means no column shows that channel.
    QVector<int> columnOfChannel(33, -1);
    for (int c = 0; c < head.fields.size(); ++c) {
        const std::optional<Column> col = columnOf(head.fields.at(c));
        int *slot = nullptr;
        if (col) {
            switch (col->kind) {
            case Kind::Start:
                slot = &startColumn;
                break;
            case Kind::Time:
                slot = &timeColumn;
                break;
            case Kind::Easing:
                slot = &easingColumn;
                break;
            case Kind::Command:
                slot = &commandColumn;
                break;
            case Kind::Moves:
                slot = &movesColumn;
                break;
            case Kind::Channel:
                slot = &columnOfChannel[col->channel];
                break;
            }
        }
        // A null slot means an unknown name; a set slot means a repeat. In "time_ms,S1,TIME_MS"
        // column 3 fails.
        if (!slot || *slot >= 0) {
            result.error = error(Fault::BadHeader, head.line, c + 1, {head.fields.at(c)});
            return result;
        }
        *slot = c;
        // columns is used only for its size, which every row must match.
        columns.append(*col);
    }
    if (timeColumn < 0) {
        result.error = error(Fault::NoTime, head.line, 0);
        return result;
    }

    // The rows.
    MotionList::Pose held{};      // 0: not known yet
    std::array<bool, 33> named{}; // some row before named the channel
    // Clears partial output so a failed result carries only the error. The column passed in is
    // 0-based, hence the + 1.
    const auto fail = [&](Fault fault, int line, int column, const QStringList &args = {}) {
        result.rows.clear();
        result.easings.clear();
        result.reference = {};
        result.error = error(fault, line, column + 1, args);
        return result;
    };
    for (int r = 1; r < records.size(); ++r) {
        const Record &rec = records.at(r);
        if (rec.fields.size() != columns.size())
            return fail(Fault::ColumnCount, rec.line, int(qMin(rec.fields.size(), columns.size())),
                        {QString::number(rec.fields.size()), QString::number(columns.size())});
        const auto cell = [&](int c) { return c >= 0 ? rec.fields.at(c) : QString(); };
        // Start times are range-checked and then ignored.
        if (startColumn >= 0 && !cell(startColumn).trimmed().isEmpty() &&
            !wholeNumber(cell(startColumn), 0, Q_INT64_C(999999999999999999)))
            return fail(Fault::NotNumber, rec.line, startColumn,
                        {cell(startColumn), QStringLiteral("0"), QStringLiteral("999999999999999999")});
        std::optional<qint64> time;
        if (!cell(timeColumn).trimmed().isEmpty()) {
            // An empty time cell leaves time unset, giving a row that ends in a bare "T".
            time = wholeNumber(cell(timeColumn), 0, RowCheck::MaxMoveTimeMs);
            if (!time)
                return fail(Fault::NotNumber, rec.line, timeColumn,
                            {cell(timeColumn), QStringLiteral("0"), QString::number(RowCheck::MaxMoveTimeMs)});
        }
        // An empty easing cell means linear.
        Easing easing = Easing::Linear;
        if (const QString e = cell(easingColumn).trimmed(); !e.isEmpty()) {
            const std::optional<Easing> known = Easings::fromName(e);
            if (!known)
                return fail(Fault::BadEasing, rec.line, easingColumn, {e});
            easing = *known;
        }
        // The pulse widths given.
        MotionList::Pose given{};
        // given stays 0 for a channel without a column or with an empty cell.
        for (int n = 1; n <= 32; ++n) {
            const int c = columnOfChannel[n];
            if (c < 0 || cell(c).trimmed().isEmpty())
                continue;
            const std::optional<qint64> v = wholeNumber(cell(c), PulseRange::Min, PulseRange::Max);
            if (!v)
                return fail(Fault::NotNumber, rec.line, c,
                            {cell(c), QString::number(PulseRange::Min), QString::number(PulseRange::Max)});
            given[size_t(n)] = int(*v);
        }
        // The channels the row names.
        QVector<int> moves;
        if (movesColumn >= 0) {
            // Channel numbers may be separated by blanks or semicolons. "1 3;5" gives 1, 3, 5, and
            // repeats are dropped. Each number must have its own column.
            const QStringList parts =
                cell(movesColumn).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
            for (const QString &part : parts) {
                const std::optional<qint64> n = wholeNumber(part, 1, 32);
                if (!n || columnOfChannel[int(*n)] < 0)
                    return fail(Fault::BadMoves, rec.line, movesColumn, {part});
                if (!moves.contains(int(*n)))
                    moves.append(int(*n));
            }
        }
        const QString command = MotionExport::csvCommandText(cell(commandColumn));
        const bool isCommand = !command.isEmpty();
        // A shown but unnamed channel with no held value seeds held, and also the reference pose
        // if no row named it before. This happens only when a moves column exists or the row is a
        // command. Otherwise a value that differs from held is added to moves. Example: without a
        // moves column, a first line S1=1500,S2=1600 compares against held 0, so both channels are
        // named.
        for (int n = 1; n <= 32; ++n) {
            const int v = given[size_t(n)];
            if (v == 0 || moves.contains(n))
                continue;
            if (held[size_t(n)] == 0 && (movesColumn >= 0 || isCommand)) {
                // Shown before any row names it: the reference pose.
                if (!named[size_t(n)])
                    result.reference[size_t(n)] = v;
                held[size_t(n)] = v;
            } else if (!isCommand && v != held[size_t(n)]) {
                moves.append(n);
            }
        }
        QString row;
        if (isCommand) {
            row = command;
        } else {
            // Example: a line repeating the previous widths becomes a move row naming all known
            // channels again.
            if (moves.isEmpty()) // a line that changes nothing holds the pose: it names every channel known
                for (int n = 1; n <= 32; ++n)
                    if (columnOfChannel[n] >= 0 && held[size_t(n)] != 0)
                        moves.append(n);
            if (moves.isEmpty())
                return fail(Fault::BadMoves, rec.line, movesColumn >= 0 ? movesColumn : timeColumn,
                            {cell(movesColumn)});
            for (int n : moves) {
                // A named channel with an empty cell reuses its held width. A channel with neither
                // fails as NotNumber with an empty cell.
                const int v = given[size_t(n)] ? given[size_t(n)] : held[size_t(n)];
                if (v == 0)
                    return fail(Fault::NotNumber, rec.line, columnOfChannel[n],
                                {QString(), QString::number(PulseRange::Min), QString::number(PulseRange::Max)});
                held[size_t(n)] = v;
                named[size_t(n)] = true;
                // Order follows moves, so explicitly named channels come first:
                // "#1P1500#3P1200T1000".
                row += QStringLiteral("#%1P%2").arg(n).arg(v);
            }
            row += QLatin1Char('T') + (time ? QString::number(*time) : QString());
        }
        // The row must pass RowCheck and convert through CmdRows; otherwise the fault points at
        // the command cell, or at the time cell for move rows.
        if (RowCheck::fault(row) != RowCheck::Fault::None || !CmdRows::unconvertiblePart(row).isNull())
            return fail(Fault::BadCommand, rec.line, isCommand ? commandColumn : timeColumn, {row});
        result.rows.append(row);
        result.easings.append(easing);
    }
    return result;
}

void toListValues(Result &result, const RobotProfile &profile, const ProfileWire::Reference &panelReference) {
    if (!result.received || !result.ok())
        return;
    // Turning a reversed channel twice gives the width back: a profile that only reverses, without limits,
    // turns the received widths into list values the wire turns back into them.
    RobotProfile turn;
    bool any = false;
    for (int n = 1; n <= RobotProfile::Count; ++n) {
        RobotProfile::Channel c;
        c.reverse = profile.channel(n).reverse;
        any = any || c.reverse;
        turn.setChannel(n, c);
    }
    if (!any)
        return;
    // Each row is rewritten as the wire would rewrite it, around panelReference.
    for (QString &row : result.rows)
        row = ProfileWire::apply(row, turn, panelReference);
    // The reference pose the file shows was received the same way.
    for (int n = 1; n <= RobotProfile::Count; ++n)
        if (turn.channel(n).reverse && result.reference[size_t(n)] != 0)
            result.reference[size_t(n)] =
                qBound(int(PulseRange::Min), 2 * panelReference(n) - result.reference[size_t(n)], int(PulseRange::Max));
}

QString describe(const Error &error, const QString &fileName, const Messages *messages) {
    // Without a catalogue, the key itself is the text.
    const auto text = [messages](const char *key) {
        return messages ? messages->GetText(QLatin1String(key)) : QString(QLatin1String(key));
    };
    QString where = fileName;
    // The location narrows to the cell, or to the line, only when those numbers are positive.
    if (error.line > 0 && error.column > 0)
        where = text("CsvWhereCell").arg(fileName, QString::number(error.line), QString::number(error.column));
    else if (error.line > 0)
        where = text("CsvWhereLine").arg(fileName, QString::number(error.line));
    // Missing args become empty strings, so every fault formats without an index check.
    const QString a1 = error.args.value(0), a2 = error.args.value(1), a3 = error.args.value(2);
    switch (error.fault) {
    case Fault::None:
        return QString();
    case Fault::Empty:
        return text("CsvEmpty").arg(where);
    case Fault::TooLarge:
        return text("CsvTooLarge")
            .arg(where, QString::number(MaxBytes), QString::number(MaxRows), QString::number(MaxFieldChars));
    case Fault::NotText:
        return text("CsvNotText").arg(where);
    case Fault::BadQuote:
        return text("CsvBadQuote").arg(where);
    case Fault::BadHeader:
        return text("CsvBadHeader").arg(where, a1);
    case Fault::NoTime:
        return text("CsvNoTime").arg(where);
    case Fault::ColumnCount:
        return text("CsvColumnCount").arg(where, a1, a2);
    case Fault::NotNumber:
        return text("CsvNotNumber").arg(where, a1, a2, a3);
    case Fault::BadEasing:
        return text("CsvBadEasing").arg(where, a1);
    case Fault::BadMoves:
        return text("CsvBadMoves").arg(where, a1);
    case Fault::BadCommand:
        return text("CsvBadCommand").arg(where, a1);
    }
    // Reached only for a Fault value outside the listed cases.
    return QString();
}

} // namespace MotionImport
