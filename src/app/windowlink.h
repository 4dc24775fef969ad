#pragma once

#include <QObject>

class BoardSession;
class LinkController;
class Tmain;
class WindowDispatcherView;

// The board session inside the main window: the transport's tool-bar controls, the session's view over the
// window's widgets, and the servo panel's changes turned into move lines by the session's senders.
class WindowLink : public QObject {
    Q_OBJECT
public:
    WindowLink(Tmain &window, BoardSession &session);
    ~WindowLink() override;

    LinkController *controller() const { return m_controller; }

private:
    Tmain &m_window;
    BoardSession &m_session;
    LinkController *m_controller;
    WindowDispatcherView *m_view;
    bool m_resetProgressOnClose = false; // a download ended: its final prompt empties the progress bar
    bool m_saidNotOnline = false;        // the status bar tells that a slider moved without a link
};
