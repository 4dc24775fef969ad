#pragma once

#include "posing/easing.h"
#include "seams/commandrows.h"

#include <QObject>
#include <QString>

#include <array>

class CommandListModel;
class CommandSink;
namespace PoseMirror {
enum class Direction;
}
class Messages;
class ServoModel;

// Recording and editing of the action list: Add, Insert, Change, Copy/Delete/Replace, Clear, the text
// editor, the row click and the MP3 and LED groups. Works on the channels, the list model and the link;
// owns the time box text and the Add baseline (Servopointtemp1/2). Messages go out as catalogue keys
// through message(), refused rows (RowCheck) as whole texts through refused(); the clipboard and the
// dialogs stay with the window.
class CommandEditor : public QObject, public CommandRows {
    Q_OBJECT
public:
    enum MenuTag { TagCopy = 1, TagDelete = 2, TagReplace = 3 };

    CommandEditor(ServoModel &channels, CommandListModel &model, CommandSink *sink, QObject *parent = nullptr);

    ServoModel &channels() const { return m_channels; }
    CommandListModel &model() const { return m_model; }
    CommandSink *sink() const { return m_sink; }
    void setSink(CommandSink *sink) { m_sink = sink; }
    // The catalogue refusals are worded from; without one they name their keys.
    void setMessages(const Messages *messages) { m_messages = messages; }
    bool linkOpen() const;
    // Sends one command line (CR LF appended); false when no link is open or the write failed.
    bool sendLine(const QString &text);
    // A list row (or a played sub-row): refused unless it is a row of the list's grammar.
    bool sendRow(const QString &row);

    // The time box Edittime; the key filter is CmdRows::acceptsTypedChar. Add, Insert and Change refuse a
    // time text holding a control character or a number outside 0..RowCheck::MaxMoveTimeMs (refused()).
    QString timeText() const { return m_timeText; }
    void setTimeText(const QString &text);

    // Add: the visible channels changed since the previous Add (all of them on an empty list), then selects
    // the last row. Without a change: message "CMDnochange", nothing added.
    void btnaddcmdClick();
    // addtocmd: yesorno takes every visible channel. Answers whether a row was added.
    bool addtocmd(bool yesorno);
    // Insert: a row of every visible channel below the selected row, or at the end without a selection;
    // the new row is selected.
    void btncmdInsertClick();
    // Change: the selected row becomes a row of every visible channel, if at least one is visible.
    void btnchangcmdClick();
    // Copy (tag 1: copyToClipboard), Delete (tag 2), Replace (tag 3, by clipboardText when not empty and
    // RowCheck accepts it: clipboard text of several lines is refused). Nothing happens without a selected row.
    void ItemTagClick(int tag, const QString &clipboardText = QString());
    void ItemCopyClick() { ItemTagClick(TagCopy); }
    void ItemDeleteClick() { ItemTagClick(TagDelete); }
    void ItemReplaceClick(const QString &clipboardText) { ItemTagClick(TagReplace, clipboardText); }
    void itemclearClick();

    // The grid's keys. Delete: the given rows go (one edit); the selection stays on the first one's place.
    void removeRows(const QList<int> &rows);
    // Copy: the texts of the given rows in list order, one a line.
    QString rowsText(QList<int> rows) const;
    // Paste: one row per non-blank line of the text (CmdRows::pastedRows), below the selected row or at the
    // end; the last one is selected. A line RowCheck refuses pastes nothing: false, and refused() names it.
    bool pasteRows(const QString &clipboardText);
    // The move time of a row set in its time cell: a whole number of 0..RowCheck::MaxMoveTimeMs written as the
    // row's "T" time (added when the row has none). Refused (refused(), the row unchanged): other text, and
    // rows without channel pairs (MP3, LED), whose wait playback fixes.
    bool setRowTime(int row, const QString &text);
    // A channel's pulse width in a row, set on the motion view: held inside the channel's limits and written
    // into the row (CmdRows::withPulse: added when the row does not name the channel). Refused, the row
    // unchanged: rows without channel pairs (MP3, LED) and channels outside 1..32.
    bool setRowPulse(int row, int channel, int pulse);
    // When a row starts in a run, set in its start cell: the row before gets the time that makes it so. Refused:
    // the first row (it starts at 0), a start before the row before starts or beyond its longest move, and a
    // row before without channel pairs.
    bool setRowStart(int row, const QString &text);

    // Text editor: the rows one per line (GridCmdDblClick) and the list rebuilt from the memo text when it is
    // applied (Button4Click), blank lines dropped, every other line kept as typed. A line RowCheck refuses
    // changes nothing: false, and refused() names its memo line.
    QString editorText() const;
    bool Button4Click(const QString &memoText);
    // Replaces the list with rows from elsewhere ("Load to Command list" of the rows read back); false, with
    // refused() naming the source (a catalogue key such as "SourceReadBack") and the row, when one is refused.
    bool loadRows(const QStringList &rows, const QString &sourceKey);
    // The check alone: true when loadRows would take every row; otherwise refused() as above.
    bool acceptsRows(const QStringList &rows, const QString &sourceKey);
    // The easing of the selected row; nothing without a selection.
    void setSelectedEasing(Easing easing);
    // The selected row mirrored by the robot profile's pairs, its relative values measured from the panel's
    // references (PoseMirror::mirrorRow); one edit of the list. Answers whether the row changed.
    bool mirrorSelectedRow(PoseMirror::Direction direction);

    // MP3 group: the sound number is trimmed and must hold four characters, otherwise "mp3nameerro".
    bool btnmp3palyClick(const QString &soundNumber);
    bool btnmp3stopClick(const QString &soundNumber);
    bool btnmp3palyaddClick(const QString &soundNumber);
    bool btnmp3stopaddClick(const QString &soundNumber);
    // LED group: the toggles send at once; Button11 appends the LED row of both states.
    void CornerLClick(bool pressed);
    void CornerRClick(bool pressed);
    void Button11Click(bool left, bool right);

    // CommandRows: the list as the link's download and row-click code sees it.
    int rowCount() const override;
    QString rowText(int row) const override;
    bool selectRow(int row) override; // false when no row is selected afterwards
    int selectedRow() const override;
    void applyRowToServos(const QString &rowText) override; // CmdtoServoPosition, a Playback change
    QString moveTime() const override { return m_timeText; }

Q_SIGNALS:
    void message(const QString &key);  // "CMDnochange", "mp3nameerro"
    void refused(const QString &text); // a row or time text RowCheck refused, and where it came from
    void copyToClipboard(const QString &text);
    void timeTextChanged(const QString &text);

private:
    bool mp3Action(const QString &soundNumber, bool play, bool add);
    bool timeAccepted(); // the time box text, for a new or changed row
    QString sourceText(const QString &key) const;
    QString text(const QString &key) const; // a catalogue text, or the key and its places without one

    ServoModel &m_channels;
    CommandListModel &m_model;
    CommandSink *m_sink;
    const Messages *m_messages = nullptr;
    QString m_timeText = QStringLiteral("1000");
    std::array<int, 33> m_servopointtemp1{}; // pulse widths at this Add, index 1..32
    std::array<int, 33> m_servopointtemp2{}; // and at the previous Add
};
