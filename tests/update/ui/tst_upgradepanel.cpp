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

namespace {
QString sha(const QByteArray &b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

QByteArray description(const QByteArray &version, const QByteArray &url, const QString &digest) {
    return "<Root><Version>" + version +
           "</Version><Message>Faster downloads\nNew layouts</Message><FileList>"
           "<FILE><FileURL>" +
           url + "</FileURL><SHA256>" + digest.toLatin1() + "</SHA256></FILE></FileList></Root>";
}

bool writeFile(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}
} // namespace

class TestUpgradePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void windowChecks_data();
    void windowChecks();
    void newerVersionDownloadsWithProgress();
    void tamperedFileOffersRetry();
    void closingStopsTheDownload();
    void packageManagedInstallSaysSo();

private:
    UpgradePanel *panel(UpdateController **controller);

    HttpFixture *m_http = nullptr;
    QTemporaryDir *m_dir = nullptr;
    QWidget *m_window = nullptr;
    Messages *m_messages = nullptr;
    QStringList m_prompts;
    QStringList m_restarted;
};

void TestUpgradePanel::init() {
    m_http = new HttpFixture(this);
    QVERIFY(m_http->start());
    m_dir = new QTemporaryDir;
    m_messages = new Messages;
    m_messages->setLanguage(Messages::English, false);
    m_prompts.clear();
    m_restarted.clear();
}

void TestUpgradePanel::cleanup() {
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
    qunsetenv("ZELTRIX_NO_AUTO_UPDATE");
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

UpgradePanel *TestUpgradePanel::panel(UpdateController **controller) {
    m_window = new QWidget;
    m_window->resize(1000, 680);
    const QString exe = m_dir->filePath(QStringLiteral("zeltrix"));
    writeFile(exe, "old");
    auto *c =
        new UpdateController(QString::fromLatin1(m_http->url("/Update.ini")), QStringLiteral("1.0.0.1"), exe, m_window);
    c->setRestarter([this](const QString &path) {
        m_restarted << path;
        return true;
    });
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
    c->download()->setPauseUnit(200);
    c->MenuUpdateClick();
    QTRY_VERIFY(p->isVisible());
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    QCOMPARE(p->pos(), QPoint(500 - 609 / 2, 340 - 401 / 2));
    QCOMPARE(p->MemoMessage->toPlainText(), QStringLiteral("Faster downloads\nNew layouts"));
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Upgrade"));
    QVERIFY(p->BtnUpdate->isVisible());
    m_http->faults().failGets = 2; // pauses between attempts, so that the download is seen running

    p->BtnUpdate->click();
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemDown);
    QVERIFY(!p->BtnUpdate->isVisible());
    QCOMPARE(p->LabelDownFile->text(), QStringLiteral("Download ..."));
    QTRY_VERIFY(c->download()->running());
    p->BtnUpdate->click(); // pressed again while it runs: no second download
    c->MenuUpdateClick();  // the menu only brings the panel back
    QCOMPARE(c->FUpdateState(), usDown);

    QTRY_COMPARE(m_restarted.size(), 1);
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 1);
    QCOMPARE(m_http->count("GET", "/Update.ini"), 1);
    QCOMPARE(p->ProgressBarDown->value(), 100);
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemFinish);
    QCOMPARE(p->LabelFinishHint->text(), QStringLiteral("Upgrade Success"));
    QCOMPARE(m_prompts, QStringList{QStringLiteral("UpOKRboot")});
}

void TestUpgradePanel::tamperedFileOffersRetry() {
    m_http->setFile("/zeltrix", "evil");
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha("good")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    p->BtnUpdate->click();
    QTRY_COMPARE(p->LabelDownFile->text(), QStringLiteral("Download Failed"));
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Retry"));
    QVERIFY(p->BtnUpdate->isVisible());
    QVERIFY(m_restarted.isEmpty());
    // The language switch renews the state's texts.
    m_messages->setLanguage(Messages::Chinese, false);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(p, &change);
    QCOMPARE(p->LabelDownFile->text(), QString::fromUtf8("下载失败"));
    QCOMPARE(p->BtnUpdate->text(), QString::fromUtf8("重试"));
}

void TestUpgradePanel::closingStopsTheDownload() {
    m_http->setFile("/zeltrix", QByteArray(30000, 'z'));
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha(QByteArray(30000, 'z'))));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    c->download()->setPauseUnit(60000);
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    m_http->faults().failGets = 1000;
    p->BtnUpdate->click();
    QTRY_COMPARE(m_http->count("GET", "/zeltrix"), 1);
    p->BtnClose->click();
    QVERIFY(!p->isVisible());
    QVERIFY(!c->download()->running());
    QVERIFY(!c->TimerDown()->isActive());
    QCOMPARE(p->BtnUpdate->text(), QStringLiteral("Retry"));
}

void TestUpgradePanel::packageManagedInstallSaysSo() {
    m_http->setFile("/Update.ini", description("9.0", m_http->url("/zeltrix"), sha("x")));
    UpdateController *c = nullptr;
    UpgradePanel *p = panel(&c);
    c->setPackageCheck([](const QString &) { return true; });
    c->MenuUpdateClick();
    QTRY_COMPARE(p->TabControl->currentWidget(), p->TabItemInfo);
    p->BtnUpdate->click();
    QCOMPARE(p->TabControl->currentWidget(), p->TabItemCheck);
    QCOMPARE(p->LabelCheckHint->text(), m_messages->GetText(QStringLiteral("UpdateByPackageManager")));
    QVERIFY(!p->AniIndicatorWait->isVisible());
    QCOMPARE(m_http->count("HEAD", "/zeltrix"), 0);
}

QTEST_MAIN(TestUpgradePanel)
#include "tst_upgradepanel.moc"
