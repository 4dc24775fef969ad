#pragma once

#include <QWidget>

class Messages;
class ProfileFile;
class QCheckBox;
class QLabel;
class QSpinBox;

// Options of the workbench's additions on the settings panel: verify after download (CheckBoxVerify,
// config key VerifyDownload, on unless "0") and the step eased rows are cut into (NumEaseStep, EaseStep,
// 50 ms). Each is written to config.ini the moment it changes.
class DownloadOptions : public QWidget {
    Q_OBJECT
public:
    DownloadOptions(QWidget *settingPanel, ProfileFile &config, const Messages &messages);

    bool verify() const;
    int easeStep() const;

    QCheckBox *CheckBoxVerify;
    QLabel *LabelEaseStep;
    QSpinBox *NumEaseStep;

Q_SIGNALS:
    void verifyChanged(bool on);
    void easeStepChanged(int ms);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    ProfileFile &m_config;
    const Messages &m_messages;
};
