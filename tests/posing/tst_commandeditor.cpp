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
        ServoModel ch;
        CommandListModel model;
        RecordingSink sink;
        CommandEditor editor{ch, model, &sink};
        QSignalSpy messages{&editor, &CommandEditor::message};
        Fixture() {
            for (int n = 4; n <= 32; ++n)
                ch.setVisible(n, false);
        }
        void fill(int rows) {
            for (int i = 1; i <= rows; ++i)
                model.AddCmd(QStringLiteral("#1P%1T10").arg(1000 + i));
        }
        QStringList numbers() const {
            QStringList out;
            for (int i = 0; i < model.count(); ++i)
                out << model.data(model.index(i, CommandListModel::ColumnIdent)).toString();
            return out;
        }
    };

private Q_SLOTS:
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

    void addNeverTakesHiddenChannels() {
        Fixture f;
        f.editor.btnaddcmdClick();
        f.ch.setPulse(5, 900); // hidden
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.count(), 1);
        QCOMPARE(f.messages.count(), 1);
    }

    void addComparesWithThePreviousAddNotTheList() {
        Fixture f;
        f.model.AddCmd("#1P700T5"); // a loaded list: the first Add of the run still holds every channel
        f.editor.setTimeText("250");
        f.editor.btnaddcmdClick();
        QCOMPARE(f.model.rowText(1), QString("#1P1500#2P1500#3P1500T250"));
    }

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
        const QStringList before = f.model.texts();
        f.model.setSelectedRow(selected);
        f.editor.btncmdInsertClick();
        QCOMPARE(f.model.count(), rows + 1);
        QCOMPARE(f.model.rowText(newIndex), QString("#1P1500#2P1500#3P1500T1000"));
        QCOMPARE(f.model.selectedRow(), newIndex);
        QStringList after = f.model.texts();
        after.removeAt(newIndex);
        QCOMPARE(after, before); // nothing overwritten, order kept
        QStringList expected;
        for (int i = 1; i <= rows + 1; ++i)
            expected << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(f.numbers(), expected);
    }

    void insertWithoutVisibleChannels() {
        Fixture f;
        for (int n = 1; n <= 3; ++n)
            f.ch.setVisible(n, false);
        f.editor.btncmdInsertClick();
        QCOMPARE(f.model.rowText(0), QString("T1000"));
    }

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

    void textEditor() {
        Fixture f;
        f.fill(2);
        QCOMPARE(f.editor.editorText(), QString("#1P1001T10\n#1P1002T10"));
        QString memo = "  \n#1P1T1\n\n\t\n #2P2T2 \r\n";
        for (int i = 3; i <= 120; ++i)
            memo += QStringLiteral("#%1\n").arg(i);
        f.editor.Button4Click(memo);
        QCOMPARE(f.model.count(), 120);
        QCOMPARE(f.model.rowText(0), QString("#1P1T1"));
        QCOMPARE(f.model.rowText(1), QString(" #2P2T2 ")); // kept as typed
        QCOMPARE(f.model.rowNumber(119), QString("120"));
    }

    void poseIsAppliedAsPlayback() {
        // The delayed senders must not send each channel of a row that poses the channels.
        ServoModel ch;
        OriginSpy spy(ch);
        CommandListModel model;
        CommandEditor editor(ch, model, nullptr);
        editor.applyRowToServos("#1P900#2P800T1");
        QCOMPARE(spy.origins, QList<ServoModel::Origin>({ServoModel::Playback, ServoModel::Playback}));
        QCOMPARE(ch.pulse(2), 800);
    }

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
            QCOMPARE(f.messages.count(), 4);
            QCOMPARE(f.messages.at(0).at(0).toString(), QString("mp3nameerro"));
        }
    }

    void ledGroup() {
        Fixture f;
        f.editor.CornerLClick(true);
        f.editor.CornerRClick(false);
        f.editor.Button11Click(true, false);
        QCOMPARE(f.sink.sent, QStringList({"#LED-L1\r\n", "#LED-R0\r\n"}));
        QCOMPARE(f.model.texts(), QStringList{"#LED-L1#LED-R0"});
        QCOMPARE(f.model.selectedRow(), 0);
    }

    void nothingSentWithoutLink() {
        Fixture f;
        f.sink.open = false;
        f.editor.btnmp3palyClick("0001");
        f.editor.btnmp3stopClick("0001");
        QVERIFY(f.sink.sent.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandEditor)
#include "tst_commandeditor.moc"
