#pragma once

#include <QString>

// The command list as the link sees it (GridCmd): rows to download and the clicked row to send.
// The window implements it over its grid, the CLI over the rows of a file.
class CommandRows {
public:
    virtual ~CommandRows() = default;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0; // the command column, without CR LF
    // Selects row; false when no row is selected afterwards.
    virtual bool selectRow(int row) = 0;
    virtual int selectedRow() const = 0; // -1 when none
    // CmdtoServoPosition: the widgets take the row's pulse widths and the time box its time.
    virtual void applyRowToServos(const QString &rowText) = 0;
    virtual QString moveTime() const = 0; // the text of the time box Edittime
};
