#pragma once

// The questions the receive walk and the senders ask of their front end. What they do shows through their
// signals (ReceiveDispatcher, ActionDownload, DelayedSenders); the window answers these from its widgets,
// the CLI and the tests from plain values. Unanswered, debug mode is off and the AGF prompt is shown.
class DispatcherView {
public:
    virtual ~DispatcherView() = default;
    // The debug memos are shown: received text goes to mrx, a clicked row's index to the caption.
    virtual bool debugMode() const { return false; }
    // CheckBoxagf is checked: a finished group shows no prompt.
    virtual bool agfPromptSuppressed() const { return false; }
};
