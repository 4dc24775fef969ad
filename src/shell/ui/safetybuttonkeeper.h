#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Keeps the window's stop button within reach in every state. The button becomes a direct child of the
// window, so that freezing the work area (a prompt, a download) leaves it enabled; it stays where its panel
// places it (the panel still moves it in its own coordinates, which are mapped onto the window) and in
// front of every other child of the window (prompt, floating panels, overlays). Esc pressed anywhere in the
// window, and not taken by the widget that has the focus, clicks it.
class SafetyButtonKeeper : public QObject {
    Q_OBJECT
public:
    // button: placed by its parent at construction (the anchor); window: where it is lifted to.
    SafetyButtonKeeper(QWidget *window, QAbstractButton *button);

    QAbstractButton *button() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *child);
    void place();
    void lift();

    QWidget *m_window;
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_anchor; // the widget whose coordinates the panel places the button in
    QPoint m_anchorPos;         // the place the panel gave, in the anchor's coordinates
    bool m_placing = false;
};
