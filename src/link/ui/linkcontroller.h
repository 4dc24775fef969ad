#pragma once

#include "shell/promptkind.h"

#include <QObject>
#include <QTimer>

class AppSettings;
class Messages;
class PortToolBar;
class PromptPanel;
class QPlainTextEdit;
class StatusBarWidget;
class Transport;

// The tool bar's transport controls over a Transport: the port list, the serial/TCP switch of the tool bar,
// the baud box, the connect button and its two looks, the RX/TX indicators, the transport's prompts and the
// echo of serial sends into the debug memo.
class LinkController : public QObject {
    Q_OBJECT
public:
    static constexpr int IndicatorMs = 100;

    LinkController(Transport *transport, PortToolBar *toolBar, StatusBarWidget *statusBar, PromptPanel *prompt,
                   Messages &messages, AppSettings &settings, QPlainTextEdit *mlog, QObject *parent = nullptr);

    Transport *transport() const { return m_transport; }

    // Start-up fill: the system's serial ports, the entry holding the configured COM value selected, then "TCP".
    // No entry is selected when none holds it.
    void fillPortList(const QString &configuredCom);
    // The entry the tool bar is set up for (the last ComboBoxDeviceNameChange).
    const QString &appliedEntry() const { return m_appliedEntry; }

    // The window is closing: the transport no longer updates controls.
    void setFDisableUpdate() { m_FDisableUpdate = true; }
    bool FDisableUpdate() const { return m_FDisableUpdate; }

public Q_SLOTS:
    void ComboBoxDeviceNameClick();
    void ComboBoxDeviceNameChange();
    void ComboBoxDeviceBaudChange();
    void ToggleConnection();
    void UpdatePortControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The status bar's connection part: "port @ baud" or "host:port", or not connected.
    void showLinkText();
    void refillPorts(const QString &keepText);
    void setButtonLook(bool open);
    void setConnectingLook();
    void onTcpStateChanged(bool connected);
    void onPromptRequested(PromptKind kind, const QString &key, const QString &literal);
    void onSerialSent(const QString &text);
    // Says so when a setting could not be kept.
    void reportSave(bool saved);

    Transport *m_transport;
    PortToolBar *m_bar;
    StatusBarWidget *m_status;
    PromptPanel *m_prompt;
    Messages &m_messages;
    AppSettings &m_settings;
    QPlainTextEdit *m_mlog;
    QString m_appliedEntry;
    QString m_storedDevice; // the COM value: kept in the list when it is a device path
    bool m_FDisableUpdate = false;
    QTimer m_rxTimer;
    QTimer m_txTimer;
};
