#pragma once

#include "posing/easing.h"
#include "seams/commandrows.h"
#include "seams/downloadcapacity.h"

#include <QObject>
#include <QVector>

class CommandEditor;

// The command list as a download sends it: every eased row expanded into its sub-rows at the easing step,
// every other row as it stands. Selecting a line selects the list row it came from; the row click and the
// time box are the list's own. The expansion is kept until the list changes; when its bounds changed it
// (EaseExpand::Limits), message() says so once per expansion.
class DownloadRows : public QObject, public CommandRows {
    Q_OBJECT
public:
    // What the board keeps of one download: rows past either bound are not acknowledged.
    static constexpr int BoardMaxRows = DownloadCapacity::MaxRows;
    static constexpr qint64 BoardMaxBytes = DownloadCapacity::MaxBytes;

    explicit DownloadRows(CommandEditor &editor, QObject *parent = nullptr);

    void setEaseStep(int ms);
    int easeStep() const { return m_step; }
    // The lines a download sends now.
    QStringList lines() const;
    // The 0-based list row each of those lines came from.
    QVector<int> sourceRows() const;

    int rowCount() const override;
    QString rowText(int row) const override;
    bool selectRow(int row) override;
    int selectedRow() const override;
    void applyRowToServos(const QString &rowText) override;
    QString moveTime() const override;
    // What the bounds changed in the expansion now kept.
    EaseExpand::Limits limits() const;

Q_SIGNALS:
    void message(const QString &key); // "EaseListLimit", "EaseStepWidened"

private:
    const QVector<EaseExpand::Line> &expanded() const;

    CommandEditor &m_editor;
    int m_step = Easings::DefaultStepMs;
    mutable QVector<EaseExpand::Line> m_lines;
    mutable bool m_stale = true;
    mutable EaseExpand::Limits m_limits;
};
