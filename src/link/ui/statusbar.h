#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The status bar: download progress with its percent label, the gamepad key label and the RX/TX indicators.
class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarWidget(QWidget *parent = nullptr);

    QProgressBar *ProgressBar;
    QLabel *Label2;
    QLabel *labPS2key;
    QLabel *ColorBoxRX;
    QLabel *ColorBoxTX;
    QLabel *labLink;     // what the window is connected to, and what runs (a download, a read)

    // The connection part ("" when not connected) and the running work ("" when idle) of labLink.
    void setLinkText(const QString &text);
    void setActivityText(const QString &text);

    void setProgress(int percent);
    // Indicator colours: RX red while active, maroon otherwise; TX lime while active, green otherwise.
    void setRxActive(bool active);
    void setTxActive(bool active);
    void setIndicatorsVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void showLinkLabel();
    QString m_linkText;
    QString m_activityText;
};
