// The command grid from the keyboard and in place, in the real window: Delete, Space, Ctrl+C / Ctrl+V and
// Enter on the grid, the time and start cells, the short command column, and Tab and the arrows on the
// servo panel.

#include "posing/cmdrows.h"
#include "posing/commandlisthistory.h"
#include "posing/playback.h"
#include "posing/robotprofile.h"
#include "posing/ui/edithistorycontroller.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"
#include "shell/ui/gridcolumn.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

using Rows = QList<int>;

class TestGridKeys : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;

    CommandGrid *grid() const { return w->tab->GridCmd; }
    Playback &playback() const { return w->posing->playback(); }
    // Each user action is an event of its own: the list's step is taken before the next one.
    static void settle() { QCoreApplication::processEvents(); }
    void undo() { w->posing->editController()->MenuUndo->trigger(); }
    QPoint cellCentre(int row, int column) const {
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    // Rows picked as a user picks them: a click on the first, Ctrl+click on each further one.
    void pickRows(const Rows &rows) {
        for (int i = 0; i < rows.size(); ++i)
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              cellCentre(rows.at(i), CommandListModel::ColumnCmd));
        QTRY_VERIFY(!w->window->session()->senders().timer("timergridbug")->isActive());
        w->sink.sent.clear();
        grid()->setFocus();
    }
    // Types into a time or start cell the way a user does: double click, type, Enter.
    void typeIntoCell(int row, int column, const QString &typed) {
        const QPoint at = cellCentre(row, column);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        auto *editor = grid()->findChild<QLineEdit *>("GridCmdCellEditor");
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid()->findChild<QLineEdit *>("GridCmdCellEditor")); // committed and closed
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        w->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
    }
    void cleanup() { w.reset(); }

    // Delete takes every picked row at once; one undo brings them all back.
    void deleteRemovesThePickedRows_data() {
        QTest::addColumn<bool>("menu"); // the grid menu's Delete instead of the key
        QTest::addColumn<Rows>("picked");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one") << false << Rows{2} << QStringList{"#1P1001T10", "#1P1002T10", "#1P1004T10", "#1P1005T10"};
        QTest::newRow("two apart") << false << Rows{3, 0} << QStringList{"#1P1002T10", "#1P1003T10", "#1P1005T10"};
        QTest::newRow("three with the last") << false << Rows{1, 4, 2} << QStringList{"#1P1001T10", "#1P1004T10"};
        QTest::newRow("menu, one") << true << Rows{4}
                                   << QStringList{"#1P1001T10", "#1P1002T10", "#1P1003T10", "#1P1004T10"};
        QTest::newRow("menu, two") << true << Rows{0, 2} << QStringList{"#1P1002T10", "#1P1004T10", "#1P1005T10"};
    }
    void deleteRemovesThePickedRows() {
        QFETCH(bool, menu);
        QFETCH(Rows, picked);
        QFETCH(QStringList, left);
        const QStringList rows{"#1P1001T10", "#1P1002T10", "#1P1003T10", "#1P1004T10", "#1P1005T10"};
        w->fillRows(rows);
        settle();
        pickRows(picked);
        const int steps = w->posing->history().index();
        QCOMPARE(grid()->selectedRowList().size(), picked.size());
        if (menu)
            w->tab->ItemDelete->trigger();
        else
            QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(w->rows(), left);
        QCOMPARE(w->model().rowNumber(int(left.size()) - 1), CmdRows::rowNumber(int(left.size())));
        QVERIFY(w->sink.sent.isEmpty()); // deleting moves nothing
        settle();
        undo();
        QCOMPARE(w->rows(), rows);
        QCOMPARE(w->posing->history().index(), steps); // one step
    }

    // Space plays the list as Play does and stops it as STOP does; in a text box it is only a character.
    void spacePlaysAndStops() {
        w->fillRows({"#1P1600T3000", "#1P1700T0"}); // the first row waits long enough for the second key
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Space);
        QVERIFY(playback().isRunning());
        QTRY_COMPARE(w->sink.sent, QStringList{"#1P1600T3000\r\n"});
        QCOMPARE(w->tab->btnplay->text(), w->messages->GetText("Stop"));
        QTest::keyClick(grid(), Qt::Key_Space);
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->sink.sent, (QStringList{"#1P1600T3000\r\n", "#STOP\r\n"}));
        QCOMPARE(w->tab->btnplay->text(), w->messages->GetText("Play"));

        // The time cell's editor takes the space as typed text (refused as a time afterwards).
        w->sink.sent.clear();
        typeIntoCell(0, CommandListModel::ColumnTime, "1 2");
        QVERIFY(!playback().isRunning());
        QVERIFY(w->promptText().contains("1 2"));
        QCOMPARE(w->rows().first(), QString("#1P1600T3000"));
        QTest::qWait(0);
        QVERIFY(w->sink.sent.filter("#1P1700").isEmpty());
    }

    // Shift+Space plays from the picked row, Ctrl+Shift+Space loops the picked rows; the grid menu's entries do
    // the same; either key stops a run that goes.
    void playFromAndLoop_data() {
        QTest::addColumn<int>("how"); // 0 key, 1 menu entry
        QTest::addColumn<bool>("loop");
        QTest::newRow("Shift+Space") << 0 << false;
        QTest::newRow("Ctrl+Shift+Space") << 0 << true;
        QTest::newRow("menu: play from here") << 1 << false;
        QTest::newRow("menu: loop selected rows") << 1 << true;
    }
    void playFromAndLoop() {
        QFETCH(int, how);
        QFETCH(bool, loop);
        w->fillRows({"#1P1500T10", "#1P1600T10", "#1P1700T3000", "#1P1800T3000", "#1P1900T10"});
        pickRows(loop ? Rows{2, 3} : Rows{2});
        const Qt::KeyboardModifiers mods = loop ? (Qt::ShiftModifier | Qt::ControlModifier) : Qt::ShiftModifier;
        if (how == 0)
            QTest::keyClick(grid(), Qt::Key_Space, mods);
        else
            w->tab->findChild<QAction *>(loop ? "ItemLoopRows" : "ItemPlayFrom")->trigger();
        QVERIFY(playback().isRunning());
        QCOMPARE(playback().Playxh(), loop);
        // The pose the first two rows leave, then the picked row.
        QTRY_COMPARE(w->sink.sent, (QStringList{"#1P1600T1000\r\n", "#1P1700T3000\r\n"}));
        QTest::keyClick(grid(), Qt::Key_Space, mods);
        QVERIFY(!playback().isRunning());
        QCOMPARE(w->sink.sent.last(), QString("#STOP\r\n"));
        QCOMPARE(w->sink.sent.filter("#1P15").size() + w->sink.sent.filter("#1P1900").size(), 0);
    }

    // Ctrl+C puts the picked rows on the clipboard a line each; Ctrl+V makes a row of each line below the
    // selected row, from this grid, a text editor or a spreadsheet; one undo takes a paste back.
    void copyAndPaste_data() {
        QTest::addColumn<QString>("clipboard"); // empty: the rows copied with Ctrl+C from rows 3 and 1
        QTest::addColumn<QStringList>("after");
        const QString a = "#1P1001T10", b = "#1P1002T10", c = "#1P1003T10";
        QTest::newRow("copied rows") << QString() << QStringList{a, b, a, c, c};
        QTest::newRow("text editor lines") << "#2P900T5\n\n#2P800T5\n" << QStringList{a, b, "#2P900T5", "#2P800T5", c};
        QTest::newRow("spreadsheet column") << "#2P900T5\r\n#MP3=0001\r\n"
                                            << QStringList{a, b, "#2P900T5", "#MP3=0001", c};
        QTest::newRow("spreadsheet rows of cells") << "01\t#2P900T5\t5\r\n02\t#LED-L1#LED-R0\r\n"
                                                   << QStringList{a, b, "#2P900T5", "#LED-L1#LED-R0", c};
    }
    void copyAndPaste() {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, after);
        w->fillRows({"#1P1001T10", "#1P1002T10", "#1P1003T10"});
        settle();
        if (clipboard.isEmpty()) {
            pickRows({2, 0});
            QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString("#1P1001T10\n#1P1003T10"));
            QGuiApplication::clipboard()->clear();
            w->tab->ItemCopy->trigger(); // the grid menu's Copy takes the same rows
            QCOMPARE(QGuiApplication::clipboard()->text(), QString("#1P1001T10\n#1P1003T10"));
        } else {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        pickRows({1});
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->rows(), after);
        QCOMPARE(w->model().selectedRow(), 3);
        settle();
        undo();
        QCOMPARE(w->rows(), (QStringList{"#1P1001T10", "#1P1002T10", "#1P1003T10"}));
    }

    // Enter on a row does what a click does: the widgets and the time box take the row, the board gets it.
    void enterPosesLikeAClick_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }
    void enterPosesLikeAClick() {
        QFETCH(int, key);
        w->fillRows({"#1P1500T1000", "#1P2000#2P900T500"});
        w->clickRow(0);
        QTRY_COMPARE(w->sink.sent, QStringList{"#1P1500T1000\r\n"});
        QTest::keyClick(grid(), Qt::Key_Down); // a keyboard move alone sends nothing
        QTest::qWait(200);
        QCOMPARE(w->sink.sent.size(), 1);
        QCOMPARE(w->servos->pulse(1), 1500);
        QTest::keyClick(grid(), Qt::Key(key));
        QVERIFY(w->window->session()->senders().timer("timergridbug")->isActive()); // the click's own path
        QTRY_COMPARE(w->sink.sent, (QStringList{"#1P1500T1000\r\n", "#1P2000#2P900T500\r\n"}));
        QCOMPARE(w->servos->pulse(1), 2000);
        QCOMPARE(w->servos->pulse(2), 900);
        QCOMPARE(w->tab->Edittime->text(), QString("500"));
    }

    // The time and start cells typed in place: the row's text changes, or the prompt says why it does not.
    void timeAndStartCells_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after"); // empty: refused
        const int time = CommandListModel::ColumnTime, start = CommandListModel::ColumnStart;
        QTest::newRow("move row") << 0 << time << "250"
                                  << QStringList{"#1P1500T250", "#2P900", "#MP3=0001", "#1P1600T500"};
        QTest::newRow("row without time")
            << 1 << time << "300" << QStringList{"#1P1500T1000", "#2P900T300", "#MP3=0001", "#1P1600T500"};
        QTest::newRow("mp3 row") << 2 << time << "300" << QStringList{};
        QTest::newRow("not digits") << 0 << time << "1s" << QStringList{};
        QTest::newRow("beyond the board") << 0 << time << "70000" << QStringList{};
        QTest::newRow("start") << 1 << start << "1200"
                               << QStringList{"#1P1500T1200", "#2P900", "#MP3=0001", "#1P1600T500"};
        QTest::newRow("start before the row before") << 2 << start << "900" << QStringList{};
        QTest::newRow("start after an mp3 row") << 3 << start << "2500" << QStringList{};
    }
    void timeAndStartCells() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        const QStringList rows{"#1P1500T1000", "#2P900", "#MP3=0001", "#1P1600T500"};
        w->fillRows(rows);
        settle();
        QCOMPARE(grid()->model()->index(3, CommandListModel::ColumnStart).data().toString(), QString("3000"));
        const bool editable = grid()->model()->flags(grid()->model()->index(row, column)) & Qt::ItemIsEditable;
        if (editable) {
            typeIntoCell(row, column, typed);
        } else { // a fixed cell opens no editor; its double click says why
            const QPoint at = cellCentre(row, column);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(!grid()->findChild<QLineEdit *>("GridCmdCellEditor"));
        }
        QVERIFY(!w->window->findChild<QWidget *>("Rectanglecmd")->isVisible()); // not the text editor
        QCOMPARE(w->rows(), after.isEmpty() ? rows : after);
        QCOMPARE(w->promptText().isEmpty(), !after.isEmpty());
        if (after.isEmpty())
            return;
        QCOMPARE(grid()->model()->index(row, column).data().toString(), typed);
        settle();
        undo();
        QCOMPARE(w->rows(), rows);
        QCOMPARE(grid()->model()->index(3, CommandListModel::ColumnStart).data().toString(), QString("3000"));
    }

    // The columns: number, start, time, then the command, which fills what is left and shows a move row short
    // (the channels named as the robot profile names them) with the whole row in its tip.
    void columnsAndTheShortCommand() {
        QHeaderView *header = grid()->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), int(CommandListModel::ColumnIdent));
        QCOMPARE(header->logicalIndex(1), int(CommandListModel::ColumnStart));
        QCOMPARE(header->logicalIndex(2), int(CommandListModel::ColumnTime));
        QCOMPARE(header->logicalIndex(3), int(CommandListModel::ColumnCmd));
        QCOMPARE(w->model().headerData(CommandListModel::ColumnTime, Qt::Horizontal).toString(),
                 QString::fromUtf8("时间(ms)"));
        w->window->SetLanguage(Messages::English);
        QCOMPARE(w->model().headerData(CommandListModel::ColumnTime, Qt::Horizontal).toString(), QString("Time (ms)"));
        QCOMPARE(w->model().headerData(CommandListModel::ColumnStart, Qt::Horizontal).toString(),
                 QString("Start (ms)"));

        RobotProfile profile = w->servos->profile();
        RobotProfile::Channel hip = profile.channel(2);
        hip.name = "L hip";
        profile.setChannel(2, hip);
        w->servos->setProfile(profile);
        w->fillRows({"#1P1500#2P1620T1000", "#MP3=0001", "#1P1500T0500"});
        QCOMPARE(grid()->displayedCommand(0), QString::fromUtf8("S1 1500 · L hip 1620"));
        QCOMPARE(grid()->displayedCommand(1), QString("#MP3=0001"));
        QCOMPARE(grid()->displayedCommand(2), QString("#1P1500T0500"));
        QVERIFY(grid()->rowToolTip(0).startsWith("#1P1500#2P1620T1000\n"));
        QCOMPARE(w->posing->commandTab()->rowText(0), QString("#1P1500#2P1620T1000")); // what the link reads
        QCOMPARE(w->window->session()->editor().editorText().split('\n').first(), QString("#1P1500#2P1620T1000"));
        auto *cmd = w->window->findChild<GridColumn *>("ColumnCmd");
        for (int width : {1300, 1100}) {
            w->window->resize(width, 680);
            QTRY_COMPARE(cmd->width(), grid()->width() - CommandGrid::IdentWidth - CommandGrid::StartWidth -
                                           CommandGrid::TimeWidth - CommandGrid::WidthReserve);
        }
    }

    // Tab from the servo panel goes to the command strip in a few steps, never through the other servo
    // widgets; Up and Down on a slider, Ctrl+Up and Ctrl+Down on a box, go to the widget before or after it.
    void servoPanelIsOneTabStop() {
        QSlider *first = w->panel->servo(1)->findChild<QSlider *>("FTrackBar");
        first->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList path;
        for (int i = 0; i < 30 && QApplication::focusWidget() != w->tab->Edittime; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            path << (now ? now->objectName() : QString("none"));
            QVERIFY2(now && !w->panel->surface()->isAncestorOf(now), qPrintable(path.join(" > ")));
        }
        QCOMPARE(QApplication::focusWidget(), w->tab->Edittime);
        QVERIFY2(path.size() <= 4, qPrintable(path.join(" > ")));
        // And back: Shift+Tab from the strip walks back into the panel and out of it again in one step.
        for (int i = 0; i < path.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(w->panel->surface()->isAncestorOf(QApplication::focusWidget()));

        // Tab leaves the grid too, rather than walking its cells.
        w->fillRows({"#1P1500T100", "#1P1600T100"});
        w->model().setSelectedRow(0);
        grid()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
        QTest::keyClick(grid(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid());
        QCOMPARE(w->model().selectedRow(), 0);
    }

    void arrowsMoveBetweenServoWidgets() {
        QSlider *first = w->panel->servo(1)->findChild<QSlider *>("FTrackBar");
        first->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Down);
        auto *next = qobject_cast<QSlider *>(QApplication::focusWidget());
        QVERIFY(next && next != first);
        QCOMPARE(next->objectName(), QString("FTrackBar"));
        QTest::keyClick(next, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(first->value(), 1500); // moving between widgets moves no servo
        QCOMPARE(next->value(), 1500);

        QSpinBox *box = w->panel->servo(1)->Editbarnum();
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != box);
        QCOMPARE(QApplication::focusWidget()->objectName(), box->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Up); // a plain arrow still steps the box
        QCOMPARE(w->servos->pulse(1), 1501);
        QVERIFY(w->sink.sent.isEmpty() || w->sink.sent.last().startsWith("#1P1501"));
    }
};

QTEST_MAIN(TestGridKeys)
#include "tst_gridkeys.moc"
