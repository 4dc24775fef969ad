// Action files and the layout menu in the real window: open, save, save as, close and the caption through
// the File menu (the dialogs replaced by paths), text imports, Load file as the relative value, the
// command-line file, ServoSet at start and close, the preset layouts and the reference pose.

#include "posing/actionfiles.h"
#include "posing/ui/actionfilecontroller.h"
#include "posing/ui/servopanelmenu.h"
#include "posing/robotprofile.h"
#include "posingwindow.h"
#include "session/appsettings.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QMessageBox>

namespace {
// A file that cannot be opened reads as "<missing>", so a check against it differs from an empty
// file's empty array and fails visibly.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// True only when the file opened for writing and every byte went out; a short write counts as
// failure, and callers wrap it in QVERIFY.
bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Each test gets a fresh temporary directory and window, and the file dialogs are replaced by
// queues of answers the test fills before it triggers a menu entry.
class TestPosingFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Rebuilt by makeWindow; the old window is always destroyed before the new one opens the same
    // config.ini.
    std::unique_ptr<PosingWindow> w;
    // Each dialog call takes the first queued answer; an empty queue answers an empty string,
    // which the window treats as a cancelled dialog (the first Save As in saveAsAndLoadAsRelative
    // writes nothing).
    QStringList m_openAnswers, m_textAnswers, m_saveAnswers; // what the dialogs answer, in turn
    // Counts save-dialog calls, answered or not, so a test can tell a Save that asked for a name
    // from one that reused the current file.
    int m_saveAsked = 0;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString configPath() const { return path("config.ini"); }
    MainMenu *menu() const { return w->window->menu(); }
    ActionFiles &files() const { return w->posing->files(); }
    // The caption with no file; with a file the title reads "<path> - <caption>", with a leading
    // "*" while the list is unsaved.
    QString maincaption() const { return w->window->maincaption(); }
    // Answers the Save changes question with Discard.
    void discardChanges() {
        // Fails the test when the visible prompt is anything other than the Save changes question,
        // so a missing or different question shows up here.
        QCOMPARE(w->window->prompt()->kind(), PromptKind::SaveChanges);
        QTest::mouseClick(w->window->prompt()->findChild<QPushButton *>("btndiscard"), Qt::LeftButton);
    }

    // The dialogs are set after the window is built, so a file named in args opens at start
    // without them.
    void makeWindow(const QStringList &args = {}) {
        w.reset();
        w = std::make_unique<PosingWindow>(configPath(), args);
        ActionFileController::FileDialogs d;
        d.openAction = [this] { return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst(); };
        d.openText = [this] { return m_textAnswers.isEmpty() ? QString() : m_textAnswers.takeFirst(); };
        d.saveAction = [this] {
            ++m_saveAsked;
            return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
        };
        w->posing->fileController()->setDialogs(d);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The queues and the counter are cleared so answers left unused by one test never reach the
    // next.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_openAnswers.clear();
        m_textAnswers.clear();
        m_saveAnswers.clear();
        m_saveAsked = 0;
        makeWindow();
    }
    // The window goes first, since its config.ini lies inside the directory removed next.
    void cleanup() {
        w.reset();
        m_dir.reset();
    }

    void saveCloseOpenThroughMenu() {
        w->servos->setPulse(1, 1700);
        w->servos->setPosition(2, QPoint(333, 44));
        w->servos->setVisible(3, false);
        const QStringList rows{"#1P1700T1000", "#MP3=0001", "#LED-L1#LED-R0", "#1P1500#2P1620T500"};
        w->fillRows(rows);
        // No file name yet, so this Save asks once and takes this answer.
        m_saveAnswers << path("walk.tox");
        menu()->Menusave->trigger();
        QCOMPARE(m_saveAsked, 1);
        QCOMPARE(w->window->windowTitle(), path("walk.tox") + " - " + maincaption());
        const QByteArray bytes = readAll(path("walk.tox"));
        // The file is GB2312-declared XML with CRLF line ends.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<NewDataSet>\r\n"));
        // Rows are stored against the reference pose: pulse 1700 with reference 1500 is written as
        // #1P200, and Open turns it back into #1P1700, and the IDs are two digits.
        QVERIFY(bytes.contains("    <ID>01</ID>\r\n    <Cmd>#1P200T1000</Cmd>\r\n"));
        QVERIFY(bytes.contains("<Cmd>#MP3=0001</Cmd>"));
        QVERIFY(bytes.endsWith("</NewDataSet>\r\n"));

        // A second Save writes the same file again without asking.
        menu()->Menusave->trigger();
        QCOMPARE(m_saveAsked, 1);

        // Close empties the list and drops the file name, so the title falls back to the plain
        // caption.
        menu()->Menuclose->trigger();
        QCOMPARE(w->model().count(), 0);
        QCOMPARE(w->window->windowTitle(), maincaption());
        QCOMPARE(files().FFileName(), QString());

        // Position and visibility are changed after saving so Open must bring back the stored
        // 333,44 and the hidden channel 3.
        w->servos->setPosition(2, QPoint(5, 5));
        w->servos->setVisible(3, true);
        m_openAnswers << path("walk.tox");
        menu()->Menuopen->trigger();
        QCOMPARE(w->rows(), rows);
        QCOMPARE(w->window->windowTitle(), path("walk.tox") + " - " + maincaption());
        QCOMPARE(w->servos->position(2), QPoint(333, 44));
        QVERIFY(!w->servos->isVisible(3));
        // The widgets stand at the file's reference pose, and the panel's own reference is unchanged.
        QCOMPARE(w->servos->pulse(1), 1500);
        QCOMPARE(w->servos->reference(1), 1500);
        // Opening a file moves only the widgets; nothing goes to the board.
        QVERIFY(w->sink.sent.isEmpty());
    }

    void saveAsAndLoadAsRelative() {
        w->fillRows({"#1P1700T1000"});
        menu()->Menusaveas->trigger(); // cancelled
        QVERIFY(!QFile::exists(path("a.tox")));
        m_saveAnswers << path("a.tox");
        menu()->Menusaveas->trigger();
        QCOMPARE(files().FFileName(), path("a.tox"));
        QCOMPARE(w->window->windowTitle(), path("a.tox") + " - " + maincaption());

        // The reference changes after saving: loading as relative adds the stored offset 200 to
        // the new 1400, giving the 1600 checked below.
        w->servos->setReference(1, 1400);
        w->fillRows({"unsaved edit"});
        w->panel->menu()->MenuItem11->trigger();
        QCOMPARE(w->rows(), QStringList{"unsaved edit"}); // asked first
        discardChanges();
        QCOMPARE(w->rows(), QStringList{"#1P1600T1000"});
        QCOMPARE(w->servos->reference(1), 1400); // the panel is not touched
    }

    void loadAsRelativeNeedsAnActionDocument() {
        w->fillRows({"kept"});
        w->panel->menu()->MenuItem11->trigger(); // no current file: nothing to do, nothing asked
        QCOMPARE(w->rows(), QStringList{"kept"});
        QVERIFY(!w->window->prompt()->isVisible());
        // Imports a text file so that a text file, not an action file, is current for the next
        // Load as relative.
        QVERIFY(writeAll(path("walk.txt"), "#1P0T100\r\n"));
        m_textAnswers << path("walk.txt");
        w->tab->Menuinputtxtwz->trigger();
        // The import replaces the unsaved "kept" list, so it asks first.
        discardChanges();
        w->fillRows({"kept"});
        w->panel->menu()->MenuItem11->trigger(); // a text file is current
        QCOMPARE(w->rows(), QStringList{"kept"});
        QVERIFY(!w->window->prompt()->isVisible());
    }

    void failedOpenChangesNothing_data() {
        QTest::addColumn<QString>("name");
        // An empty array writes no file, which makes the missing-file case.
        QTest::addColumn<QByteArray>("bytes"); // nothing written when empty
        QTest::newRow("missing file") << "missing.tox" << QByteArray();
        QTest::newRow("not XML") << "broken.tox" << QByteArray("<NewDataSet><Table1>");
        QTest::newRow("wrong root") << "other.tox" << QByteArray("<?xml version=\"1.0\"?><Other/>");
    }
    void failedOpenChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            QVERIFY(writeAll(path(name), bytes));
        w->fillRows({"#1P1600T100"});
        // A saved good.tox gives a current file and caption that the failed Open must leave as
        // they are.
        m_saveAnswers << path("good.tox");
        menu()->Menusave->trigger();
        const QString caption = w->window->windowTitle();
        // Set after saving so a successful Open would have moved it back to the file's reference
        // pose; 2000 shows it did not.
        w->servos->setPulse(1, 2000);

        m_openAnswers << path(name);
        menu()->Menuopen->trigger();
        // The message names the file that failed.
        QVERIFY(w->promptText().contains(path(name)));
        QCOMPARE(w->rows(), QStringList{"#1P1600T100"});
        QCOMPARE(w->window->windowTitle(), caption);
        QCOMPARE(files().FFileName(), path("good.tox"));
        QCOMPARE(w->servos->pulse(1), 2000);
    }

    // The failures of open and save read in the language of the window.
    void failureTextsFollowLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("start");
        QTest::newRow("open, Chinese") << false << false << QString::fromUtf8("无法打开“");
        QTest::newRow("open, English") << true << false << "Could not open \"";
        QTest::newRow("save, Chinese") << false << true << QString::fromUtf8("无法保存“");
        QTest::newRow("save, English") << true << true << "Could not save \"";
    }
    void failureTextsFollowLanguage() {
        QFETCH(bool, english);
        QFETCH(bool, saving);
        QFETCH(QString, start);
        // Chinese needs no switch here; English is chosen through the menu.
        if (english)
            menu()->MenuEnglish->trigger();
        // Saving under a directory that does not exist makes the write fail.
        const QString target = path(saving ? "no/such/dir/a.tox" : "missing.tox");
        if (saving) {
            m_saveAnswers << target;
            menu()->Menusaveas->trigger();
        } else {
            m_openAnswers << target;
            menu()->Menuopen->trigger();
        }
        // The text starts with the fixed opening and the quoted path right after it.
        QVERIFY2(w->promptText().startsWith(start + target), qPrintable(w->promptText()));
    }

    void failedSaveChangesNothing() {
        w->fillRows({"#1P1600T100"});
        // The first answer goes to Save, the second to Save As, whose directory does not exist.
        m_saveAnswers << path("a.tox") << path("no/such/dir/b.tox");
        menu()->Menusave->trigger();
        const QByteArray before = readAll(path("a.tox"));
        menu()->Menusaveas->trigger();
        QVERIFY(w->promptText().contains(path("no/such/dir/b.tox")));
        QCOMPARE(files().FFileName(), path("a.tox"));
        QCOMPARE(w->window->windowTitle(), path("a.tox") + " - " + maincaption());
        // A failed Save As neither renames the document nor rewrites the file already saved.
        QCOMPARE(readAll(path("a.tox")), before);
    }

    void saveAfterTextImportAsksForNewName() {
        const QByteArray text = "#1P1500 #2P1500 T1000\r\n\r\n#MP3=0001";
        QVERIFY(writeAll(path("walk.txt"), text));
        m_textAnswers << path("walk.txt");
        w->tab->Menuinputtxtwz->trigger();
        // Spaces inside a line are dropped and the blank line stays as an empty row.
        QCOMPARE(w->rows(), (QStringList{"#1P1500#2P1500T1000", "", "#MP3=0001"}));
        // Imports leave the file name in the caption alone; the "*" says the list is not saved.
        QCOMPARE(w->window->windowTitle(), "*" + maincaption());

        // A text import leaves no action file to save into, so Save asks; the empty answer cancels
        // and neither the .txt nor any .tox is written.
        menu()->Menusave->trigger(); // asked, cancelled: nothing written
        QCOMPARE(m_saveAsked, 1);
        QCOMPARE(readAll(path("walk.txt")), text);
        QCOMPARE(QDir(m_dir->path()).entryList({"*.tox"}), QStringList());

        // The second try writes walk.tox and makes it the current file while walk.txt keeps its
        // text.
        m_saveAnswers << path("walk.tox");
        menu()->Menusave->trigger();
        QCOMPARE(m_saveAsked, 2);
        QCOMPARE(readAll(path("walk.txt")), text);
        QVERIFY(QFile::exists(path("walk.tox")));
        QCOMPARE(files().FFileName(), path("walk.tox"));
        QCOMPARE(w->window->windowTitle(), path("walk.tox") + " - " + maincaption());
    }

    // Relative values are added to the panel's reference: 100 + 1400 = 1500; the MP3 row passes
    // unchanged, and the text file becomes the current file.
    void relativeTextImportUsesPanelReference() {
        QVERIFY(writeAll(path("rel.txt"), "#1P100 T500\n#MP3-Pause\n"));
        w->servos->setReference(1, 1400);
        m_textAnswers << path("rel.txt");
        w->tab->Menuinputtxtxd->trigger();
        QCOMPARE(w->rows(), (QStringList{"#1P1500T500", "#MP3-Pause"}));
        QCOMPARE(files().FFileName(), path("rel.txt"));
    }

    void commandLineFileOpensAtStart() {
        w->fillRows({"#1P1700T1000", "#2P1400T300"});
        m_saveAnswers << path("arg.tox");
        menu()->Menusave->trigger();
        // A second window started with the saved file as its argument opens it at once.
        makeWindow({path("arg.tox")});
        QCOMPARE(w->rows(), (QStringList{"#1P1700T1000", "#2P1400T300"}));
        QCOMPARE(w->window->windowTitle(), path("arg.tox") + " - " + maincaption());
        QCOMPARE(files().FFileName(), path("arg.tox"));

        makeWindow({path("absent.tox")}); // a file that is not there: an empty list and a message
        QCOMPARE(w->model().count(), 0);
        QCOMPARE(w->window->windowTitle(), maincaption());
        QVERIFY(w->promptText().contains(path("absent.tox")));
    }

    void servoSetAppliedAtStartAndWrittenAtClose() {
        // The window is gone before ServoSet is written, so the next window reads this entry at
        // start.
        w.reset();
        ProfileFile config(configPath());
        // SV0 hides channel 1, X and Y place it, and the reference is P minus D: 1700 - 200 =
        // 1500, and 1600 - 0 = 1600 for channel 2.
        QVERIFY(config.writeString("Config", "ServoSet", "#1SV0X10Y20P1700D200#2SV1X30Y40P1600D0#4SV1X5Y5P1500"));
        makeWindow();
        QVERIFY(!w->servos->isVisible(1));
        QCOMPARE(w->servos->position(1), QPoint(10, 20));
        QCOMPARE(w->servos->pulse(1), 1700);
        QCOMPARE(w->servos->reference(1), 1500);
        QCOMPARE(w->servos->pulse(2), 1600);
        QCOMPARE(w->servos->reference(2), 1600);
        QVERIFY(w->sink.sent.isEmpty());
        // The entry without "D" raised the plain "eero" box.
        const auto boxes = w->window->findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QString("eero"));

        // At close the entry is written back with D as pulse minus reference: 1650 - 1600 = 50.
        w->servos->setPulse(2, 1650);
        w->window->close();
        const QString stored = ProfileFile(configPath()).readString("Config", "ServoSet");
        QVERIFY(stored.startsWith("#1SV0X10Y20P1700D200#2SV1X30Y40P1650D50#3SV1"));
    }

    void leavingMoveModeByDoubleClickStoresLayout() {
        w->servos->setPosition(7, QPoint(77, 88));
        w->panel->ServopanelDblClick();
        QCOMPARE(ProfileFile(configPath()).readString("Config", "ServoSet", "<none>"), QString("<none>"));
        w->panel->ServopanelDblClick();
        // Leaving move mode stores the layout; channel 7 sits at its 1500 reference, hence D0.
        QVERIFY(ProfileFile(configPath()).readString("Config", "ServoSet").contains("#7SV1X77Y88P1500D0"));
    }

    void presetLayoutsSendNothing_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("visibleCount");
        QTest::addColumn<QPoint>("place4");
        QTest::addColumn<QString>("joint4"); // the preset profile comes with the layout
        // place4 is channel 4's position after the preset, and visibleCount counts its shown
        // channels out of 32.
        QTest::newRow("hexapod") << "Menu2_Hexapod" << 18 << QPoint(371, 258) << "RB coxa";
        QTest::newRow("humanoid") << "Menu2_17dof" << 17 << QPoint(239, 167) << "L hip";
        QTest::newRow("arm") << "Menu2_arm" << 6 << QPoint(331, 91) << "Wrist pitch";
        QTest::newRow("reset") << "Menu2_Reset" << 32 << QPoint(312, 5) << "S4";
    }
    void presetLayoutsSendNothing() {
        QFETCH(QString, entry);
        QFETCH(int, visibleCount);
        QFETCH(QPoint, place4);
        // Set off the reference so the preset's reset to 1500 with relative 0 is visible.
        w->servos->setPulse(4, 2222);
        w->panel->menu()->findChild<QAction *>(entry)->trigger();
        int visible = 0;
        for (int n = 1; n <= 32; ++n)
            visible += w->servos->isVisible(n) ? 1 : 0;
        QCOMPARE(visible, visibleCount);
        QCOMPARE(w->servos->position(4), place4);
        QCOMPARE(w->servos->pulse(4), 1500);
        QCOMPARE(w->servos->relative(4), 0);
        QVERIFY(w->sink.sent.isEmpty());
        // QTEST compares against the current row's joint4 column.
        QTEST(w->servos->label(4), "joint4");
    }

    // The File menu's keys, pressed in the window: New and Close ask before the unsaved list goes, Save and
    // Save As write the file, Open reads it back.
    void fileMenuKeys() {
        w->fillRows({"#1P1600T100"});
        w->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window.get())); // window shortcuts need the active window
        m_saveAnswers << path("keys.tox");
        QTest::keySequence(w->window.get(), QKeySequence::Save);
        QCOMPARE(m_saveAsked, 1);
        QVERIFY(QFile::exists(path("keys.tox")));
        w->fillRows({"#1P1700T100"});
        m_saveAnswers << path("keys2.tox");
        // Save As is pressed as Ctrl+Shift+S.
        QTest::keySequence(w->window.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(m_saveAsked, 2);
        QVERIFY(QFile::exists(path("keys2.tox")));

        w->fillRows({"#1P1800T100"});
        // New asks before the unsaved 1800 row goes.
        QTest::keySequence(w->window.get(), QKeySequence::New);
        discardChanges();
        QVERIFY(w->rows().isEmpty());
        m_openAnswers << path("keys.tox");
        QTest::keySequence(w->window.get(), QKeySequence::Open);
        QCOMPARE(w->rows(), QStringList{"#1P1600T100"});
        // Exit and Close are checked by their shortcuts rather than pressed, so the window stays
        // open.
        QCOMPARE(menu()->Menuexit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(menu()->Menuclose->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    }

    // The user's own robot profile stays when a preset layout is chosen.
    void presetLayoutKeepsTheUsersProfile() {
        // The profile names channel 4 "Mine" and is stored in the settings before the preset is
        // chosen, so the label must survive the preset.
        RobotProfile own;
        RobotProfile::Channel c;
        c.name = QStringLiteral("Mine");
        own.setChannel(4, c);
        QVERIFY(w->window->settings().setRobotProfile(path("own.zrobot")));
        w->servos->setProfile(own);
        w->panel->menu()->findChild<QAction *>("Menu2_Hexapod")->trigger();
        QCOMPARE(w->servos->label(4), QString("Mine"));
    }

    void setAndReturnToReference() {
        w->showFirstChannels(2);
        w->servos->setPulse(2, 1620);
        // Setting the reference stores the shown channels' pulses as ReferPosition and zeroes
        // their relative values, sending nothing.
        w->panel->menu()->MenuItem8->trigger();
        QCOMPARE(ProfileFile(configPath()).readString("Config", "ReferPosition"), QString("#1P1500#2P1620"));
        QCOMPARE(w->servos->relative(2), 0);
        QVERIFY(w->sink.sent.isEmpty());

        w->servos->setPulse(1, 900);
        w->servos->setPulse(2, 2100);
        w->tab->Edittime->setText("700");
        // Returning to the reference sends one row at T2000 whatever the time box says; the box
        // keeps its 700.
        w->panel->menu()->MenuItem9->trigger();
        QCOMPARE(w->sink.sent, QStringList{"#1P1500#2P1620T2000\r\n"});
        QCOMPARE(w->servos->pulse(1), 1500);
        QCOMPARE(w->servos->pulse(2), 1620);
        QCOMPARE(w->tab->Edittime->text(), QString("700"));
    }

    void fileAssociationForTheUser() {
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        // The association files go under a temporary XDG_DATA_HOME, put back right after the menu
        // entry so later tests see the old value.
        qputenv("XDG_DATA_HOME", path("share").toUtf8());
        menu()->Menufileguanlian->trigger();
        qputenv("XDG_DATA_HOME", old);
        QVERIFY(QFile::exists(path("share/applications/zeltrix-workbench.desktop")));
        QVERIFY(QFile::exists(path("share/mime/packages/zeltrix-action.xml")));
        // An empty prompt shows the association raised no message.
        QCOMPARE(w->promptText(), QString());
    }
};

QTEST_MAIN(TestPosingFiles)
#include "tst_posingfiles.moc"
