#pragma once

#include "link/commandrows.h"

#include <functional>

// The command list as the link sees it, for a window whose command tab is composed separately: forwards to
// the command grid once one is attached; until then the list is empty and the time box reads "1000".
class CommandRowsHook : public CommandRows {
public:
    static QString defaultMoveTime() { return QStringLiteral("1000"); }

    void setTarget(CommandRows *rows) { m_target = rows; }
    CommandRows *target() const { return m_target; }
    // The text of the time box Edittime; it wins over the target's own.
    void setMoveTimeProvider(std::function<QString()> provider) { m_moveTime = std::move(provider); }

    int rowCount() const override { return m_target ? m_target->rowCount() : 0; }
    QString rowText(int row) const override { return m_target ? m_target->rowText(row) : QString(); }
    bool selectRow(int row) override { return m_target && m_target->selectRow(row); }
    int selectedRow() const override { return m_target ? m_target->selectedRow() : -1; }
    void applyRowToServos(const QString &rowText) override {
        if (m_target)
            m_target->applyRowToServos(rowText);
    }
    QString moveTime() const override {
        if (m_moveTime)
            return m_moveTime();
        return m_target ? m_target->moveTime() : defaultMoveTime();
    }

private:
    CommandRows *m_target = nullptr;
    std::function<QString()> m_moveTime;
};
