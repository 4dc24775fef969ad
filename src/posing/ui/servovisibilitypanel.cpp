/*
 * Builds the move mode's visibility panel: a fixed, white, framed 171 x 273 grid of 32 check
 * boxes, all checked at the start. Each box's toggled signal becomes visibilityToggled carrying
 * that box's channel. checkBox maps a 1-based channel to its box, and setCheckedQuietly changes a
 * box while its signals are blocked.
 */
#include "servovisibilitypanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QSignalBlocker>

namespace {
// Channel n sits in column (n - 1) % 4 and row (n - 1) / 4: channel 6 is at x 44, y 43 + 29 = 72,
// and channel 32 at x 126, y 246, its bottom at 265 inside the 273-pixel height.
constexpr int ColumnX[] = {2, 44, 85, 126};
constexpr int FirstRowY = 43;
constexpr int RowStep = 29;
constexpr int BoxWidth = 41;
constexpr int BoxHeight = 19;
} // namespace

ServoVisibilityPanel::ServoVisibilityPanel(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pangvisibleset"));
    setFixedSize(171, 273);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    for (int n = 1; n <= Count; ++n) {
        const QString caption = QStringLiteral("S%1").arg(n);
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QStringLiteral("CheckBoxS%1").arg(n));
        box->setGeometry(ColumnX[(n - 1) % 4], FirstRowY + ((n - 1) / 4) * RowStep, BoxWidth, BoxHeight);
        box->setChecked(true);
        QFont f = box->font();
        f.setPixelSize(11); // "S32" and its box fit the 41-pixel column
        box->setFont(f);
        // n is captured by value, so each box reports its own channel.
        connect(box, &QCheckBox::toggled, this, [this, n](bool checked) { Q_EMIT visibilityToggled(n, checked); });
        m_boxes[static_cast<size_t>(n - 1)] = box;
    }
}

void ServoVisibilityPanel::changeEvent(QEvent *event) {
    // One catalogue text names every box's channel.
    if (event->type() == QEvent::LanguageChange) {
        // The tip has a %1 that each box fills with its channel number.
        const QString tip = qtTrId("win.ServoVisibleTip");
        for (int n = 1; n <= Count; ++n)
            m_boxes[static_cast<size_t>(n - 1)]->setToolTip(tip.arg(n));
    }
    QFrame::changeEvent(event);
}

QCheckBox *ServoVisibilityPanel::checkBox(int channel) const {
    // Keeps the array index within 0..31.
    if (channel < 1 || channel > Count)
        return nullptr;
    return m_boxes[static_cast<size_t>(channel - 1)];
}

void ServoVisibilityPanel::setCheckedQuietly(int channel, bool checked) {
    if (QCheckBox *box = checkBox(channel)) {
        // The blocker lifts the block when it leaves scope, so later user clicks still signal.
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
}
