#pragma once

#include <QTableView>

#include <functional>

class CommandListModel;
class GridColumn;

// The command grid GridCmd: a view over the action list with its two named columns ColumnIdent and
// ColumnCmd. Whole rows are selected, one at a time, and the selection mirrors the model's selected row
// both ways. A mouse click on a row raises rowClicked (GridCmdClick); keyboard moves do not. Hovering a move
// row shows its channels with their values, one a line, named as the robot profile names them ("S3 L knee 1600").
class CommandGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 20;
    static constexpr int IdentWidth = 41;
    static constexpr int WidthReserve = 25; // room for the scroll bar

    explicit CommandGrid(CommandListModel &model, QWidget *parent = nullptr);

    CommandListModel &listModel() const { return m_model; }
    GridColumn *ColumnIdent() const { return m_columnIdent; }
    GridColumn *ColumnCmd() const { return m_columnCmd; }

    // Where the rows' tips take the channels' names from (an empty name: none).
    void setChannelNames(std::function<QString(int)> names) { m_names = std::move(names); }
    // The tip of a row: its channels and values; empty for other rows.
    QString rowToolTip(int row) const;

    // ColumnCmd takes the grid's width minus ColumnIdent's 41 and 25 more.
    void RecalcColumnWidth();

Q_SIGNALS:
    void rowClicked(int row);       // GridCmdClick
    void rowDoubleClicked(int row); // GridCmdDblClick; -1 below the last row

protected:
    void resizeEvent(QResizeEvent *event) override; // GridCmdResize
    void changeEvent(QEvent *event) override;
    // GridCmdDblClick: anywhere on the grid, so that an empty list can be typed into the text editor.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void showModelSelection();
    void takeViewSelection();

    CommandListModel &m_model;
    GridColumn *m_columnIdent;
    GridColumn *m_columnCmd;
    std::function<QString(int)> m_names;
    bool m_syncing = false; // the view's selection is being changed by the model, not by the user
};
