#pragma once

#include "link/dispatcherview.h"

#include <QObject>

class BoardSession;
class LinkController;
class Tmain;

// The board session inside the main window: the transport's tool-bar controls, the views that show what the
// session does, the answers to its questions (debug mode: the memos are shown; the AGF prompt: the settings
// panel's switch), and the servo panel's changes turned into move lines by the session's senders.
class WindowLink : public QObject, public DispatcherView {
    Q_OBJECT
public:
    WindowLink(Tmain &window, BoardSession &session);
    ~WindowLink() override;

    LinkController *controller() const { return m_controller; }

    bool debugMode() const override;
    bool agfPromptSuppressed() const override;

private:
    // The debug memos: mrx takes every received chunk, mlog the reply to a gamepad key; the caption names a
    // clicked row.
    void showDebug();
    // The board's store: the file list refreshed after a download, the power-on marks kept in config.ini, the
    // status line of a download.
    void watchBoardStore();
    void showStoredGroup();

    Tmain &m_window;
    BoardSession &m_session;
    LinkController *m_controller;
    QString m_storedGroup;        // the group a download just stored, until the refreshed list has come
    bool m_saidNotOnline = false; // the status bar tells that a slider moved without a link
};
