/*
 * Paints each row of the cloud list itself and declares the row's clickable buttons, which the
 * base delegate then draws. Model roles decide what appears: ImageIndexRole picks the left icon,
 * HasActionsRole adds delete and download, and CanOpenRole adds open. paint asks buttons() for the
 * same rectangles, so the name's text stops left of the leftmost button.
 */
#include "cloud/ui/cloudlistdelegate.h"

#include "cloud/cloudlistmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include <algorithm>

// Both icon arrays come from the view's style. The indices that paint, buttons() and the model's
// image role use depend on this order.
CloudListDelegate::CloudListDelegate(QAbstractItemView *view) : ItemButtonDelegate(view) {
    QStyle *style = view->style();
    m_imageListFile[0] = style->standardIcon(QStyle::SP_DriveNetIcon);
    m_imageListFile[1] = style->standardIcon(QStyle::SP_DirIcon);
    m_imageListFile[2] = style->standardIcon(QStyle::SP_FileIcon);
    m_imageListItem[0] = style->standardIcon(QStyle::SP_ArrowDown);
    m_imageListItem[1] = style->standardIcon(QStyle::SP_TrashIcon);
    m_imageListItem[2] = style->standardIcon(QStyle::SP_DialogOpenButton);
}

QList<ItemButtonDelegate::Button> CloudListDelegate::buttons(const QRect &itemRect, const QModelIndex &index) const {
    QList<Button> out;
    // Laid out from the right edge: delete, download, then open; a hidden button takes no room.
    int right = itemRect.right() + 1;
    // right starts one past QRect::right(), which is one less than left plus width. For a row 200
    // px wide starting at x 0, delete sits at x 178, download at 154 and open at 130, each 20 px
    // wide.
    const auto place = [&](ButtonId id, int image) {
        Button b;
        b.id = id;
        b.rect = QRect(right - kButtonMargin - kButtonWidth, itemRect.top() + kButtonMargin, kButtonWidth,
                       std::max(0, itemRect.height() - 2 * kButtonMargin));
        b.icon = m_imageListItem[image];
        b.flat = true;
        // Prepending leaves the list ordered left to right, so its first entry is the leftmost
        // button, which paint relies on.
        out.prepend(b);
        right -= kButtonWidth + 2 * kButtonMargin;
    };
    if (index.data(CloudListModel::HasActionsRole).toBool()) {
        place(ButtonDelete, 1);
        place(ButtonDown, 0);
    }
    if (index.data(CloudListModel::CanOpenRole).toBool())
        place(ButtonOpen, 2);
    return out;
}

void CloudListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    opt.text.clear();
    // Text and decoration are cleared so the style paints only the row's background and selection.
    // The icon and name are drawn below with the delegate's own geometry.
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QRect rect = opt.rect;
    const int image = index.data(CloudListModel::ImageIndexRole).toInt();
    const bool enabled = opt.state & QStyle::State_Enabled;
    const bool selected = opt.state & QStyle::State_Selected;
    if (image >= 0 && image < 3) {
        // Centres a 16 px icon in the 25 px margin, (25 - 16) / 2 = 4 px from the left, and
        // centres it vertically in the row. An image index outside 0 to 2 draws no icon.
        const QRect imageRect(rect.left() + (kImageMargin - 16) / 2, rect.top() + (rect.height() - 16) / 2, 16, 16);
        m_imageListFile[image].paint(painter, imageRect, Qt::AlignCenter,
                                     !enabled   ? QIcon::Disabled
                                     : selected ? QIcon::Selected
                                                : QIcon::Normal);
    }
    const QList<Button> shown = buttons(rect, index);
    // The name ends two pixels left of the leftmost button, or two pixels inside the row when it
    // has none. The width is clamped at zero and the name is elided in the middle to fit.
    const int textRight = shown.isEmpty() ? rect.right() - kButtonMargin : shown.first().rect.left() - kButtonMargin;
    const QRect textRect(rect.left() + kImageMargin, rect.top(), std::max(0, textRight - rect.left() - kImageMargin),
                         rect.height());
    const QString name =
        opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, textRect.width());
    painter->save();
    painter->setFont(opt.font);
    style->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, opt.palette, enabled, name,
                        selected ? QPalette::HighlightedText : QPalette::Text);
    painter->restore();
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor = opt.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    paintButtons(painter, opt, index);
}

QSize CloudListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return QSize(option.rect.width(), kRowHeight);
}
