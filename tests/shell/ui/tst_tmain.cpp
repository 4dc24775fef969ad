/*
 * Tests Tmain, the main window, against a config.ini in a temporary directory. The tests cover
 * defaults when the file is absent, values read from it, switching language across every
 * caption-table text, menu access keys, the prompt freezing only the work area, what close writes
 * back, the window and splitter sizes being remembered, and the about box's cube. They also cover
 * the help address and how failed writes to config.ini are reported. init deletes config.ini and
 * creates a new Messages before each test. makeWindow builds and shows a Tmain on that Messages
 * object and path. UrlCatcher takes the desktop's https handling, so the help entry opens nothing.
 */
#include "app/tmain.h"
#include "link/ui/filetab.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/settingspanels.h"
#include "link/protocol.h"
#include "posing/presetlayouts.h"
#include "session/appsettings.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/aboutbox.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/promptpanel.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>

#include <QDesktopServices>
#include <QEnterEvent>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Catches what the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs are kept in the order they were opened, so a test can check that exactly one was asked
    // for.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this slot by name, "open", with the QUrl, so the name must match the
    // one given to setUrlHandler.
    void open(const QUrl &url) { urls << url; }
};

class TestTmain : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Each Tmain keeps a reference to this object. Every window in a test is a local that is
    // destroyed before cleanup resets the object.
    std::unique_ptr<Messages> m_messages;

    // m_dir lasts as long as the test object, so config.ini is shared by every test and init
    // deletes it between them.
    QString configPath() const { return m_dir.filePath("config.ini"); }
    std::unique_ptr<Tmain> makeWindow() {
        auto w = std::make_unique<Tmain>(*m_messages, configPath());
        w->show();
        return w;
    }
    // The "<missing>" default tells an absent key apart from an empty value, as in the empty
    // FileList that close writes.
    static QString readConfig(const QString &path, const QString &key) {
        return ProfileFile(path).readString("Config", key, "<missing>");
    }
    // A menu text without its access key: "&File" and "文件(&F)" read "File" and "文件".
    static QString withoutAccessKey(QString text) {
        // "(&X)" is removed before bare ampersands. "文件(&F)" gives "文件" and "&File" gives "File".
        // In the other order, "文件(&F)" would keep "(F)".
        text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
        return text.remove(QLatin1Char('&'));
    }
    // Every caption-table text as the window shows it now.
    static QMap<QString, QString> captionTexts(Tmain &w) {
        // Each caption path is an object name followed by '.' and more. Paths whose objects are
        // not found are skipped. Tooltips are read as they are, and menu and action texts without
        // their access key.
        QMap<QString, QString> texts;
        for (const QString &path : Messages::captionPaths()) {
            const QString name = path.section('.', 0, 0);
            QObject *o = w.findChild<QObject *>(name);
            if (!o)
                continue;
            QString t;
            if (path.endsWith(QLatin1String(".ToolTip"))) {
                if (auto *widget = qobject_cast<QWidget *>(o))
                    texts.insert(path, widget->toolTip());
                continue;
            }
            if (auto *m = qobject_cast<QMenu *>(o))
                t = withoutAccessKey(m->title());
            else if (auto *a = qobject_cast<QAction *>(o))
                t = withoutAccessKey(a->text());
            else if (auto *b = qobject_cast<QAbstractButton *>(o))
                t = b->text();
            else if (auto *l = qobject_cast<QLabel *>(o))
                t = l->text();
            else if (auto *page = qobject_cast<QWidget *>(o); page && w.TabControl1()->indexOf(page) >= 0)
                t = w.TabControl1()->tabText(w.TabControl1()->indexOf(page));
            else if (o->property("headerColumn").isValid()) {
                // An object carrying a headerColumn property stands for a column header. Its text
                // is read from the parent table view's model at that column.
                auto *view = qobject_cast<QTableView *>(o->parent());
                if (view && view->model())
                    t = view->model()->headerData(o->property("headerColumn").toInt(), Qt::Horizontal).toString();
            } else
                continue;
            // A matched object is recorded even when its text is empty, for example a header view
            // without a model.
            texts.insert(path, t);
        }
        return texts;
    }

private Q_SLOTS:
    void init() {
        // Each test starts without config.ini unless it writes one itself.
        QFile::remove(configPath());
        m_messages = std::make_unique<Messages>();
    }
    void cleanup() { m_messages.reset(); }

    void firstStartGivesDefaults() {
        auto w = makeWindow();
        QCOMPARE(w->windowTitle(), QString("ZELTRIX V") + Tmain::versionText());
        QCOMPARE(w->maincaption(), w->windowTitle());
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(Tmain::versionText()).hasMatch());
        QCOMPARE(w->toolBar()->EditHost->text(), QString("11.11.11.1"));
        QCOMPARE(w->toolBar()->Editport->text(), QString("6000"));
        QCOMPARE(w->fileTab()->GridFile->rowCount(), 0);
        QCOMPARE(w->settings().servoSet(), PresetLayouts::standardLayout());
        // The standard layout text is 631 characters long.
        QCOMPARE(w->settings().servoSet().size(), 631);
        QCOMPARE(w->settings().gamepadKeys(), QStringList(QVector<QString>(12, "#0GC1").toList()));
        QCOMPARE(m_messages->language(), Messages::Chinese);
        QVERIFY(w->menu()->MenuChinese->isChecked());
        QVERIFY(!w->menu()->MenuEnglish->isChecked());
        QCOMPARE(w->menu()->Menu_file->title(), QString::fromUtf8("文件(&F)"));
        QCOMPARE(w->toolBar()->ComboBoxDeviceName->itemText(w->toolBar()->ComboBoxDeviceName->count() - 1),
                 QString("TCP"));
        // Reading defaults does not create config.ini on disk.
        QVERIFY(!QFile::exists(configPath())); // start-up does not create the file
        for (const char *hidden : {"retangletip", "setting", "ps2_set", "qingjiaosetting", "Rectanglenrf24",
                                   "Rectanglecmd", "mlog", "mrx", "Upgrade", "Rectcp"})
            QVERIFY2(!w->findChild<QWidget *>(hidden)->isVisible(), hidden);
    }

    void configValuesApplied() {
        ProfileFile f(configPath());
        // Section and key are written in lower case and are still read back, so names match
        // regardless of case. FileList holds Name:…--Size:…-- pairs, one pair per table row, which
        // gives two rows here.
        QVERIFY(f.writeStrings("config", {{"lang", "English"},
                                          {"TCPHOST", "  10.0.0.2 "},
                                          {"TcpPort", "7000"},
                                          {"FileList", "Name:1.txt--Size:20--Name:desktop.ini--Size:300--"},
                                          {"DonotTipAGF", ""},
                                          {"Baud1", "115200"}}));
        auto w = makeWindow();
        QCOMPARE(m_messages->language(), Messages::English);
        QVERIFY(w->menu()->MenuEnglish->isChecked());
        // Spaces around the host value are trimmed.
        QCOMPARE(w->toolBar()->EditHost->text(), QString("10.0.0.2")); // blanks around a value are not kept
        QCOMPARE(w->toolBar()->Editport->text(), QString("7000"));
        QCOMPARE(w->fileTab()->GridFile->rowCount(), 2);
        QCOMPARE(w->fileTab()->GridFile->item(1, 0)->text(), QString("desktop.ini"));
        QCOMPARE(w->fileTab()->GridFile->item(1, 1)->text(), QString("300"));
        QVERIFY(w->settings().donotTipAGF());
        QCOMPARE(Protocol::boardBaudIndex(w->settings().boardBaud(1)), 4);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->settingPanel()->rau1[i]->isChecked(), i == 4); // 115200 holds neither 19200 nor 9600
        QVERIFY(w->settingPanel()->rau2[0]->isChecked());                // Baud2 default 9600
        // An empty DonotTipAGF value still counts as set.
        QVERIFY(w->settingPanel()->CheckBoxagf->isChecked());            // an empty value means checked
        QCOMPARE(w->menu()->Menu_file->title(), QString("&File"));
    }

    void baudRule_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("index");
        // Each value maps to its baud index, and -1 means no match.
        QTest::newRow("9600") << "9600" << 0;
        QTest::newRow("19200 does not contain 9600") << "19200" << 1;
        QTest::newRow("115200 only") << "115200" << 4;
        QTest::newRow("none") << "4800" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void baudRule() {
        QFETCH(QString, value);
        QFETCH(int, index);
        QCOMPARE(Protocol::boardBaudIndex(value), index);
    }

    void debugViewToggle() {
        auto w = makeWindow();
        for (int click = 1; click <= 16; ++click) {
            // The signal is emitted directly, with no mouse event.
            w->TabControl1()->tabBar()->tabBarClicked(0);
            // Clicks 1 to 7 leave the memos hidden, click 8 shows them, click 9 hides them again
            // and click 16 shows them. Any click hides the memos, and every eighth click shows
            // them.
            const bool shown = click == 8 || click == 16;
            QCOMPARE(w->mlog()->isVisible(), shown);
            QCOMPARE(w->mrx()->isVisible(), shown);
        }
        w->TabControl1Click();
        QVERIFY(!w->mlog()->isVisible());
    }

    void debugMemoDoubleClickClears() {
        auto w = makeWindow();
        // Eight calls bring the memos up, so the double-click reaches a visible widget.
        for (int i = 0; i < 8; ++i)
            w->TabControl1Click();
        w->mlog()->setPlainText("#1P1500T100");
        // A QPlainTextEdit receives mouse events on its viewport, so the double-click goes there.
        QTest::mouseDClick(w->mlog()->viewport(), Qt::LeftButton);
        QVERIFY(w->mlog()->toPlainText().isEmpty());
    }

    void languageSwitchRoundTrip() {
        auto w = makeWindow();
        const QMap<QString, QString> chinese = captionTexts(*w);
        // At least 30 texts makes sure the lookup found real widgets and did not skip every path.
        QVERIFY(chinese.size() >= 30);
        // A text outside the catalogue: a gamepad key's name on the pad.
        const QString untranslated = w->findChild<QLabel *>("PS2_L_U_name")->text();
        const QString caption = w->windowTitle();

        w->menu()->MenuEnglish->trigger();
        QCOMPARE(readConfig(configPath(), "Lang"), QString("English"));
        const QMap<QString, QString> english = captionTexts(*w);
        Messages reference;
        reference.setLanguage(Messages::English, false);
        // Every English text on screen equals the catalogue's English caption for the same path.
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            QCOMPARE(it.value(), reference.caption(it.key()));
        QCOMPARE(w->TabControl1()->tabText(2), QString("Cloud"));
        // This button's text is polled because it may change only after later events are
        // processed.
        QTRY_COMPARE(w->findChild<QPushButton *>("Button8")->text(), QString("OK")); // the nRF24 panel's OK
        QCOMPARE(w->findChild<QLabel *>("PS2_L_U_name")->text(), untranslated);
        QCOMPARE(w->menu()->Menumpu6050->text(), QString("&Fall sensor settings"));
        // Changing the language leaves the window title as it was.
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->menu()->MenuEnglish->isChecked() && !w->menu()->MenuChinese->isChecked());

        w->menu()->MenuChinese->trigger();
        QCOMPARE(readConfig(configPath(), "Lang"), QString("Chinese"));
        // Switching back restores exactly the Chinese texts read at start.
        QCOMPARE(captionTexts(*w), chinese);
        QTRY_COMPARE(w->findChild<QPushButton *>("Button8")->text(), QString::fromUtf8("确定"));
    }

    // Every menu on the bar and every entry in it has an access key, unique within its menu, in both languages
    // ("&File", "文件(&F)"); the shortcuts stay, and Alt with a menu's key opens it.
    void menuAccessKeys_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // Menu_file, Menusaveas, Menuexit, Menumpu6050, MenuEnglish, Menuhome
        QTest::newRow("chinese") << int(Messages::Chinese)
                                 << QStringList{QString::fromUtf8("文件(&F)"), QString::fromUtf8("另存为(&A)"),
                                                QString::fromUtf8("退出(&X)"), QString::fromUtf8("跌倒设置(&F)"),
                                                "&English", QString::fromUtf8("官网(&M)")};
        QTest::newRow("english") << int(Messages::English)
                                 << QStringList{"&File", "Save &As", "E&xit", "&Fall sensor settings", "&English",
                                                "Ho&mePage"};
    }
    void menuAccessKeys() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        auto w = makeWindow();
        w->show();
        w->SetLanguage(Messages::Language(language));
        MainMenu *bar = w->menu();
        QCOMPARE((QStringList{bar->Menu_file->title(), bar->Menusaveas->text(), bar->Menuexit->text(),
                              bar->Menumpu6050->text(), bar->MenuEnglish->text(), bar->Menuhome->text()}),
                 texts);
        // The list grows while the loop walks it by index, so each submenu's actions are appended
        // and then checked in turn. A range-for loop could not follow the appends.
        QList<QList<QAction *>> menus{bar->actions()};
        for (int i = 0; i < menus.size(); ++i)
            for (QAction *a : menus.at(i))
                if (a->menu())
                    menus.append(a->menu()->actions());
        QCOMPARE(menus.size(), 6); // the bar, File, Edit, Tool, Language, Help
        for (const QList<QAction *> &menu : menus) {
            QSet<int> keys;
            for (QAction *a : menu) {
                if (a->isSeparator())
                    continue;
                // mnemonic returns Alt plus the letter after '&' in the text, or an empty sequence
                // when there is none.
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                QVERIFY2(!key.isEmpty(), qPrintable(a->text()));
                QVERIFY2(!keys.contains(key[0].toCombined()), qPrintable(a->text()));
                keys.insert(key[0].toCombined());
            }
        }
        QCOMPARE(bar->Menusave->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(bar->Menuexit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Both languages give File the key F, so Alt+F must open it either way.
        QTest::keyClick(w.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(bar->Menu_file->isVisible());
        // The popup is closed so it does not stay open after the test.
        bar->Menu_file->close();
    }

    void messageFollowsLanguage() {
        auto w = makeWindow();
        w->showMessage("Listisempty");
        QCOMPARE(w->prompt()->text(), QString::fromUtf8("列表为空"));
        // The message is closed before the language changes, so the next showMessage starts fresh.
        w->prompt()->closeshowtip();
        w->MenuEnglishClick();
        w->showMessage("Listisempty");
        QCOMPARE(w->prompt()->text(), QString("List is empty"));
    }

    void promptFreezesWorkAreaOnly() {
        auto w = makeWindow();
        w->showMessage("AGF");
        QVERIFY(!w->Rectangleall()->isEnabled());
        // Only the work area is disabled. The menu bar and the settings panel stay usable.
        QVERIFY(w->menu()->isEnabled());
        QVERIFY(w->findChild<QWidget *>("setting")->isEnabled());
        w->prompt()->closeshowtip();
        QVERIFY(w->Rectangleall()->isEnabled());
    }

    void closeWritesLayoutAndFileList() {
        {
            auto w = makeWindow();
            w->fileTab()->setFiles({{"1.txt", "20"}, {"2.txt", "31"}});
            // At close, the window takes ServoSet from this provider.
            w->setLayoutTextProvider([] { return QStringLiteral("#1SV0X5Y5P1500D0"); });
            w->close();
            QVERIFY(w->FDisableUpdate());
        }
        QCOMPARE(readConfig(configPath(), "ServoSet"), QString("#1SV0X5Y5P1500D0"));
        QCOMPARE(readConfig(configPath(), "FileList"), QString("Name:1.txt--Size:20--Name:2.txt--Size:31--"));
    }

    // A larger window gives its extra height to the list and the motion view, not to the servo panel.
    void extraRoomGoesToTheList_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void extraRoomGoesToTheList() {
        QFETCH(QSize, size);
        auto w = makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *split = w->findChild<QSplitter *>("Splitter1");
        // One turn of the event loop lets the first layout finish before the list's height is
        // read.
        QTest::qWait(0); // the growth rule is set once the first layout is done
        const int listBefore = split->sizes().at(1);
        w->resize(size);
        QTRY_VERIFY2(split->sizes().at(1) > listBefore,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(listBefore).arg(split->sizes().at(0)).arg(split->sizes().at(1))));
        QVERIFY2(split->sizes().at(0) <= 450, qPrintable(QString::number(split->sizes().at(0))));
        // For 1280 x 720, the list must reach at least 720 - 570 = 150 px. For 1920 x 1080, at
        // least 510 px.
        QVERIFY(split->sizes().at(1) >= size.height() - 450 - 120); // all but the servos and the bars
    }

    // The window comes back as it was closed: its size and both splitters.
    void windowAndSplittersRemembered() {
        QList<int> work, commands;
        {
            auto w = makeWindow();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->resize(1100, 760);
            auto *split = w->findChild<QSplitter *>("Splitter1");
            auto *cmd = w->findChild<QSplitter *>("CmdSplitter");
            QVERIFY(split && cmd);
            // The first pane is set to 300, and the second gets the rest, so the total stays the
            // same.
            split->setSizes({300, split->sizes().at(0) + split->sizes().at(1) - 300});
            cmd->setSizes({200, cmd->sizes().at(0) + cmd->sizes().at(1) - 200});
            work = split->sizes();
            commands = cmd->sizes();
            w->close();
        }
        QVERIFY(readConfig(configPath(), "WindowGeometry") != "<missing>");
        auto w = makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), QSize(1100, 760));
        // The splitter sizes are polled because they may be applied after the window's first
        // layout.
        QTRY_COMPARE(w->findChild<QSplitter *>("Splitter1")->sizes(), work);
        QCOMPARE(w->findChild<QSplitter *>("CmdSplitter")->sizes(), commands);
    }

    // Garbage in the stored window state is ignored: the design size and splitters.
    void badWindowStateIgnored() {
        QVERIFY(ProfileFile(configPath()).writeStrings("Config", {{"WindowGeometry", "!!notbase64"},
                                                                  {"WindowSplitters", "AAAA"}}));
        auto w = makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->width() > 0);
        // With the stored state unusable, the splitter still has its two panes.
        QCOMPARE(w->findChild<QSplitter *>("Splitter1")->sizes().size(), 2);
    }

    void aboutBoxShowsCaptionAndTurnsRedOnHover() {
        auto w = makeWindow();
        TfrmAbout about(w->maincaption(), w.get());
        about.show();
        QCOMPARE(about.findChild<QLabel *>("Text1")->text(), w->maincaption());
        auto *cube = about.findChild<CubeView *>();
        QVERIFY(cube);
        const qreal before = cube->angle();
        // The cube turns on its own, with no input, so its angle changes over time.
        QTRY_VERIFY(cube->angle() != before); // it turns
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(cube, &enter);
        QTRY_COMPARE(cube->colour(), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(cube, &leave);
        QTRY_VERIFY(cube->colour() != QColor(Qt::red));
    }

    // The pixels of the cube: "ZELTRIX" (white) is drawn on it at every angle, and no part of the cube leaves
    // the view (the border of the view stays dark).
    void aboutCubeDrawsTextInsideView_data() {
        QTest::addColumn<qreal>("angle");
        for (qreal a : {0.0, 20.0, 45.0, 70.0, 90.0, 135.0, 200.0, 315.0, -12.0, 372.0})
            QTest::newRow(qPrintable(QString::number(a))) << a;
    }
    void aboutCubeDrawsTextInsideView() {
        QFETCH(qreal, angle);
        TfrmAbout about("ZELTRIX V1", nullptr);
        about.show();
        auto *cube = about.findChild<CubeView *>();
        QVERIFY(cube);
        cube->setAngle(angle);
        QImage image(cube->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        // Without DrawWindowBackground only the cube paints, so the black fill shows wherever it
        // draws nothing.
        cube->render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // no background: black stays black
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as white only when all three channels are above 225, and more
                // than 60 such pixels are required.
                if (c.red() > 225 && c.green() > 225 && c.blue() > 225)
                    ++white;
            }
        QVERIFY2(white > 60, qPrintable(QString("%1 white pixels").arg(white)));
        int lit = 0;
        // A two-pixel band on each side is scanned. Corners are counted twice, which does not
        // matter because the expected total is 0.
        for (int x = 0; x < image.width(); ++x)
            for (int y : {0, 1, image.height() - 2, image.height() - 1})
                lit += qGray(image.pixel(x, y)) > 40;
        for (int y = 0; y < image.height(); ++y)
            for (int x : {0, 1, image.width() - 2, image.width() - 1})
                lit += qGray(image.pixel(x, y)) > 40;
        QCOMPARE(lit, 0);
    }

    void helpOpensConfiguredAddress() {
        ProfileFile(configPath()).writeString("Config", "HelpUrl", "https://help.test/zeltrix/help.htm");
        UrlCatcher catcher;
        // https URLs go to the catcher until unsetUrlHandler, so later tests open nothing.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        auto w = makeWindow();
        w->menu()->Menuhelp->trigger();
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://help.test/zeltrix/help.htm")});
    }

    // A config.ini that cannot be written: each handler says so in the prompt panel and stops there.
    void failedConfigWriteShown_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("language") << "Lang";
        QTest::newRow("angle display") << "ServoShowAngle";
        QTest::newRow("settings panel") << "setting";
        QTest::newRow("gamepad panel") << "ps2";
    }
    void failedConfigWriteShown() {
        QFETCH(QString, action);
        QTemporaryDir dir;
        const QString blocked = dir.filePath("config.ini");
        // A directory at the file's path makes every write fail, whatever the file permissions.
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should be: every write fails, even as root
        Tmain w(*m_messages, blocked);
        w.show();
        if (action == "Lang") {
            w.menu()->MenuEnglish->trigger();
        } else if (action == "ServoShowAngle") {
            w.settingPanel()->CheckBox1JD->setChecked(true);
        } else if (action == "setting") {
            w.settingPanel()->MenusettingClick();
            QTest::mouseClick(w.settingPanel()->setbtnok, Qt::LeftButton);
            QVERIFY(w.settingPanel()->isVisible()); // not closed as if the settings were kept
        } else {
            w.ps2Panel()->Menups2Click();
            QTest::mouseClick(w.ps2Panel()->findChild<QPushButton *>("ps2btnok"), Qt::LeftButton);
        }
        QVERIFY(w.prompt()->isVisible());
        // The error must start with the config path followed by ": ".
        QVERIFY2(w.prompt()->text().startsWith(blocked + ": "), qPrintable(w.prompt()->text()));
    }

    // Closing with a config.ini that cannot be written: the first close keeps the window open and says
    // why; a second close leaves without saving.
    void failedWriteAtCloseShownOnce() {
        QTemporaryDir dir;
        const QString blocked = dir.filePath("config.ini");
        QVERIFY(QDir().mkpath(blocked));
        Tmain w(*m_messages, blocked);
        QSignalSpy closing(&w, &Tmain::closing);
        w.show();
        // The first close is refused. The window stays, the prompt explains why, and closing is
        // not emitted.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(w.prompt()->isVisible());
        QVERIFY(w.prompt()->text().startsWith(blocked + ": "));
        QCOMPARE(closing.count(), 0);
        w.prompt()->closeshowtip();
        // After the prompt is closed, a second close goes through, and closing is emitted exactly
        // once.
        QVERIFY(w.close());
        QCOMPARE(closing.count(), 1);
    }

    void closeWithoutChangesStillWrites() {
        {
            auto w = makeWindow();
            w->close();
        }
        // Close writes even with nothing changed: the standard layout, and FileList present but
        // empty rather than missing.
        QCOMPARE(readConfig(configPath(), "ServoSet"), PresetLayouts::standardLayout());
        QCOMPARE(readConfig(configPath(), "FileList"), QString(""));
    }
};

QTEST_MAIN(TestTmain)
#include "tst_tmain.moc"
