#include "../httpfixture.h"

#include "app/tmain.h"
#include "shell/messages.h"
#include "shell/ui/mainmenu.h"
#include "update/ui/upgradepanel.h"
#include "update/updatecontroller.h"

#include <QAction>
#include <QCryptographicHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
// Lower-case hex SHA-256 of the bytes, the form the description's SHA256 element carries.
QString sha(const QByteArray &b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// Builds a description offering one file with fixed release notes; an empty url or digest leaves
// that element empty, which tests use for the no-file and no-digest cases.
QByteArray description(const QByteArray &version, const QByteArray &url, const QString &digest) {
    return "<Root><Version>" + version +
           "</Version><Message>Faster downloads\nNew layouts</Message><FileList>"
           "<FILE><FileURL>" +
           url + "</FileURL><SHA256>" + digest.toLatin1() + "</SHA256></FILE></FileList></Root>";
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}
} // namespace

// Per-test fields are reset by init and released by cleanup; m_window is set by panel() or by a
// test that builds its own window.
class TestUpgradePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void windowChecks_data();
    void windowChecks();
    void startRemovesUpdateLeftovers();
    void firstShowIsReadable_data();
    void firstShowIsReadable();
    void newerVersionDownloadsWithProgress();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void failedMenuCheckSaysWhy_data();
    void failedMenuCheckSaysWhy();
    void closingStopsTheDownload();
    void closingDuringTheCheckKeepsThePanelClosed();
    void installationThatCannotReplaceItselfSaysWhy_data();
    void installationThatCannotReplaceItselfSaysWhy();
    void finishPageSaysHowItEnded_data();
    void finishPageSaysHowItEnded();

private:
    // Builds a 1000 x 680 window holding a controller and panel, both created on the window, which
    // cleanup deletes.
    UpgradePanel *panel(UpdateController **controller);

    HttpFixture *m_http = nullptr;
    QTemporaryDir *m_dir = nullptr;
    QWidget *m_window = nullptr;
    Messages *m_messages = nullptr;
    // Keys the panel passed to its prompt callback, in order; the last one tells how an upgrade
    // ended.
    QStringList m_prompts;
    // Paths the controller asked to restart; the stub reports success without starting anything.
    QStringList m_restarted;
};

void TestUpgradePanel::init() {
    // Each test gets its own server, folder and messages, so served files and request counts never
    // carry over.
    m_http = new HttpFixture(this);
    QVERIFY(m_http->start());
    m_dir = new QTemporaryDir;
    m_messages = new Messages;
    m_messages->setLanguage(Messages::English, false);
    m_prompts.clear();
    m_restarted.clear();
}

void TestUpgradePanel::cleanup() {
    // The window goes first, taking the controller and panel built on it, before the Messages
    // object they were given by reference.
    delete m_window;
    m_window = nullptr;
    delete m_messages;
    delete m_http;
    delete m_dir;
}

void TestUpgradePanel::windowChecks_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("automatic check: nothing shows") << false;
    QTest::newRow("menu check: the latest version") << true;
}

void TestUpgradePanel::windowChecks() {
    QFETCH(bool, menu);
    // Cleared so that automatic checks are not switched off in this test.
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
    // The server offers the test build's own version with no file, so either check finds nothing
    // newer.
    m_http->setFile("/Update.ini", description(ZELTRIX_TEST_VERSION, "", QString()));
    const QString config = m_dir->filePath(QStringLiteral("config.ini"));
    QVERIFY(writeFile(config, "[Config]\r\nLang=English\r\nUpdateUrl=" + m_http->url("/Update.ini") + "\r\n"));
    Messages messages;
    Tmain window(messages, config);
    window.show();
    window.findChild<QTimer *>(QStringLiteral("Timer1"))->stop(); // this test fires it itself
    auto *upgrade = window.findChild<UpgradePanel *>(QStringLiteral("Upgrade"));
    QVERIFY(upgrade);
    QVERIFY(!upgrade->isVisible());
    if (menu)
        window.menu()->MenuUpdate->trigger();
    else
        Q_EMIT window.Timer1Timer();
    // Both paths reach the finish page and fetch the description exactly once, but only the menu's
    // check makes the panel visible.
    QTRY_COMPARE(upgrade->TabControl->currentWidget(), upgrade->TabItemFinish);
    QCOMPARE(m_http->count("GET", "/Update.ini"), 1);
    QCOMPARE(upgrade->isVisible(), menu);
    if (menu) {
        QCOMPARE(upgrade->LabelFinishHint->text(), QStringLiteral("It is the latest version"));
        QVERIFY(upgrade->BtnClose->isEnabled());
        upgrade->BtnClose->click();
        QVERIFY(!upgrade->isVisible());
    }
}

void TestUpgradePanel::startRemovesUpdateLeftovers() {
    // A verified download never swapped in (the panel closed between the two) and the last backup.
    const QString exe = QCoreApplication::applicationFilePath();
    QVERIFY(writeFile(exe + ".~tmp", "verified, never installed"));
    QVERIFY(writeFile(exe + ".~bak", "the program before the last update"));
    const QString config = m_dir->filePath(QStringLiteral("config.ini"));
    QVERIFY(writeFile(config, "[Config]\r\nLang=English\r\n"));
    Messages messages;
    Tmain window(messages, config);
    QVERIFY(!QFileInfo::exists(exe + ".~tmp"));
    QVERIFY(!QFileInfo::exists(exe + ".~bak"));
    QVERIFY(QFileInfo::exists(exe));
}

void TestUpgradePanel::firstShowIsReadable_data() {
    QTest::addColumn<bool>("newer");
    QTest::newRow("release notes after the automatic check") << true;
    QTest::newRow("finish page after the menu's check") << false;
}

void TestUpgradePanel::firstShowIsReadable() {
    QFETCH(bool, newer);
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
    m_http->setFile("/Update.ini", description(newer ? "9.0" : "1.0.0.1", m_http->url("/zeltrix"), sha("x")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    if (newer)
        c->autoCheck();
    else
        c->MenuUpdateClick();
    // Each case has its own page and the widget on it that must be readable.
    QWidget *page = newer ? p->TabItemInfo : p->TabItemFinish;
    QWidget *content = newer ? static_cast<QWidget *>(p->MemoMessage) : static_cast<QWidget *>(p->LabelFinishHint);
    QTRY_COMPARE(p->TabControl->currentWidget(), page);
    QVERIFY(p->isVisible());
    QVERIFY(page->isVisible());
    // The page fills the page stack, and what it shows has room to be read.
    QTRY_COMPARE(page->size(), page->parentWidget()->size());
    // Minimum sizes: 300 wide in both cases, 150 high for the notes and 25 for the one-line hint;
    // a failure message reports the size seen.
    QVERIFY2(content->width() >= 300 && content->height() >= (newer ? 150 : 25),
             qPrintable(QStringLiteral("%1 x %2").arg(content->width()).arg(content->height())));
}

UpgradePanel *TestUpgradePanel::panel(UpdateController **controller) {
    m_window = new QWidget;
    m_window->resize(1000, 680);
    const QString exe = m_dir->filePath(QStringLiteral("zeltrix"));
    // The program to be replaced exists with known content, so an install has something to swap
    // out.
    writeFile(exe, "old");
    auto *c =
        new UpdateController(QString::fromLatin1(m_http->url("/Update.ini")), QStringLiteral("1.0.0.1"), exe, m_window);
    // The stub records the path and reports the restart as done, so no process is launched.
    c->setRestarter([this](const QString &path) {
        m_restarted << path;
        return true;
    });
    // Prompt keys go into m_prompts instead of a dialog.
    auto *p = new UpgradePanel(m_window, *c, *m_messages, [this](const QString &key) { m_prompts << key; });
    m_window->show();
    *controller = c;
    return p;
}

void TestUpgradePanel::newerVersionDownloadsWithProgress() {
    QByteArray program(40000, 'p');
    m_http->setFile("/zeltrix", program);
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha(program)));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    // A short pause unit keeps the waits between failed attempts quick.
    c->download()->setPauseUnit(200);
    c->MenuUpdateClick();
    QTRY_VERIFY(p->isVisible());
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    // The panel is centred on the 1000 x 680 window: with integer halves of a 609 x 401 panel, 500
    // - 304 = 196 across and 340 - 200 = 140 down.
    QCOMPARE(p->pos(), QPoint(500 - 609 / 2, 340 - 401 / 2));
    QCOMPARE(p->MemoMessage->toPlainText(), QStringLiteral("Faster downloads\nNew layouts"));
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Upgrade"));
    QVERIFY(p->BtnUpdate->isVisible());
    m_http->faults().failGets = 2; // pauses between attempts, so that the download is seen running

    p->BtnUpdate->click();
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemDown);
    QVERIFY(!p->BtnUpdate->isVisible());
    QCOMPARE(p->LabelDownFile->text(), QStringLiteral("Download ..."));
    // The first two GETs fail, so the download is seen running between attempts.
    QTRY_VERIFY(c->download()->running());
    p->BtnUpdate->click(); // pressed again while it runs: no second download
    c->MenuUpdateClick();  // the menu only brings the panel back
    // Neither the repeat click nor the menu started anything new: the state is still usDown.
    QCOMPARE(c->FUpdateState(), usDown);

    // Success ends in one restart; one HEAD on the file and one fetch of the description show that
    // nothing was repeated.
    QTRY_COMPARE(m_restarted.size(), 1);
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 1);
    QCOMPARE(m_http->count("GET", "/Update.ini"), 1);
    QCOMPARE(p->ProgressBarDown->value(), 100);
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemFinish);
    QCOMPARE(p->LabelFinishHint->text(), QStringLiteral("Upgrade Success"));
    // UpOKRboot is the only prompt, matching the Upgrade Success text.
    QCOMPARE(m_prompts, QStringList{QStringLiteral("UpOKRboot")});
}

void TestUpgradePanel::refusalsSayWhy_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("retry");
    QTest::newRow("tampered file") << "tampered"
                                   << "UpdateDigestMismatch" << false;
    QTest::newRow("no SHA256") << "nodigest"
                               << "UpdateNoDigest" << false;
    QTest::newRow("file:// address") << "fileurl"
                                     << "UpdateBadFileAddress" << false;
    QTest::newRow("file gone") << "gone"
                               << "UpdateFileUnreachable" << true;
}

void TestUpgradePanel::refusalsSayWhy() {
    QFETCH(QString, fault);
    QFETCH(QString, key);
    QFETCH(bool, retry);
    QByteArray url = m_http->url("/zeltrix");
    QString digest = sha("good");
    // Each fault spoils one part: the served bytes, the digest or the address; for gone, nothing
    // is ever served at /zeltrix, so the download finds no file.
    if (fault == QLatin1String("tampered"))
        m_http->setFile("/zeltrix", "evil");
    else if (fault == QLatin1String("nodigest"))
        digest.clear();
    else if (fault == QLatin1String("fileurl"))
        url = "file:///bin/sh";
    m_http->setFile("/Update.ini", description("9.0", url, digest));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    p->BtnUpdate->click();
    // The reason shows in the download page's label, under the same key the data row names.
    QTRY_COMPARE(p->LabelDownFile->text(), m_messages->GetText(key));
    QCOMPARE(p->BtnUpdate->isVisible(), retry);
    // No refusal leads to a restart.
    QVERIFY(m_restarted.isEmpty());
    if (retry)
        QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Retry"));
    // The language switch renews the state's texts.
    m_messages->setLanguage(Messages::Chinese, false);
    QEvent change(QEvent::LanguageChange);
    // The LanguageChange event makes the panel re-read the texts of its current state, so the
    // label and Retry come back in Chinese.
    QCoreApplication::sendEvent(p, &change);
    QCOMPARE(p->LabelDownFile->text(), m_messages->GetText(key));
    if (retry)
        QCOMPARE(p->BtnUpdate->text(), QString::fromUtf8("重试"));
}

void TestUpgradePanel::failedMenuCheckSaysWhy_data() {
    QTest::addColumn<QByteArray>("address"); // "@": the local server
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("retry");
    QTest::newRow("server answers 404") << QByteArray("@/gone.ini") << "UpdateUnreachable" << true;
    QTest::newRow("file:// address") << QByteArray("file:///etc/passwd") << "UpdateBadAddress" << false;
}

void TestUpgradePanel::failedMenuCheckSaysWhy() {
    QFETCH(QByteArray, address);
    QFETCH(QString, key);
    QFETCH(bool, retry);
    m_window = new QWidget;
    m_window->resize(1000, 680);
    // Swaps the @ for the local server's address and keeps the path.
    if (address.startsWith('@'))
        address = m_http->url(address.mid(1));
    auto *c = new UpdateController(QString::fromLatin1(address), QStringLiteral("1.0.0.1"),
                                   m_dir->filePath(QStringLiteral("zeltrix")), m_window);
    // A null prompt callback is passed here, unlike in panel().
    auto *p = new UpgradePanel(m_window, *c, *m_messages, nullptr);
    m_window->show();
    c->MenuUpdateClick();
    QVERIFY(p->isVisible()); // at once, with the check under way or its answer
    QTRY_COMPARE(p->LabelCheckHint->text(), m_messages->GetText(key));
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemCheck);
    // The wait animation is hidden once the check has failed.
    QVERIFY(!p->AniIndicatorWait->isVisible());
    QCOMPARE(p->BtnUpdate->isVisible(), retry);
    if (!retry)
        return;
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Retry"));
    // The missing file now exists and offers the own version, so the retry ends on the finish page
    // as up to date.
    m_http->setFile("/gone.ini", description("1.0.0.1", "", QString()));
    p->BtnUpdate->click();
    QTRY_COMPARE(p->LabelFinishHint->text(), QStringLiteral("It is the latest version"));
}

void TestUpgradePanel::closingStopsTheDownload() {
    m_http->setFile("/zeltrix", QByteArray(30000, 'z'));
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha(QByteArray(30000, 'z'))));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    // A very long pause unit with every GET failing parks the download in its wait after the first
    // attempt.
    c->download()->setPauseUnit(60000);
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    m_http->faults().failGets = 1000;
    p->BtnUpdate->click();
    // Exactly one GET has gone out, so the download is waiting when the panel is closed.
    QTRY_COMPARE(m_http->count("GET", "/zeltrix"), 1);
    p->BtnClose->click();
    QVERIFY(!p->isVisible());
    // Closing stops both the transfer and TimerDown, and leaves Retry for when the panel is opened
    // again.
    QVERIFY(!c->download()->running());
    QVERIFY(!c->TimerDown()->isActive());
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Retry"));
}

void TestUpgradePanel::closingDuringTheCheckKeepsThePanelClosed() {
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha("x")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    c->MenuUpdateClick();
    QVERIFY(p->isVisible());
    // The check is still under way right after the click, since it runs asynchronously.
    QCOMPARE(c->job(), UpdateController::Job::Check);
    p->BtnClose->click();
    QVERIFY(!p->isVisible());
    // Closing cancels the check and records UpdateStopped as the reason.
    QCOMPARE(c->job(), UpdateController::Job::None);
    QCOMPARE(p->LabelCheckHint->text(), m_messages->GetText(QStringLiteral("UpdateStopped")));
    QVERIFY(!p->BtnUpdate->isHidden()); // Retry is there when the panel is opened again
    c->MenuUpdateClick();               // a new check, and the panel again
    QVERIFY(p->isVisible());
    // The new check offers 9.0 and opens the release notes.
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
}

void TestUpgradePanel::installationThatCannotReplaceItselfSaysWhy_data() {
    QTest::addColumn<UpdateInstaller::Replaceable>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("system folder") << UpdateInstaller::Replaceable::SystemFolder << "UpdateByPackageManager";
    QTest::newRow("read-only folder") << UpdateInstaller::Replaceable::ReadOnlyFolder << "UpdateReadOnlyFolder";
}

void TestUpgradePanel::installationThatCannotReplaceItselfSaysWhy() {
    QFETCH(UpdateInstaller::Replaceable, kind);
    QFETCH(QString, key);
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha("x")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    // Every path is reported as not replaceable, in the way the row gives.
    c->setInstallCheck([kind](const QString &) { return kind; });
    c->autoCheck(); // no offer at start
    QVERIFY(!p->isVisible());
    // When the install cannot be replaced, the automatic check sends no request at all.
    QVERIFY(m_http->requests().isEmpty());

    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    QVERIFY(p->isVisible());
    QCOMPARE(p->MemoMessage->toPlainText(), QStringLiteral("Faster downloads\nNew layouts"));
    // The release notes still show, with the reason in place of the Upgrade button, and the file
    // is never probed.
    QVERIFY(p->LabelInfoHint->isVisible());
    QCOMPARE(p->LabelInfoHint->text(), m_messages->GetText(key));
    QVERIFY(!p->BtnUpdate->isVisible()); // no button that cannot do anything
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 0);
}

// Five endings: success with restart, restart declined, restart failing, install failed with the
// old program restored, and install failed without it.
void TestUpgradePanel::finishPageSaysHowItEnded_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("installed, restarting") << "ok"
                                           << "UpgradeSuccess"
                                           << "UpOKRboot";
    QTest::newRow("installed, the window keeps running") << "declined"
                                                         << "UpgradeNextStart"
                                                         << "UpgradeNextStart";
    QTest::newRow("installed, new program does not start") << "nostart"
                                                           << "UpgradeStartByHand"
                                                           << "UpgradeStartByHand";
    QTest::newRow("not installed, program put back") << "restored"
                                                     << "UpgradeFailed"
                                                     << "UpgradeFailed";
    QTest::newRow("not installed, program not put back") << "lost"
                                                         << "UpgradeNotRestored"
                                                         << "UpgradeNotRestored";
}

void TestUpgradePanel::finishPageSaysHowItEnded() {
    QFETCH(QString, how);
    QFETCH(QString, key);
    QFETCH(QString, prompt);
    m_http->setFile("/zeltrix", "new");
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha("new")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    if (how == QLatin1String("declined"))
        c->setRestartGuard([](const std::function<void(bool)> &answer) { answer(false); });
    if (how == QLatin1String("nostart"))
        c->setRestarter([](const QString &) { return false; });
    if (how == QLatin1String("restored") || how == QLatin1String("lost")) {
        // The stub counts renames: restored fails only the 2nd call, lost fails the 2nd and 3rd,
        // and every other call renames for real.
        const int lastFailing = how == QLatin1String("lost") ? 3 : 2;
        // Shared so that every copy of the lambda counts the same calls.
        auto call = std::make_shared<int>(0);
        c->setRename([call, lastFailing](const QString &from, const QString &to, QString *error) {
            if (++*call >= 2 && *call <= lastFailing) {
                *error = QStringLiteral("refused");
                return false;
            }
            return QFile::rename(from, to);
        });
    }
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    p->BtnUpdate->click();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemFinish);
    QCOMPARE(p->LabelFinishHint->text(), m_messages->GetText(key));
    QVERIFY(p->BtnClose->isEnabled());
    // value() gives an empty string when nothing was prompted, which matches no row.
    QCOMPARE(m_prompts.value(m_prompts.size() - 1), prompt); // the last word is how it ended
}

QTEST_MAIN(TestUpgradePanel)
#include "tst_upgradepanel.moc"
