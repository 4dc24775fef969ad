/*
 * Exercises CommandEditor, which turns the servo channels held in ServoModel into command rows in
 * CommandListModel and sends MP3 and LED commands through a RecordingSink that records every
 * string. Each test builds a Fixture in which only channels 1..3 stay visible, drives the editor's
 * click handlers or cell-edit methods, and then checks the row texts, the row numbers, the
 * selected row, the message and refused signals, and what the sink recorded. The cell-edit and
 * column tests also check the time and start columns that the model derives from the rows. In
 * those columns, a row without its own time shows the time of the row before it, an MP3 row counts
 * 1000, and each start is the sum of the times above it.
 */
#include "posing/commandeditor.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "support/originspy.h"
#include "support/recordingsink.h"

#include <QSignalSpy>
#include <QtTest>

class TestCommandEditor : public QObject {
    Q_OBJECT

    // Channels 1..3 visible at 1500, time box "1000".
    struct Fixture {
        // Every channel starts at pulse 1500, so generated rows read #1P1500#2P1500#3P1500T1000
        // until a test changes a pulse.
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        // Members are built in declaration order, so the model and sink exist before the editor
        // binds to them, and the editor exists before the spy below connects to its message
        // signal.
        CommandEditor editor{ch, model, &sink};
        QSignalSpy messages{&editor, &CommandEditor::message};
        Fixture() {
            // Hides channels 4 to 32 so that Add, Insert and Change write only #1 to #3.
            for (int n = 4; n <= 32; ++n)
                ch.setVisible(n, false);
        }
        // Appends rows #1P1001T10, #1P1002T10 and so on, which gives each row a distinct,
        // predictable text.
        void fill(int rows) {
            for (int i = 1; i <= rows; ++i)
                model.AddCmd(QStringLiteral("#1P%1T10").arg(1000 + i));
        }
        // Collects the row-number column, which is two digits with a leading zero (01, 02 and so
        // on) for short lists.
        QStringList numbers() const {
            QStringList out;
            for (int i = 0; i < model.count(); ++i)
                out << model.data(model.index(i, CommandListModel::ColumnIdent)).toString();
            return out;
        }
    };

private Q_SLOTS:
    // The first Add writes every visible channel, the second writes only channel 2 because only
    // its pulse moved, and a third with nothing changed adds no row and emits one CMDnochange
    // message. Each new row becomes the selected row.
    void addRecordsChangedChannels() {
        Fixture f;
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.rowText(0), QString("#1P1500#2P1500#3P1500T1000"));
        QCOMPARE(f.numbers(), QStringList{"01"});
        f.ch.setPulse(2, 1600);
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.rowText(1), QString("#2P1600T1000"));
        QCOMPARE(f.model.selectedRow(), 1);
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.count(), 2);
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.at(0).at(0).toString(), QString("CMDnochange"));
    }

    // A changed pulse on hidden channel 5 does not count as a change, so the second Add is refused
    // like an unchanged one.
    void addNeverTakesHiddenChannels() {
        Fixture f;
        f.editor.btnaddcmdClick();
        f.ch.setPulse(5, 900); // hidden
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.count(), 1);
        QCOMPARE(f.messages.count(), 1);
    }

    // The editor compares against its own previous Add, not the model's last row, so a list that
    // was filled directly still gets every visible channel on the first Add, with the time taken
    // from the time box.
    void addComparesWithThePreviousAddNotTheList() {
        Fixture f;
        f.model.AddCmd("#1P700T5"); // a loaded list: the first Add of the run still holds every channel
        f.editor.setTimeText("250");
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.rowText(1), QString("#1P1500#2P1500#3P1500T250"));
    }

    // A selected value of -1 means no selection. The new row goes right after the selected row
    // (selected 2 gives index 3), or at the end when nothing is selected.
    void insert_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("newIndex");
        QTest::newRow("row 3 of 5") << 5 << 2 << 3;
        QTest::newRow("last of 5") << 5 << 4 << 5;
        QTest::newRow("empty list") << 0 << -1 << 0;
        QTest::newRow("rows, no selection: at the end") << 3 << -1 << 3;
    }
    void insert() {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(int, newIndex);
        Fixture f;
        f.fill(rows);
        // Taking a snapshot before inserting and removing the new row afterwards shows that the
        // insert shifts the rows instead of overwriting one.
        const QStringList before = f.model.texts();
        f.model.setSelectedRow(selected);
        f.editor.btncmdInsertClick();
        QCOMPARE(f.model.count(), rows + 1);
        QCOMPARE(f.model.rowText(newIndex), QString("#1P1500#2P1500#3P1500T1000"));
        QCOMPARE(f.model.selectedRow(), newIndex);
        QStringList after = f.model.texts();
        after.removeAt(newIndex);
        QCOMPARE(after, before); // nothing overwritten, order kept
        // Every row is renumbered after the insert, from 01 up to the new count.
        QStringList expected;
        for (int i = 1; i <= rows + 1; ++i)
            expected << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(f.numbers(), expected);
    }

    // With no visible channel, Insert still adds a row, holding only the time part.
    void insertWithoutVisibleChannels() {
        Fixture f;
        for (int n = 1; n <= 3; ++n)
            f.ch.setVisible(n, false);
        f.editor.btncmdInsertClick();
        QCOMPARE(f.model.rowText(0), QString("T1000"));
    }

    // Change needs a selection. It rewrites the selected row with every visible channel and the
    // time box, not only the channels that changed. With nothing visible, it leaves the row and
    // the row count alone.
    void change() {
        Fixture f;
        f.fill(2);
        f.editor.btnchangcmdClick(); // no selection
        QCOMPARE(f.model.rowText(0), QString("#1P1001T10"));
        f.model.setSelectedRow(0);
        f.ch.setPulse(1, 2000);
        f.editor.btnchangcmdClick();
        QCOMPARE(f.model.rowText(0), QString("#1P2000#2P1500#3P1500T1000"));
        for (int n = 1; n <= 3; ++n)
            f.ch.setVisible(n, false);
        f.editor.btnchangcmdClick(); // nothing visible: unchanged
        QCOMPARE(f.model.rowText(0), QString("#1P2000#2P1500#3P1500T1000"));
        QCOMPARE(f.model.count(), 2);
    }

    // Deleting the first row moves the others up and renumbers them. Deleting the last row moves
    // the selection to the row before it.
    void deleteRows() {
        Fixture f;
        f.fill(3);
        f.editor.ItemDeleteClick(); // no selection
        QCOMPARE(f.model.count(), 3);
        f.model.setSelectedRow(0);
        f.editor.ItemDeleteClick();
        QCOMPARE(f.model.texts(), QStringList({"#1P1002T10", "#1P1003T10"}));
        QCOMPARE(f.numbers(), QStringList({"01", "02"}));
        f.model.setSelectedRow(1);
        f.editor.ItemDeleteClick(); // the last row: the list just shrinks
        QCOMPARE(f.model.texts(), QStringList({"#1P1002T10"}));
        QCOMPARE(f.model.selectedRow(), 0);
    }

    // Copy emits only when a row is selected. Replace with empty text keeps the row, and any other
    // text overwrites the selected row in place without adding a row. Clear empties the list and
    // resets the selection to -1.
    void copyAndReplace() {
        Fixture f;
        f.fill(2);
        QSignalSpy copied(&f.editor, &CommandEditor::copyToClipboard);
        f.editor.ItemCopyClick();
        QCOMPARE(copied.count(), 0);
        f.model.setSelectedRow(1);
        f.editor.ItemCopyClick();
        QCOMPARE(copied.value(0).value(0).toString(), QString("#1P1002T10"));
        f.editor.ItemReplaceClick(QString());
        QCOMPARE(f.model.rowText(1), QString("#1P1002T10"));
        f.editor.ItemReplaceClick("#5P900T3");
        QCOMPARE(f.model.rowText(1), QString("#5P900T3"));
        QCOMPARE(f.model.count(), 2);
        f.editor.itemclearClick();
        QVERIFY(f.model.isEmpty());
        QCOMPARE(f.model.selectedRow(), -1);
    }

    // The text editor shows the rows joined by newlines. Button4Click trims each line and drops
    // blank or whitespace-only ones, so two real lines plus 118 generated ones (i from 3 to 120)
    // give exactly 120 rows.
    void textEditor() {
        Fixture f;
        f.fill(2);
        QCOMPARE(f.editor.editorText(), QString("#1P1001T10\n#1P1002T10"));
        QString memo = "  \n#1P1T1\n\n\t\n #2P2T2 \r\n";
        for (int i = 3; i <= 120; ++i)
            memo += QStringLiteral("#%1P1500\n").arg(i % 32 + 1);
        QVERIFY(f.editor.Button4Click(memo));
        QCOMPARE(f.model.count(), 120);
        QCOMPARE(f.model.rowText(0), QString("#1P1T1"));
        QCOMPARE(f.model.rowText(1), QString("#2P2T2")); // the blanks around it dropped
        // Beyond 99 rows the number grows past two digits: index 119 reads 120.
        QCOMPARE(f.model.rowNumber(119), QString("120"));
    }

    void poseIsAppliedAsPlayback() {
        // The delayed senders must not send each channel of a row that poses the channels.
        ServoModel ch;
        OriginSpy spy(ch);
        CommandListModel model;
        // This editor is built with a null sink, so applying a row is seen only through the servo
        // model and the origin spy.
        CommandEditor editor(ch, model, nullptr);
        editor.applyRowToServos("#1P900#2P800T1");
        QCOMPARE(spy.origins, QList<ServoModel::Origin>({ServoModel::Playback, ServoModel::Playback}));
        QCOMPARE(ch.pulse(2), 800);
    }

    // The number is trimmed first. Only the four-digit form is accepted, so " 0007 " passes and
    // "007" fails.
    void mp3Group_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four") << " 0007 " << true;
        QTest::newRow("three") << "007" << false;
    }
    void mp3Group() {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        Fixture f;
        // Play and stop return whether the number was valid. Both check the number, even though
        // stop sends a pause. Sent strings end in \r\n, while the rows added to the list do not.
        QCOMPARE(f.editor.btnmp3palyClick(number), valid);
        QCOMPARE(f.editor.btnmp3stopClick(number), valid);
        f.editor.btnmp3palyaddClick(number);
        f.editor.btnmp3stopaddClick(number);
        if (valid) {
            QCOMPARE(f.sink.sent, QStringList({"#MP3=0007\r\n", "#MP3-Pause\r\n"}));
            QCOMPARE(f.model.texts(), QStringList({"#MP3=0007", "#MP3-Pause"}));
            QCOMPARE(f.model.selectedRow(), 1);
        } else {
            QVERIFY(f.sink.sent.isEmpty());
            QVERIFY(f.model.isEmpty());
            // Each of the four calls with a bad number emits one mp3nameerro message.
            QCOMPARE(f.messages.count(), 4);
            QCOMPARE(f.messages.at(0).at(0).toString(), QString("mp3nameerro"));
        }
    }

    // The corner clicks send their LED state at once, while Button11Click adds a single row
    // holding both states and selects it.
    void ledGroup() {
        Fixture f;
        f.editor.CornerLClick(true);
        f.editor.CornerRClick(false);
        f.editor.Button11Click(true, false);
        QCOMPARE(f.sink.sent, QStringList({"#LED-L1\r\n", "#LED-R0\r\n"}));
        QCOMPARE(f.model.texts(), QStringList{"#LED-L1#LED-R0"});
        QCOMPARE(f.model.selectedRow(), 0);
    }

    // The time and start cells: what an edit makes of the rows, and what it refuses (rows unchanged).
    void cellEdits_data() {
        // Each data row gives the starting list, the edited column, the row, the typed text and
        // the expected list, or an empty expected list when the edit must be refused.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after"); // empty: refused
        const QStringList rows{"#1P1500T1000", "#2P900", "#MP3=0001", "#1P1600T500", "#LED-L1#LED-R0"};
        const int time = CommandListModel::ColumnTime, start = CommandListModel::ColumnStart;
        // Returns a copy of the starting rows with one row replaced, which is the expected list
        // for an accepted edit.
        const auto with = [&rows](int row, const QString &text) {
            QStringList out = rows;
            out[row] = text;
            return out;
        };
        // Time edits trim blanks and append a T part to a row that has none. They accept 0 to
        // 65535 and refuse negative, non-digit or empty text, as well as MP3 and LED rows.
        QTest::newRow("time of a move row") << rows << time << 0 << "250" << with(0, "#1P1500T250");
        QTest::newRow("time with blanks") << rows << time << 0 << " 40 " << with(0, "#1P1500T40");
        QTest::newRow("time added to a row without one") << rows << time << 1 << "300" << with(1, "#2P900T300");
        QTest::newRow("zero") << rows << time << 3 << "0" << with(3, "#1P1600T0");
        QTest::newRow("the longest") << rows << time << 3 << "65535" << with(3, "#1P1600T65535");
        QTest::newRow("beyond the longest") << rows << time << 3 << "65536" << QStringList{};
        QTest::newRow("negative") << rows << time << 3 << "-5" << QStringList{};
        QTest::newRow("not digits") << rows << time << 3 << "1s" << QStringList{};
        QTest::newRow("empty") << rows << time << 3 << "" << QStringList{};
        QTest::newRow("mp3 row") << rows << time << 2 << "300" << QStringList{};
        QTest::newRow("led row") << rows << time << 4 << "300" << QStringList{};
        // Starts: row 1 at 0, row 2 at 1000, row 3 (after an MP3 row) at 2000, row 4 at 3000.
        QTest::newRow("start moves the row before") << rows << start << 1 << "1500" << with(0, "#1P1500T1500");
        QTest::newRow("start equal to the row before's") << rows << start << 1 << "0" << with(0, "#1P1500T0");
        QTest::newRow("start after a row without time") << rows << start << 2 << "1800" << with(1, "#2P900T800");
        // Refused starts: 999 is before row 1's start of 1000, 65536 would make row 0's time
        // exceed 65535, row 3 follows an MP3 row, and row 0 has no row before it.
        QTest::newRow("start before the row before's") << rows << start << 2 << "999" << QStringList{};
        QTest::newRow("start beyond the row before's longest") << rows << start << 1 << "65536" << QStringList{};
        QTest::newRow("start after an mp3 row") << rows << start << 3 << "2500" << QStringList{};
        QTest::newRow("start of the first row") << rows << start << 0 << "0" << QStringList{};
        QTest::newRow("start not digits") << rows << start << 1 << "soon" << QStringList{};
    }
    // An accepted edit returns true and changes only the expected row. A refused one returns
    // false, leaves the rows alone and emits refused exactly once.
    void cellEdits() {
        QFETCH(QStringList, rows);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        Fixture f;
        f.model.setTexts(rows);
        QSignalSpy refused(&f.editor, &CommandEditor::refused);
        const bool taken =
            column == CommandListModel::ColumnTime ? f.editor.setRowTime(row, typed) : f.editor.setRowStart(row, typed);
        QCOMPARE(taken, !after.isEmpty());
        QCOMPARE(f.model.texts(), after.isEmpty() ? rows : after);
        QCOMPARE(refused.count(), after.isEmpty() ? 1 : 0);
        if (!after.isEmpty() && column == CommandListModel::ColumnStart)
            QCOMPARE(f.model.rowStart(row), typed.trimmed().toLongLong());
        // Cell edits only change the list and never send anything.
        QVERIFY(f.sink.sent.isEmpty());
    }

    // The time and start columns follow the rows as they change, far down a long list too.
    void startsFollowEdits() {
        // In this list the LED row and #1P1600 have no time of their own, and the MP3 row sits
        // between them.
        Fixture f;
        f.model.setTexts({"#1P1500T1000", "#LED-L1#LED-R0", "#MP3=0001", "#1P1600", "#1P1700T10"});
        const auto column = [&f](int c) {
            QStringList out;
            for (int r = 0; r < f.model.count(); ++r)
                out << f.model.index(r, c).data().toString();
            return out;
        };
        // The LED row and #1P1600 show 1000, inherited from the row before, and the MP3 row also
        // shows 1000. The starts are the running sums: 0, 1000, 2000, 3000 and 4000.
        QCOMPARE(column(CommandListModel::ColumnTime), (QStringList{"1000", "1000", "1000", "1000", "10"}));
        QCOMPARE(column(CommandListModel::ColumnStart), (QStringList{"0", "1000", "2000", "3000", "4000"}));
        // OwnTimeRole is true only for a row that carries its own T part.
        QVERIFY(f.model.index(0, CommandListModel::ColumnTime).data(CommandListModel::OwnTimeRole).toBool());
        QVERIFY(!f.model.index(1, CommandListModel::ColumnTime).data(CommandListModel::OwnTimeRole).toBool());
        QVERIFY(!f.model.index(3, CommandListModel::ColumnTime).data(CommandListModel::OwnTimeRole).toBool());
        // The MP3 row's time is read-only, but a row with an inherited time can be edited. The
        // start of the first row, and of a row after an MP3 row, is read-only.
        QVERIFY(!(f.model.flags(f.model.index(2, CommandListModel::ColumnTime)) & Qt::ItemIsEditable));
        QVERIFY(f.model.flags(f.model.index(3, CommandListModel::ColumnTime)) & Qt::ItemIsEditable);
        QVERIFY(!(f.model.flags(f.model.index(0, CommandListModel::ColumnStart)) & Qt::ItemIsEditable));
        QVERIFY(!(f.model.flags(f.model.index(3, CommandListModel::ColumnStart)) & Qt::ItemIsEditable));
        // The row text stays what every reader gets.
        QCOMPARE(f.model.index(0, CommandListModel::ColumnCmd).data().toString(), QString("#1P1500T1000"));

        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        f.model.setRowText(0, "#1P1500T200"); // the LED row and the row without time wait as long now
        QVERIFY(!changed.isEmpty());
        // Changing row 0's time moves every later start, so the reported change reaches the last
        // row, index 4.
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 4);
        QCOMPARE(column(CommandListModel::ColumnTime), (QStringList{"200", "200", "1000", "1000", "10"}));
        // After row 0 becomes T200, the starts are 0, 200 (plus 200 from the LED row) 400, plus
        // 1000 for the MP3 row 1400, and plus the 1000 that #1P1600 inherits 2400.
        QCOMPARE(column(CommandListModel::ColumnStart), (QStringList{"0", "200", "400", "1400", "2400"}));
        f.model.removeRowAt(1);
        // With the LED row removed, the starts are 0, 200, 1200 and 2200.
        QCOMPARE(column(CommandListModel::ColumnStart), (QStringList{"0", "200", "1200", "2200"}));
        f.model.insertRowTexts(0, {"#2P800T5", "#2P900T5"});
        // The two T5 rows inserted at the front push everything later by 10.
        QCOMPARE(column(CommandListModel::ColumnStart), (QStringList{"0", "5", "10", "210", "1210", "2210"}));
        // The indices can come in any order. Removing rows 0, 1 and 2 leaves the MP3 row first,
        // which gives 0, 1000 and 2000.
        f.model.removeRowsAt({0, 2, 1});
        QCOMPARE(column(CommandListModel::ColumnStart), (QStringList{"0", "1000", "2000"}));

        QStringList many;
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("#1P1500T%1").arg(i % 3);
        f.model.setTexts(many);
        QCOMPARE(f.model.rowStart(9999), qint64(9999)); // 0 + 1 + 2 per three rows: 3333 * 3
        f.model.setRowText(0, "#1P1500T100");
        // Row 0 was T0, so making it T100 adds 100 to every later start.
        QCOMPARE(f.model.rowStart(9999), qint64(9999 + 100));
        QCOMPARE(f.model.rowStart(1), qint64(100));
    }

    // The grid's keys: Delete takes several rows, Copy gives them a line each, Paste puts rows below the
    // selected one or at the end, and refuses a paste holding a row the list cannot take.
    void deleteCopyPaste() {
        Fixture f;
        f.fill(5); // #1P1001T10 ... #1P1005T10
        // The indices are put back into list order, so {3, 0, 1} copies rows 0, 1 and 3.
        QCOMPARE(f.editor.rowsText({3, 0, 1}), QString("#1P1001T10\n#1P1002T10\n#1P1004T10"));
        f.model.setSelectedRow(3);
        f.editor.removeRows({3, 0, 1});
        QCOMPARE(f.model.texts(), (QStringList{"#1P1003T10", "#1P1005T10"}));
        QCOMPARE(f.numbers(), (QStringList{"01", "02"}));
        // The selected row was one of those removed, and the selection ends on row 0.
        QCOMPARE(f.model.selectedRow(), 0);

        // CR LF breaks are accepted and the blank line is dropped. The two rows go in after
        // selected row 0, and the last pasted row becomes the selection.
        QVERIFY(f.editor.pasteRows("#2P900T5\r\n\r\n#2P800T5\r\n"));
        QCOMPARE(f.model.texts(), (QStringList{"#1P1003T10", "#2P900T5", "#2P800T5", "#1P1005T10"}));
        QCOMPARE(f.model.selectedRow(), 2);
        f.model.setSelectedRow(-1);
        QVERIFY(f.editor.pasteRows("#MP3=0002"));
        QCOMPARE(f.model.texts().last(), QString("#MP3=0002"));
        QCOMPARE(f.model.selectedRow(), 4);

        QSignalSpy refused(&f.editor, &CommandEditor::refused);
        const QStringList before = f.model.texts();
        // One row beyond the 65535 time limit refuses the whole paste and names that row in the
        // refused signal. An all-blank paste also returns false but emits no refused signal, so
        // the count stays at 1.
        QVERIFY(!f.editor.pasteRows("#1P1500T100\n#1P1500T70000"));
        QVERIFY(!f.editor.pasteRows(" \n "));
        QCOMPARE(f.model.texts(), before);
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.at(0).at(0).toString().contains("#1P1500T70000"));
    }

    void nothingSentWithoutLink() {
        Fixture f;
        // A closed sink makes play and stop send nothing.
        f.sink.open = false;
        f.editor.btnmp3palyClick("0001");
        f.editor.btnmp3stopClick("0001");
        QVERIFY(f.sink.sent.isEmpty());
    }
};

// Runs the slots without a GUI application. The .moc include that follows is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommandEditor)
#include "tst_commandeditor.moc"
