#pragma once

#include "shell/ui/floatingpanel.h"

#include <functional>

class AppSettings;
class ReceiveDispatcher;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QDoubleSpinBox;

// Sends one complete command text (with its CR LF) to the board; answers false when the write failed.
class CommandSink;

// The settings panel `setting`: delay send, the finished-group prompt switch, the angle display, the board's two
// baud-rate groups and the settings read.
class SettingPanel : public FloatingPanel {
    Q_OBJECT
public:
    SettingPanel(QWidget *window, AppSettings &settings, CommandSink &sink);
    // Shows the baud rates the board confirms and those of a settings read.
    void attach(const ReceiveDispatcher &walk);

    QSpinBox *Numdelaytime;
    QCheckBox *CheckBoxagf;
    QCheckBox *CheckQuietNotices; // finished messages in the status bar only
    QCheckBox *CheckBox1JD;
    QRadioButton *rau1[5];
    QRadioButton *rau2[5];
    QPushButton *btnreadallset;
    QPushButton *setbtnok;
    QPushButton *Button3;

    // Checks the button of the rate a stored or confirmed value names (the last rate it contains); sends nothing.
    void checkBaud(int port, const QString &value);
    QString checkedBaud(int port) const;

public Q_SLOTS:
    void MenusettingClick();
    void setbtnokClick();
    void Button3Click();

Q_SIGNALS:
    void readAllSettingsRequested(); // btnreadallsetClick: the dispatcher runs the read

protected:
    void changeEvent(QEvent *event) override;

private:
    void rauClick(int port, int index);
    void retranslateRates();
    AppSettings &m_settings;
    CommandSink &m_sink;
};

// The gamepad panel `ps2_set`: the board command of each of the 12 keys, over a picture of the pad.
class Ps2Panel : public FloatingPanel {
    Q_OBJECT
public:
    Ps2Panel(QWidget *window, AppSettings &settings, CommandSink &sink);
    // Closes once the board has stored the key map; shows the keys of a settings read.
    void attach(const ReceiveDispatcher &walk);
    QLineEdit *key(int index) const { return m_keys[index]; } // 0..11 in the order of Protocol::gamepadKeys()
    QStringList keyTexts() const;
    void setKeyTexts(const QStringList &texts);
    static QString mapCommand(const QStringList &keys); // "#PS2#1K…#12K…"

public Q_SLOTS:
    void Menups2Click();
    void ps2btnokClick();
    void Button2Click();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QLineEdit *m_keys[12];
    AppSettings &m_settings;
    CommandSink &m_sink;
};

// The radio-remote panel `Rectanglenrf24`: the board command of each of the 12 remote keys.
class Nrf24Panel : public FloatingPanel {
    Q_OBJECT
public:
    Nrf24Panel(QWidget *window, AppSettings &settings, CommandSink &sink);
    // Closes once the board has stored the key map.
    void attach(const ReceiveDispatcher &walk);
    QLineEdit *key(int index) const { return m_keys[index]; } // nrfkey1..nrfkey12 as 0..11
    static QString mapCommand(const QStringList &keys); // "#Nrf#1K…#12K…"

public Q_SLOTS:
    void Menunrf24l01Click();
    void Button8Click();
    void Button9Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *m_keys[12];
    QPushButton *m_ok = nullptr; // Button8
    AppSettings &m_settings;
    CommandSink &m_sink;
};

// The tilt-sensor panel `qingjiaosetting`: live attitude, allowed error, fall command.
class TiltPanel : public FloatingPanel {
    Q_OBJECT
public:
    TiltPanel(QWidget *window, AppSettings &settings, CommandSink &sink, QWidget *settingPanel);
    // Shows the attitude the board streams.
    void attach(const ReceiveDispatcher &walk);

    QDoubleSpinBox *LabelPitch;
    QDoubleSpinBox *LabelRoll;
    QLabel *LabelYaw;
    QSpinBox *Labelwu;
    QLabel *Labelp, *Labelr, *Labelw;
    QLineEdit *Edit1ag;
    QCheckBox *CheckBoxshowmpu;
    QPushButton *Button7, *Button5, *Button6;

    // The stream's current attitude, as the board sent it.
    void setAttitude(const QString &pitch, const QString &roll, const QString &yaw);

public Q_SLOTS:
    void Menumpu6050Click();
    void Button7Click();
    void Button5Click();
    void Button6Click();
    void CheckBoxshowmpuChange();

private:
    AppSettings &m_settings;
    CommandSink &m_sink;
    QWidget *m_setting;
};
