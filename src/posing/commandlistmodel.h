#pragma once

#include "posing/easing.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The action list behind the GridCmd view: rows of command text, numbered "01" ... by position, and the
// selected row. The view mirrors selectedRow() and reports the user's selection with setSelectedRow().
class CommandListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnIdent = 0, ColumnCmd = 1 };
    enum Role { EasingRole = Qt::UserRole + 1 }; // int(Easing) of the row

    explicit CommandListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Header texts of the two columns in the current language ("序号"/"NO.", "命令"/"Data").
    void setHeaderTexts(const QString &ident, const QString &cmd);
    // One column's header text (the window's caption table sets them this way).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    int count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QString rowText(int row) const { return m_rows.value(row); }
    QString rowNumber(int row) const; // the ColumnIdent cell
    const QStringList &texts() const { return m_rows; }

    // AddCmd: appends a row; answers its index.
    int AddCmd(const QString &text);
    // Inserts a row at index (0..count); later rows move down and are renumbered.
    void insertRowText(int index, const QString &text);
    void setRowText(int row, const QString &text);
    // Removes a row; the rows below move up. A selection below or on the last row stays within the rows.
    void removeRowAt(int row);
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
    QStringList m_rows;
    QVector<Easing> m_easings; // one per row
    int m_selected = -1;
    QString m_identHeader = QStringLiteral("NO.");
    QString m_cmdHeader = QStringLiteral("Data");
};
