/*
 * Ties a Transport to the tool bar's port controls, the status bar and the prompt panel. The
 * constructor wires the transport's activity, state, prompt and send signals to handlers that
 * redraw the connect button, the link text and the RX/TX indicators. fillPortList fills the port
 * box at start-up, and refillPorts re-reads it on each press of the box. ComboBoxDeviceNameChange
 * records the chosen entry in m_appliedEntry and hands it to the transport; ToggleConnection then
 * saves the settings and opens or closes that entry. Once setFDisableUpdate has been called, the
 * transport-driven handlers leave the widgets alone.
 */
#include "link/ui/linkcontroller.h"

#include "link/linklog.h"
#include "link/serialdevices.h"
#include "link/transport.h"
#include "link/ui/porttoolbar.h"
#include "link/ui/statusbar.h"
#include "session/appsettings.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"
#include "shell/ui/stylebook.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

LinkController::LinkController(Transport *transport, PortToolBar *toolBar, StatusBarWidget *statusBar,
                               PromptPanel *prompt, Messages &messages, AppSettings &settings, QPlainTextEdit *mlog,
                               QObject *parent)
    : QObject(parent), m_transport(transport), m_bar(toolBar), m_status(statusBar), m_prompt(prompt),
      m_messages(messages), m_settings(settings), m_mlog(mlog) {
    // Both timers are single-shot, so each activity signal restarts the 100 ms count. A steady
    // stream keeps the light on, and it goes off 100 ms after the last byte.
    for (QTimer *t : {&m_rxTimer, &m_txTimer}) {
        t->setSingleShot(true);
        t->setInterval(IndicatorMs);
    }
    connect(&m_rxTimer, &QTimer::timeout, this, [this] { m_status->setRxActive(false); });
    connect(&m_txTimer, &QTimer::timeout, this, [this] { m_status->setTxActive(false); });
    connect(m_transport, &Transport::rxActivity, this, [this] {
        // After the window starts closing, activity no longer touches the status bar.
        if (m_FDisableUpdate)
            return;
        m_status->setRxActive(true);
        m_rxTimer.start();
    });
    connect(m_transport, &Transport::txActivity, this, [this] {
        if (m_FDisableUpdate)
            return;
        m_status->setTxActive(true);
        m_txTimer.start();
    });

    connect(m_transport, &Transport::serialStateChanged, this, &LinkController::UpdatePortControls);
    connect(m_transport, &Transport::tcpStateChanged, this, &LinkController::onTcpStateChanged);
    // A failed connect gets the disconnected look, which enables the TCP panel and the port box
    // again after setConnectingLook disabled them.
    connect(m_transport, &Transport::tcpConnectFailed, this, [this] { onTcpStateChanged(false); });
    connect(m_transport, &Transport::promptRequested, this, &LinkController::onPromptRequested);
    connect(m_transport, &Transport::serialSent, this, &LinkController::onSerialSent);

    QComboBox *names = m_bar->ComboBoxDeviceName;
    // A chosen entry applies at once; a typed device path when the edit is finished (or the button is pressed).
    connect(names, &QComboBox::activated, this, &LinkController::ComboBoxDeviceNameChange);
    // Both signals may fire for one choice; the second call returns early because the entry
    // already equals m_appliedEntry.
    connect(names, &QComboBox::currentIndexChanged, this, &LinkController::ComboBoxDeviceNameChange);
    if (names->lineEdit())
        connect(names->lineEdit(), &QLineEdit::editingFinished, this, &LinkController::ComboBoxDeviceNameChange);
    // Lets eventFilter re-read the device list when the box is pressed.
    names->installEventFilter(this);
    connect(m_bar->ComboBoxDeviceBaud, &QComboBox::currentIndexChanged, this,
            &LinkController::ComboBoxDeviceBaudChange);
    connect(m_bar->ButtonOpenClose, &QPushButton::clicked, this, &LinkController::ToggleConnection);

    // Every edit of host or port is passed to the transport at once; the single call below hands
    // over the initial texts.
    const auto address = [this] { m_transport->setTcpAddress(m_bar->EditHost->text(), m_bar->Editport->text()); };
    connect(m_bar->EditHost, &QLineEdit::textChanged, this, address);
    connect(m_bar->Editport, &QLineEdit::textChanged, this, address);
    address();

    // The caption table puts the closed look's caption on the button; the current look is restored after it.
    connect(&m_messages, &Messages::languageChanged, this, [this] {
        // A zero-delay timer runs this after the current signal's other receivers, so the caption
        // table has already set its caption when this one replaces it.
        QTimer::singleShot(0, this, [this] {
            if (!m_FDisableUpdate)
                setButtonLook(Transport::isTcpEntry(m_appliedEntry) ? m_transport->tcpConnected()
                                                                    : m_transport->isSerialOpen());
        });
    });
    // The status text is set from the transport's state before any signal arrives.
    showLinkText();
}

// ---- Port list ----

void LinkController::fillPortList(const QString &configuredCom) {
    QComboBox *box = m_bar->ComboBoxDeviceName;
    // Kept so that refillPorts keeps listing this device on later refills.
    m_storedDevice = configuredCom;
    // A stored device path (a typed one, a pseudo-terminal) joins the list so that it is selected again.
    const QStringList entries = SerialDevices::entries(SerialDevices::systemDevices(), configuredCom);
    {
        // Signals are blocked so that filling the box does not apply entries one by one.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(SerialDevices::preselect(entries, configuredCom));
        // When preselect gives -1 no entry is chosen, and the edit text is emptied too.
        if (box->currentIndex() < 0)
            box->setEditText(QString());
    }
    if (entries.size() > 1) // a serial device was found
        m_bar->ButtonOpenClose->setEnabled(true);
    // The blocked signals never applied the preselected entry, so it is applied here.
    if (box->currentIndex() >= 0)
        ComboBoxDeviceNameChange();
}

void LinkController::refillPorts(const QString &keepText) {
    QComboBox *box = m_bar->ComboBoxDeviceName;
    const QStringList entries = SerialDevices::entries(SerialDevices::systemDevices(), m_storedDevice);
    // The blocker lasts for the whole refill, so a refill never changes the applied entry.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(entries);
    // The entry in use stays chosen; a typed device path stays typed.
    box->setCurrentIndex(entries.indexOf(keepText));
    if (box->currentIndex() < 0)
        box->setEditText(keepText);
    if (entries.size() > 1)
        m_bar->ButtonOpenClose->setEnabled(true);
}

void LinkController::ComboBoxDeviceNameClick() {
    refillPorts(m_bar->ComboBoxDeviceName->currentText());
}

bool LinkController::eventFilter(QObject *watched, QEvent *event) {
    // The list is read anew each time it is opened: adapters come and go.
    if (watched == m_bar->ComboBoxDeviceName && event->type() == QEvent::MouseButtonPress &&
        m_bar->ComboBoxDeviceName->isEnabled())
        ComboBoxDeviceNameClick();
    // The press is not consumed, so the box still opens its list after the refill.
    return QObject::eventFilter(watched, event);
}

void LinkController::ComboBoxDeviceNameChange() {
    QString entry = m_bar->ComboBoxDeviceName->currentText().trimmed();
    // The duplicate calls from activated, currentIndexChanged and editingFinished stop here. Empty
    // text is never applied.
    if (entry == m_appliedEntry || entry.isEmpty())
        return;
    // A typed relative path names a file in the working folder (the serial library would look under /dev/):
    // the box shows, and everything after uses, that file's absolute path.
    const QString resolved = SerialDevices::resolve(entry, QDir::currentPath());
    if (resolved != entry) {
        const QSignalBlocker quiet(m_bar->ComboBoxDeviceName);
        m_bar->ComboBoxDeviceName->setEditText(resolved);
        entry = resolved;
        // Resolving can give the path that is already applied, and then nothing more is done.
        if (entry == m_appliedEntry)
            return;
    }
    m_appliedEntry = entry;
    m_transport->selectEntry(entry);
    const bool tcp = Transport::isTcpEntry(entry);
    m_bar->showTcpControls(tcp);
    // A TCP entry has no serial RX/TX lines to show, so the indicators are hidden.
    m_status->setIndicatorsVisible(!tcp);
    m_bar->ButtonOpenClose->setEnabled(true);
}

void LinkController::ComboBoxDeviceBaudChange() {
    bool ok = false;
    const int rate = m_bar->ComboBoxDeviceBaud->currentText().toInt(&ok, 10);
    // Text that is not a decimal number leaves the transport's rate as it was. A refused rate is
    // only logged.
    if (ok && !m_transport->setBaudRate(rate))
        qCWarning(lcLink) << "the port refused the baud rate" << rate;
}

// ---- Connect button ----

void LinkController::reportSave(bool saved) {
    if (!saved)
        m_prompt->showtip(PromptKind::Message, m_settings.errorString());
}

void LinkController::ToggleConnection() {
    // A typed path that was not yet taken (the button was pressed straight after typing) is taken now.
    ComboBoxDeviceNameChange();
    const QString entry = m_appliedEntry;
    // Returns when the box's text could not be applied. For example, with "COM3" applied and the
    // box emptied, the early return in ComboBoxDeviceNameChange keeps "COM3", the texts differ,
    // and nothing is toggled.
    if (entry.isEmpty() || entry != m_bar->ComboBoxDeviceName->currentText().trimmed())
        return;
    if (Transport::isTcpEntry(entry)) {
        m_transport->setTcpAddress(m_bar->EditHost->text(), m_bar->Editport->text());
        const bool connected = m_transport->toggleConnection(entry);
        // While a connect is still in progress, the look is set later by onTcpStateChanged.
        if (m_transport->tcpConnecting())
            setConnectingLook(); // the outcome arrives later: tcpStateChanged or tcpConnectFailed
        else
            onTcpStateChanged(connected);
        // The address is saved whether or not the connect succeeded.
        reportSave(m_settings.setTcpAddress(m_bar->EditHost->text(), m_bar->Editport->text()));
        return;
    }
    const QString device = entry; // a typed relative path was made absolute when it was taken
    m_storedDevice = device;
    // The port and baud rate are saved before the toggle, so they are kept even when opening
    // fails.
    reportSave(m_settings.setSerialPort(device, m_bar->ComboBoxDeviceBaud->currentText().toInt()));
    // The button's look follows from the port's open / close notification.
    const bool wasOpen = m_transport->isSerialOpen();
    m_transport->toggleConnection(device);
    // Only a port that was closed and is still closed means a failed open; closing an open port
    // shows nothing.
    if (!wasOpen && !m_transport->isSerialOpen()) {
        const QString reason = SerialDevices::openFailure(device, m_transport->serialErrorString());
        qCWarning(lcLink) << "cannot open" << device << reason;
        m_prompt->showtip(PromptKind::Message, m_messages.windowText(QStringLiteral("CannotOpenSerial")).arg(device, reason));
    }
}

void LinkController::setButtonLook(bool open) {
    QPushButton *b = m_bar->ButtonOpenClose;
    b->setText(m_messages.GetText(open ? QStringLiteral("DisConnect") : QStringLiteral("Connect")));
    // The style name picks the button's colours for the open or closed look.
    StyleBook::setStyleLookup(b, open ? QStringLiteral("disConnectbtn") : QStringLiteral("Connectbtn"));
    m_bar->fitConnectButton();
    showLinkText();
}

void LinkController::showLinkText() {
    QString text;
    // The TCP text is shown only while the applied entry is TCP and connected; otherwise a serial
    // port, if one is open, gives "name @ baud".
    if (Transport::isTcpEntry(m_appliedEntry) && m_transport->tcpConnected())
        text = m_transport->tcpHost().trimmed() + QLatin1Char(':') + m_transport->tcpPortText().trimmed();
    else if (m_transport->isSerialOpen())
        text = m_transport->serialPortName() + QStringLiteral(" @ ") + QString::number(m_transport->baudRate());
    m_status->setLinkText(text.isEmpty() ? m_messages.windowText(QStringLiteral("NotConnected"))
                                         : m_messages.windowText(QStringLiteral("ConnectedTo")).arg(text));
}

// While a TCP connect runs: the button says so (pressing it again gives up), the address cannot change.
void LinkController::setConnectingLook() {
    QPushButton *b = m_bar->ButtonOpenClose;
    b->setText(m_messages.GetText(QStringLiteral("Connecting")));
    StyleBook::setStyleLookup(b, QStringLiteral("Connectbtn"));
    // Address and port list stay locked until onTcpStateChanged reports the outcome.
    m_bar->Rectcp->setEnabled(false);
    m_bar->ComboBoxDeviceName->setEnabled(false);
}

void LinkController::UpdatePortControls() {
    if (m_FDisableUpdate)
        return;
    const bool open = m_transport->isSerialOpen();
    setButtonLook(open);
    // The device and the baud rate cannot change while the port is open.
    m_bar->ComboBoxDeviceName->setEnabled(!open);
    m_bar->ComboBoxDeviceBaud->setEnabled(!open);
    if (!open) {
        // On close the timers are stopped and both lights switched off, so no light stays lit from
        // before the close.
        m_rxTimer.stop();
        m_txTimer.stop();
        m_status->setRxActive(false);
        m_status->setTxActive(false);
    }
}

void LinkController::onTcpStateChanged(bool connected) {
    if (m_FDisableUpdate)
        return;
    setButtonLook(connected);
    m_bar->Rectcp->setEnabled(!connected);
    m_bar->ComboBoxDeviceName->setEnabled(!connected);
}

void LinkController::onPromptRequested(PromptKind kind, const QString &key, const QString &literal) {
    if (m_FDisableUpdate)
        return;
    // An empty key means the transport sent text to show as it is, rather than a message key.
    m_prompt->showtip(kind, key.isEmpty() ? literal : m_messages.GetText(key));
}

void LinkController::onSerialSent(const QString &text) {
    // Nothing is echoed while the debug memo is absent or hidden.
    if (!m_mlog || !m_mlog->isVisible())
        return;
    QString line = text;
    // appendPlainText starts a paragraph of its own, so trailing line endings are stripped:
    // "#1P1500\r\n" becomes "#1P1500".
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    m_mlog->appendPlainText(line);
}
