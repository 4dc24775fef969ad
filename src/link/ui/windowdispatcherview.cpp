/*
 * Relays the receive dispatcher's, its download's and the delayed senders' signals to the main
 * window's widgets held in m_w. It also answers the DispatcherView questions about debug mode and
 * the finished-group prompt switch. attach makes every connection, and each slot does one widget
 * update. Slots using window, workArea, mlog or mrx check them for null first. Every other slot
 * uses its widget unchecked, so those widgets must be set before signals arrive.
 */
#include "link/ui/windowdispatcherview.h"

#include "link/actiondownload.h"
#include "link/delayedsenders.h"
#include "link/receivedispatcher.h"
#include "link/setinisnapshot.h"
#include "link/ui/filetab.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "shell/ui/promptpanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextCursor>

WindowDispatcherView::WindowDispatcherView(const Widgets &widgets, QObject *parent)
    : QObject(parent), m_w(widgets) {}

void WindowDispatcherView::attach(ReceiveDispatcher &d, DelayedSenders &senders) {
    // The download is taken from the dispatcher and connected without a null check.
    ActionDownload *download = d.download();
    connect(&d, &ReceiveDispatcher::prompt, this, &WindowDispatcherView::showTip);
    connect(&d, &ReceiveDispatcher::rawReceived, this, &WindowDispatcherView::appendReceived);
    connect(&d, &ReceiveDispatcher::gamepadKey, this, &WindowDispatcherView::showGamepadKey);
    connect(&d, &ReceiveDispatcher::boardBaudConfirmed, this, &WindowDispatcherView::checkBoardBaud);
    connect(&d, &ReceiveDispatcher::gamepadMapStored, this, &WindowDispatcherView::hideGamepadPanel);
    connect(&d, &ReceiveDispatcher::remoteMapStored, this, &WindowDispatcherView::hideRemotePanel);
    connect(&d, &ReceiveDispatcher::tiltReading, this, &WindowDispatcherView::setTiltReading);
    connect(&d, &ReceiveDispatcher::boardSettingsLoaded, this, &WindowDispatcherView::showBoardSettings);
    connect(&d, &ReceiveDispatcher::fileListReceived, this, &WindowDispatcherView::setFileList);
    connect(&d, &ReceiveDispatcher::readBackCleared, this, &WindowDispatcherView::clearReadBack);
    connect(&d, &ReceiveDispatcher::readBackRow, this, &WindowDispatcherView::appendReadBackRow);
    // Marks the file tab's read-back as incomplete; nothing in this view sets it back to false.
    connect(&d, &ReceiveDispatcher::readBackIncomplete, this, [this] { m_w.fileTab->setReadBackIncomplete(true); });
    connect(download, &ActionDownload::workAreaEnabled, this, &WindowDispatcherView::setWorkAreaEnabled);
    connect(download, &ActionDownload::progressChanged, this, &WindowDispatcherView::setProgress);
    connect(download, &ActionDownload::progressLabelChanged, this, &WindowDispatcherView::setProgressLabel);
    connect(&senders, &DelayedSenders::debugCaption, this, &WindowDispatcherView::setCaption);
}

void WindowDispatcherView::showTip(PromptKind kind, const QString &text) {
    m_w.prompt->showtip(kind, text);
}

bool WindowDispatcherView::debugMode() const {
    // Debug mode means the log memo exists and is visible; a hidden or absent memo counts as off.
    return m_w.mlog && m_w.mlog->isVisible();
}

void WindowDispatcherView::appendReceived(const QString &chunk) {
    if (!m_w.mrx)
        return;
    // The chunk as it came, continuing the text; CR LF shows as one line break.
    QString text = chunk;
    // CR LF becomes one break, but a lone CR or LF passes unchanged, so a CR LF split across two
    // chunks stays as CR then LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Inserting at an end cursor continues the last line instead of starting a new paragraph as
    // appendPlainText would, so text split over chunks is rejoined.
    QTextCursor end(m_w.mrx->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void WindowDispatcherView::showGamepadKey(const QString &report, const QString &reply) {
    m_w.statusBar->labPS2key->setText(report);
    // The reply replaces the whole log text rather than adding to it.
    if (m_w.mlog)
        m_w.mlog->setPlainText(reply);
}

void WindowDispatcherView::setCaption(const QString &text) {
    if (m_w.window)
        m_w.window->setWindowTitle(text);
}

void WindowDispatcherView::setWorkAreaEnabled(bool enabled) {
    if (m_w.workArea)
        m_w.workArea->setEnabled(enabled);
}

void WindowDispatcherView::setProgress(int percent) {
    // Sets only the bar; the percent label follows progressLabelChanged separately.
    m_w.statusBar->ProgressBar->setValue(percent);
}
void WindowDispatcherView::setProgressLabel(const QString &text) {
    m_w.statusBar->Label2->setText(text);
}

bool WindowDispatcherView::agfPromptSuppressed() const {
    // True while the settings panel's finished-group prompt checkbox is checked.
    return m_w.setting->CheckBoxagf->isChecked();
}

void WindowDispatcherView::checkBoardBaud(int port, const QString &rate) {
    // Only checks the matching radio button; nothing is sent back to the board.
    m_w.setting->checkBaud(port, rate);
}

void WindowDispatcherView::hideGamepadPanel() {
    m_w.ps2->hide();
}
void WindowDispatcherView::hideRemotePanel() {
    m_w.nrf24->hide();
}

void WindowDispatcherView::setTiltReading(const Protocol::TiltReading &r) {
    m_w.tilt->setAttitude(r.pitch, r.roll, r.yaw);
}

void WindowDispatcherView::showBoardSettings(const SetIniSnapshot &settings) {
    // Each stored rate checks its port's button, and the stored gamepad keys fill the key edits.
    m_w.setting->checkBaud(1, settings.Baud1);
    m_w.setting->checkBaud(2, settings.Baud2);
    m_w.ps2->setKeyTexts(settings.Ps2);
}

void WindowDispatcherView::setFileList(const QList<Protocol::BoardFile> &files) { m_w.fileTab->setFiles(files); }

void WindowDispatcherView::clearReadBack() {
    m_w.fileTab->clearReadBack();
}

void WindowDispatcherView::appendReadBackRow(const QString &number, const QString &command) {
    m_w.fileTab->appendReadBackRow(number, command);
}
