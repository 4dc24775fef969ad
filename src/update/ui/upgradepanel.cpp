/*
 * Builds the update panel: the program icon beside a page stack with its tab bar hidden, holding
 * check, info, download and finish pages, with the Update and Close buttons below. The panel only
 * shows what UpdateController reports. stateChanged picks a page through SetUpdateState, and other
 * signals fill the labels, the progress bar and the message text. BtnUpdate goes to the
 * controller, while Close hides the panel and stops the download. Texts that follow the language
 * go through setKeyText, which stores the message key on the widget so that retranslate can look
 * them up again.
 */
#include "update/ui/upgradepanel.h"

#include "shell/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The dynamic property holding a widget's message key; only widgets with a non-empty key are
// retranslated.
const char *const kKey = "messageKey";

// Pages get empty tab titles, because the tab bar is hidden and pages are switched in code.
QWidget *page(QTabWidget *tabs, const char *name) {
    auto *w = new QWidget(tabs);
    w->setObjectName(QLatin1String(name));
    tabs->addTab(w, QString());
    return w;
}

// The program's icon, drawn from its SVG without needing an image plugin.
QPixmap renderedIcon(int size) {
    // The pixmap is filled transparent first, so the parts the SVG leaves uncovered stay
    // see-through. The SVG is scaled into the whole size × size square.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/update/zeltrix.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return pixmap;
}

// Every label wraps, so long reasons and file names grow downwards instead of widening the panel.
QLabel *label(QWidget *parent, const char *name) {
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}
} // namespace

UpgradePanel::UpgradePanel(QWidget *parent, UpdateController &controller, Messages &messages,
                           std::function<void(const QString &)> showMessage)
    : QFrame(parent), m_controller(controller), m_messages(messages), m_showMessage(std::move(showMessage)) {
    setObjectName(QStringLiteral("Upgrade"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(609, 401);

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImageUpgrade"));
    picture->setPixmap(renderedIcon(160));
    picture->setAlignment(Qt::AlignCenter);
    body->addWidget(picture);

    TabControl = new QTabWidget(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    // With the tab bar hidden, ShowUpdatePage is the only way pages change.
    TabControl->tabBar()->hide();
    body->addWidget(TabControl, 1);
    // The pages are built in the order check, info, down, finish. The buttons must exist before
    // connectController, which connects BtnUpdate.
    buildCheckPage();
    buildInfoPage();
    buildDownPage();
    buildFinishPage();
    outer->addLayout(buildButtons());
    connectController();

    // As at start: no page shown until a check begins.
    for (int i = 0; i < TabControl->count(); ++i)
        TabControl->widget(i)->hide();
    // The panel stays hidden until the controller brings it forward through showPanel, a failed
    // check shown, latestVersion with show set, or usInfo.
    hide();
}

// Checking: a hint and a busy bar.
void UpgradePanel::buildCheckPage() {
    TabItemCheck = page(TabControl, "TabItemCheck");
    auto *check = new QVBoxLayout(TabItemCheck);
    LabelCheckHint = label(TabItemCheck, "LabelCheckHint");
    LabelCheckHint->setAlignment(Qt::AlignCenter);
    AniIndicatorWait = new QProgressBar(TabItemCheck);
    AniIndicatorWait->setObjectName(QStringLiteral("AniIndicatorWait"));
    AniIndicatorWait->setRange(0, 0); // busy
    AniIndicatorWait->setTextVisible(false);
    check->addStretch();
    check->addWidget(LabelCheckHint);
    check->addWidget(AniIndicatorWait);
    check->addStretch();
}

// The update's message, and under it why this copy cannot install it.
void UpgradePanel::buildInfoPage() {
    TabItemInfo = page(TabControl, "TabItemInfo");
    auto *info = new QVBoxLayout(TabItemInfo);
    MemoMessage = new QPlainTextEdit(TabItemInfo);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    MemoMessage->setReadOnly(true);
    MemoMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoMessage->setMaximumBlockCount(2000); // a long message must not grow without end
    info->addWidget(MemoMessage);
    LabelInfoHint = label(TabItemInfo, "LabelInfoHint");
    LabelInfoHint->hide();
    info->addWidget(LabelInfoHint);
}

// Downloading: the file, a progress bar and the bytes so far.
void UpgradePanel::buildDownPage() {
    TabItemDown = page(TabControl, "TabItemDown");
    auto *down = new QVBoxLayout(TabItemDown);
    LabelDownFile = label(TabItemDown, "LabelDownFile");
    ProgressBarDown = new QProgressBar(TabItemDown);
    ProgressBarDown->setObjectName(QStringLiteral("ProgressBarDown"));
    // Progress is in percent; ShowDownProgress writes position × 100 / size.
    ProgressBarDown->setRange(0, 100);
    ProgressBarDown->setValue(0);
    LabelDownBytes = label(TabItemDown, "LabelDownBytes");
    down->addStretch();
    down->addWidget(LabelDownFile);
    down->addWidget(ProgressBarDown);
    down->addWidget(LabelDownBytes);
    down->addStretch();
}

// Finished: one large hint.
void UpgradePanel::buildFinishPage() {
    TabItemFinish = page(TabControl, "TabItemFinish");
    auto *finish = new QVBoxLayout(TabItemFinish);
    LabelFinishHint = label(TabItemFinish, "LabelFinishHint");
    LabelFinishHint->setAlignment(Qt::AlignCenter);
    QFont big = LabelFinishHint->font();
    // A pixel size, not points, so the finish hint keeps 25 px whatever the screen's DPI.
    big.setPixelSize(25);
    LabelFinishHint->setFont(big);
    finish->addStretch();
    finish->addWidget(LabelFinishHint);
    finish->addStretch();
}

// BtnUpdate and BtnClose at the bottom right.
QHBoxLayout *UpgradePanel::buildButtons() {
    auto *strip = new QHBoxLayout;
    strip->addStretch();
    // These initial captions carry no message key, so retranslate leaves them alone until a state
    // gives BtnUpdate a key.
    BtnUpdate = new QPushButton(QString::fromUtf8("检测升级"), this);
    BtnUpdate->setObjectName(QStringLiteral("BtnUpdate"));
    BtnClose = new QPushButton(QString::fromUtf8("关闭"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    strip->addWidget(BtnUpdate);
    strip->addWidget(BtnClose);
    return strip;
}

// The buttons go to the controller; what it reports shows on the pages.
void UpgradePanel::connectController() {
    // One controller slot serves every caption BtnUpdate shows: check, Upgrade or Retry.
    connect(BtnUpdate, &QPushButton::clicked, &m_controller, &UpdateController::BtnUpdateClick);
    connect(BtnClose, &QPushButton::clicked, this, &UpgradePanel::BtnCloseClick);
    connect(&m_controller, &UpdateController::stateChanged, this, &UpgradePanel::SetUpdateState);
    connect(&m_controller, &UpdateController::showPanel, this, &UpgradePanel::showCentred);
    connect(&m_controller, &UpdateController::ShowDownProgress, this, &UpgradePanel::ShowDownProgress);
    // A failed check stops the busy bar and puts the reason on the check page. The panel comes
    // forward only when shown is true.
    connect(&m_controller, &UpdateController::checkFailed, this, [this](UpdateReason reason, bool shown) {
        AniIndicatorWait->hide();
        showReason(LabelCheckHint, reason);
        if (shown)
            showCentred();
    });
    connect(&m_controller, &UpdateController::latestVersion, this, [this](bool show) {
        if (show)
            showCentred();
        // The key is set even when the panel stays hidden, so the finish hint is ready if the
        // panel is opened later.
        setKeyText(LabelFinishHint, QStringLiteral("Itisthelatestversion"));
    });
    connect(&m_controller, &UpdateController::updateMessage, this,
            [this](const QString &text) { MemoMessage->setPlainText(text); });
    connect(&m_controller, &UpdateController::fileFailed, this,
            [this](UpdateReason reason) { showReason(LabelDownFile, reason); });
    // When this copy cannot install, BtnUpdate is hidden and the reason is shown under the
    // update's message.
    connect(&m_controller, &UpdateController::cannotInstall, this, [this](UpdateReason reason) {
        BtnUpdate->hide();
        setKeyText(LabelInfoHint, UpdateReasons::messageKey(reason));
        LabelInfoHint->show();
    });
    connect(&m_controller, &UpdateController::downloadResumed, this, [this] {
        setKeyText(LabelDownFile, QStringLiteral("DownloadNow"));
        BtnUpdate->hide();
    });
    connect(&m_controller, &UpdateController::installFinished, this, &UpgradePanel::showInstallOutcome);
    // Both restart outcomes go to the finish hint and, when a callback was given, to the window's
    // message. m_showMessage receives the key, not the translated text.
    connect(&m_controller, &UpdateController::restartDeferred, this, [this] {
        setKeyText(LabelFinishHint, QStringLiteral("UpgradeNextStart"));
        if (m_showMessage)
            m_showMessage(QStringLiteral("UpgradeNextStart"));
    });
    connect(&m_controller, &UpdateController::restartFailed, this, [this] {
        setKeyText(LabelFinishHint, QStringLiteral("UpgradeStartByHand"));
        if (m_showMessage)
            m_showMessage(QStringLiteral("UpgradeStartByHand"));
    });
}

// The key is stored before the text is looked up, so a later retranslate finds it. Widgets other
// than QLabel and QPushButton keep only the property.
void UpgradePanel::setKeyText(QWidget *widget, const QString &key) {
    widget->setProperty(kKey, key);
    const QString text = m_messages.GetText(key);
    if (auto *l = qobject_cast<QLabel *>(widget))
        l->setText(text);
    else if (auto *b = qobject_cast<QPushButton *>(widget))
        b->setText(text);
}

void UpgradePanel::retranslate() {
    // Only these five widgets follow the language, and one whose key was never set keeps its
    // current text.
    for (QWidget *w : {static_cast<QWidget *>(LabelCheckHint), static_cast<QWidget *>(LabelDownFile),
                       static_cast<QWidget *>(LabelFinishHint), static_cast<QWidget *>(LabelInfoHint),
                       static_cast<QWidget *>(BtnUpdate)}) {
        const QString key = w->property(kKey).toString();
        if (!key.isEmpty())
            setKeyText(w, key);
    }
}

void UpgradePanel::showReason(QLabel *label, UpdateReason reason) {
    setKeyText(label, UpdateReasons::messageKey(reason));
    // Retry is offered only for reasons where UpdateReasons says retrying helps.
    if (UpdateReasons::retryHelps(reason)) {
        setKeyText(BtnUpdate, QStringLiteral("Retry"));
        BtnUpdate->show();
    } else {
        BtnUpdate->hide(); // pressing it again could only repeat the refusal
    }
}

// Installed shows UpgradeSuccess on the page but sends UpOKRboot to the window's message; every
// other outcome sends the same key to both.
void UpgradePanel::showInstallOutcome(UpdateInstaller::Outcome outcome) {
    QString key;
    switch (outcome) {
    case UpdateInstaller::Outcome::Installed:
        key = QStringLiteral("UpgradeSuccess");
        break;
    case UpdateInstaller::Outcome::NotInstalled:
    case UpdateInstaller::Outcome::Restored:
        key = QStringLiteral("UpgradeFailed"); // the program is as it was before
        break;
    case UpdateInstaller::Outcome::NotRestored:
        key = QStringLiteral("UpgradeNotRestored"); // the program is gone from its place: say where it is
        break;
    }
    setKeyText(LabelFinishHint, key);
    if (m_showMessage)
        m_showMessage(outcome == UpdateInstaller::Outcome::Installed ? QStringLiteral("UpOKRboot") : key);
}

void UpgradePanel::changeEvent(QEvent *e) {
    // The window sets the design captions first; the state's own texts go on top.
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(e);
}

void UpgradePanel::ShowUpdatePage(QWidget *pageWidget) {
    // Current first, then visible: the page stack gives its size only to its current page, so a page shown
    // while another is current would keep the small default size of a widget never laid out.
    TabControl->setCurrentWidget(pageWidget);
    for (int i = 0; i < TabControl->count(); ++i)
        TabControl->widget(i)->setVisible(TabControl->widget(i) == pageWidget);
    // A page that was current while hidden (the first one at start) is laid out now as well.
    if (QLayout *stack = pageWidget->parentWidget() ? pageWidget->parentWidget()->layout() : nullptr) {
        stack->invalidate();
        stack->activate();
    }
}

void UpgradePanel::showCentred() {
    // The panel is centred in its parent: a 1200 × 800 parent and the 609 × 401 panel give (600 −
    // 304, 400 − 200) = (296, 200).
    if (QWidget *p = parentWidget())
        move(p->width() / 2 - width() / 2, p->height() / 2 - height() / 2);
    show();
    raise();
}

void UpgradePanel::SetUpdateState(TsvUpdateState state) {
    switch (state) {
    // Check turns on the busy bar and hides the button until an outcome arrives.
    case usCheck:
        BtnUpdate->hide();
        setKeyText(LabelCheckHint, QStringLiteral("CheckUpgrade"));
        AniIndicatorWait->setEnabled(true);
        AniIndicatorWait->show();
        ShowUpdatePage(TabItemCheck);
        break;
    case usInfo:
        // Info brings the panel forward by itself, hides any earlier cannot-install reason and
        // offers Upgrade.
        showCentred();
        LabelInfoHint->hide();
        setKeyText(BtnUpdate, QStringLiteral("Upgrade"));
        BtnUpdate->show();
        ShowUpdatePage(TabItemInfo);
        break;
    case usDown:
        setKeyText(LabelDownFile, QStringLiteral("DownloadNow"));
        LabelDownBytes->setText(QStringLiteral("0KB / 0KB"));
        ProgressBarDown->setValue(0);
        BtnUpdate->hide();
        ShowUpdatePage(TabItemDown);
        break;
    // Install reuses the download page, but BtnClose stays disabled until usUpdateOK enables it
    // again.
    case usUpdate:
        setKeyText(LabelDownFile, QStringLiteral("DownloadNow"));
        LabelDownBytes->setText(QStringLiteral("0KB / 0KB"));
        BtnClose->setEnabled(false);
        ShowUpdatePage(TabItemDown);
        break;
    // No newer version: back to the check page with the busy bar hidden, and the check hint left
    // as it was.
    case usNoNew:
        ShowUpdatePage(TabItemCheck);
        AniIndicatorWait->hide();
        break;
    case usUpdateOK:
        BtnClose->setEnabled(true);
        ShowUpdatePage(TabItemFinish);
        break;
    }
}

void UpgradePanel::ShowDownProgress(qint64 position, qint64 size) {
    // An unknown or zero size is ignored, which also keeps the division below away from zero.
    if (size <= 0)
        return;
    // For 3 MiB of 12 MiB, 3145728 × 100 / 12582912 gives 25 %, and the label reads 3072 KB /
    // 12288 KB. The product is taken in 64 bits before dividing.
    ProgressBarDown->setValue(int(position * 100 / size));
    LabelDownBytes->setText(QStringLiteral("%1 KB / %2 KB").arg(position / 1024).arg(size / 1024));
}

// The pages keep their state, so reopening the panel shows where it stopped.
void UpgradePanel::BtnCloseClick() {
    hide();
    // A download does not go on behind a closed panel; Retry resumes it when the panel is opened again.
    m_controller.stopDownload();
}
