/*
 * Keeps the work that waits on the speed question in m_pending and ties it to the prompt panel's
 * PromptAction. confirm either runs the work at once or shows the question and stores it. A Yes
 * runs the stored work, while closing the panel, drop or another prompt being shown clears it.
 */
#include "posing/ui/speedquestion.h"

#include "posing/speedwatch.h"
#include "shell/messages.h"
#include "shell/ui/promptpanel.h"

#include <utility>

SpeedQuestion::SpeedQuestion(SpeedWatch &watch, PromptPanel &prompt, const Messages &messages, QObject *parent)
    : QObject(parent), m_watch(watch), m_prompt(prompt), m_messages(messages) {
    m_prompt.setAction(PromptAction, [this](const QString &) {
        // Clearing m_pending before running it makes a second answer run nothing.
        const std::function<void()> run = std::exchange(m_pending, nullptr);
        m_prompt.closeshowtip();
        if (run)
            run();
    });
    // Closed unanswered, or replaced by another prompt: the question is gone and so is what it guarded.
    connect(&m_prompt, &PromptPanel::closed, this, [this] { m_pending = nullptr; });
    // m_asking tells this question's own showing apart from another prompt taking the panel.
    connect(&m_prompt, &PromptPanel::shown, this, [this] {
        if (!m_asking)
            m_pending = nullptr;
    });
}

void SpeedQuestion::confirm(std::function<void()> proceed) {
    const SpeedCheck &check = m_watch.check();
    if (check.isEmpty()) {
        proceed();
        return;
    }
    const QString text = m_messages.windowText(QStringLiteral("SpeedAsk")).arg(check.describe(RowsListed));
    m_asking = true;
    m_prompt.ask(PromptAction, PromptKind::Confirm, text);
    m_asking = false;
    // The work is stored after ask returns, so the shown handler during ask cannot clear it.
    m_pending = std::move(proceed);
}

void SpeedQuestion::drop() {
    if (!m_pending)
        return;
    m_pending = nullptr;
    m_prompt.closeshowtip();
}
