#pragma once

#include <QObject>

#include <functional>

class Messages;
class PromptPanel;
class SpeedWatch;

// The question before Play, Cycle Play and Download when the list asks a servo for more than its MaxSpeed:
// the prompt panel lists those rows first and asks whether to go on (Yes / Cancel). Nothing is run before the
// answer; Yes runs it, Cancel and "X" drop it, and so do STOP (drop()) and another prompt taking the panel.
// STOP stays above the panel and usable meanwhile (SafetyButtonKeeper).
class SpeedQuestion : public QObject {
    Q_OBJECT
public:
    static constexpr int PromptAction = 200; // the prompt panel's pending action of the question
    static constexpr int RowsListed = 4;     // rows named in the question; the rest are counted

    SpeedQuestion(SpeedWatch &watch, PromptPanel &prompt, const Messages &messages, QObject *parent = nullptr);

    // Runs proceed at once when no row asks too much; otherwise asks, and runs it on Yes only.
    void confirm(std::function<void()> proceed);
    // A question is waiting for its answer.
    bool isAsking() const { return bool(m_pending); }

public Q_SLOTS:
    // STOP: a waiting question is closed without going on.
    void drop();

private:
    SpeedWatch &m_watch;
    PromptPanel &m_prompt;
    const Messages &m_messages;
    std::function<void()> m_pending;
    bool m_asking = false; // the panel is being shown for this question
};
