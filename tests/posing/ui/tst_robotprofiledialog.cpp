/*
 * Runs Qt Test checks on RobotProfileDialog's table, its Load and Save buttons, the preset chooser
 * and OK and Cancel, using a real ServoModel and AppSettings. Before each test, init builds fresh
 * Messages, ServoModel and AppSettings over config.ini in one temporary folder, then a shown
 * dialog whose file dialogs are two callbacks returning m_openPath and m_savePath. Tests edit
 * cells through the edit role, click buttons, then check the dialog's profile() and file(), the
 * text of any message box, and what reached the model and config.ini. cleanup destroys the dialog
 * before the objects it was built from.
 */
#include "posing/servomodel.h"
#include "posing/ui/robotprofiledialog.h"
#include "session/appsettings.h"
#include "shell/messages.h"
#include "shell/profilefile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Links = QList<QPair<int, int>>; // channel, partner

// The dialog on a real servo model and a real config.ini in a temporary folder; the file dialogs answer the
// paths the test gives.
class TstRobotProfileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<ServoModel> m_servos;
    std::unique_ptr<AppSettings> m_settings;
    // Built from the three objects above, so cleanup and makeDialog reset it before any of them is
    // replaced or destroyed.
    std::unique_ptr<RobotProfileDialog> m_dialog;
    QString m_openPath, m_savePath; // what the file dialogs answer

    // m_dir lives for the whole run, so init deletes this file before each test;
    // cancelChangesNothing relies on that to see that Cancel never creates it.
    QString configPath() const { return m_dir.filePath("config.ini"); }
    RobotProfileDialog &dialog() { return *m_dialog; }
    QTableWidget *table() { return m_dialog->RobotProfileTable; }
    // Channels count from 1, like the S1…S32 row headers, and rows count from 0: channel 3 is row
    // 2.
    QTableWidgetItem *cell(int channel, int column) { return table()->item(channel - 1, column); }
    // Reads the edit role that setCell writes; toInt gives 0 for an empty cell, and 0 is how the
    // mirror tests expect "no partner" to read.
    int partner(int channel) { return cell(channel, RobotProfileDialog::ColMirror)->data(Qt::EditRole).toInt(); }
    void setCell(int channel, int column, const QVariant &value) {
        // Writes through the edit role, as a typed value would arrive, so the dialog's handling of
        // the changed item runs; the mirror pairing tests depend on that.
        cell(channel, column)->setData(Qt::EditRole, value);
    }
    // The text of the message box over the dialog; empty when none is open.
    QString message() {
        // Only a visible box counts, so a box that exists but is hidden reads as no message.
        auto *box = m_dialog->findChild<QMessageBox *>("RobotProfileMessage");
        return box && box->isVisible() ? box->text() : QString();
    }
    void closeMessage() {
        // findChild returns one match at a time, so the loop deletes until none is left; later
        // calls to message() cannot find an old box.
        while (auto *box = m_dialog->findChild<QMessageBox *>("RobotProfileMessage"))
            delete box;
    }
    void makeDialog(const QString &currentFile = QString()) {
        // The old dialog is destroyed before the new one is built, so only one dialog is ever
        // alive over the same model and settings.
        m_dialog.reset();
        m_dialog = std::make_unique<RobotProfileDialog>(*m_servos, *m_settings, *m_messages, currentFile);
        // The lambdas capture this and read the paths when a button is clicked, not now, so a test
        // may set m_openPath or m_savePath after the dialog is built.
        m_dialog->setDialogs({[this] { return m_openPath; }, [this] { return m_savePath; }});
        // Shown so that isVisible() checks after OK or Cancel, and the visibility test in
        // message(), mean something.
        m_dialog->show();
    }
    static void writeFile(const QString &path, const QByteArray &data) {
        QFile f(path);
        // A failed open records the failure and returns from this helper only; the calling test
        // carries on and then fails on the message it checks.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private Q_SLOTS:
    // Standard locations point to test folders for the whole run, so nothing a test keeps there
    // lands among the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        QFile::remove(configPath());
        m_messages = std::make_unique<Messages>();
        m_servos = std::make_unique<ServoModel>();
        m_settings = std::make_unique<AppSettings>(configPath());
        // Cleared for every test: a Load or Save clicked before a test sets a path gets an empty
        // answer, which cancelledFileDialogsChangeNothing expects to change nothing.
        m_openPath.clear();
        m_savePath.clear();
        makeDialog();
    }
    void cleanup() {
        m_dialog.reset();
        m_settings.reset();
        m_servos.reset();
        m_messages.reset();
    }

    void showsThirtyTwoChannels() {
        QCOMPARE(table()->rowCount(), 32);
        // ColumnCount is cast because QCOMPARE needs both sides to have the same type.
        QCOMPARE(table()->columnCount(), int(RobotProfileDialog::ColumnCount));
        QCOMPARE(table()->verticalHeaderItem(0)->text(), QString("S1"));
        QCOMPARE(table()->verticalHeaderItem(31)->text(), QString("S32"));
        // A new dialog over a new model starts on the default-constructed profile.
        QCOMPARE(dialog().profile(), RobotProfile());
        QVERIFY(cell(1, RobotProfileDialog::ColReverse)->flags() & Qt::ItemIsUserCheckable);
    }

    // Edited cells go to a file and come back from it as the same profile; the file is the one the dialog
    // names from then on.
    void saveThenLoadGivesTheSameProfile() {
        cell(3, RobotProfileDialog::ColName)->setText(QString::fromUtf8("  L knee 左膝 "));
        setCell(3, RobotProfileDialog::ColMin, 800);
        setCell(3, RobotProfileDialog::ColMax, 2200);
        setCell(3, RobotProfileDialog::ColMirror, 18);
        setCell(3, RobotProfileDialog::ColSign, 1);
        setCell(3, RobotProfileDialog::ColMaxSpeed, 1800);
        cell(18, RobotProfileDialog::ColName)->setText("R knee");
        cell(5, RobotProfileDialog::ColReverse)->setCheckState(Qt::Checked);
        setCell(9, RobotProfileDialog::ColMin, 2400); // above its maximum: saved in order
        setCell(9, RobotProfileDialog::ColMax, 1000);
        const RobotProfile edited = dialog().profile();
        QCOMPARE(edited.channel(3).name, QString::fromUtf8("L knee 左膝"));
        QCOMPARE(edited.channel(18).mirror, 3);
        QCOMPARE(edited.channel(3).maxSpeed, 1800);

        m_savePath = m_dir.filePath("robot.zrobot");
        QTest::mouseClick(dialog().ButtonProfileSave, Qt::LeftButton);
        // An empty string means no visible message box, so the save went through without an error.
        QCOMPARE(message(), QString());
        RobotProfile onDisk;
        QVERIFY(RobotProfile::load(m_savePath, &onDisk));
        QCOMPARE(onDisk, edited);
        QCOMPARE(onDisk.channel(9).minimum, 1000);
        QCOMPARE(cell(9, RobotProfileDialog::ColMin)->data(Qt::EditRole).toInt(), 1000); // the table as saved
        QCOMPARE(dialog().file(), m_savePath);
        QVERIFY(dialog().LabelProfileFile->text().contains(QDir::toNativeSeparators(m_savePath)));

        // Putting a profile in from code drops the file the dialog named, because the table no
        // longer matches it.
        dialog().setProfile(RobotProfile());
        QCOMPARE(dialog().file(), QString()); // the table no longer holds the file
        m_openPath = m_savePath;
        QTest::mouseClick(dialog().ButtonProfileLoad, Qt::LeftButton);
        QCOMPARE(message(), QString());
        QCOMPARE(dialog().profile(), edited);
        QCOMPARE(cell(5, RobotProfileDialog::ColReverse)->checkState(), Qt::Checked);
        QCOMPARE(cell(3, RobotProfileDialog::ColMaxSpeed)->data(Qt::EditRole).toInt(), 1800);
        QCOMPARE(dialog().file(), m_savePath);
    }

    // Cancelled file dialogs change nothing.
    void cancelledFileDialogsChangeNothing() {
        cell(1, RobotProfileDialog::ColName)->setText("Base");
        const RobotProfile before = dialog().profile();
        // The folder listing taken here lets the test show that no file was written by the
        // cancelled Save.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        QTest::mouseClick(dialog().ButtonProfileLoad, Qt::LeftButton);
        QTest::mouseClick(dialog().ButtonProfileSave, Qt::LeftButton);
        QCOMPARE(dialog().profile(), before);
        QCOMPARE(dialog().file(), QString());
        QCOMPARE(message(), QString());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), files);
    }

    // Setting a partner pairs both channels and lets go of the pairs they were in.
    void mirrorPartnersKeptBothWays_data() {
        QTest::addColumn<Links>("edits");    // channel, partner typed
        QTest::addColumn<Links>("expected"); // channel, partner shown
        using E = Links;
        // Each row lists the typed edits in order, then the partner each listed channel must show
        // afterwards.
        QTest::newRow("pair") << E{{3, 18}} << E{{3, 18}, {18, 3}};
        QTest::newRow("unpaired") << E{{3, 18}, {3, 0}} << E{{3, 0}, {18, 0}};
        QTest::newRow("partner changed") << E{{3, 18}, {3, 19}} << E{{3, 19}, {19, 3}, {18, 0}};
        // Channel 4 takes channel 18 from channel 3, so channel 3 is left with no partner.
        QTest::newRow("partner taken by another") << E{{3, 18}, {4, 18}} << E{{3, 0}, {4, 18}, {18, 4}};
        QTest::newRow("set from the other side") << E{{3, 18}, {18, 3}} << E{{3, 18}, {18, 3}};
        // A channel named as its own partner is shown as 0, with no partner.
        QTest::newRow("itself") << E{{3, 3}} << E{{3, 0}};
    }
    void mirrorPartnersKeptBothWays() {
        QFETCH(Links, edits);
        QFETCH(Links, expected);
        for (const auto &e : edits)
            setCell(e.first, RobotProfileDialog::ColMirror, e.second);
        for (const auto &x : expected)
            QVERIFY2(partner(x.first) == x.second,
                     qPrintable(QString("S%1 -> %2, expected %3").arg(x.first).arg(partner(x.first)).arg(x.second)));
        const RobotProfile p = dialog().profile();
        // Beyond the listed rows, every nonzero partner in the profile must point back, whatever
        // the edits were.
        for (int n = 1; n <= 32; ++n)
            if (const int m = p.channel(n).mirror)
                QCOMPARE(p.channel(m).mirror, n);
    }

    // A preset replaces the whole table with its names and partners; the chooser goes back to its title.
    void presetFillsTheTable_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("partner");
        // Index 0 of the chooser is its title, so presets sit at 1 to 3; the count of 4 checked
        // below is that title plus three presets.
        QTest::newRow("hexapod") << 1 << int(RobotProfile::Preset::Hexapod) << 21 << "LF tibia" << 12;
        QTest::newRow("humanoid") << 2 << int(RobotProfile::Preset::Humanoid17) << 3 << "L knee" << 18;
        QTest::newRow("arm") << 3 << int(RobotProfile::Preset::Arm) << 6 << "Gripper" << 0;
    }
    void presetFillsTheTable() {
        QFETCH(int, index);
        QFETCH(int, preset);
        QFETCH(int, channel);
        QFETCH(QString, name);
        QFETCH(int, partner);
        setCell(30, RobotProfileDialog::ColMin, 900); // gone after the preset
        QComboBox *combo = dialog().ComboProfilePreset;
        QCOMPARE(combo->count(), 4);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
        // test emits it by hand to reach the dialog's handler.
        Q_EMIT combo->activated(index);
        QCOMPARE(dialog().profile(), RobotProfile::preset(RobotProfile::Preset(preset)));
        QCOMPARE(cell(channel, RobotProfileDialog::ColName)->text(), name);
        QCOMPARE(this->partner(channel), partner);
        if (partner)
            QCOMPARE(this->partner(partner), channel);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(dialog().file(), QString());
    }

    // A file that cannot be read is said and changes nothing; unusable values are named, the rest is taken.
    void loadReportsWhatWentWrong_data() {
        // The rows pair file contents with a part of the expected message and the name channel 3
        // must show afterwards.
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("said");       // part of the message
        QTest::addColumn<QString>("name3");      // S3's name afterwards
        QTest::newRow("no such file") << QByteArray() << "missing.zrobot"
                                      << "Keep";
        // Min and Mirror cannot be read, yet the name is still taken from the file.
        QTest::newRow("unusable values") << QByteArray("[S3]\r\nName=L knee\r\nMin=abc\r\nMirror=x\r\n")
                                         << "[S3] Min=abc"
                                         << "L knee";
        QTest::newRow("speed limit not a number")
            << QByteArray("[S3]\r\nName=L knee\r\nMaxSpeed=fast\r\n") << "[S3] MaxSpeed=fast"
            << "L knee";
        QTest::newRow("limits outside") << QByteArray("[S3]\r\nName=L knee\r\nMin=100\r\nMax=3000\r\n")
                                        << "[S3] Max=3000"
                                        << "L knee";
        // The length is given because the data holds zero bytes; the constructor without a length
        // would stop at the first one.
        QTest::newRow("UTF-16 without its byte order mark") << QByteArray("[\0S\0\x33\0]\0", 8) << "bad.zrobot: "
                                                            << "Keep";
    }
    void loadReportsWhatWentWrong() {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QFETCH(QString, name3);
        cell(3, RobotProfileDialog::ColName)->setText("Keep");
        m_openPath = m_dir.filePath("missing.zrobot");
        // Empty content writes no file, so Load asks for missing.zrobot, which does not exist.
        if (!content.isEmpty()) {
            m_openPath = m_dir.filePath("bad.zrobot");
            writeFile(m_openPath, content);
        }
        QTest::mouseClick(dialog().ButtonProfileLoad, Qt::LeftButton);
        const QString text = message();
        QVERIFY2(text.contains(said), qPrintable(text));
        // A missing file or one with zero bytes counts as unreadable; any other content counts as
        // loaded with bad values.
        const bool unusable = content.isEmpty() || content.contains('\0');
        const QString key = unusable ? "ProfileCannotRead" : "ProfileBadValues";
        // section('%', 0, 0) keeps the message text before its first placeholder, so only the
        // fixed opening is compared: for a message "X %1" the prefix is "X ".
        QVERIFY2(text.startsWith(m_messages->GetText(key).section('%', 0, 0)), qPrintable(text));
        QCOMPARE(cell(3, RobotProfileDialog::ColName)->text(), name3);
        // An unreadable file leaves the dialog with no file; a file with bad values is still
        // loaded and named.
        QCOMPARE(dialog().file(), unusable ? QString() : m_openPath);
        closeMessage();
    }

    // A save that fails is said and never taken for a saved file.
    void failedSaveIsSaid() {
        const QString folder = m_dir.filePath("taken.zrobot");
        // A folder at the save path, so writing the file there has to fail.
        QVERIFY(QDir().mkpath(folder)); // a folder where the file should go
        cell(1, RobotProfileDialog::ColName)->setText("Base");
        m_savePath = folder;
        QTest::mouseClick(dialog().ButtonProfileSave, Qt::LeftButton);
        const QString text = message();
        QVERIFY2(text.startsWith(m_messages->GetText("ProfileCannotSave").section('%', 0, 0)), qPrintable(text));
        QVERIFY2(text.contains(folder), qPrintable(text));
        QCOMPARE(dialog().file(), QString());
        // After the failure the label shows the text for no file, not the folder's path.
        QCOMPARE(dialog().LabelProfileFile->text(), m_messages->GetText("ProfileNoFile"));
        closeMessage();
        // OK still applies the table to the model; because no file holds the table, the settings
        // record the kept copy instead.
        QTest::mouseClick(dialog().ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(m_servos->profile().channel(1).name, QString("Base"));
        // Not the file that was not written: the copy kept in the settings folder.
        QCOMPARE(m_settings->robotProfile(), m_settings->keptProfilePath());
    }

    // OK puts the table on the model; the file is recorded for the next start only when the table is what it
    // holds. Cancel changes nothing.
    void okAppliesAndRecordsTheFile_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("loaded") << "load" << true;
        QTest::newRow("saved") << "edit save" << true;
        QTest::newRow("loaded then edited") << "load edit" << false;
        QTest::newRow("edited only") << "edit" << false;
        QTest::newRow("saved, then preset") << "edit save preset" << false;
    }
    void okAppliesAndRecordsTheFile() {
        QFETCH(QString, steps);
        QFETCH(bool, recorded);
        const QString path = m_dir.filePath("robot.zrobot");
        // The file on disk holds the Arm preset, and both dialogs answer its path, so "load" reads
        // it and "save" writes over it.
        RobotProfile onDisk = RobotProfile::preset(RobotProfile::Preset::Arm);
        QVERIFY(onDisk.save(path, nullptr));
        m_openPath = m_savePath = path;
        // Steps run in the order the row names them, so "load edit" leaves the table different
        // from the file while "edit save" leaves them matching.
        for (const QString &step : steps.split(' ')) {
            if (step == "load") {
                QTest::mouseClick(dialog().ButtonProfileLoad, Qt::LeftButton);
            } else if (step == "save") {
                QTest::mouseClick(dialog().ButtonProfileSave, Qt::LeftButton);
            } else if (step == "edit") {
                cell(2, RobotProfileDialog::ColName)->setText("Upper arm");
                setCell(2, RobotProfileDialog::ColMax, 2000);
            } else if (step == "preset") {
                // Index 2 is the Humanoid17 preset, which differs from the Arm file and clears the
                // file the dialog names.
                dialog().ComboProfilePreset->setCurrentIndex(2);
                Q_EMIT dialog().ComboProfilePreset->activated(2);
            }
        }
        const RobotProfile table = dialog().profile();
        // Created after the steps, so the spy counts only what OK emits, which must be exactly one
        // signal.
        QSignalSpy changed(m_servos.get(), &ServoModel::profileChanged);
        QTest::mouseClick(dialog().ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_servos->profile(), table);
        // The edit step sets channel 2's maximum to 2000, and the model's maximum for that channel
        // must follow the applied profile.
        QCOMPARE(m_servos->maximum(2), table.channel(2).maximum); // its limits are the sliders'
        // A table no file holds is kept in the settings folder, recorded by its name there.
        const QString stored = recorded ? path : m_settings->keptProfilePath();
        QCOMPARE(m_settings->robotProfile(), stored);
        // config.ini itself holds the full path for a file the table came from, but only the bare
        // name robot-in-use.zrobot for the kept copy.
        QCOMPARE(ProfileFile(configPath()).readString("Config", "RobotProfile", QString()),
                 recorded ? path : QString("robot-in-use.zrobot"));
        RobotProfile kept;
        // Whichever file is recorded, it must load back into the same table that OK applied.
        QVERIFY(RobotProfile::load(stored, &kept));
        QCOMPARE(kept, table);
    }

    void cancelChangesNothing() {
        cell(1, RobotProfileDialog::ColName)->setText("Base");
        QSignalSpy changed(m_servos.get(), &ServoModel::profileChanged);
        QTest::mouseClick(dialog().ButtonsProfile->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_servos->profile().isDefault());
        // Cancel neither applies the table nor writes the settings, so config.ini is never
        // created.
        QVERIFY(!QFile::exists(configPath()));
    }

    // The dialog opens on the profile in use and the file it came from.
    void opensOnTheProfileInUse() {
        const QString path = m_dir.filePath("in-use.zrobot");
        const RobotProfile inUse = RobotProfile::preset(RobotProfile::Preset::Humanoid17);
        QVERIFY(inUse.save(path, nullptr));
        m_servos->setProfile(inUse);
        // The dialog is given the path of the profile in use, and file() must report it without
        // any load.
        makeDialog(path);
        QCOMPARE(dialog().profile(), inUse);
        QCOMPARE(dialog().file(), path);
    }

    // config.ini that cannot take the file: the profile is still put on the model, and the failure is said.
    void failedConfigWriteIsSaid() {
        const QString blocked = m_dir.filePath("blocked/config.ini");
        // A folder at the config.ini path makes every settings write fail.
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should be: every write fails
        m_settings = std::make_unique<AppSettings>(blocked);
        makeDialog();
        const QString path = m_dir.filePath("robot.zrobot");
        QVERIFY(RobotProfile::preset(RobotProfile::Preset::Arm).save(path, nullptr));
        m_openPath = path;
        QTest::mouseClick(dialog().ButtonProfileLoad, Qt::LeftButton);
        // Set up after the load, so only the write triggered by OK is counted.
        QSignalSpy failed(&dialog(), &RobotProfileDialog::writeFailed);
        QTest::mouseClick(dialog().ButtonsProfile->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(failed.count(), 1);
        // The signal's first argument is the failure text, which starts with the config path and
        // ": ".
        QVERIFY2(failed.first().first().toString().startsWith(blocked + ": "),
                 qPrintable(failed.first().first().toString()));
        // The failed write does not stop the profile from reaching the model.
        QCOMPARE(m_servos->profile(), RobotProfile::preset(RobotProfile::Preset::Arm));
    }

    void textsInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("reverse");
        QTest::addColumn<QString>("humanoid");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("speedTip");
        // Each row sets a language and the texts the dialog must show in it; the speed tooltip is
        // only checked to contain the listed words.
        QTest::newRow("Chinese") << int(Messages::Chinese) << QString::fromUtf8("机器人配置")
                                 << QString::fromUtf8("载入…") << QString::fromUtf8("反向")
                                 << QString::fromUtf8("17自由度人形") << QString::fromUtf8("最大速度 (µs/s)")
                                 << QString::fromUtf8("0 表示不限");
        QTest::newRow("English") << int(Messages::English) << "Robot profile" << QString::fromUtf8("Load…") << "Reverse"
                                 << "Humanoid 17 DOF" << QString::fromUtf8("Max speed (µs/s)") << "0: no limit";
    }
    void textsInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, load);
        QFETCH(QString, reverse);
        QFETCH(QString, humanoid);
        m_messages->setLanguage(Messages::Language(language));
        // Rebuilt after the language changes, so the new dialog takes its texts in that language.
        makeDialog();
        QCOMPARE(dialog().windowTitle(), title);
        QCOMPARE(dialog().ButtonProfileLoad->text(), load);
        QCOMPARE(table()->horizontalHeaderItem(RobotProfileDialog::ColReverse)->text(), reverse);
        QCOMPARE(dialog().ComboProfilePreset->itemText(2), humanoid);
        // QTEST compares against the row's "speed" column directly, without a QFETCH.
        QTEST(table()->horizontalHeaderItem(RobotProfileDialog::ColMaxSpeed)->text(), "speed");
        QFETCH(QString, speedTip);
        const QString tip = table()->horizontalHeaderItem(RobotProfileDialog::ColMaxSpeed)->toolTip();
        QVERIFY2(tip.contains(speedTip), qPrintable(tip));
        // Whatever the language, the file filter has to offer the .zrobot extension.
        QVERIFY(m_messages->GetText("ProfileFilter").contains("*.zrobot"));
    }
};

// QTEST_MAIN creates the application object that widgets need, then runs every private slot as a
// test.
QTEST_MAIN(TstRobotProfileDialog)
#include "tst_robotprofiledialog.moc"
