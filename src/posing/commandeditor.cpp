/*
 * CommandEditor builds command list rows from the channel pulses and the time box text, and edits
 * the rows of a CommandListModel. Rows from the channels, the clipboard, the memo or cell edits
 * pass RowCheck or the CmdRows helpers first, and a refusal is reported through the refused signal
 * instead of changing the model. sendLine and sendRow write straight to the CommandSink, and only
 * while it is open. m_timeText mirrors the time box and is checked by timeAccepted before any move
 * row is built. addtocmd keeps two pulse snapshots so that each add after the first writes only
 * the channels that moved.
 */
#include "posing/commandeditor.h"

#include "posing/cmdrows.h"
#include "posing/commandlistmodel.h"
#include "posing/posemirror.h"
#include "posing/posinglog.h"
#include "posing/rowcheck.h"
#include "posing/servomodel.h"
#include "seams/commandsink.h"
#include "seams/rowgrammar.h"
#include "seams/wireline.h"
#include "shell/messages.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

// The sink may be null; linkOpen is then false and every send returns false. channels and model
// are held by reference, so both must outlive the editor.
CommandEditor::CommandEditor(ServoModel &channels, CommandListModel &model, CommandSink *sink, QObject *parent)
    : QObject(parent), m_channels(channels), m_model(model), m_sink(sink) {}

bool CommandEditor::linkOpen() const {
    return m_sink && m_sink->isOpen();
}

// Appends CR LF to the text. When the link is closed it returns false without sending; a failed
// send is logged and returns false.
bool CommandEditor::sendLine(const QString &text) {
    if (!linkOpen())
        return false;
    const bool ok = m_sink->sendData(text + QStringLiteral("\r\n"));
    if (!ok)
        qCWarning(lcPosing) << "could not send" << text;
    return ok;
}

// A text that RowGrammar does not accept as a list row is refused and logged, and never reaches
// the sink. Unlike sendLine, no CR LF is added here.
bool CommandEditor::sendRow(const QString &row) {
    if (!linkOpen())
        return false;
    if (!RowGrammar::isListRow(row)) {
        Q_EMIT refused(sourceText(QStringLiteral("LineNotARow")).arg(WireLine::shown(row)));
        qCWarning(lcPosing) << "not a list row, not sent" << WireLine::shown(row, 200);
        return false;
    }
    const bool ok = m_sink->sendRow(row);
    if (!ok)
        qCWarning(lcPosing) << "row not sent" << WireLine::shown(row, 200);
    return ok;
}

// Emits timeTextChanged only when the text really differs from the held one.
void CommandEditor::setTimeText(const QString &text) {
    if (text == m_timeText)
        return;
    m_timeText = text;
    Q_EMIT timeTextChanged(text);
}

// Returns true when RowCheck finds no fault. Otherwise it emits a description of the fault and
// returns false, and the callers then build no row.
bool CommandEditor::timeAccepted() {
    const RowCheck::Fault fault = RowCheck::timeFault(m_timeText);
    if (fault == RowCheck::Fault::None)
        return true;
    Q_EMIT refused(RowCheck::describeTime(fault, m_timeText, m_messages));
    return false;
}

// Falls back to the key itself when there is no message source or it has no text for the key.
QString CommandEditor::sourceText(const QString &key) const {
    const QString text = m_messages ? m_messages->GetText(key) : QString();
    return text.isEmpty() ? key : text;
}

// On an empty list yesorno is true, so every visible channel is written. The last row is selected
// even when nothing was added.
void CommandEditor::btnaddcmdClick() {
    addtocmd(m_model.isEmpty());
    m_model.selectLast();
}

// m_servopointtemp2 holds the pulses of the previous add. A visible channel is written when its
// pulse differs from that snapshot or yesorno is set. Example: channels 1 and 2 visible, last add
// at 1500/1500, now 1500/1620: the row is "#2P1620T" plus the time text.
bool CommandEditor::addtocmd(bool yesorno) {
    if (!timeAccepted())
        return false;
    QString text;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        m_servopointtemp1[n] = m_channels.pulse(n);
        if (m_channels.isVisible(n) && (m_servopointtemp1[n] != m_servopointtemp2[n] || yesorno))
            text += QStringLiteral("#%1P%2").arg(n).arg(m_channels.pulse(n));
    }
    // Text shorter than six characters counts as no change, and then only the CMDnochange message
    // is emitted.
    const bool added = text.size() >= 6;
    if (added)
        m_model.AddCmd(text + QLatin1Char('T') + m_timeText);
    else
        Q_EMIT message(QStringLiteral("CMDnochange"));
    // The snapshot is refreshed whether or not a row was added. A refused time returns earlier and
    // leaves it as it was.
    for (int n = 1; n <= ServoModel::Count; ++n)
        m_servopointtemp2[n] = m_channels.pulse(n);
    return added;
}

void CommandEditor::btncmdInsertClick() {
    if (!timeAccepted())
        return;
    const QString row = CmdRows::visibleMoveRow(m_channels, m_timeText);
    // Without a selection the row goes to the end; nothing is overwritten.
    const int at = m_model.hasSelection() ? m_model.selectedRow() + 1 : m_model.count();
    m_model.insertRowText(at, row);
    m_model.setSelectedRow(at);
}

// Overwrites the selected row with the visible pairs and the time. With no visible channel it
// returns before timeAccepted, so no refusal is emitted.
void CommandEditor::btnchangcmdClick() {
    if (!m_model.hasSelection())
        return;
    const QString pairs = CmdRows::visiblePairs(m_channels);
    if (pairs.isEmpty() || !timeAccepted())
        return;
    m_model.setRowText(m_model.selectedRow(), pairs + QLatin1Char('T') + m_timeText);
}

// Every tag acts on the selected row, and nothing happens without a selection. Replace ignores an
// empty clipboard. It checks the clipboard text with RowCheck, and a refusal names this row and
// the clipboard as its source.
void CommandEditor::ItemTagClick(int tag, const QString &clipboardText) {
    const int row = m_model.selectedRow();
    if (row < 0)
        return;
    switch (tag) {
    case TagCopy:
        Q_EMIT copyToClipboard(m_model.rowText(row));
        break;
    case TagDelete:
        m_model.removeRowAt(row);
        break;
    case TagReplace:
        if (clipboardText.isEmpty())
            break;
        if (const RowCheck::Fault fault = RowCheck::fault(clipboardText); fault != RowCheck::Fault::None) {
            Q_EMIT refused(RowCheck::describe({row, fault, clipboardText},
                                              sourceText(QStringLiteral("SourceClipboard")), m_messages));
            break;
        }
        m_model.setRowText(row, clipboardText);
        break;
    default:
        break;
    }
}

void CommandEditor::itemclearClick() {
    m_model.clear();
}

// The selection moves to the lowest removed index, clamped to the new last row. Example: rows
// 0..4, remove {3,4}: first is 3, count becomes 3, row 2 is selected.
void CommandEditor::removeRows(const QList<int> &rows) {
    if (rows.isEmpty())
        return;
    const int first = *std::min_element(rows.begin(), rows.end());
    m_model.removeRowsAt(rows);
    m_model.setSelectedRow(qMin(qMax(first, 0), m_model.count() - 1));
}

// Indices are sorted and de-duplicated, and out-of-range ones are skipped. Example: {2,0,2,9} on
// three rows gives rows 0 and 2 joined by LF.
QString CommandEditor::rowsText(QList<int> rows) const {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList texts;
    for (int row : rows)
        if (row >= 0 && row < m_model.count())
            texts.append(m_model.rowText(row));
    return texts.join(QLatin1Char('\n'));
}

// All pasted rows are checked before any is inserted. They go after the selection, or at the end,
// and the last one is selected. Example: selection 1 and three rows: they land at 2..4 and row 4
// is selected.
bool CommandEditor::pasteRows(const QString &clipboardText) {
    const QStringList rows = CmdRows::pastedRows(clipboardText);
    if (rows.isEmpty())
        return false;
    if (!acceptsRows(rows, QStringLiteral("SourceClipboard")))
        return false;
    const int at = m_model.hasSelection() ? m_model.selectedRow() + 1 : m_model.count();
    m_model.insertRowTexts(at, rows);
    m_model.setSelectedRow(at + int(rows.size()) - 1);
    return true;
}

// The fallback adds four place markers after the key, so the up to four .arg calls that follow
// still each have one to fill.
QString CommandEditor::text(const QString &key) const {
    const QString t = m_messages ? m_messages->GetText(key) : QString();
    return t.isEmpty() ? key + QStringLiteral(" %1 %2 %3 %4") : t;
}

namespace {
// A cell's text as a whole number of ms: digits only, blanks around allowed.
std::optional<qint64> cellNumber(const QString &text) {
    const QString t = text.trimmed();
    // At most 12 digits keeps the value below 10^12, so the accumulation below cannot overflow
    // qint64. A sign or any other character fails.
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
} // namespace

// Rows without an editable time (MP3, LED, a time alone) are refused with their one-based number
// and wait. The time must be 0..MaxMoveTimeMs. The model is written only when the text changes,
// and an unchanged row still returns true.
bool CommandEditor::setRowTime(int row, const QString &timeText) {
    if (row < 0 || row >= m_model.count())
        return false;
    const QString rowText = m_model.rowText(row);
    if (!CmdRows::hasEditableTime(rowText)) {
        Q_EMIT refused(text(QStringLiteral("CellTimeFixed")).arg(row + 1).arg(m_model.rowWait(row)));
        return false;
    }
    const std::optional<qint64> ms = cellNumber(timeText);
    if (!ms || *ms > RowCheck::MaxMoveTimeMs) {
        Q_EMIT refused(text(QStringLiteral("CellTimeInvalid"))
                           .arg(row + 1)
                           .arg(RowCheck::MaxMoveTimeMs)
                           .arg(WireLine::shown(timeText, 40)));
        return false;
    }
    const QString changed = CmdRows::withRowTime(rowText, int(*ms));
    if (changed != rowText)
        m_model.setRowText(row, changed);
    return true;
}

// The pulse is clamped to the channel's range. Example: minimum 500, maximum 2500, pulse 2700
// gives 2500. Rows without an editable time return false with no refusal.
bool CommandEditor::setRowPulse(int row, int channel, int pulse) {
    if (row < 0 || row >= m_model.count() || !ServoModel::valid(channel))
        return false;
    const QString rowText = m_model.rowText(row);
    if (!CmdRows::hasEditableTime(rowText))
        return false;
    const int held = qBound(m_channels.minimum(channel), pulse, m_channels.maximum(channel));
    const QString changed = CmdRows::withPulse(rowText, channel, held);
    if (changed != rowText)
        m_model.setRowText(row, changed);
    return true;
}

// A row's start is set by changing the time of the row before it. The start must lie between that
// row's start and MaxMoveTimeMs after it. Example: previous start 2000 and typed 2750: the
// previous row gets time 750.
bool CommandEditor::setRowStart(int row, const QString &startText) {
    if (row < 0 || row >= m_model.count())
        return false;
    if (row == 0) {
        Q_EMIT refused(text(QStringLiteral("CellStartFirst")));
        return false;
    }
    if (!CmdRows::hasEditableTime(m_model.rowText(row - 1))) {
        Q_EMIT refused(text(QStringLiteral("CellStartFixed")).arg(row + 1).arg(row));
        return false;
    }
    const qint64 from = m_model.rowStart(row - 1);
    const qint64 to = from + RowCheck::MaxMoveTimeMs;
    const std::optional<qint64> start = cellNumber(startText);
    if (!start || *start < from || *start > to) {
        Q_EMIT refused(text(QStringLiteral("CellStartInvalid"))
                           .arg(row + 1)
                           .arg(from)
                           .arg(to)
                           .arg(WireLine::shown(startText, 40)));
        return false;
    }
    return setRowTime(row - 1, QString::number(*start - from));
}

// The memo text that Button4Click reads back: rows joined by LF.
QString CommandEditor::editorText() const {
    return m_model.texts().join(QLatin1Char('\n'));
}

// The whole memo replaces the list. The first faulty line stops the replacement with the model
// untouched, and its zero-based memo line index goes to describe.
bool CommandEditor::Button4Click(const QString &memoText) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList rows;
    const QStringList lines = memoText.split(lineEnd);
    for (int i = 0; i < lines.size(); ++i) {
        // Blanks around a line go (a row holds none); a blank line is no row.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (const RowCheck::Fault fault = RowCheck::fault(line); fault != RowCheck::Fault::None) {
            // Named by its line in the memo, where the user finds it.
            Q_EMIT refused(
                RowCheck::describe({i, fault, line}, sourceText(QStringLiteral("SourceEditor")), m_messages));
            return false;
        }
        rows.append(line);
    }
    // A row left as it was in its place keeps its easing; an edited or moved row is linear.
    QVector<Easing> easings(rows.size(), Easing::Linear);
    for (int i = 0; i < rows.size() && i < m_model.count(); ++i)
        if (rows.at(i) == m_model.rowText(i))
            easings[i] = m_model.rowEasing(i);
    m_model.setRows(rows, easings);
    return true;
}

// Only the first faulty row is reported.
bool CommandEditor::acceptsRows(const QStringList &rows, const QString &sourceKey) {
    const RowCheck::Refusal refusal = RowCheck::firstFault(rows);
    if (!refusal.refused())
        return true;
    Q_EMIT refused(RowCheck::describe(refusal, sourceText(sourceKey), m_messages));
    return false;
}

// Replaces every row through setTexts, and only after all of them pass the check.
bool CommandEditor::loadRows(const QStringList &rows, const QString &sourceKey) {
    if (!acceptsRows(rows, sourceKey))
        return false;
    m_model.setTexts(rows);
    return true;
}

void CommandEditor::setSelectedEasing(Easing easing) {
    m_model.setRowEasing(m_model.selectedRow(), easing);
}

// Returns false with no selection, or when mirroring leaves the text as it was. So true means the
// row was rewritten.
bool CommandEditor::mirrorSelectedRow(PoseMirror::Direction direction) {
    const int row = m_model.selectedRow();
    if (row < 0)
        return false;
    const QString text = m_model.rowText(row);
    const QString mirrored =
        PoseMirror::mirrorRow(text, m_channels.profile(), PoseMirror::references(m_channels), direction);
    if (mirrored == text)
        return false;
    m_model.setRowText(row, mirrored);
    return true;
}

// An invalid number emits mp3nameerro and builds no row, and this holds for the pause row too.
// With add set, the last row is selected even on an invalid number. The result is the number's
// validity, not whether a send succeeded.
bool CommandEditor::mp3Action(const QString &soundNumber, bool play, bool add) {
    const QString number = soundNumber.trimmed();
    const bool valid = CmdRows::soundNumberValid(number);
    if (!valid) {
        Q_EMIT message(QStringLiteral("mp3nameerro"));
    } else {
        const QString row = play ? CmdRows::mp3PlayRow(number) : CmdRows::mp3PauseRow();
        if (add)
            m_model.AddCmd(row);
        else
            sendLine(row);
    }
    if (add)
        m_model.selectLast();
    return valid;
}

bool CommandEditor::btnmp3palyClick(const QString &soundNumber) {
    return mp3Action(soundNumber, true, false);
}
bool CommandEditor::btnmp3stopClick(const QString &soundNumber) {
    return mp3Action(soundNumber, false, false);
}
bool CommandEditor::btnmp3palyaddClick(const QString &soundNumber) {
    return mp3Action(soundNumber, true, true);
}
bool CommandEditor::btnmp3stopaddClick(const QString &soundNumber) {
    return mp3Action(soundNumber, false, true);
}

// Sends the LED command at once; the list is not touched.
void CommandEditor::CornerLClick(bool pressed) {
    sendLine(CmdRows::ledCommand(true, pressed));
}
void CommandEditor::CornerRClick(bool pressed) {
    sendLine(CmdRows::ledCommand(false, pressed));
}

// The LED row is appended to the list and selected.
void CommandEditor::Button11Click(bool left, bool right) {
    m_model.AddCmd(CmdRows::ledRow(left, right));
    m_model.selectLast();
}

int CommandEditor::rowCount() const {
    return m_model.count();
}
QString CommandEditor::rowText(int row) const {
    return m_model.rowText(row);
}

// The row is clamped into range. Example: 10 on four rows selects row 3. An empty list returns
// false.
bool CommandEditor::selectRow(int row) {
    if (m_model.isEmpty())
        return false;
    m_model.setSelectedRow(qBound(0, row, m_model.count() - 1));
    return m_model.hasSelection();
}

int CommandEditor::selectedRow() const {
    return m_model.selectedRow();
}

// The channels move with origin Playback. The time box changes only when the row names a time, and
// MP3 and LED rows change nothing.
void CommandEditor::applyRowToServos(const QString &rowText) {
    if (const auto time = CmdRows::CmdtoServoPosition(m_channels, rowText, ServoModel::Playback))
        setTimeText(*time);
}
