/*
 * Implements the painted-button delegate. The constructor hooks it into the view and its viewport.
 * eventFilter turns viewport mouse events into hover and press state, held as persistent indexes,
 * and paintButtons reads that state to draw each button raised, sunken or hovered. Hit-testing and
 * drawing both come from the subclass's buttons(), called with the item's current visual
 * rectangle, so a button is found where it is drawn. A click is emitted only when the press and
 * the release fall on the same enabled button of the same item.
 */
#include "cloud/ui/itembuttondelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

ItemButtonDelegate::ItemButtonDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_view(view), m_viewport(view->viewport()) {
    // The delegate is parented to the view through the base constructor, so it lives as long as
    // the view it serves.
    view->setItemDelegate(this);
    view->viewport()->setMouseTracking(true); // hovering lights a button
    // Mouse events are delivered to the viewport, not the view. A filter there runs before the
    // view's own handlers, so returning true keeps a button press from the view.
    view->viewport()->installEventFilter(this);
}

// The buttons are rebuilt from the item's current visual rectangle on each call, so the hit-test
// follows scrolling and resizing. When rectangles overlap, the first button in the list wins.
int ItemButtonDelegate::buttonAt(const QModelIndex &index, const QPoint &pos) const {
    if (!index.isValid())
        return -1;
    for (const Button &b : buttons(m_view->visualRect(index), index))
        if (b.rect.contains(pos))
            return b.id;
    return -1;
}

QRect ItemButtonDelegate::buttonRect(const QModelIndex &index, int id) const {
    if (!index.isValid())
        return QRect();
    for (const Button &b : buttons(m_view->visualRect(index), index))
        if (b.id == id)
            return b.rect;
    return QRect();
}

void ItemButtonDelegate::updateItem(const QModelIndex &index) const {
    if (index.isValid())
        m_view->viewport()->update(m_view->visualRect(index));
}

void ItemButtonDelegate::setHover(const QModelIndex &index, int id) {
    // An unchanged hover returns early, so plain mouse moves inside one button cause no repaint.
    if (m_hover == index && m_hoverId == id)
        return;
    // The old item is repainted before the switch and the new one after it, so both the button
    // losing the hover and the one gaining it are redrawn. updateItem ignores an invalid index.
    updateItem(m_hover);
    // Hovering an item but none of its buttons stores an invalid index, so m_hover is valid only
    // while the mouse is over a button.
    m_hover = id >= 0 ? QPersistentModelIndex(index) : QPersistentModelIndex();
    m_hoverId = id;
    updateItem(m_hover);
}

bool ItemButtonDelegate::eventFilter(QObject *watched, QEvent *event) {
    // The viewport's own events also come while the view is being destroyed (it is no longer a scroll area
    // then): only mouse events, which never come then, may touch the view.
    if (watched != m_viewport)
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        break;
    default:
        return false;
    }
    // Clearing a pending press here means a release that arrives after the list was disabled emits
    // nothing.
    if (!m_view->isEnabled()) { // a disabled list takes no clicks, on its buttons neither
        m_pressed = QPersistentModelIndex();
        m_pressedId = -1;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_view->indexAt(pos);
        setHover(index, buttonAt(index, pos));
        return m_pressed.isValid(); // no drag selection from a press the view never saw
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_view->indexAt(e->position().toPoint());
        const int id = buttonAt(index, e->position().toPoint());
        // Presses outside any button, or with a mouse button other than the left, reach the view
        // unchanged, so selection and context menus keep working. A double click on a button takes
        // the same path as a press.
        if (id < 0 || e->button() != Qt::LeftButton)
            return false;
        m_pressed = index;
        m_pressedId = id;
        updateItem(index);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A release with no press of ours belongs to the view.
        if (!m_pressed.isValid())
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_view->indexAt(e->position().toPoint());
        const QPersistentModelIndex pressed = m_pressed;
        const int id = m_pressedId;
        // The press state is cleared before the signal is emitted, so a slot that changes the
        // model or repaints sees no pressed button.
        m_pressed = QPersistentModelIndex();
        m_pressedId = -1;
        updateItem(pressed);
        // The click counts only for the left button over the same item and the same button id.
        // Otherwise the press is cancelled, but the release is still swallowed, since the view
        // never saw the press.
        if (e->button() != Qt::LeftButton || index != pressed || buttonAt(index, e->position().toPoint()) != id)
            return true;
        for (const Button &b : buttons(m_view->visualRect(index), index)) {
            // The press path does not check enabled, so a disabled button can be pressed; here it
            // emits nothing.
            if (b.id == id && b.enabled) {
                Q_EMIT buttonClicked(index, id);
                break;
            }
        }
        return true;
    }
    case QEvent::Leave:
        // Leaving the viewport clears the hover, and returning false lets the view handle Leave
        // too.
        setHover(QModelIndex(), -1);
        return false;
    default:
        return false;
    }
}

void ItemButtonDelegate::paintButtons(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const {
    const QWidget *widget = option.widget;
    // Without a widget in the option, the application style draws the buttons.
    QStyle *style = widget ? widget->style() : QApplication::style();
    for (const Button &b : buttons(option.rect, index)) {
        const bool hover = b.enabled && m_hover == index && m_hoverId == b.id;
        const bool down = b.enabled && m_pressed == index && m_pressedId == b.id;
        QStyleOptionButton o;
        o.rect = b.rect;
        o.icon = b.icon;
        o.iconSize = QSize(16, 16);
        o.text = b.text;
        o.palette = option.palette;
        o.fontMetrics = option.fontMetrics;
        o.direction = option.direction;
        // A flat button shows its frame only while hovered or pressed. Both states require
        // enabled, so a disabled button never looks hovered or sunken.
        o.features = b.flat && !hover && !down ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        o.state = b.enabled ? QStyle::State_Enabled : QStyle::State_None;
        if (hover)
            o.state |= QStyle::State_MouseOver;
        o.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &o, painter, widget);
    }
}
