#pragma once

#include "cloud/cloudlistvalue.h"

#include <QAbstractListModel>

// The rows of the cloud list `ListBoxFile`: one TListValue per row, in the order the listing gave them.
// A new listing of the same folder changes only the rows that differ (removed, inserted, updated), so the
// view keeps its selection, its current row and its scroll position; another folder replaces all rows.
class CloudListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TypeRole = Qt::UserRole + 1, // int(TFileType)
        ImageIndexRole,              // the row's image in ImageListFile: ftBucket 0, ftDir 1, ftFile 2
        CanOpenRole,                 // the open button shows: a file whose name ends in ".TOX" (any case)
        HasActionsRole,              // the download and delete buttons show: not a bucket
        KeyRole,                     // Path + FileName, "/" after a folder
        SizeRole,                    // FileSize
        ModifiedRole                 // ModifiedTime
    };

    explicit CloudListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows a listing. Rows are the same entry when bucket and key match.
    void setValues(const TListValues &values);
    const TListValues &values() const { return m_values; }
    const TListValue &value(int row) const { return m_values.at(row); }
    // The row of an entry's key (Path + FileName, "/" after a folder), or -1.
    int rowOfKey(const QString &key) const;

    static int imageIndex(TFileType type);
    static bool canOpen(const TListValue &value);

private:
    // More separate runs of removed or added rows than this, and the rows are replaced as a whole.
    static constexpr int kMaxChangeRuns = 64;

    bool sameFolder(const TListValues &values) const;
    int changeRuns(const QStringList &oldKeys, const QStringList &newKeys, const QHash<QString, int> &newRow) const;

    TListValues m_values;
    QHash<QString, int> m_rowOfKey;
};
