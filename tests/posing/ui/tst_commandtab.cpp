// The command list tab of the real window: recording and editing through its buttons and menu, the row
// click, the text editor, the MP3 and LED groups and the key filters.

#include "app/windowlink.h"
#include "link/delayedsenders.h"
#include "link/receivedispatcher.h"
#include "posingwindow.h"
#include "session/boardsession.h"
#include "shell/ui/gridcolumn.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

// init() deletes config.ini and builds a new window for each test, and cleanup() destroys it, so
// no setting, row or selection carries from one test into the next.
class TestCommandTab : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;

    // The file lives in m_dir, which is removed when the test object goes.
    QString configPath() const { return m_dir.filePath("config.ini"); }

private Q_SLOTS:
    // Qt's test mode points QStandardPaths at test folders, so the window does not read or write
    // the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // A missing file just makes QFile::remove return false, so the first test runs the same as
        // later ones.
        QFile::remove(configPath());
        w = std::make_unique<PosingWindow>(configPath());
    }
    void cleanup() { w.reset(); }

    void controlsCarryTheirNames() {
        // Each control is looked up by its object name; QVERIFY2 prints the name that was not
        // found.
        for (const char *name :
             {"GridCmd",     "labtime",        "Edittime",       "btnaddcmd",     "btnchangcmd",  "btncmdInsert",
              "btndown",     "btnplay",        "btncplay",       "btnmp3led",     "MP3Rectangle", "editmp3name",
              "btnmp3paly",  "btnmp3palyadd",  "btnmp3stop",     "btnmp3stopadd", "LEDRectangle", "CornerL",
              "CornerR",     "Button11",       "MenuCMD",        "ItemCopy",      "ItemReplace",  "ItemDelete",
              "itemclear",   "Menuinputtxtxd", "Menuinputtxtwz", "Rectanglecmd",  "cmdmemo",      "Button4",
              "ColumnIdent", "ColumnCmd"})
            QVERIFY2(w->window->findChild<QObject *>(name), name);
        QWidget *tabcmd = w->window->findChild<QWidget *>("Tabcmd");
        QVERIFY(tabcmd->isAncestorOf(w->tab->GridCmd));
        // The defaults a fresh window starts with: a time of 1000, the MP3 group shown instead of
        // the LED group, the text editor overlay closed and rows 20 pixels high.
        QCOMPARE(w->tab->Edittime->text(), QString("1000"));
        QVERIFY(w->tab->MP3Rectangle->isVisible());
        QVERIFY(!w->tab->LEDRectangle->isVisible());
        QVERIFY(!w->window->findChild<QWidget *>("Rectanglecmd")->isVisible());
        QCOMPARE(w->tab->GridCmd->verticalHeader()->defaultSectionSize(), 20);
    }

    void commandColumnFollowsGridWidth() {
        auto *ident = w->window->findChild<GridColumn *>("ColumnIdent");
        auto *cmd = w->window->findChild<GridColumn *>("ColumnCmd");
        // Widths go up and then down again, so the column is checked shrinking as well as growing.
        for (int width : {1100, 1300, 1200}) {
            w->window->resize(width + 20, 680);
            // QTRY_COMPARE waits for the layout to catch up with the resize; the number column
            // stays 41 at every width.
            QTRY_COMPARE(ident->width(), 41);
            // Beside the number column: the start and time columns.
            QTRY_COMPARE(cmd->width(),
                         w->tab->GridCmd->width() - 41 - CommandGrid::StartWidth - CommandGrid::TimeWidth - 25);
        }
    }

    void addRecordsChangedChannelsOnly() {
        w->showFirstChannels(3);
        // On an empty list the first add records every visible channel, all at 1500, with the time
        // box's 1000.
        w->tab->btnaddcmd->click();
        QCOMPARE(w->rows(), QStringList{"#1P1500#2P1500#3P1500T1000"});
        // Row numbers are two digits wide.
        QCOMPARE(w->model().rowNumber(0), QString("01"));
        QCOMPARE(w->model().selectedRow(), 0);

        w->servos->setPulse(2, 1600);
        w->servos->setPulse(5, 1700); // hidden: never recorded
        // Only channel 2 changed among the visible channels, so the new row names channel 2 alone.
        w->tab->btnaddcmd->click();
        QCOMPARE(w->rows().last(), QString("#2P1600T1000"));
        QCOMPARE(w->model().rowNumber(1), QString("02"));
        QCOMPARE(w->tab->GridCmd->selectionModel()->selectedRows().value(0).row(), 1);

        // With no channel changed since the last row, the add is refused: the list stays at two
        // rows and the CMDnochange text is shown.
        w->tab->btnaddcmd->click();
        QCOMPARE(w->rows().size(), 2);
        QCOMPARE(w->promptText(), w->messages->GetText("CMDnochange"));
    }

    void timeBoxTextGoesIntoRows() {
        w->showFirstChannels(1);
        QTest::keyClicks(w->tab->Edittime, "x"); // swallowed by the key filter
        // Selecting all first makes the typed text replace the default 1000; the filter drops the
        // a, leaving 250.
        w->tab->Edittime->selectAll();
        QTest::keyClicks(w->tab->Edittime, "25a0");
        QCOMPARE(w->tab->Edittime->text(), QString("250"));
        w->tab->btnaddcmd->click();
        QCOMPARE(w->rows(), QStringList{"#1P1500T250"});
        // Pasted text is not filtered and goes into rows as it stands.
        w->tab->Edittime->setText("1e3");
        w->tab->btncmdInsert->click();
        QCOMPARE(w->rows().last(), QString("#1P1500T1e3"));
        // The b is dropped and the 7 goes onto the text already in the box, giving 00017.
        QTest::keyClicks(w->tab->editmp3name, "b7");
        QCOMPARE(w->tab->editmp3name->text(), QString("00017"));
    }

    void insert_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("newSelection");
        // The new row goes right below the selected row and becomes the selection; for example
        // selected row 2 (c) puts it at index 3.
        QTest::newRow("below row 3 of 5") << 2 << QStringList{"a", "b", "c", "NEW", "d", "e"} << 3;
        QTest::newRow("below the last row") << 4 << QStringList{"a", "b", "c", "d", "e", "NEW"} << 5;
        QTest::newRow("no selection: at the end") << -1 << QStringList{"a", "b", "c", "d", "e", "NEW"} << 5;
    }
    void insert() {
        QFETCH(int, selected);
        QFETCH(QStringList, expected);
        QFETCH(int, newSelection);
        // Only channel 1 is visible, at 1234, so the inserted row is #1P1234T1000.
        w->showFirstChannels(1);
        w->servos->setPulse(1, 1234);
        w->fillRows({"a", "b", "c", "d", "e"});
        if (selected >= 0)
            w->clickRow(selected);
        // fillRows leaves nothing selected, so the case with no click checks -1 here.
        QCOMPARE(w->model().selectedRow(), selected);
        w->tab->btncmdInsert->click();
        expected.replaceInStrings("NEW", "#1P1234T1000");
        QCOMPARE(w->rows(), expected);
        QCOMPARE(w->model().selectedRow(), newSelection);
        // The grid's own selection must agree with the model's selected row.
        QCOMPARE(w->tab->GridCmd->selectionModel()->selectedRows().value(0).row(), newSelection);
        // Each row is renumbered after the insert: 01 to 06.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(w->model().rowNumber(i), QString("%1").arg(i + 1, 2, 10, QChar('0')));
    }

    void insertIntoEmptyList() {
        // With no channel visible, insert still adds a row holding just the time, T1000.
        w->showFirstChannels(0);
        w->tab->btncmdInsert->click();
        QCOMPARE(w->rows(), QStringList{"T1000"});
        QCOMPARE(w->model().selectedRow(), 0);
    }

    void changeOverwritesSelectedRowOnly() {
        w->showFirstChannels(2);
        w->fillRows({"#1P1500T1000", "#2P1500T1000"});
        // No row is clicked yet, so the change does nothing.
        w->tab->btnchangcmd->click(); // no selection: nothing
        QCOMPARE(w->rows(), (QStringList{"#1P1500T1000", "#2P1500T1000"}));
        w->clickRow(1);
        w->servos->setPulse(2, 2000);
        w->tab->Edittime->setText("300");
        w->tab->btnchangcmd->click();
        // Unlike add, change writes every visible channel, the unchanged channel 1 included, with
        // the time box's 300.
        QCOMPARE(w->rows(), (QStringList{"#1P1500T1000", "#1P1500#2P2000T300"}));
        w->showFirstChannels(0); // no visible channel: the row stays
        w->tab->btnchangcmd->click();
        QCOMPARE(w->rows().last(), QString("#1P1500#2P2000T300"));
    }

    // Each menu action works on the selected row; with no selection copy leaves the clipboard
    // alone.
    void menuCopyReplaceDeleteClear() {
        w->fillRows({"#1P1001T1", "#1P1002T1", "#1P1003T1"});
        QGuiApplication::clipboard()->setText("untouched");
        w->tab->ItemCopy->trigger(); // no selection: nothing
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));

        w->clickRow(0);
        w->tab->ItemCopy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("#1P1001T1"));
        w->clickRow(2);
        w->tab->ItemReplace->trigger();
        // Replace overwrites the selected row with the clipboard text: row 2 becomes a copy of row
        // 0.
        QCOMPARE(w->rows(), (QStringList{"#1P1001T1", "#1P1002T1", "#1P1001T1"}));
        QGuiApplication::clipboard()->setText("#2P1100T5\n#2P1200T5"); // two lines would be two commands: refused, said
        w->tab->ItemReplace->trigger();
        QCOMPARE(w->rows().last(), QString("#1P1001T1"));
        QVERIFY(w->promptText().startsWith(w->messages->GetText("SourceClipboard")));
        // The prompt is closed so later prompt checks see only newer messages.
        w->closePrompt();
        QGuiApplication::clipboard()->setText("#2P1100T5");
        w->tab->ItemReplace->trigger();
        QCOMPARE(w->rows().last(), QString("#2P1100T5"));
        QGuiApplication::clipboard()->clear();
        w->tab->ItemReplace->trigger(); // an empty clipboard changes nothing
        QCOMPARE(w->rows().last(), QString("#2P1100T5"));

        w->clickRow(0);
        w->tab->ItemDelete->trigger();
        // Deleting row 0 moves the rest up; the former third row is now numbered 02.
        QCOMPARE(w->rows(), (QStringList{"#1P1002T1", "#2P1100T5"}));
        QCOMPARE(w->model().rowNumber(1), QString("02"));
        w->clickRow(1);
        w->tab->ItemDelete->trigger(); // the last row: the list just shrinks
        QCOMPARE(w->rows(), QStringList{"#1P1002T1"});
        // The selection moves onto the row that is now last.
        QCOMPARE(w->model().selectedRow(), 0);
        w->tab->itemclear->trigger();
        QCOMPARE(w->model().count(), 0);
        // Clearing empties the list and leaves no row selected.
        QCOMPARE(w->model().selectedRow(), -1);
    }

    void rowClickPosesAndSends_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("pulse1");
        QTest::addColumn<QString>("time");
        // A move row poses channel 1 and puts its time into the time box; MP3 and LED rows are
        // sent too but leave channel 1 at 1500 and the time box at 1000.
        QTest::newRow("move row") << "#1P2000T500" << 2000 << "500";
        QTest::newRow("MP3 row") << "#MP3=0001" << 1500 << "1000";
        QTest::newRow("LED row") << "#LED-L1#LED-R0" << 1500 << "1000";
    }
    void rowClickPosesAndSends() {
        QFETCH(QString, row);
        QFETCH(int, pulse1);
        QFETCH(QString, time);
        w->fillRows({"#1P1500T1000", row});
        w->clickRow(1);
        QCOMPARE(w->model().selectedRow(), 1);
        // The send is checked with QTRY because it comes later than the click; each line sent ends
        // in a carriage return and line feed.
        QTRY_COMPARE(w->sink.sent, QStringList{row + "\r\n"});
        QCOMPARE(w->servos->pulse(1), pulse1);
        QCOMPARE(w->tab->Edittime->text(), time);
    }

    void keyboardSelectionSendsNothing() {
        w->fillRows({"#1P1600T100", "#1P1700T100"});
        w->clickRow(0);
        QTRY_COMPARE(w->sink.sent.size(), 1);
        // Moving the selection with the arrow key changes the selected row but must not send it.
        QTest::keyClick(w->tab->GridCmd, Qt::Key_Down);
        QCOMPARE(w->model().selectedRow(), 1);
        // qWait(0) lets queued events run first, so a send that was queued would have started the
        // timergridbug timer or reached the sink by now.
        QTest::qWait(0);
        QVERIFY(!w->window->session()->senders().timer("timergridbug")->isActive());
        QCOMPARE(w->sink.sent.size(), 1);
    }

    void rowClickCanBeRepointed() {
        int calls = 0;
        // The handler replaces what a row click does: it is called once, and the timergridbug
        // timer is not started.
        w->tab->setRowClickHandler([&calls] { ++calls; });
        w->fillRows({"#1P1600T100"});
        w->clickRow(0);
        QCOMPARE(calls, 1);
        QVERIFY(!w->window->session()->senders().timer("timergridbug")->isActive());
        // The list as the link sees it.
        CommandRows &rows = *w->tab;
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.rowText(0), QString("#1P1600T100"));
        QCOMPARE(rows.selectedRow(), 0);
        // selectRow(5) on a one-row list returns true and leaves the selection at row 0.
        QVERIFY(rows.selectRow(5));
        QCOMPARE(rows.selectedRow(), 0);
        // applyRowToServos poses the servos and fills the time box from a row's text without
        // sending anything.
        rows.applyRowToServos("#1P1700T700");
        QCOMPARE(w->servos->pulse(1), 1700);
        QCOMPARE(w->tab->timeBoxText(), QString("700"));
        QCOMPARE(w->tab->Edittime->text(), QString("700"));
        QVERIFY(w->sink.sent.isEmpty());
    }

    void textEditorRebuildsList() {
        w->fillRows({"#1P1500T1000", "#MP3=0001"});
        // Double-clicking a row opens the text editor holding the whole list, one row per line.
        w->doubleClickRow(0);
        auto *overlay = w->window->findChild<QWidget *>("Rectanglecmd");
        auto *memo = w->window->findChild<QPlainTextEdit *>("cmdmemo");
        QTRY_VERIFY(overlay->isVisible());
        QCOMPARE(memo->toPlainText(), QString("#1P1500T1000\n#MP3=0001"));
        // Each row line is followed by a blank-looking line and an empty line: 360 lines in all.
        QStringList lines;
        for (int i = 0; i < 120; ++i)
            lines << QString("#1P%1T10").arg(1000 + i) << "   "
                  << "";
        memo->setPlainText(lines.join('\n'));
        QTest::mouseClick(w->window->findChild<QPushButton *>("Button4"), Qt::LeftButton);
        QVERIFY(!overlay->isVisible());
        // Lines that are empty or only spaces are dropped, so 120 rows remain; numbers grow to
        // three digits and row 119 holds 1000 + 119 = 1119.
        QCOMPARE(w->model().count(), 120);
        QCOMPARE(w->model().rowNumber(119), QString("120"));
        QCOMPARE(w->rows().at(119), QString("#1P1119T10"));
    }

    void textEditorOnEmptyListAndOverGrid() {
        auto *grid = w->tab->GridCmd;
        // The list is empty, so this double-click lands on an empty part of the grid and still
        // opens the editor.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        auto *overlay = w->window->findChild<QWidget *>("Rectanglecmd");
        QTRY_VERIFY(overlay->isVisible());
        // The overlay sits 10 pixels from the left, 980 wide, at least 60 pixels down.
        QCOMPARE(overlay->x(), 10);
        QVERIFY(overlay->y() >= 60);
        QCOMPARE(overlay->width(), 980);
        // It covers the grid while open.
        const QRect gridRect(grid->mapTo(w->window.get(), QPoint(0, 0)), grid->size());
        QVERIFY(overlay->geometry().contains(gridRect.center()));
        // An MP3 pause line is taken as a row of its own.
        w->window->findChild<QPlainTextEdit *>("cmdmemo")->setPlainText("#1P1500T100\n#MP3-Pause");
        QTest::mouseClick(w->window->findChild<QPushButton *>("Button4"), Qt::LeftButton);
        QCOMPARE(w->rows(), (QStringList{"#1P1500T100", "#MP3-Pause"}));
    }

    // OK applies, Cancel and Esc leave the list as it was; a refused text keeps the editor open with it.
    void textEditorOkCancelEsc_data() {
        QTest::addColumn<QString>("close"); // "ok", "cancel", "esc"
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("stillOpen");
        const QStringList before{"#1P1500T1000", "#MP3=0001"};
        // Only OK with text whose every line is taken changes the list.
        QTest::newRow("ok applies") << "ok"
                                    << "#1P1600T10" << QStringList{"#1P1600T10"} << false;
        QTest::newRow("cancel keeps the list") << "cancel"
                                               << "#1P1600T10" << before << false;
        QTest::newRow("esc keeps the list") << "esc"
                                            << "#1P1600T10" << before << false;
        // The line with time 99999 is refused, so the list keeps its rows and the editor stays
        // open holding the text as typed.
        QTest::newRow("ok with a refused line") << "ok"
                                                << "#1P1600T10\n#1P1700T99999" << before << true;
    }
    void textEditorOkCancelEsc() {
        QFETCH(QString, close);
        QFETCH(QString, memo);
        QFETCH(QStringList, rows);
        QFETCH(bool, stillOpen);
        w->fillRows({"#1P1500T1000", "#MP3=0001"});
        w->doubleClickRow(0);
        auto *overlay = w->window->findChild<QWidget *>("Rectanglecmd");
        auto *text = w->window->findChild<QPlainTextEdit *>("cmdmemo");
        QTRY_VERIFY(overlay->isVisible());
        text->setPlainText(memo);
        if (close == "ok")
            QTest::mouseClick(w->window->findChild<QPushButton *>("Button4"), Qt::LeftButton);
        else if (close == "cancel")
            QTest::mouseClick(w->window->findChild<QPushButton *>("cmdmemoCancel"), Qt::LeftButton);
        else
            QTest::keyClick(text, Qt::Key_Escape);
        QCOMPARE(overlay->isVisible(), stillOpen);
        QCOMPARE(w->rows(), rows);
        if (stillOpen) {
            QCOMPARE(text->toPlainText(), memo);
            // The prompt names the refused value.
            QVERIFY(w->promptText().contains("99999"));
        }
        // No way of closing the editor sends anything to the board.
        QVERIFY(w->sink.sent.isEmpty());
    }

    // The open editor never covers STOP, whatever the window's size; STOP still stops.
    void textEditorLeavesStopClear_data() {
        // Sizes at, above and below the design size, so the overlay is checked for each way it is
        // placed.
        QTest::addColumn<QSize>("size");
        QTest::newRow("design size") << QSize(1000, 700);
        QTest::newRow("wide") << QSize(1400, 800);
        QTest::newRow("narrow") << QSize(700, 500);
    }
    void textEditorLeavesStopClear() {
        QFETCH(QSize, size);
        w->window->resize(size);
        w->fillRows({"#1P1500T1000"});
        w->doubleClickRow(0);
        auto *overlay = w->window->findChild<QWidget *>("Rectanglecmd");
        QTRY_VERIFY(overlay->isVisible());
        auto *stop = w->window->findChild<QPushButton *>("btnstop");
        const QRect stopRect(stop->mapTo(w->window.get(), QPoint(0, 0)), stop->size());
        QVERIFY2(!overlay->geometry().intersects(stopRect), qPrintable(QString("%1,%2 %3x%4")
                                                                           .arg(overlay->x())
                                                                           .arg(overlay->y())
                                                                           .arg(overlay->width())
                                                                           .arg(overlay->height())));
        // childAt on STOP's centre must give STOP itself, so no other widget lies over it.
        QCOMPARE(w->window->childAt(stopRect.center()), stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        // The click reaches the board as #STOP with a carriage return and line feed.
        QCOMPARE(w->sink.sent, QStringList{"#STOP\r\n"});
        // Resized while open, it keeps clear too.
        w->window->resize(size + QSize(-50, 60));
        const QRect moved(stop->mapTo(w->window.get(), QPoint(0, 0)), stop->size());
        QTRY_VERIFY(!overlay->geometry().intersects(moved));
    }

    void rowIndexAsCaptionInDebugView() {
        // The eighth click on the tab control turns the debug view on, which the next line checks.
        for (int i = 0; i < 8; ++i)
            w->window->TabControl1Click();
        QVERIFY(w->window->debugVisible());
        w->fillRows({"#1P1500T100", "#1P1600T100"});
        w->clickRow(1);
        QTRY_COMPARE(w->sink.sent.size(), 1);
        // In the debug view the title shows the clicked row's 0-based index: the second row gives
        // 1, not 02.
        QCOMPARE(w->window->windowTitle(), QString("1"));
    }

    void mp3AndLedGroups() {
        // The toggle shows the LED group, and its caption names the group now shown.
        w->tab->btnmp3led->click();
        QVERIFY(!w->tab->MP3Rectangle->isVisible());
        QVERIFY(w->tab->LEDRectangle->isVisible());
        QCOMPARE(w->tab->btnmp3led->text(), QString("LED"));

        w->tab->CornerL->click();
        QVERIFY(w->tab->CornerL->isChecked());
        // Each corner click sends its new state at once: R on, then off again.
        w->tab->CornerR->click();
        w->tab->CornerR->click();
        QCOMPARE(w->sink.sent, (QStringList{"#LED-L1\r\n", "#LED-R1\r\n", "#LED-R0\r\n"}));
        // Button11 adds one row from both corners' states: left on, right off.
        w->tab->Button11->click();
        QCOMPARE(w->rows(), QStringList{"#LED-L1#LED-R0"});

        w->tab->btnmp3led->click();
        QVERIFY(w->tab->MP3Rectangle->isVisible());
        QCOMPARE(w->tab->btnmp3led->text(), QString("MP3"));
        w->sink.sent.clear();
        // The spaces around the MP3 name are trimmed before it is used.
        w->tab->editmp3name->setText(" 0042 ");
        w->tab->btnmp3paly->click();
        w->tab->btnmp3stop->click();
        // Play and stop send at once; their add buttons only append rows, in order, and select the
        // last one.
        w->tab->btnmp3palyadd->click();
        w->tab->btnmp3stopadd->click();
        QCOMPARE(w->sink.sent, (QStringList{"#MP3=0042\r\n", "#MP3-Pause\r\n"}));
        QCOMPARE(w->rows(), (QStringList{"#LED-L1#LED-R0", "#MP3=0042", "#MP3-Pause"}));
        QCOMPARE(w->model().selectedRow(), 2);

        // Clicking row 0 sends that LED row, making three lines in the sink before it is cleared.
        w->clickRow(0);
        QTRY_COMPARE(w->sink.sent.size(), 3);
        w->sink.sent.clear();
        w->tab->editmp3name->setText("42");
        // 42 is refused with the mp3nameerro text and nothing is sent.
        w->tab->btnmp3paly->click();
        QCOMPARE(w->promptText(), w->messages->GetText("mp3nameerro"));
        w->closePrompt();
        // Adding with the same name adds no row and sends nothing, and the same message is shown
        // again.
        w->tab->btnmp3palyadd->click();
        QVERIFY(w->sink.sent.isEmpty());
        QCOMPARE(w->model().count(), 3);
        QCOMPARE(w->model().selectedRow(), 2); // the last row is selected after the message too
        QCOMPARE(w->promptText(), w->messages->GetText("mp3nameerro"));
    }

    void columnHeadersFollowLanguage() {
        // The model's headers change at once, while the menu text is checked with QTRY because it
        // is set later.
        w->window->MenuEnglishClick();
        QCOMPARE(w->model().headerData(0, Qt::Horizontal).toString(), QString("NO."));
        QCOMPARE(w->model().headerData(1, Qt::Horizontal).toString(), QString("Data"));
        QTRY_COMPARE(w->tab->Menuinputtxtwz->text(), QString("Import .txt (complete) file"));
        w->window->MenuChineseClick();
        QCOMPARE(w->model().headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("命令"));
        QTRY_COMPARE(w->tab->Menuinputtxtwz->text(), QString::fromUtf8("导入.txt(完整)文件"));
    }
};

// QTEST_MAIN makes a full QApplication, which the widget window needs.
QTEST_MAIN(TestCommandTab)
#include "tst_commandtab.moc"
