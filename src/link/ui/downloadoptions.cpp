/*
 * A strip on the settings panel with a verify-after-download check box and an ease-step spin box.
 * Both are loaded from AppSettings when it is built and written back to it on each change, and
 * each change also emits a signal. The spin box range is Easings' step limits, and the captions
 * come from Messages and are refreshed on a language change.
 */
#include "link/ui/downloadoptions.h"

#include "posing/easing.h"
#include "session/appsettings.h"
#include "shell/messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>

DownloadOptions::DownloadOptions(QWidget *settingPanel, AppSettings &settings, const Messages &messages)
    : QWidget(settingPanel), m_settings(settings), m_messages(messages) {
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

    // The stored values are set before the connects below, so loading them neither writes the
    // settings back nor emits verifyChanged or easeStepChanged.
    CheckBoxVerify->setChecked(settings.verifyDownload());
    NumEaseStep->setValue(settings.easeStepMs());
    connect(CheckBoxVerify, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setVerifyDownload(on);
        Q_EMIT verifyChanged(on);
    });
    connect(NumEaseStep, &QSpinBox::valueChanged, this, [this](int ms) {
        m_settings.setEaseStepMs(ms);
        Q_EMIT easeStepChanged(ms);
    });
    // The widgets are created without text, so the captions are filled in here once and again on
    // each LanguageChange.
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
    // The base class still gets every event, including the language change handled above.
    QWidget::changeEvent(event);
}

void DownloadOptions::retranslate() {
    CheckBoxVerify->setText(m_messages.GetText(QStringLiteral("VerifyOption")));
    LabelEaseStep->setText(m_messages.GetText(QStringLiteral("EaseStep")));
}
