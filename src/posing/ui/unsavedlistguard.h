#pragma once

#include <QObject>

#include <functional>

class ActionFileController;
class ActionFiles;
class Messages;
class PromptPanel;

// Asks "Save changes?" (Save / Discard / Cancel) in the prompt panel before anything replaces a command list
// that differs from its file: opening, importing, closing the file, leaving the window, the update's restart,
// a cloud file opened, a board file loaded into the list. Save writes the file (asking for a name when there is
// none) and goes on only when it was written; Discard goes on; Cancel keeps the list, the file name and the
// caption as they are. An unmodified list goes on at once.
class UnsavedListGuard : public QObject {
    Q_OBJECT
public:
    // Also becomes the controller's guard for the File menu's Open and Close, the imports and MenuItem11.
    UnsavedListGuard(ActionFiles &files, ActionFileController &controller, PromptPanel &prompt,
                     const Messages &messages, QObject *parent = nullptr);

    // Whether replacing the list now would lose work.
    bool needsQuestion() const;
    // Runs proceed once the user's work is safe: at once, after a successful Save, or after Discard; never
    // after Cancel, a cancelled save dialog or a failed save, which run cancelled instead.
    void confirm(std::function<void()> proceed, std::function<void()> cancelled = {});

private:
    ActionFiles &m_files;
    ActionFileController &m_controller;
    PromptPanel &m_prompt;
    const Messages &m_messages;
};
