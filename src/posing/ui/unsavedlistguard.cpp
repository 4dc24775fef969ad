/*
 * Puts a Save, Discard or Cancel question in front of any replacement of a modified command list,
 * and sends the answer to the proceed or cancelled callback. The constructor installs confirm as
 * the controller's replace guard, so the controller's own replacements ask the same question. An
 * unmodified list runs proceed at once.
 */
#include "posing/ui/unsavedlistguard.h"

#include "posing/actionfiles.h"
#include "posing/ui/actionfilecontroller.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

UnsavedListGuard::UnsavedListGuard(ActionFiles &files, ActionFileController &controller, PromptPanel &prompt,
                                   const Messages &messages, QObject *parent)
    : QObject(parent), m_files(files), m_controller(controller), m_prompt(prompt), m_messages(messages) {
    controller.setReplaceGuard([this](std::function<void()> proceed) { confirm(std::move(proceed)); });
}

bool UnsavedListGuard::needsQuestion() const {
    return m_files.isModified();
}

void UnsavedListGuard::confirm(std::function<void()> proceed, std::function<void()> cancelled) {
    if (!needsQuestion()) {
        proceed();
        return;
    }
    // Save runs proceed only once the controller reports the file written; an unwritten save runs
    // cancelled instead, and does nothing when cancelled is empty.
    const auto save = [this, proceed, cancelled] {
        m_controller.save([proceed, cancelled](bool written) {
            if (written)
                proceed();
            else if (cancelled)
                cancelled();
        });
    };
    m_prompt.askSaveChanges(m_messages.GetText(QStringLiteral("SaveChanges")),
                            m_messages.GetText(QStringLiteral("SaveChangesSave")),
                            m_messages.GetText(QStringLiteral("SaveChangesDiscard")), save, proceed, cancelled);
}
