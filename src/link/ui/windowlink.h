#pragma once

#include "link/ui/commandrowshook.h"

#include <QObject>
#include <memory>

class CommandSink;
class DelayedSenders;
class LinkController;
class ReceiveDispatcher;
class Tmain;
class Transport;
class WindowDispatcherView;

// The link to the board inside the main window: the transport with its tool-bar controls, the receive poll
// with its view over the window, and the servo panel's changes turned into move lines. The window creates one
// and hands its Transport on as the command sink.
class WindowLink : public QObject {
    Q_OBJECT
public:
    explicit WindowLink(Tmain &window);
    ~WindowLink() override;

    Transport *transport() const { return m_transport; }
    LinkController *controller() const { return m_controller; }
    ReceiveDispatcher *dispatcher() const { return m_dispatcher; }
    DelayedSenders *senders() const { return m_senders; }

    // For the command tab: the grid GridCmd as the download and the row-click send see it, and the text of
    // the time box Edittime for the master slider's line (default "1000").
    void setCommandRows(CommandRows *rows) { m_rows.setTarget(rows); }
    void setMoveTimeProvider(std::function<QString()> provider) { m_rows.setMoveTimeProvider(std::move(provider)); }

private:
    Tmain &m_window;
    Transport *m_transport;
    LinkController *m_controller;
    std::unique_ptr<WindowDispatcherView> m_view;
    std::unique_ptr<CommandSink> m_sink;
    CommandRowsHook m_rows;
    ReceiveDispatcher *m_dispatcher;
    DelayedSenders *m_senders;
    bool m_resetProgressOnClose = false; // a download ended: its final prompt empties the progress bar
};
