#pragma once

#include "posing/easing.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The action list behind the GridCmd view: rows of command text, numbered "01" ... by position, and the
// selected row. The view mirrors selectedRow() and reports the user's selection with setSelectedRow().
// Two more columns follow from the texts: ColumnTime, the wait playback gives the row (its move time, 1000 ms
// for an MP3 row, the wait of the row before for a row without a time), and ColumnStart, the sum of the waits
// of the rows before it. The sums are kept from the first row up to the last one asked for and dropped from
// the first changed row on, so an edit costs nothing until a start is shown, and showing one reads only the
// rows above it that changed. The row text stays the one thing every reader of the list gets.
class CommandListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnIdent = 0, ColumnCmd = 1, ColumnTime = 2, ColumnStart = 3, ColumnCount = 4 };
    enum Role {
        EasingRole = Qt::UserRole + 1, // int(Easing) of the row
        OwnTimeRole,                   // ColumnTime: true when the wait is the row's own move time
    };

    explicit CommandListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // ColumnTime is editable on move rows, ColumnStart where the row before is one; the edits themselves go
    // through the editor (CommandEditor::setRowTime, setRowStart), which checks them.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Header texts of the number and command columns in the current language ("序号"/"NO.", "命令"/"Data").
    void setHeaderTexts(const QString &ident, const QString &cmd);
    // One column's header text (the window's caption table sets them this way).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    int count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QString rowText(int row) const { return m_rows.value(row); }
    QString rowNumber(int row) const; // the ColumnIdent cell
    const QStringList &texts() const { return m_rows; }

    // The wait after a row (ColumnTime) and when the row starts in a run (ColumnStart), in ms.
    int rowWait(int row) const;
    qint64 rowStart(int row) const;

    // AddCmd: appends a row; answers its index.
    int AddCmd(const QString &text);
    // Inserts a row at index (0..count); later rows move down and are renumbered.
    void insertRowText(int index, const QString &text);
    void setRowText(int row, const QString &text);
    // Inserts rows at index (0..count) at once.
    void insertRowTexts(int index, const QStringList &texts);
    // Removes a row; the rows below move up. A selection below or on the last row stays within the rows.
    void removeRowAt(int row);
    // Removes several rows (any order, repeats ignored); the selection stays on its index within the rows.
    void removeRowsAt(QList<int> rows);
    // Replaces all rows at once (file open, text editor); the selection is cleared.
    void setTexts(const QStringList &texts);
    void clear();

    // Easing per row (Linear unless set); rows inserted, added or replaced by setTexts() are linear.
    Easing rowEasing(int row) const { return m_easings.value(row, Easing::Linear); }
    const QVector<Easing> &easings() const { return m_easings; }
    void setRowEasing(int row, Easing easing);
    // Replaces all rows with their easings (opening an eased file, undo); the selection becomes `select`.
    void setRows(const QStringList &texts, const QVector<Easing> &easings, int select = -1);

    int selectedRow() const { return m_selected; } // -1: none
    void setSelectedRow(int row);                  // -1 or out of range clears it
    bool hasSelection() const { return m_selected >= 0; }
    void selectLast() { setSelectedRow(count() - 1); }

Q_SIGNALS:
    void selectedRowChanged(int row);

private:
    // The cached waits and starts are good for rows 0..m_timed-1.
    void dropTimesFrom(int row) const { m_timed = qMin(m_timed, row); }
    void ensureTimes(int row) const;
    void renumberFrom(int row);

    QStringList m_rows;
    mutable QVector<int> m_waits;
    mutable QVector<qint64> m_starts;
    mutable int m_timed = 0;
    QVector<Easing> m_easings; // one per row
    int m_selected = -1;
    QString m_identHeader = QStringLiteral("NO.");
    QString m_cmdHeader = QStringLiteral("Data");
    QString m_timeHeader = QStringLiteral("Time (ms)");
    QString m_startHeader = QStringLiteral("Start (ms)");
};
