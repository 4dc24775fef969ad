/*
 * Builds the status bar's child widgets at fixed positions and keeps one link label showing the
 * running work and the connection text. attach routes the receive dispatcher's gamepad key reports
 * and the download's progress signals into the bar, and uses the prompt panel's notices and closes
 * to empty it. m_resetProgressOnClose is the state those handlers share. A finished download sets
 * it, and whichever comes first, a queued quiet notice or a prompt close, clears it and sets
 * progress to 0, so the bar empties only once per download.
 */
#include "link/ui/statusbar.h"

#include "link/actiondownload.h"
#include "link/receivedispatcher.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <QLabel>
#include <QProgressBar>

namespace {
// Gives the indicator box a solid background with white bold text; QColor::name supplies the
// #rrggbb form the style sheet needs.
void paint(QLabel *box, const QColor &c) {
    box->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(c.name()));
}
} // namespace

StatusBarWidget::StatusBarWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    setFixedHeight(29);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Percent range 0..100 with the bar's own text hidden; Label2 beside it carries the percent
    // text instead.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(4, 6, 220, 17);

    Label2 = new QLabel(QStringLiteral("0%"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(230, 6, 50, 17);

    labPS2key = new QLabel(this);
    labPS2key->setObjectName(QStringLiteral("labPS2key"));
    QFont f = labPS2key->font();
    f.setBold(true);
    f.setPointSize(15);
    labPS2key->setFont(f);
    labPS2key->setStyleSheet(QStringLiteral("color: royalblue;"));
    labPS2key->setGeometry(300, 2, 220, 25);

    ColorBoxRX = new QLabel(QStringLiteral("RX"), this);
    ColorBoxRX->setObjectName(QStringLiteral("ColorBoxRX"));
    ColorBoxRX->setAlignment(Qt::AlignCenter);
    // Only the indicators' sizes are set here; their positions follow the widget's width in
    // resizeEvent.
    ColorBoxRX->setFixedSize(48, 17);
    ColorBoxTX = new QLabel(QStringLiteral("TX"), this);
    ColorBoxTX->setObjectName(QStringLiteral("ColorBoxTX"));
    ColorBoxTX->setAlignment(Qt::AlignCenter);
    ColorBoxTX->setFixedSize(48, 17);
    labLink = new QLabel(this);
    labLink->setObjectName(QStringLiteral("labLink"));
    labLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both indicators start in their inactive colours.
    setRxActive(false);
    setTxActive(false);
}

void StatusBarWidget::attach(const ReceiveDispatcher &walk, const Messages &messages, const PromptPanel &prompt) {
    connect(&walk, &ReceiveDispatcher::gamepadKey, this, [this](const QString &report) { labPS2key->setText(report); });
    const ActionDownload *download = walk.download();
    connect(download, &ActionDownload::progressChanged, ProgressBar, &QProgressBar::setValue);
    connect(download, &ActionDownload::progressLabelChanged, Label2, &QLabel::setText);
    // The percent fills the Downloading template's placeholder, so 40 gives that text with 40 in
    // it as the running work.
    connect(download, &ActionDownload::progressChanged, this, [this, &messages](int percent) {
        setActivityText(messages.windowText(QStringLiteral("Downloading")).arg(percent));
    });
    // A finished download clears the running work but leaves the bar full until a later notice or
    // prompt close empties it.
    connect(download, &ActionDownload::finished, this, [this] {
        setActivityText(QString());
        m_resetProgressOnClose = true;
    });
    // A finished message under quiet notices: shown here once the work's own end has been shown (queued), with
    // nothing to close, so the bar empties now.
    connect(
        &prompt, &PromptPanel::noticed, this,
        [this](const QString &text) {
            setActivityText(text);
            // Only the first notice or close after a download resets the bar; later ones find the
            // flag cleared and leave progress alone.
            if (m_resetProgressOnClose) {
                m_resetProgressOnClose = false;
                setProgress(0);
            }
        },
        Qt::QueuedConnection);
    connect(&prompt, &PromptPanel::closed, this, [this] {
        // A prompt closed while no download has ended leaves the progress untouched.
        if (!m_resetProgressOnClose)
            return;
        m_resetProgressOnClose = false;
        setProgress(0);
    });
}

void StatusBarWidget::setLinkText(const QString &text) {
    m_linkText = text;
    showLinkLabel();
}

void StatusBarWidget::setActivityText(const QString &text) {
    m_activityText = text;
    showLinkLabel();
}

void StatusBarWidget::showLinkLabel() {
    QStringList parts;
    // Activity comes before the connection, and empty parts are dropped so no separator dangles;
    // with only a link text, that text shows alone.
    for (const QString &p : {m_activityText, m_linkText})
        if (!p.isEmpty())
            parts << p;
    const QString text = parts.join(QStringLiteral("  |  "));
    // Elided to its room; the whole text stays in the tooltip.
    labLink->setText(labLink->fontMetrics().elidedText(text, Qt::ElideMiddle, labLink->width()));
    labLink->setToolTip(text);
}

void StatusBarWidget::setProgress(int percent) {
    ProgressBar->setValue(percent);
    // Writes the label in the same n% form as the constructor's 0%.
    Label2->setText(QString::number(percent) + QLatin1Char('%'));
}

void StatusBarWidget::setRxActive(bool active) { paint(ColorBoxRX, active ? QColor(Qt::red) : QColor(0x80, 0, 0)); }
void StatusBarWidget::setTxActive(bool active) { paint(ColorBoxTX, active ? QColor(0, 0xff, 0) : QColor(0, 0x80, 0)); }

void StatusBarWidget::setIndicatorsVisible(bool visible) {
    ColorBoxRX->setVisible(visible);
    ColorBoxTX->setVisible(visible);
}

void StatusBarWidget::resizeEvent(QResizeEvent *) {
    // Indicators are pinned to the right edge: TX starts at width-52 and ends 4 pixels short of
    // it, and RX sits 52 further left, leaving a 4-pixel gap.
    ColorBoxTX->move(width() - 52, 6);
    ColorBoxRX->move(width() - 104, 6);
    // Between the gamepad key label and the indicators.
    labLink->setGeometry(labPS2key->geometry().right() + 8, 4, qMax(0, width() - 112 - labPS2key->geometry().right() - 8),
                         21);
    // Re-elides the text for the new width.
    showLinkLabel();
}
