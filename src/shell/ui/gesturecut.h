#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Ends the mouse gesture under way when STOP is pressed (by Esc while a button is held): a slider held on its
// groove stops repeating, a slider's handle and a pressed button let go without a value or a click, and until
// every mouse button is up no move or press reaches a widget of the window. A widget that acts on the release
// (the motion view's drag) drops its own gesture on STOP. A STOP clicked with the mouse cuts nothing: no button
// is held when the click arrives.
class GestureCut : public QObject {
    Q_OBJECT
public:
    explicit GestureCut(QWidget *window);
    ~GestureCut() override;

    bool isCut() const { return m_cut; }

public Q_SLOTS:
    void cut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Qt::MouseButtons m_held;       // the buttons down, as the last mouse event told
    QPointer<QWidget> m_pressedOn; // the widget the last press reached first
    bool m_cut = false;
};
