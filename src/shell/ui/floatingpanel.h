#pragma once

#include <QFrame>
#include <QList>
#include <QPair>

class AppSettings;

// A panel that floats over the window's work area (settings, gamepad, remote, tilt): a click anywhere on it,
// its controls included, brings it in front of the other panels; it first opens inside the work area; and a
// settings write that fails is reported, not ignored.
class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    explicit FloatingPanel(QWidget *window);

    // Shows the panel in front of its siblings at `at`; without a place, at the place it had, or the first time
    // centred in the window's work area (below the menu and tool bars).
    void bringToFront(const QPoint *at = nullptr);
    // Where a panel of this size opens inside the work area of window.
    static QPoint placeInWorkArea(const QWidget *window, const QSize &size);

Q_SIGNALS:
    // A settings write failed; message says which file and why. The handler that wrote has stopped.
    void writeFailed(const QString &message);
    // A command was not sent: messageKey names why, argument fills its %1 (a key's name).
    void refused(const QString &messageKey, const QString &argument);

protected:
    // The answer of a settings setter: on failure emits writeFailed with the settings' reason and answers false.
    bool kept(const AppSettings &settings, bool saved);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void watch(QObject *object);
    bool m_placed = false;
};
