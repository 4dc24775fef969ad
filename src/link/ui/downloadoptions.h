#pragma once

#include <QWidget>

class AppSettings;
class Messages;
class QCheckBox;
class QLabel;
class QSpinBox;

// Options of the workbench's additions on the settings panel: verify after download (CheckBoxVerify, on by
// default) and the step eased rows are cut into (NumEaseStep, 50 ms). Each is kept in the settings the moment
// it changes.
class DownloadOptions : public QWidget {
    Q_OBJECT
public:
    DownloadOptions(QWidget *settingPanel, AppSettings &settings, const Messages &messages);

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

    AppSettings &m_settings;
    const Messages &m_messages;
};
