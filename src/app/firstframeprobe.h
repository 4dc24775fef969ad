#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

// For the start-up bench: "shown" goes to standard output once the window's first frame is drawn. The
// expose event draws it, so the line follows it through the event queue. Install it on the window handle.
// With ZELTRIX_STARTUP_PROBE=quit the program ends there (for instruction counts under callgrind).
class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                if (qgetenv("ZELTRIX_STARTUP_PROBE") == "quit")
                    QCoreApplication::quit();
            });
        }
        return false;
    }
};
