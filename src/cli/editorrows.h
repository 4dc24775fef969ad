#pragma once

#include "link/commandrows.h"
#include "posing/commandeditor.h"

// The command list as the link's download and row sender see it, over the posing editor (GridCmd).
class EditorRows : public CommandRows {
public:
    explicit EditorRows(CommandEditor &editor) : m_editor(editor) {}
    int rowCount() const override { return m_editor.rowCount(); }
    QString rowText(int row) const override { return m_editor.rowText(row); }
    bool selectRow(int row) override { return m_editor.selectRow(row); }
    int selectedRow() const override { return m_editor.selectedRow(); }
    void applyRowToServos(const QString &rowText) override { m_editor.applyRowToServos(rowText); }
    QString moveTime() const override { return m_editor.moveTime(); }

private:
    CommandEditor &m_editor;
};
