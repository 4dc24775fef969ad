#pragma once

#include <QWidget>

class ActionDownload;
class Messages;
class PromptPanel;
class QLabel;
class QProgressBar;
class ReceiveDispatcher;

// The status bar: download progress with its percent label, the gamepad key label and the RX/TX indicators.
class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarWidget(QWidget *parent = nullptr);

    // Shows from now on the gamepad keys the board reports and every download: the bar and its percent
    // label, and "Downloading n%" as the running work. When a download ends the work is done; the bar empties
    // once its final prompt is closed.
    void attach(const ReceiveDispatcher &walk, const Messages &messages, const PromptPanel &prompt);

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
    bool m_resetProgressOnClose = false; // a download ended: its final prompt empties the bar
};
