#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QLabel;

// The tool bar `ToolBar1`: port list, baud list, the TCP panel, the connect button and the master slider.
class PortToolBar : public QWidget {
    Q_OBJECT
public:
    explicit PortToolBar(QWidget *parent = nullptr);

    QComboBox *ComboBoxDeviceName;
    QComboBox *ComboBoxDeviceBaud;
    QWidget *Rectcp;
    QLineEdit *EditHost;
    QLineEdit *Editport;
    QPushButton *ButtonOpenClose;
    QLabel *LabelMaster;
    QCheckBox *CheckMasterOffset;
    QSlider *TrackBar1;

    // Shows the TCP panel or the serial controls, as the selected port entry asks.
    void showTcpControls(bool tcp);
    // Selects rate in the baud box, adding it to the list when the list lacks it (a rate typed into config.ini).
    void selectBaudRate(int rate);
    // Widens the connect button (never below its design width) so that its caption fits.
    void fitConnectButton();

protected:
    void resizeEvent(QResizeEvent *e) override;
};
