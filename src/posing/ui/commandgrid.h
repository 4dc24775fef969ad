#pragma once

#include <QTableView>

#include <functional>

class CommandListModel;
class GridColumn;
class Messages;
class SpeedWatch;

// The command grid GridCmd: a view over the action list with its named columns ColumnIdent, ColumnStart,
// ColumnTime and ColumnCmd, left to right. Whole rows are selected, several with Shift or Ctrl; the current
// row mirrors the model's selected row both ways. A mouse click on a row, or Enter, raises rowClicked
// (GridCmdClick); keyboard moves do not. The command column shows a move row short ("S1 1500 · L knee 1620",
// the robot profile's names where it has them); hovering it shows the row's text and its channels, one a line.
// The time and start cells are edited in place (double click, F2); the edit goes out as cellEdited for the
// editor to check and apply. Delete, Space (Shift: from the selected row; Ctrl+Shift: loop the selected rows),
// Ctrl+C and Ctrl+V on the grid go out as requests.
class CommandGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 20;
    static constexpr int IdentWidth = 41;
    static constexpr int TimeWidth = 62;
    static constexpr int StartWidth = 66;
    static constexpr int WidthReserve = 25; // room for the scroll bar

    explicit CommandGrid(CommandListModel &model, QWidget *parent = nullptr);

    CommandListModel &listModel() const { return m_model; }
    GridColumn *ColumnIdent() const { return m_columnIdent; }
    GridColumn *ColumnCmd() const { return m_columnCmd; }
    GridColumn *ColumnTime() const { return m_columnTime; }
    GridColumn *ColumnStart() const { return m_columnStart; }
    // The rows selected, in list order (the model's selected row when the view has none).
    QList<int> selectedRowList() const;
    // What the command column shows for a row.
    QString displayedCommand(int row) const;

    // Where the rows' tips take the channels' names from (an empty name: none).
    void setChannelNames(std::function<QString(int)> names) { m_names = std::move(names); }
    // The tip of a row: its channels and values; empty for other rows.
    QString rowToolTip(int row) const;

    // The list's speed check: the Time cell of a row that asks a servo for more than its MaxSpeed is drawn red,
    // and its tip names the channels with the speed asked and the limit.
    void setSpeedMarks(const SpeedWatch *watch, const Messages *messages);
    bool tooFast(int row) const;
    // The Time cell's tip of a too-fast row; empty for other rows.
    QString speedToolTip(int row) const;

    // ColumnCmd takes the grid's width minus the other columns' widths and 25 more.
    void RecalcColumnWidth();

Q_SIGNALS:
    void rowClicked(int row);       // GridCmdClick
    void rowDoubleClicked(int row); // GridCmdDblClick; -1 below the last row
    void cellEdited(int row, int column, const QString &text); // ColumnTime or ColumnStart typed in place
    void deleteRequested(const QList<int> &rows);
    void copyRequested(const QList<int> &rows);
    void pasteRequested();
    void playKeyPressed(); // Space: play, or stop a run
    void playFromKeyPressed(); // Shift+Space: play from the selected row, or stop a run
    void loopKeyPressed();     // Ctrl+Shift+Space: loop the selected rows, or stop a run

protected:
    void resizeEvent(QResizeEvent *event) override; // GridCmdResize
    void changeEvent(QEvent *event) override;
    // GridCmdDblClick: anywhere on the grid, so that an empty list can be typed into the text editor.
    // On a time or start cell it edits the cell instead (a fixed one says why it cannot change).
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showModelSelection();
    void takeViewSelection();

    CommandListModel &m_model;
    GridColumn *m_columnIdent;
    GridColumn *m_columnCmd;
    GridColumn *m_columnTime;
    GridColumn *m_columnStart;
    std::function<QString(int)> m_names;
    const SpeedWatch *m_speed = nullptr;
    const Messages *m_messages = nullptr;
    bool m_syncing = false; // the view's selection is being changed by the model, not by the user
};
