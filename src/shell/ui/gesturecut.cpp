#include "shell/ui/gesturecut.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

GestureCut::GestureCut(QWidget *window) : QObject(window), m_window(window) {
    // Seen before any widget and its own filters (a slider's fine drag), for every window of the program.
    qApp->installEventFilter(this);
}

GestureCut::~GestureCut() {
    qApp->removeEventFilter(this);
}

void GestureCut::cut() {
    if (!m_window || (m_held | QGuiApplication::mouseButtons()) == Qt::NoButton)
        return;
    // A slider held on its groove repeats its step by timer, and one held by its handle follows the pointer:
    // a release with no button left ends either (the one not held ignores it), the handle back at the slider's
    // value so that letting go moves nothing.
    for (QAbstractSlider *slider : m_window->findChildren<QAbstractSlider *>()) {
        if (slider != m_pressedOn && !slider->isSliderDown())
            continue; // not held: it would pass the release on to its parents
        slider->setSliderPosition(slider->value());
        const QPointF centre = QRectF(slider->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, centre, slider->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &release);
    }
    for (QAbstractButton *button : m_window->findChildren<QAbstractButton *>())
        if (button->isDown())
            button->setDown(false); // its release is no click
    m_cut = true;
}

bool GestureCut::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The first widget a new press reaches is the one the gesture holds.
        if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease &&
            m_held == Qt::NoButton && watched->isWidgetType())
            m_pressedOn = static_cast<QWidget *>(watched);
        m_held = mouse->buttons();
        if (!m_cut || !watched->isWidgetType())
            break;
        // A press with no other button held, or a move with none, comes after a release this filter did not
        // see: the cut gesture is over and this one is new.
        if (m_held == Qt::NoButton ? event->type() != QEvent::MouseButtonRelease
                                   : event->type() == QEvent::MouseButtonPress && m_held == mouse->button()) {
            m_cut = false;
            break;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // The release goes through, so that widgets end their press; the gesture is over once all are up.
            if (m_held == Qt::NoButton)
                m_cut = false;
            break;
        }
        return true;
    }
    case QEvent::Wheel:
        return m_cut && watched->isWidgetType();
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
