#pragma once

#include "cloud/ui/itembuttondelegate.h"

// Draws one row of the cloud list `ListBoxFile`: the row's image (ImageListFile: bucket, folder, file) in a
// 25 px left margin, the entry's name, and at the right edge the buttons open, download and delete
// (ImageListItem images 2, 0 and 1), each 20 px wide with a margin of 2 px on every side. The open button
// shows only on ".tox" files, the download and delete buttons on every row but a bucket.
class CloudListDelegate : public ItemButtonDelegate {
    Q_OBJECT
public:
    enum ButtonId { ButtonOpen, ButtonDown, ButtonDelete };
    static constexpr int kImageMargin = 25;
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonMargin = 2;
    static constexpr int kRowHeight = 24;

    explicit CloudListDelegate(QAbstractItemView *view);

    QList<Button> buttons(const QRect &itemRect, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QIcon m_imageListFile[3]; // bucket, folder, file
    QIcon m_imageListItem[3]; // download, delete, open
};
