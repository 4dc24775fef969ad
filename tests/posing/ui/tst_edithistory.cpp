// Undo and redo in the real window: the Edit menu, the keys, the grid's menu entries and the caption that
// shows unsaved changes.

#include "posing/actionfiles.h"
#include "posing/commandlisthistory.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/edithistorycontroller.h"
#include "posingwindow.h"

#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QMenu>

// Every test builds a fresh PosingWindow over a config file in one temporary directory, and
// cleanup destroys it, so rows, history and caption never carry over between tests.
class TestEditHistory : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;

    EditHistoryController *edit() const { return w->posing->editController(); }
    // A leading '*' marks unsaved changes; once saved, the caption reads the file's path, " - ",
    // then the main caption.
    QString title() const { return w->window->windowTitle(); }
    // Each user action is an event of its own: the list's step is taken before the next one.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Removing config.ini first makes the window start from defaults rather than from settings
    // another test saved.
    void init() {
        QFile::remove(m_dir.filePath("config.ini"));
        w = std::make_unique<PosingWindow>(m_dir.filePath("config.ini"));
        w->showFirstChannels(2);
        w->window->activateWindow();
        // The tests send Ctrl+Z and Ctrl+Y to the window, so it has to be the active one before
        // they start.
        QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
    }
    void cleanup() { w.reset(); }

    // The second added row names only channel 1, the one moved to 1700; deleting row 0 and undoing
    // it brings that row back selected.
    void keysUndoAndRedoADeletion() {
        w->tab->btnaddcmd->click();
        settle();
        w->servos->setPulse(1, 1700);
        w->tab->btnaddcmd->click();
        settle();
        QCOMPARE(w->rows(), (QStringList{"#1P1500#2P1500T1000", "#1P1700T1000"}));
        // The Undo entry may turn on only after pending events are handled, so it is polled.
        QTRY_VERIFY(edit()->MenuUndo->isEnabled());
        QVERIFY(title().startsWith('*'));
        w->model().setSelectedRow(0);
        w->tab->ItemDelete->trigger();
        settle();
        QCOMPARE(w->rows(), (QStringList{"#1P1700T1000"}));

        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->rows(), (QStringList{"#1P1500#2P1500T1000", "#1P1700T1000"}));
        QCOMPARE(w->model().selectedRow(), 0);
        QVERIFY(edit()->MenuRedo->isEnabled());
        QTest::keyClick(w->window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->rows(), (QStringList{"#1P1700T1000"}));
        // After the redo the history is at its end, so this key leaves the rows as they are.
        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->rows(), (QStringList{"#1P1700T1000"})); // nothing left to redo
        // The grid's own entries step the same history as the keys: the count goes from 1 to 2 and
        // back.
        edit()->ItemUndo->trigger();
        QCOMPARE(w->model().count(), 2);
        edit()->ItemRedo->trigger();
        QCOMPARE(w->model().count(), 1);
    }

    // A fresh window has nothing to undo or redo, and the menu texts follow whichever language
    // SetLanguage sets last.
    void menusAndTheirTexts() {
        QVERIFY(edit()->MenuEdit);
        QVERIFY(w->window->menu()->actions().contains(edit()->MenuEdit->menuAction()));
        QVERIFY(!edit()->MenuUndo->isEnabled());
        QVERIFY(!edit()->MenuRedo->isEnabled());
        w->window->SetLanguage(Messages::English);
        QCOMPARE(edit()->MenuEdit->title(), QString("&Edit"));
        QCOMPARE(edit()->MenuUndo->text(), QString("&Undo"));
        QCOMPARE(edit()->easingAction(int(Easing::EaseInOut))->text(), QString("Ease in-out"));
        w->window->SetLanguage(Messages::Chinese);
        QCOMPARE(edit()->MenuEdit->title(), QString::fromUtf8("编辑(&E)"));
    }

    void easingFromTheGridMenu() {
        w->fillRows({"#1P1500T100", "#1P2000T100"});
        settle();
        w->model().setSelectedRow(1);
        // An easing change is its own undo step: Ctrl+Z takes row 1 back to Linear.
        edit()->easingAction(int(Easing::EaseOut))->trigger();
        QCOMPARE(w->model().rowEasing(1), Easing::EaseOut);
        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->model().rowEasing(1), Easing::Linear);
    }

    void captionShowsUnsavedChangesUntilSaved() {
        const QString main = w->window->maincaption();
        QCOMPARE(title(), main);
        w->tab->btnaddcmd->click();
        settle();
        QCOMPARE(title(), "*" + main);
        const QString path = m_dir.filePath("walk.tox");
        ActionFileController::FileDialogs dialogs;
        // The save dialog is replaced by a lambda that returns the path, so MenusaveClick saves
        // without asking.
        dialogs.saveAction = [path] { return path; };
        w->posing->fileController()->setDialogs(dialogs);
        QVERIFY(w->posing->fileController()->MenusaveClick());
        QCOMPARE(title(), path + " - " + main);
        QVERIFY(w->posing->history().isClean());
        // Undo past the save marks the list changed; redo back to it is clean again.
        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(title(), "*" + path + " - " + main);
        QTest::keyClick(w->window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(title(), path + " - " + main);
        // Opening a file is clean and starts a new history: undo cannot bring the earlier list back under
        // the opened file's name.
        w->fillRows({"#3P900T10"});
        settle();
        // Filling rows marks the list changed again, and the caption follows after events are
        // handled, hence the poll.
        QTRY_COMPARE(title(), "*" + path + " - " + main);
        // Opening the saved file clears the history, so Undo is off and Ctrl+Z leaves the opened
        // rows and clean caption alone.
        QVERIFY(w->posing->files().MenuopenClick(path));
        QCOMPARE(title(), path + " - " + main);
        const QStringList opened = w->rows();
        QVERIFY(!w->posing->editController()->MenuUndo->isEnabled());
        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->rows(), opened);
        QCOMPARE(title(), path + " - " + main);
    }
};

QTEST_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
