#include "shell/ui/safetybuttonkeeper.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

SafetyButtonKeeper::SafetyButtonKeeper(QWidget *window, QAbstractButton *button)
    : QObject(window), m_window(window), m_button(button), m_anchor(button->parentWidget()),
      m_anchorPos(button->pos()) {
    const bool shown = !button->isHidden();
    button->setParent(window);
    button->setVisible(shown);
    button->setEnabled(true);
    button->installEventFilter(this);
    // The anchor and every widget between it and the window: any of them moving or resizing moves the place.
    for (QWidget *w = m_anchor; w && w != window; w = w->parentWidget())
        w->installEventFilter(this);
    window->installEventFilter(this);
    for (QObject *child : window->children())
        watch(child);
    place();
    lift();
}

void SafetyButtonKeeper::watch(QObject *child) {
    if (child != m_button && child->isWidgetType())
        child->installEventFilter(this);
}

void SafetyButtonKeeper::place() {
    if (!m_button || !m_anchor)
        return;
    QPoint at = m_anchor->mapTo(m_window, m_anchorPos);
    // Never outside the window, however small the servo area becomes.
    at.setX(qBound(0, at.x(), qMax(0, m_window->width() - m_button->width())));
    at.setY(qBound(0, at.y(), qMax(0, m_window->height() - m_button->height())));
    m_placing = true;
    m_button->move(at);
    m_placing = false;
}

void SafetyButtonKeeper::lift() {
    if (m_button)
        m_button->raise();
}

bool SafetyButtonKeeper::eventFilter(QObject *watched, QEvent *event) {
    if (!m_button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
        if (watched == m_button) {
            if (!m_placing) { // the panel placed it, in the anchor's coordinates
                m_anchorPos = m_button->pos();
                place();
            }
        } else if (watched != m_window) {
            place();
        }
        break;
    case QEvent::Resize:
        if (watched != m_button)
            place();
        break;
    case QEvent::ChildAdded:
        if (watched == m_window)
            watch(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::Show:
    case QEvent::ZOrderChange:
        // Another child of the window came up or to the front: the button goes in front of it again.
        if (watched != m_button && watched != m_window && static_cast<QWidget *>(watched)->parentWidget() == m_window)
            lift();
        break;
    case QEvent::EnabledChange:
        if (watched == m_button && !m_button->isEnabled())
            m_button->setEnabled(true);
        break;
    case QEvent::KeyPress:
        if (watched == m_window) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                if (!key->isAutoRepeat())
                    m_button->click();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
