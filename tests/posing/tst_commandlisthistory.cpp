/*
 * Exercises CommandListHistory, an undo stack over the row texts and per-row easings of a
 * CommandListModel. Each Fixture starts from three rows, with row 1 eased in and selected, and
 * clears the history so that this setup is not an undo step. Edits come from the editor, the model
 * and ActionFiles alike. Edits made in one event-loop turn are merged into a single step, which is
 * taken at the next turn or when commitPending is called. The tests check undo and redo, the
 * selection after an undo, the clean state set through ActionFiles::listMatchesFile, and the step
 * limit.
 */
#include "posing/actionfiles.h"
#include "posing/commandeditor.h"
#include "posing/commandlisthistory.h"
#include "posing/commandlistmodel.h"
#include "posing/servomodel.h"
#include "posing/servoreferencetable.h"
#include "support/recordingsink.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <QtTest>

// Undo and redo of every kind of list edit, and the clean state at save and open.
class TestCommandListHistory : public QObject {
    Q_OBJECT

    enum Edit {
        // Names one kind of list edit for apply(). The data table passes these as ints.
        Add,
        Insert,
        Change,
        Delete,
        Replace,
        Clear,
        TextEditor,
        Mp3Row,
        LedRow,
        Ease,
        LoadRows,
        OpenFile,
        ImportText,
        CloseFile
    };

    struct Fixture {
        // Holds the files that write() creates for the open and import cases.
        QTemporaryDir dir;
        ServoModel ch;
        CommandListModel model;
        ServoReferenceTable cankao;
        RecordingSink sink;
        CommandEditor editor{ch, model, &sink};
        ActionFiles files{ch, model, cankao};
        // Declared last, so the model it watches already exists when it is built.
        CommandListHistory history{model};
        // The setup rows and easing come before history.clear(), so canUndo is false when a test
        // starts.
        Fixture() {
            for (int n = 4; n <= 32; ++n)
                ch.setVisible(n, false);
            model.AddCmd("#1P1500#2P1500#3P1500T1000");
            model.AddCmd("#2P1600T500");
            model.AddCmd("#MP3=0001");
            model.setRowEasing(1, Easing::EaseIn);
            model.setSelectedRow(1);
            history.clear();
        }
        // Writes the bytes into the temporary directory and returns the path for the file menu
        // calls.
        QString write(const QString &name, const QByteArray &bytes) {
            const QString p = dir.filePath(name);
            QFile f(p);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            return p;
        }
        // Each case must change either the rows or the easings of the setup list. Add and Change
        // first move a pulse so the row they write differs. Delete, Replace and Ease act on
        // selected row 1.
        void apply(Edit edit) {
            switch (edit) {
            case Add:
                ch.setPulse(1, 2000);
                editor.btnaddcmdClick();
                break;
            case Insert:
                editor.btncmdInsertClick();
                break;
            case Change:
                ch.setPulse(3, 900);
                editor.btnchangcmdClick();
                break;
            case Delete:
                editor.ItemDeleteClick();
                break;
            case Replace:
                editor.ItemReplaceClick("#5P700T10");
                break;
            case Clear:
                editor.itemclearClick();
                break;
            case TextEditor:
                editor.Button4Click("#1P1000T100\n\n#2P2000T200\n");
                break;
            case Mp3Row:
                editor.btnmp3stopaddClick("0001");
                break;
            case LedRow:
                editor.Button11Click(true, false);
                break;
            case Ease:
                editor.setSelectedEasing(Easing::EaseOut);
                break;
            case LoadRows: // Load to Command list from the read-back grid
                model.setTexts({"#9P900T90"});
                break;
            case OpenFile:
                files.MenuopenClick(write("a.tox", "<NewDataSet><Table1><ID>01</ID><Cmd>#1P100T100</Cmd>"
                                                   "<Ease>ease-in</Ease></Table1></NewDataSet>"));
                break;
            case ImportText:
                files.MenuinputtxtClick(write("a.txt", "#1P1500 T10\r\n#2P1500T20\r\n"), true);
                break;
            case CloseFile:
                files.MenucloseClick();
                break;
            }
        }
    };

private Q_SLOTS:
    void undoRedo_data() {
        QTest::addColumn<int>("edit");
        QTest::newRow("add") << int(Add);
        QTest::newRow("insert") << int(Insert);
        QTest::newRow("change") << int(Change);
        QTest::newRow("delete") << int(Delete);
        QTest::newRow("replace") << int(Replace);
        QTest::newRow("clear") << int(Clear);
        QTest::newRow("text editor") << int(TextEditor);
        QTest::newRow("mp3 row") << int(Mp3Row);
        QTest::newRow("led row") << int(LedRow);
        QTest::newRow("easing") << int(Ease);
        QTest::newRow("load to command list") << int(LoadRows);
        QTest::newRow("open file") << int(OpenFile);
        QTest::newRow("text import") << int(ImportText);
        QTest::newRow("close") << int(CloseFile);
    }
    // One edit makes one step. Undo restores both texts and easings, redo brings the edited list
    // back, and an undo with nothing left to undo changes nothing.
    void undoRedo() {
        QFETCH(int, edit);
        Fixture f;
        const QStringList beforeRows = f.model.texts();
        const QVector<Easing> beforeEases = f.model.easings();
        QVERIFY(!f.history.canUndo());
        f.apply(Edit(edit));
        const QStringList afterRows = f.model.texts();
        const QVector<Easing> afterEases = f.model.easings();
        QVERIFY(afterRows != beforeRows || afterEases != beforeEases);
        QVERIFY(f.history.canUndo());
        QTRY_COMPARE(f.history.count(), 1); // taken at the next turn of the event loop

        f.history.undo();
        QCOMPARE(f.model.texts(), beforeRows);
        QCOMPARE(f.model.easings(), beforeEases);
        QVERIFY(!f.history.canUndo());
        QVERIFY(f.history.canRedo());

        f.history.redo();
        QCOMPARE(f.model.texts(), afterRows);
        QCOMPARE(f.model.easings(), afterEases);
        QVERIFY(!f.history.canRedo());

        f.history.undo();
        f.history.undo(); // nothing more to undo
        QCOMPARE(f.model.texts(), beforeRows);
    }

    // Edits at the front, middle and end of a list whose rows repeat, each its own step: undo walks back
    // through every list exactly, selecting the first row that comes back changed, and redo walks forward.
    void everyStateComesBack() {
        Fixture f;
        f.model.setRows({"#1P900T100", "#1P900T100", "#2P800T100", "#1P900T100", "#MP3=0001"},
                        {Easing::Linear, Easing::EaseIn, Easing::Linear, Easing::Linear, Easing::Linear});
        f.history.clear();
        struct Seen {
            QStringList rows;
            QVector<Easing> easings;
        };
        // Holds every list seen, from the start state through the state after each edit.
        QVector<Seen> states{{f.model.texts(), f.model.easings()}};
        QList<int> firstChanged;
        const QList<std::function<void()>> edits{
            [&] { f.model.insertRowText(0, "#1P900T100"); },          // the same text as the rows after it
            [&] { f.model.insertRowText(3, "#1P900T100"); },          // between equal rows
            [&] { f.model.removeRowAt(f.model.count() - 1); },        // the last row
            [&] { f.model.setRowEasing(2, Easing::EaseOut); },        // the easing alone
            [&] { f.model.setRowText(4, "#2P1800T100"); },            // one row in the middle
            [&] { f.model.removeRowAt(0); },                          // the first row
            [&] { f.model.setTexts({"#1P900T100", "#9P999T9", "#1P900T100"}); }, // same ends, easings gone
            [&] { f.model.AddCmd("#1P900T100"); },                    // the same text as the last row
            [&] { f.model.clear(); },
            [&] { f.model.setRows({"#5P500T50"}, {Easing::EaseInOut}); },
        };
        for (const auto &edit : edits) {
            const Seen before = states.last();
            edit();
            f.history.commitPending();
            states.append({f.model.texts(), f.model.easings()});
            // Finds the first index where the text or easing differs, stopping at the end of the
            // shorter list. For example, removing the last of six rows gives 5.
            int row = 0;
            while (row < before.rows.size() && row < f.model.count() && before.rows.at(row) == f.model.rowText(row) &&
                   before.easings.at(row) == f.model.rowEasing(row))
                ++row;
            firstChanged.append(row);
        }
        QCOMPARE(f.history.count(), edits.size());
        for (int i = states.size() - 2; i >= 0; --i) {
            f.history.undo();
            QCOMPARE(f.model.texts(), states.at(i).rows);
            QCOMPARE(f.model.easings(), states.at(i).easings);
            // Undo selects that row, limited to the last row. When undo returns to the empty list,
            // qMin(0, -1) gives -1, meaning no selection.
            QCOMPARE(f.model.selectedRow(), qMin(firstChanged.at(i), int(f.model.count()) - 1));
        }
        QVERIFY(!f.history.canUndo());
        for (int i = 1; i < states.size(); ++i) {
            f.history.redo();
            QCOMPARE(f.model.texts(), states.at(i).rows);
            QCOMPARE(f.model.easings(), states.at(i).easings);
        }
        QVERIFY(!f.history.canRedo());
    }

    // Two deletes in the same turn, committed once, form one step, and undoing it restores all
    // three rows.
    void editsInOneTurnAreOneStep() {
        Fixture f;
        f.editor.ItemDeleteClick();
        f.editor.ItemDeleteClick();
        f.history.commitPending();
        QCOMPARE(f.history.count(), 1);
        f.history.undo();
        QCOMPARE(f.model.count(), 3);
    }

    // Letting the event loop run after each edit makes them separate steps.
    void stepsOfSeveralTurns() {
        Fixture f;
        f.editor.ItemDeleteClick();
        QCoreApplication::processEvents();
        f.editor.itemclearClick();
        QCoreApplication::processEvents();
        QCOMPARE(f.history.count(), 2);
        f.history.undo();
        QCOMPARE(f.model.count(), 2);
        // Undo selects the row that comes back.
        f.history.undo();
        QCOMPARE(f.model.count(), 3);
        // Row 1 was the deleted row, so undoing the delete selects it again.
        QCOMPARE(f.model.selectedRow(), 1);
        // A new edit drops the redo steps.
        f.editor.btnmp3palyaddClick("0002");
        f.history.commitPending();
        QVERIFY(!f.history.canRedo());
        // Both earlier steps were undone, so the count holds only the new edit.
        QCOMPARE(f.history.count(), 1);
    }

    // Changing only the selection creates no step and keeps the clean state.
    void selectionAloneIsNoEdit() {
        Fixture f;
        f.model.setSelectedRow(0);
        f.model.setSelectedRow(2);
        QCoreApplication::processEvents();
        QVERIFY(!f.history.canUndo());
        QVERIFY(f.history.isClean());
    }

    // The connection marks the current step as clean whenever ActionFiles reports that the list
    // matches a file.
    void cleanAtSaveAndOpen() {
        Fixture f;
        QSignalSpy changed(&f.history, &CommandListHistory::changed);
        const QMetaObject::Connection mark =
            connect(&f.files, &ActionFiles::listMatchesFile, &f.history, &CommandListHistory::setClean);
        QVERIFY(f.history.isClean());
        f.editor.ItemDeleteClick();
        // The clean state drops as soon as the list changes, before the merged step is committed.
        QVERIFY(!f.history.isClean()); // at once, before the step is taken
        QVERIFY(!changed.isEmpty());
        const QString saved = f.dir.filePath("s.tox");
        QVERIFY(f.files.MenusaveasClick(saved));
        QVERIFY(f.history.isClean());
        f.history.undo();
        QVERIFY(!f.history.isClean());
        f.history.redo();
        QVERIFY(f.history.isClean());
        // Opening a file is a step of its own and the clean state.
        f.editor.itemclearClick();
        QCoreApplication::processEvents();
        QVERIFY(f.files.MenuopenClick(saved));
        QVERIFY(f.history.isClean());
        // The saved file held the two rows left after the delete.
        QCOMPARE(f.model.count(), 2);
        f.history.undo();
        QCOMPARE(f.model.count(), 0);
        QVERIFY(!f.history.isClean());
        // An edit after undoing past the clean state can never reach it again.
        f.history.undo();
        f.editor.itemclearClick();
        f.history.commitPending();
        QVERIFY(!f.history.isClean());
        disconnect(mark);
    }

    // An easing set and then set back within one turn leaves the list as it was, so no step is
    // recorded and the list stays clean.
    void changeAndChangeBackIsNoStep() {
        Fixture f;
        f.model.setRowEasing(0, Easing::EaseOut);
        f.model.setRowEasing(0, Easing::Linear);
        f.history.commitPending();
        QCOMPARE(f.history.count(), 0);
        QVERIFY(f.history.isClean());
    }

    // With a limit of 3, five committed adds keep only the last three steps. Undoing all of them
    // leaves 3 + 2 = 5 rows, and the clean start state is dropped with the oldest steps.
    void limitDropsTheOldest() {
        Fixture f;
        f.history.setLimit(3);
        for (int i = 0; i < 5; ++i) {
            f.model.AddCmd(QStringLiteral("#1P%1T10").arg(1000 + i));
            f.history.commitPending();
        }
        QCOMPARE(f.history.count(), 3);
        while (f.history.canUndo())
            f.history.undo();
        QCOMPARE(f.model.count(), 5); // the first two additions stay
        QVERIFY(!f.history.isClean());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommandListHistory)
#include "tst_commandlisthistory.moc"
