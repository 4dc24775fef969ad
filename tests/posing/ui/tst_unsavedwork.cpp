// The user's list is never replaced unasked: every path that would replace a list that differs from its file
// asks "Save changes?" in the prompt panel (Save / Discard / Cancel), and Cancel keeps the list, the file name
// and the caption. An opened file starts a new undo history, so Save never writes another file's rows into it.

#include "cloud/cloudsession.h"
#include "link/ui/filetab.h"
#include "posing/actionfiles.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/servopanelmenu.h"
#include "posingwindow.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QTableWidget>

namespace {
// A file that cannot be read yields a marker with no "<Cmd>" in it, so counts on it are 0 instead
// of the test failing here.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// True only when the file opens and every byte is written.
bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
// A one-row action file. The tests expect opening it to give the row "#2P1600T200", while the
// bytes on disk keep "#2P100T200".
const QByteArray kOther = "<?xml version=\"1.0\"?><NewDataSet><Table1><ID>01</ID><Cmd>#2P100T200</Cmd></Table1>"
                          "</NewDataSet>";
} // namespace

class TestUnsavedWork : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PosingWindow> w;
    // Queued answers for the three replaced file dialogs. Each call takes the first answer; an
    // empty queue yields an empty string, which the code treats as a cancelled dialog.
    QStringList m_openAnswers, m_textAnswers, m_saveAnswers;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    MainMenu *menu() const { return w->window->menu(); }
    ActionFiles &files() const { return w->posing->files(); }
    PromptPanel *prompt() const { return w->window->prompt(); }
    // True only while the prompt panel is up with the save-changes question, not some other
    // prompt.
    bool asking() const { return prompt()->isVisible() && prompt()->kind() == PromptKind::SaveChanges; }
    // Finds the prompt button by object name and clicks it; a missing or hidden button fails the
    // test.
    void answer(const char *button) {
        auto *b = prompt()->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // mine.tox holds one row; the list then gets a second one that is in no file.
    void modifiedList() {
        w->fillRows({"#1P1700T1000"});
        m_saveAnswers << path("mine.tox");
        // With no file name yet, Save asks the save dialog, which is answered with mine.tox. The
        // file then holds one row.
        QVERIFY(w->posing->fileController()->MenusaveClick());
        // The second row differs from the file, so the list counts as modified.
        w->fillRows({"#1P1700T1000", "#3P900T50"});
        QVERIFY(files().isModified());
    }

    // The path that replaces the list, by name.
    void replaceBy(const QString &how) {
        if (how == "Open") {
            m_openAnswers << path("other.tox");
            menu()->Menuopen->trigger();
        } else if (how == "Close") {
            menu()->Menuclose->trigger();
        } else if (how == "import") {
            m_textAnswers << path("walk.txt");
            w->tab->Menuinputtxtwz->trigger();
        } else if (how == "load as relative") {
            w->panel->menu()->MenuItem11->trigger();
        } else if (how == "cloud open") {
            // Emits the cloud session's signal directly, as a finished download would.
            Q_EMIT w->window->cloud()->openActionFile(path("other.tox"), QStringLiteral("other.tox"));
        } else if (how == "board file load") {
            QTableWidget *readBack = w->window->fileTab()->StringGrid1; // as a board file read fills it
            readBack->setRowCount(1);
            readBack->setItem(0, 0, new QTableWidgetItem("01"));
            readBack->setItem(0, 1, new QTableWidgetItem("#4P1500T10"));
            // This button moves the read-back rows into the command list, replacing it.
            QTest::mouseClick(w->window->fileTab()->btnopenwithcmd, Qt::LeftButton);
        } else if (how == "Exit") {
            menu()->Menuexit->trigger();
        } else if (how == "window close") {
            w->window->close();
        }
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Both source files are written before the window exists. The dialog answer queues are cleared
    // before the replacement dialogs are installed, so no modal dialog ever opens.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(writeAll(path("other.tox"), kOther));
        QVERIFY(writeAll(path("walk.txt"), "#5P1500T100\r\n"));
        m_openAnswers.clear();
        m_textAnswers.clear();
        m_saveAnswers.clear();
        w = std::make_unique<PosingWindow>(path("config.ini"));
        ActionFileController::FileDialogs d;
        d.openAction = [this] { return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst(); };
        d.openText = [this] { return m_textAnswers.isEmpty() ? QString() : m_textAnswers.takeFirst(); };
        d.saveAction = [this] { return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst(); };
        w->posing->fileController()->setDialogs(d);
    }
    // The window is destroyed before the folder that holds its config.ini.
    void cleanup() {
        w.reset();
        m_dir.reset();
    }

    // Rows and file name are as expected after Discard. windowStays is false for the leaving
    // paths, where Discard closes the window with the list untouched.
    void everyReplacingPathAsks_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("rowsAfterDiscard");
        QTest::addColumn<QString>("fileAfterDiscard"); // relative to the folder; "" for none
        QTest::addColumn<bool>("windowStays");
        const QStringList mine{"#1P1700T1000", "#3P900T50"};
        QTest::newRow("File Open") << "Open" << QStringList{"#2P1600T200"} << "other.tox" << true;
        QTest::newRow("File Close") << "Close" << QStringList() << "" << true;
        QTest::newRow("text import") << "import" << QStringList{"#5P1500T100"} << "walk.txt" << true;
        // Loading as relative reloads mine.tox, so Discard brings back its one saved row.
        QTest::newRow("load as relative") << "load as relative" << QStringList{"#1P1700T1000"} << "mine.tox" << true;
        // A cloud copy keeps no local file name: Save asks where to keep it.
        QTest::newRow("cloud open") << "cloud open" << QStringList{"#2P1600T200"} << "" << true;
        QTest::newRow("Load to Command list") << "board file load" << QStringList{"#4P1500T10"} << "mine.tox" << true;
        // Leaving keeps the unsaved rows in memory, but the window is gone.
        QTest::newRow("File Exit") << "Exit" << mine << "mine.tox" << false;
        QTest::newRow("window close") << "window close" << mine << "mine.tox" << false;
    }
    void everyReplacingPathAsks() {
        QFETCH(QString, how);
        QFETCH(QStringList, rowsAfterDiscard);
        QFETCH(QString, fileAfterDiscard);
        QFETCH(bool, windowStays);
        modifiedList();
        const QStringList rows = w->rows();
        const QString caption = w->window->windowTitle();
        QVERIFY(caption.startsWith("*"));

        // Each path runs twice: first answered with Cancel, then with Discard.
        replaceBy(how);
        QVERIFY(asking());
        QCOMPARE(prompt()->text(), w->messages->GetText("SaveChanges"));
        // Nothing happens while the question is open.
        QCOMPARE(w->rows(), rows);
        QVERIFY(w->window->isVisible());

        // After Cancel the rows, file name, caption (still starting with '*') and file contents
        // must all be as before.
        answer("btnCancel");
        QVERIFY(!prompt()->isVisible());
        QCOMPARE(w->rows(), rows);
        QCOMPARE(files().FFileName(), path("mine.tox"));
        QCOMPARE(w->window->windowTitle(), caption);
        QVERIFY(w->window->isVisible());
        QCOMPARE(readAll(path("mine.tox")).count("<Cmd>"), 1);

        replaceBy(how);
        QVERIFY(asking());
        answer("btndiscard");
        QCOMPARE(w->rows(), rowsAfterDiscard);
        QCOMPARE(files().FFileName(), fileAfterDiscard.isEmpty() ? QString() : path(fileAfterDiscard));
        QCOMPARE(w->window->isVisible(), windowStays);
        QCOMPARE(readAll(path("mine.tox")).count("<Cmd>"), 1); // discarded, not saved
    }

    // Save writes both rows to mine.tox before Open replaces the list. The saved list then leaves
    // without being asked.
    void saveAnswerSavesThenGoesOn() {
        modifiedList();
        m_openAnswers << path("other.tox");
        menu()->Menuopen->trigger();
        answer("btnsave");
        QCOMPARE(readAll(path("mine.tox")).count("<Cmd>"), 2);
        QCOMPARE(w->rows(), QStringList{"#2P1600T200"});
        QCOMPARE(files().FFileName(), path("other.tox"));

        // Leaving with a saved list asks nothing.
        w->window->close();
        QVERIFY(!w->window->isVisible());
    }

    void saveThatDoesNotHappenKeepsEverything_data() {
        QTest::addColumn<QString>("saveAnswer"); // "" cancels the save dialog
        QTest::newRow("save dialog cancelled") << QString();
        // A path in a folder that does not exist makes the write fail.
        QTest::newRow("save failed") << "no/such/folder/new.tox";
    }
    void saveThatDoesNotHappenKeepsEverything() {
        QFETCH(QString, saveAnswer);
        // Exit's Save needs a name, so the save dialog's answer decides the outcome. Either way
        // the window stays, unnamed and still modified.
        w->fillRows({"#1P1600T100"}); // no file yet: Save asks for a name
        if (!saveAnswer.isEmpty())
            m_saveAnswers << path(saveAnswer);
        menu()->Menuexit->trigger();
        answer("btnsave");
        QVERIFY(w->window->isVisible());
        QCOMPARE(w->rows(), QStringList{"#1P1600T100"});
        QCOMPARE(files().FFileName(), QString());
        QVERIFY(files().isModified());
    }

    void unmodifiedListIsNotAsked() {
        m_openAnswers << path("other.tox");
        // A fresh window's empty, unnamed list is not asked about.
        menu()->Menuopen->trigger(); // the empty list of no file
        QVERIFY(!prompt()->isVisible());
        QCOMPARE(w->rows(), QStringList{"#2P1600T200"});
        // Changed and changed back is the file's list again.
        w->fillRows({"x"});
        w->fillRows({"#2P1600T200"});
        menu()->Menuclose->trigger();
        QVERIFY(!prompt()->isVisible());
        QCOMPARE(w->model().count(), 0);
    }

    void undoAfterOpenNeverSavesTheOldListIntoTheOpenedFile() {
        const QByteArray before = readAll(path("other.tox"));
        w->fillRows({"#1P1700T1000", "#3P900T50"});
        m_openAnswers << path("other.tox");
        menu()->Menuopen->trigger();
        answer("btndiscard");
        QCOMPARE(w->rows(), QStringList{"#2P1600T200"});
        // Undo right after Open has no earlier history, so the rows stay those of other.tox.
        QTest::keyClick(w->window.get(), Qt::Key_Z, Qt::ControlModifier);
        w->posing->fileController()->MenusaveClick();
        QCOMPARE(w->rows(), QStringList{"#2P1600T200"});
        const QByteArray after = readAll(path("other.tox"));
        // The file keeps its own row and count, and none of the discarded rows such as "#3P900T50"
        // ever reach it.
        QVERIFY2(after.contains("<Cmd>#2P100T200</Cmd>") && !after.contains("#3P"), after.constData());
        QCOMPARE(after.count("<Cmd>"), before.count("<Cmd>"));
    }
};

QTEST_MAIN(TestUnsavedWork)
#include "tst_unsavedwork.moc"
