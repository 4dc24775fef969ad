#pragma once

#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

// A delegate for items that carry push buttons drawn by the painter rather than made as widgets: it draws
// them, finds the button under the mouse, shows hovering and pressing, and reports a click. A press on a
// button does not reach the view, so it neither changes the selection nor starts a drag; a double click on a
// button is a second click on it, not a double click on the item.
class ItemButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Button {
        int id = 0;
        QRect rect; // in the coordinates of the item's rectangle
        QIcon icon;
        QString text;
        bool enabled = true;
        bool flat = false; // drawn as a button only while hovered or pressed
    };

    // Installs itself as the view's delegate and watches the mouse on its viewport.
    explicit ItemButtonDelegate(QAbstractItemView *view);

    // The buttons of index when it is drawn in itemRect.
    virtual QList<Button> buttons(const QRect &itemRect, const QModelIndex &index) const = 0;
    // The hit-test: the id of index's button at pos (viewport coordinates), -1 when there is none.
    int buttonAt(const QModelIndex &index, const QPoint &pos) const;
    // Where index's button id is drawn now, in viewport coordinates; a null rectangle when index has no such
    // button. Clicking its centre on the viewport clicks the button.
    QRect buttonRect(const QModelIndex &index, int id) const;

Q_SIGNALS:
    void buttonClicked(const QModelIndex &index, int id);

protected:
    void paintButtons(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QAbstractItemView *view() const { return m_view; }

private:
    void setHover(const QModelIndex &index, int id);
    void updateItem(const QModelIndex &index) const;

    QAbstractItemView *m_view;
    const QWidget *m_viewport; // compared only: its last events come when the view is no longer a scroll area
    QPersistentModelIndex m_hover;
    int m_hoverId = -1;
    QPersistentModelIndex m_pressed;
    int m_pressedId = -1;
};
