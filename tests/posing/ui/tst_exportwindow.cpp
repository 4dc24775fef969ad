// Export and CSV import in the real window: File > Export writes the bytes zeltrix-cli export prints for the
// same file; File > Import CSV asks before replacing unsaved work, replaces the list in one undo step and
// exports the same CSV again.

#include "posing/actionfiles.h"
#include "posing/commandlisthistory.h"
#include "posing/layoutstring.h"
#include "posing/robotprofile.h"
#include "posing/toxdocument.h"
#include "posing/ui/actionfilecontroller.h"
#include "posingwindow.h"
#include "shell/ui/mainmenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>

Q_DECLARE_METATYPE(MotionExport::Format)
Q_DECLARE_METATYPE(MotionExport::Values)

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Names, a limit none of the rows reaches and a reversed channel: what the robot receives differs from the list
// on S2, and an import turns it back exactly.
const QByteArray Robot = "[S1]\r\nName=Hip, \"L\" */\r\n[S2]\r\nReverse=1\r\n[S3]\r\nName=Knee\r\nMax=2400\r\n";

// A document of all 32 channels with references other than the panel's, an eased row, held channels and an
// LED row.
QByteArray document() {
    ServoModel layout;
    for (int n = 1; n <= ServoModel::Count; ++n) {
        layout.setReference(n, 1400 + n * 5);
        layout.setPulse(n, 1500, ServoModel::File);
    }
    return ToxDocument::write(ServoLayout::ServoXYtoXML(layout), {{"01", "#1P100#3P-50T800", QString()},
                                                                  {"02", "#3P200T400", "ease-out"},
                                                                  {"03", "#LED-L1#LED-R0", QString()},
                                                                  {"04", "#1P0#2P40T300", "ease-in-out"}});
}

} // namespace

class TestExportWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PosingWindow> w;
    QStringList m_openAnswers, m_csvAnswers;
    ActionFileController::ExportChoice m_exportAnswer;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    MainMenu *menu() const { return w->window->menu(); }
    ActionFiles &files() const { return w->posing->files(); }
    PromptPanel *prompt() const { return w->window->prompt(); }

    void openDocument() {
        QVERIFY(writeAll(path("walk.tox"), document()));
        m_openAnswers << path("walk.tox");
        menu()->Menuopen->trigger();
        QCOMPARE(w->model().count(), 4);
    }
    QByteArray cliExport(const QString &file, const QString &format, bool raw = false) {
        QProcess cli;
        cli.start(qEnvironmentVariable("ZELTRIX_CLI"),
                  QStringList{"export", file, "--format", format, "--robot", path("legs.zrobot")} +
                      (raw ? QStringList{"--raw"} : QStringList{}));
        if (!cli.waitForFinished(20000) || cli.exitCode() != 0)
            return "<cli failed> " + cli.readAllStandardError();
        return cli.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_openAnswers.clear();
        m_csvAnswers.clear();
        m_exportAnswer = {};
        w = std::make_unique<PosingWindow>(path("config.ini"));
        w->window->MenuEnglishClick();
        QVERIFY(writeAll(path("legs.zrobot"), Robot));
        RobotProfile profile;
        QVERIFY(RobotProfile::load(path("legs.zrobot"), &profile));
        w->servos->setProfile(profile);
        ActionFileController::FileDialogs d;
        d.openAction = [this] { return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst(); };
        d.openCsv = [this] { return m_csvAnswers.isEmpty() ? QString() : m_csvAnswers.takeFirst(); };
        d.exportFile = [this] { return m_exportAnswer; };
        w->posing->fileController()->setDialogs(d);
    }
    void cleanup() { w.reset(); }

    void entriesInTheFileMenu() {
        const QList<QAction *> entries = menu()->Menu_file->actions();
        QVERIFY(entries.contains(menu()->MenuExport));
        QVERIFY(entries.contains(menu()->MenuImportCsv));
        QCOMPARE(menu()->MenuExport->objectName(), QString("MenuExport"));
        QCOMPARE(menu()->MenuImportCsv->objectName(), QString("MenuImportCsv"));
        // Both come before Exit, and the entries around them keep their keys.
        QVERIFY(entries.indexOf(menu()->MenuExport) < entries.indexOf(menu()->Menuexit));
        QCOMPARE(menu()->Menuopen->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(menu()->Menuexit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(menu()->MenuExport->shortcut().isEmpty());
        // Their captions follow the language (English since init).
        QTRY_COMPARE(menu()->MenuExport->text(), QString::fromUtf8("&Export…"));
        QCOMPARE(menu()->MenuImportCsv->text(), QString::fromUtf8("&Import CSV…"));
        const QStringList filters = ActionFileController::exportFilters(*w->messages);
        QCOMPARE(filters.size(), 3);
        QVERIFY(filters.at(2).endsWith("(*.h)"));
    }

    void exportMatchesCli_data() {
        QTest::addColumn<MotionExport::Format>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<MotionExport::Values>("values");
        for (const auto values : {MotionExport::Values::Received, MotionExport::Values::Raw}) {
            const char *v = values == MotionExport::Values::Raw ? " raw" : " received";
            QTest::newRow(qPrintable(QString("csv") + v)) << MotionExport::Format::Csv << "csv" << values;
            QTest::newRow(qPrintable(QString("json") + v)) << MotionExport::Format::Json << "json" << values;
            QTest::newRow(qPrintable(QString("header") + v)) << MotionExport::Format::Header << "header" << values;
        }
    }
    void exportMatchesCli() {
        QFETCH(MotionExport::Format, format);
        QFETCH(QString, name);
        QFETCH(MotionExport::Values, values);
        openDocument();
        const QString out = path("walk." + MotionExport::suffix(format));
        m_exportAnswer = {out, format, values};
        menu()->MenuExport->trigger();
        const QByteArray written = readAll(out);
        const bool raw = values == MotionExport::Values::Raw;
        QCOMPARE(written, cliExport(path("walk.tox"), name, raw));
        // The reversed S2 (1410 in the reference pose, 1450 in row 4) reaches the robot turned around the panel's
        // 1500; the file says which values it holds.
        if (format == MotionExport::Format::Header) {
            QVERIFY(written.contains(raw ? "{1505, 1410, 1365}, /* row 1 */" : "{1505, 1590, 1365}, /* row 1 */"));
            QVERIFY(written.contains(raw ? "{1405, 1450, 1615}, /* row 4 */" : "{1405, 1550, 1615}, /* row 4 */"));
        }
        QVERIFY(written.contains(raw ? "raw" : "received"));
        QVERIFY(w->promptText().contains(out));
        // The list and its file stay as they were.
        QCOMPARE(files().FFileName(), path("walk.tox"));
        QVERIFY(!files().isModified());
    }

    void exportCancelledOrRefused() {
        w->fillRows({"#MP3=0001"});
        m_exportAnswer = {};
        menu()->MenuExport->trigger(); // cancelled: nothing written, nothing said
        QCOMPARE(w->promptText(), QString());
        QVERIFY(!w->posing->fileController()->exportTo(path("m.h"), MotionExport::Format::Header));
        QVERIFY(!QFile::exists(path("m.h")));
        QVERIFY2(w->promptText().contains("C header"), qPrintable(w->promptText()));
    }

    void importCsvReplacesTheList() {
        openDocument();
        m_exportAnswer = {path("walk.csv"), MotionExport::Format::Csv};
        menu()->MenuExport->trigger();
        const QStringList opened = w->rows();
        const QByteArray csv = readAll(path("walk.csv"));
        w->fillRows({"#5P1500T100"}); // unsaved work
        w->posing->history().commitPending();
        m_csvAnswers << path("walk.csv");
        menu()->MenuImportCsv->trigger();
        QCOMPARE(prompt()->kind(), PromptKind::SaveChanges);
        QCOMPARE(w->rows(), QStringList{"#5P1500T100"});
        QTest::mouseClick(prompt()->findChild<QPushButton *>("btndiscard"), Qt::LeftButton);
        QCOMPARE(w->rows(), opened);
        QCOMPARE(w->model().rowEasing(1), Easing::EaseOut);
        // The list belongs to no file now, and exports as the file it came from.
        QCOMPARE(files().FFileName(), QString());
        QVERIFY(files().isModified());
        QVERIFY(w->posing->fileController()->exportTo(path("again.csv"), MotionExport::Format::Csv));
        QCOMPARE(readAll(path("again.csv")), csv);
        // One undo step brings the replaced list back.
        w->posing->history().commitPending();
        w->posing->history().undo();
        QCOMPARE(w->rows(), QStringList{"#5P1500T100"});
    }

    // The export dialog itself: its check box asks for the list's own values, and is remembered.
    void exportDialogRawCheckBox() {
        openDocument();
        ActionFileController ctl(files(), w->window.get(), *w->messages, nullptr, nullptr);
        // The dialog is modeless (STOP stays within a click): it is found by its name and answers when it closes.
        const auto answer = [this](bool check, const QString &file) {
            QTimer::singleShot(0, this, [=] {
                QTRY_VERIFY(w->window->findChild<QFileDialog *>("ExportDialog"));
                auto *dialog = w->window->findChild<QFileDialog *>("ExportDialog");
                auto *box = dialog->findChild<QCheckBox *>("CheckExportRaw");
                QVERIFY(box);
                QVERIFY(box->isVisible());
                QCOMPARE(box->text(), QString("Export the list's own values (robot profile not applied)"));
                if (check)
                    box->setChecked(true);
                dialog->selectNameFilter(ActionFileController::exportFilters(*w->messages).at(2));
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        answer(true, path("raw.h"));
        ctl.MenuExportClick();
        QTRY_VERIFY(readAll(path("raw.h")).contains("{1405, 1450, 1615}, /* row 4 */"));
        QTRY_VERIFY(!w->window->findChild<QFileDialog *>("ExportDialog"));
        answer(false, path("still-raw.h")); // left as it was: still checked
        ctl.MenuExportClick();
        QTRY_COMPARE(readAll(path("still-raw.h")), readAll(path("raw.h")));
    }

    void importCsvRefused() {
        w->fillRows({"#5P1500T100"});
        QVERIFY(writeAll(path("bad.csv"), "time_ms,S1\n100,1500\n100,1500,7\n"));
        QVERIFY(files().MenusaveasClick(path("kept.tox")));
        m_csvAnswers << path("bad.csv");
        menu()->MenuImportCsv->trigger(); // the list is saved: no question
        QCOMPARE(w->rows(), QStringList{"#5P1500T100"});
        QCOMPARE(files().FFileName(), path("kept.tox"));
        QVERIFY2(w->promptText().contains("bad.csv, line 3, column 3"), qPrintable(w->promptText()));
    }
};

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
