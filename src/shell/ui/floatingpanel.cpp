/*
 * Panels that float over the window. The constructor filters the panel's own events, childEvent()
 * and watch() extend that filter to every widget added beneath it at any depth, and a mouse press
 * on any of them raises the panel. Placement centres a panel in the work area only on its first
 * showing without an explicit place.
 */
#include "shell/ui/floatingpanel.h"

#include "session/appsettings.h"

#include <QChildEvent>
#include <QEvent>

FloatingPanel::FloatingPanel(QWidget *window) : QFrame(window) { installEventFilter(this); }

QPoint FloatingPanel::placeInWorkArea(const QWidget *window, const QSize &size) {
    if (!window)
        return {};
    QRect area = window->rect();
    if (const auto *work = window->findChild<QWidget *>(QStringLiteral("Rectangleall"), Qt::FindDirectChildrenOnly))
        area = work->geometry();
    // For example, a 300×200 panel in an 800×600 area at (0, 50) opens at (250, 250). A panel
    // larger than the area is pinned to the area's top-left edge, not pushed outside it.
    const int x = area.left() + qMax(0, (area.width() - size.width()) / 2);
    const int y = area.top() + qMax(0, (area.height() - size.height()) / 2);
    return {x, y};
}

void FloatingPanel::bringToFront(const QPoint *at) {
    if (at)
        move(*at);
    else if (!m_placed)
        move(placeInWorkArea(parentWidget(), size()));
    m_placed = true;
    show();
    raise();
}

bool FloatingPanel::kept(const AppSettings &settings, bool saved) {
    if (!saved)
        Q_EMIT writeFailed(settings.errorString());
    return saved;
}

void FloatingPanel::watch(QObject *object) {
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

void FloatingPanel::childEvent(QChildEvent *event) {
    if (event->type() == QEvent::ChildAdded)
        watch(event->child());
    QFrame::childEvent(event);
}

bool FloatingPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress)
        raise(); // the clicked panel comes forward; the press still reaches its control
    else if (event->type() == QEvent::ChildAdded && watched != this)
        watch(static_cast<QChildEvent *>(event)->child());
    // The event is never consumed, so the press still reaches the control.
    return QFrame::eventFilter(watched, event);
}
