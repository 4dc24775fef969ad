#pragma once

#include "link/protocol.h"

#include <QDateTime>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QPushButton;
class QToolButton;
class GridColumn;

// The File tab `Tabfile`: the board's file grid `GridFile`, the read-back grid `StringGrid1` and the button
// that loads the read-back rows into the command list.
class FileTab : public QWidget {
    Q_OBJECT
public:
    explicit FileTab(QWidget *parent = nullptr);

    QTableWidget *GridFile;
    QTableWidget *StringGrid1;
    QPushButton *btnopenwithcmd;
    QWidget *FileButtons;   // the file operations as a row of buttons above the grids
    QLabel *labFileState;   // says why the grid is empty: no connection
    QLabel *labReadState;   // says that the read-back rows are not the whole file

    QToolButton *ButtonDisableOffline; // the board runs no group at power-on

    // Adds a button for action (its caption and enabled state follow the action).
    void addOperation(QAction *action);
    // Marks the rows of group as the one the board runs at power-on, set by this program at since; an empty
    // group marks none.
    void setOfflineMark(const QString &group, const QDateTime &since);
    QString offlineGroup() const { return m_offlineGroup; }
    // Whether row r carries the power-on mark.
    bool rowMarkedOffline(int row) const;
    // Shows or clears the no-connection note.
    void setConnected(bool connected);
    GridColumn *colfilename, *colfilesize, *StringColumn1, *StringColumn2;

    // The text kept under `FileList`: "Name:" + name + "--Size:" + size + "--" per row, in order.
    QString fileListText() const;
    QList<Protocol::BoardFile> files() const;
    void setFiles(const QList<Protocol::BoardFile> &files);
    void appendReadBackRow(const QString &number, const QString &command);
    // Empties the read-back grid; a new read starts complete.
    void clearReadBack();
    // The read that filled the read-back grid was abandoned: its rows are greyed and the note says why they
    // cannot be loaded into the command list.
    void setReadBackIncomplete(bool incomplete);
    bool readBackIncomplete() const { return m_readIncomplete; }
    void RecalcColumnWidth();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void showOfflineMark();

    QHBoxLayout *m_buttons;
    QString m_offlineGroup;
    QDateTime m_offlineSince;
    bool m_connected = false;
    bool m_readIncomplete = false;
};
