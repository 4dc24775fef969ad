// The robot profile in the real window: the Tool menu's dialog, the profile recorded in config.ini loaded at
// start, and the channel names on the servo widgets, in the command grid's row tips and in the motion view.

#include "posing/ui/motionview.h"
#include "posing/ui/robotprofilecontroller.h"
#include "posing/ui/robotprofiledialog.h"
#include "posing/ui/tservo.h"
#include "posingwindow.h"
#include "session/appsettings.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolTip>

class TstRobotProfileWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<PosingWindow> w;

    QString configPath() const { return m_dir.filePath("config.ini"); }
    QString humanoidFile() const { return m_dir.filePath("humanoid.zrobot"); }
    void recordProfile(const QString &path) {
        QVERIFY(ProfileFile(configPath()).writeStrings("Config", {{"RobotProfile", path}}));
    }
    QLabel *caption(int channel) const {
        TServo *servo = w->panel->servo(channel);
        return servo ? servo->findChild<QLabel *>("FLabelservoname") : nullptr;
    }
    // Opens the dialog from the menu; its file dialogs answer path.
    RobotProfileDialog *openDialog(const QString &path) {
        w->window->menu()->MenuRobotProfile->trigger();
        auto *dialog = w->window->findChild<RobotProfileDialog *>("RobotProfileDialog");
        if (dialog)
            dialog->setDialogs({[path] { return path; }, [path] { return path; }});
        return dialog;
    }
    // What the grid's tip shows over a row, through the real tool tip event.
    QString gridTip(int row) {
        CommandGrid *grid = w->tab->GridCmd;
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(RobotProfile::preset(RobotProfile::Preset::Humanoid17).save(humanoidFile(), nullptr));
    }
    void init() { QFile::remove(configPath()); }
    void cleanup() {
        QToolTip::hideText();
        w.reset();
    }

    // Load in the dialog, OK: the model takes the profile, config.ini records the file, and the names show
    // wherever channels are named. The next start loads the same profile.
    void dialogAppliesAndTheNextStartLoadsIt() {
        w = std::make_unique<PosingWindow>(configPath());
        QCOMPARE(caption(3)->text(), QString("S3"));
        RobotProfileDialog *dialog = openDialog(humanoidFile());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal()); // the window's STOP stays within reach
        QTest::mouseClick(dialog->ButtonProfileLoad, Qt::LeftButton);
        QTest::mouseClick(dialog->ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        const RobotProfile humanoid = RobotProfile::preset(RobotProfile::Preset::Humanoid17);
        QCOMPARE(w->servos->profile(), humanoid);
        QCOMPARE(ProfileFile(configPath()).readString("Config", "RobotProfile", QString()), humanoidFile());
        QCOMPARE(w->window->settings().robotProfile(), humanoidFile());
        QCOMPARE(w->promptText(), QString());

        QCOMPARE(caption(3)->toolTip(), QString("S3 L knee"));
        QVERIFY(caption(3)->text() != QString("S3"));
        QCOMPARE(caption(6)->text(), QString("S6")); // no name in the preset

        w->fillRows({"#3P2000#6P1000T1000", "#MP3=0001"});
        QCOMPARE(gridTip(0), QString("#3P2000#6P1000T1000\nS3 L knee 2000\nS6 1000"));
        gridTip(1); // an MP3 row has no channels: the tip goes
        QTRY_VERIFY(!QToolTip::isVisible());

        auto *view = w->window->findChild<MotionView *>("MotionView");
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        QVERIFY2(view->legend().contains("L knee"), qPrintable(view->legend().join('|')));
        QVERIFY(view->legend().contains("S6"));
        const int x = qRound(view->xOf(1500)); // during the MP3 row, after the move
        const auto value = view->curve().valueAt(3, view->timeAt(x));
        QVERIFY(value);
        const QString hover = view->hoverText(QPoint(x, qRound(view->yOf(*value))));
        QVERIFY2(hover.contains("3 L knee"), qPrintable(hover));

        w.reset();
        w = std::make_unique<PosingWindow>(configPath());
        QCOMPARE(w->servos->profile(), humanoid);
        QCOMPARE(caption(18)->toolTip(), QString("S18 R knee"));
        QCOMPARE(w->window->posing()->profileController()->currentFile(), humanoidFile());
        QCOMPARE(w->promptText(), QString());
    }

    // A new profile renames at once: the widgets and the motion view's legend follow the model.
    void namesFollowEveryNewProfile() {
        w = std::make_unique<PosingWindow>(configPath());
        w->fillRows({"#1P1500T100"});
        auto *view = w->window->findChild<MotionView *>("MotionView");
        QTRY_VERIFY(view->isVisible() && view->width() > 100);
        const QImage before = view->grab().toImage();
        RobotProfile p;
        RobotProfile::Channel c;
        c.name = "Base";
        p.setChannel(1, c);
        w->servos->setProfile(p);
        QCOMPARE(caption(1)->toolTip(), QString("S1 Base"));
        QCOMPARE(view->legend(), QStringList{"Base"});
        QVERIFY(view->grab().toImage() != before); // the kept picture is drawn again
        QCOMPARE(gridTip(0), QString("#1P1500T100\nS1 Base 1500"));
    }

    // A profile that cannot be used at start is said in the prompt panel; the window starts with what it could
    // take (nothing from an unreadable file).
    void unusableProfileAtStart_data() {
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("name1");
        QTest::newRow("missing") << QByteArray() << "ProfileStartUnreadable"
                                 << "gone.zrobot"
                                 << "";
        QTest::newRow("too large") << QByteArray(2 << 20, 'x') << "ProfileStartUnreadable"
                                   << "1 MiB"
                                   << "";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[S1]\nMax=1800\n", 28)
                                << "ProfileStartUnreadable"
                                << "start.zrobot: "
                                << "";
        QTest::newRow("no channel section") << QByteArray("[Robot]\r\nName=Base\r\n") << "ProfileStartUnreadable"
                                            << "[S1]..[S32]"
                                            << "";
        QTest::newRow("unusable values") << QByteArray("[S1]\r\nName=Base\r\nMax=lots\r\n") << "ProfileBadValues"
                                         << "[S1] Max=lots"
                                         << "Base";
    }
    void unusableProfileAtStart() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, said);
        QFETCH(QString, name1);
        const QString path = m_dir.filePath(content.isEmpty() ? "gone.zrobot" : "start.zrobot");
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        recordProfile(path);
        w = std::make_unique<PosingWindow>(configPath());
        const QString text = w->promptText();
        QVERIFY2(text.startsWith(w->messages->GetText(key).section('%', 0, 0)), qPrintable(text));
        QVERIFY2(text.contains(said), qPrintable(text));
        QCOMPARE(w->servos->profile().channel(1).name, name1);
        QCOMPARE(w->servos->profile().isDefault(), name1.isEmpty());
        QCOMPARE(w->servos->maximum(1), ServoModel::PulseMax);
        QCOMPARE(w->window->settings().robotProfile(), path); // still recorded: the file may come back
        w->closePrompt();
        w->window->menu()->MenuRobotProfile->trigger(); // the dialog still opens
        QVERIFY(w->window->findChild<RobotProfileDialog *>("RobotProfileDialog"));
    }

    // A profile Windows Notepad saved as "Unicode" (UTF-16 with its byte order mark) is read at start: its limits
    // and names hold without a word.
    void utf16ProfileAtStart() {
        const QString text = QString::fromUtf8("[S1]\r\nName=底座\r\nMax=1800\r\n[S2]\r\nReverse=1\r\n");
        QByteArray bytes("\xFF\xFE");
        for (const QChar ch : text)
            bytes.append(char(ch.unicode() & 0xff)).append(char(ch.unicode() >> 8));
        const QString path = m_dir.filePath("notepad.zrobot");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        recordProfile(path);
        w = std::make_unique<PosingWindow>(configPath());
        QCOMPARE(w->promptText(), QString());
        QCOMPARE(w->servos->profile().channel(1).name, QString::fromUtf8("底座"));
        QCOMPARE(w->servos->profile().channel(1).maximum, 1800);
        QVERIFY(w->servos->profile().channel(2).reverse);
    }

    // A profile set in the dialog and never saved to a file holds after a restart: kept in the settings folder,
    // the same row goes out as the same line the next day.
    void unsavedProfileHoldsAfterARestart() {
        w = std::make_unique<PosingWindow>(configPath());
        RobotProfileDialog *dialog = openDialog(QString());
        QVERIFY(dialog);
        dialog->RobotProfileTable->item(0, RobotProfileDialog::ColMax)->setData(Qt::EditRole, 2000);
        dialog->RobotProfileTable->item(1, RobotProfileDialog::ColReverse)->setCheckState(Qt::Checked);
        QTest::mouseClick(dialog->ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(w->promptText(), QString());
        const QString row = "#1P2207#2P660T500";
        // The line a click on the row sends; empty when none went.
        const auto wireOfRow = [this, &row] {
            w->fillRows({row});
            w->sink.sent.clear();
            w->clickRow(0);
            QTest::qWaitFor([this] { return !w->sink.sent.filter("#1P").isEmpty(); }, 5000);
            return w->sink.sent.filter("#1P").value(0);
        };
        const QString dayOne = wireOfRow();
        QVERIFY2(dayOne.startsWith("#1P2000#2P2340"), qPrintable(dayOne));
        const RobotProfile inUse = w->servos->profile();
        w.reset();

        w = std::make_unique<PosingWindow>(configPath());
        QCOMPARE(w->promptText(), QString());
        QCOMPARE(w->servos->profile(), inUse);
        QCOMPARE(wireOfRow(), dayOne);
        // The dialog says where it is kept, not that it lasts this run only.
        RobotProfileDialog *again = openDialog(QString());
        QVERIFY(again);
        QCOMPARE(again->LabelProfileFile->text(),
                 w->messages->GetText("ProfileKeptCopy")
                     .arg(QDir::toNativeSeparators(w->window->settings().keptProfilePath())));
    }

    // config.ini that cannot record the file: the prompt panel says why, the profile is in use all the same.
    void configWriteFailureIsSaid() {
        const QString blocked = m_dir.filePath("blocked/config.ini");
        QVERIFY(QDir().mkpath(blocked));
        w = std::make_unique<PosingWindow>(blocked);
        RobotProfileDialog *dialog = openDialog(humanoidFile());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->ButtonProfileLoad, Qt::LeftButton);
        QTest::mouseClick(dialog->ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY2(w->promptText().startsWith(blocked + ": "), qPrintable(w->promptText()));
        QCOMPARE(w->servos->profile(), RobotProfile::preset(RobotProfile::Preset::Humanoid17));
    }

    void menuEntryInBothLanguages() {
        w = std::make_unique<PosingWindow>(configPath());
        QAction *entry = w->window->menu()->MenuRobotProfile;
        QCOMPARE(entry->objectName(), QString("MenuRobotProfile"));
        QVERIFY(w->window->menu()->Menu_tool->actions().contains(entry));
        QCOMPARE(entry->text(), QString::fromUtf8("机器人配置(&R)…"));
        w->window->menu()->MenuEnglish->trigger();
        QCOMPARE(entry->text(), QString::fromUtf8("&Robot profile…"));
        w->window->menu()->MenuChinese->trigger();
        QCOMPARE(entry->text(), QString::fromUtf8("机器人配置(&R)…"));
    }
};

QTEST_MAIN(TstRobotProfileWindow)
#include "tst_robotprofilewindow.moc"
