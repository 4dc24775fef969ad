#include "link/ui/windowdispatcherview.h"

#include "link/setinisnapshot.h"

#include "link/linklog.h"
#include "link/ui/filetab.h"
#include "link/ui/settingspanels.h"
#include "link/ui/statusbar.h"
#include "session/configvalues.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/promptpanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextCursor>

WindowDispatcherView::WindowDispatcherView(const Widgets &widgets, ProfileFile &config, const Messages &messages)
    : m_w(widgets), m_config(config), m_messages(messages) {}

void WindowDispatcherView::showTip(PromptKind kind, const QString &text) {
    m_w.prompt->showtip(kind, text);
}

bool WindowDispatcherView::debugMode() const {
    return m_w.mlog && m_w.mlog->isVisible();
}

void WindowDispatcherView::appendReceived(const QString &chunk) {
    if (!m_w.mrx)
        return;
    // The chunk as it came, continuing the text; CR LF shows as one line break.
    QString text = chunk;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor end(m_w.mrx->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void WindowDispatcherView::setLogText(const QString &text) {
    if (m_w.mlog)
        m_w.mlog->setPlainText(text);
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
    m_w.statusBar->ProgressBar->setValue(percent);
}
void WindowDispatcherView::setProgressLabel(const QString &text) {
    m_w.statusBar->Label2->setText(text);
}
void WindowDispatcherView::setGamepadKey(const QString &text) {
    m_w.statusBar->labPS2key->setText(text);
}

bool WindowDispatcherView::agfPromptSuppressed() const {
    return m_w.setting->CheckBoxagf->isChecked();
}

void WindowDispatcherView::checkBoardBaud(int port, const QString &rate) {
    m_w.setting->checkBaud(port, rate);
}

bool WindowDispatcherView::writeConfigPairs(const QList<QPair<QString, QString>> &pairs) {
    if (m_config.writeStrings(ConfigValues::section(), pairs))
        return true;
    // Not shown as done when it was not.
    qCWarning(lcLink) << "config.ini could not be written:" << m_config.errorString();
    m_w.prompt->showtip(PromptKind::Message, m_config.path() + QStringLiteral(": ") + m_config.errorString());
    return false;
}

void WindowDispatcherView::writeConfig(const QString &key, const QString &value) {
    writeConfigPairs({{key, value}});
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

void WindowDispatcherView::applyBoardSettingsFile(const QString &path) {
    const SetIniSnapshot snapshot = SetIniSnapshot::read(path);
    m_w.setting->checkBaud(1, snapshot.Baud1);
    m_w.setting->checkBaud(2, snapshot.Baud2);
    m_w.ps2->setKeyTexts(snapshot.Ps2);

    const QStringList &keys = ConfigValues::ps2Keys();
    QList<QPair<QString, QString>> pairs{{QStringLiteral("Baud1"), snapshot.Baud1},
                                         {QStringLiteral("Baud2"), snapshot.Baud2}};
    const QStringList shown = m_w.ps2->keyTexts();
    for (int i = 0; i < keys.size(); ++i)
        pairs.append({keys.at(i), shown.value(i)});
    if (!writeConfigPairs(pairs))
        return;
    m_w.prompt->showtip(PromptKind::Message, m_messages.GetText(QStringLiteral("ReadSetOK")));
}

void WindowDispatcherView::setFileList(const QList<Protocol::BoardFile> &files) { m_w.fileTab->setFiles(files); }

void WindowDispatcherView::clearReadBack() {
    m_w.fileTab->StringGrid1->setRowCount(0);
}

int WindowDispatcherView::readBackRowCount() const {
    return m_w.fileTab->StringGrid1->rowCount();
}

void WindowDispatcherView::appendReadBackRow(const QString &number, const QString &command) {
    m_w.fileTab->appendReadBackRow(number, command);
}
