#pragma once

#include "posing/easing.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <optional>

class CommandListModel;

// Undo and redo of the command list. It watches the list instead of its editors: every change the list
// reports within one turn of the event loop (one button, menu entry, file open, text editor close…) becomes
// one step holding the list before and after it, so no edit path can slip past it. A step is taken at the
// next turn of the event loop, or at once by commitPending(); undo, redo and the clean mark take it first.
// The clean mark is the state of the list last saved to or opened from an action file.
// A step keeps only the rows that differ between before and after: an edit of one row in a long list keeps
// that row, not two copies of the list.
class CommandListHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultLimit = 500; // oldest steps go first

    explicit CommandListHistory(CommandListModel &model, QObject *parent = nullptr);

    void setLimit(int steps);
    bool canUndo() const;
    bool canRedo() const;
    int count() const { return m_steps.size(); }
    int index() const { return m_index; } // steps applied
    // The list is as it was at the clean mark.
    bool isClean() const;

public Q_SLOTS:
    void commitPending();
    void undo();
    void redo();
    // The list as it is now is the saved state.
    void setClean();
    // Forgets every step; the list as it is becomes the clean state.
    void clear();

Q_SIGNALS:
    // Undo or redo became possible or impossible, or the clean state changed.
    void changed();

private:
    struct State {
        QStringList rows;
        QVector<Easing> easings;
    };
    // The rows at..(count - tail) of the list before and after the step; the `at` rows in front and the
    // `tail` rows at the end are the same in both.
    struct Step {
        int at = 0;
        int tail = 0;
        State before;
        State after;
    };

    State current() const;
    static bool sameRow(const State &a, int i, const State &b, int j);
    // Null when the two lists are the same.
    static std::optional<Step> difference(const State &before, const State &after);
    // The list on the other side of `step` from the list now: `part` is that side's middle.
    State across(const Step &step, const State &part) const;
    void restore(const State &state, int select);
    void listChanged();
    void notify();

    CommandListModel &m_model;
    QVector<Step> m_steps;
    int m_index = 0;
    int m_cleanIndex = 0; // -1: the clean state is no longer among the steps
    int m_limit = DefaultLimit;
    State m_settled; // the list after the last step taken
    bool m_pending = false;
    bool m_restoring = false;
    // What changed() last told, so that it is raised only on a change.
    bool m_lastCanUndo = false, m_lastCanRedo = false, m_lastClean = true;
};
