#include "link/ui/downloadoptions.h"

#include "posing/easing.h"
#include "shell/apppaths.h"
#include "shell/messages.h"
#include "shell/profilefile.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>

namespace {
const QString VerifyKey = QStringLiteral("VerifyDownload");
const QString StepKey = QStringLiteral("EaseStep");
} // namespace

DownloadOptions::DownloadOptions(QWidget *settingPanel, ProfileFile &config, const Messages &messages)
    : QWidget(settingPanel), m_config(config), m_messages(messages) {
    setObjectName(QStringLiteral("DownloadOptions"));
    setGeometry(30, 325, 560, 30);
    CheckBoxVerify = new QCheckBox(this);
    CheckBoxVerify->setObjectName(QStringLiteral("CheckBoxVerify"));
    CheckBoxVerify->setGeometry(0, 3, 250, 24);
    LabelEaseStep = new QLabel(this);
    LabelEaseStep->setObjectName(QStringLiteral("LabelEaseStep"));
    LabelEaseStep->setGeometry(270, 3, 150, 24);
    NumEaseStep = new QSpinBox(this);
    NumEaseStep->setObjectName(QStringLiteral("NumEaseStep"));
    NumEaseStep->setRange(Easings::MinStepMs, Easings::MaxStepMs);
    NumEaseStep->setGeometry(430, 3, 80, 24);

    CheckBoxVerify->setChecked(
        config.readString(AppPaths::settingsSection(), VerifyKey, QStringLiteral("1")) != QLatin1String("0"));
    bool ok = false;
    const int step = config.readString(AppPaths::settingsSection(), StepKey).toInt(&ok);
    NumEaseStep->setValue(ok && step >= Easings::MinStepMs && step <= Easings::MaxStepMs ? step
                                                                                         : Easings::DefaultStepMs);
    connect(CheckBoxVerify, &QCheckBox::toggled, this, [this](bool on) {
        m_config.writeString(AppPaths::settingsSection(), VerifyKey, on ? QStringLiteral("1") : QStringLiteral("0"));
        Q_EMIT verifyChanged(on);
    });
    connect(NumEaseStep, &QSpinBox::valueChanged, this, [this](int ms) {
        m_config.writeString(AppPaths::settingsSection(), StepKey, QString::number(ms));
        Q_EMIT easeStepChanged(ms);
    });
    retranslate();
}

bool DownloadOptions::verify() const {
    return CheckBoxVerify->isChecked();
}

int DownloadOptions::easeStep() const {
    return NumEaseStep->value();
}

void DownloadOptions::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DownloadOptions::retranslate() {
    CheckBoxVerify->setText(m_messages.GetText(QStringLiteral("VerifyOption")));
    LabelEaseStep->setText(m_messages.GetText(QStringLiteral("EaseStep")));
}
