#pragma once

#include <QTimer>

// A single-shot timer with an object name, so that tests find it and shorten it.
inline QTimer *makeTimer(QObject *parent, const char *name, int ms) {
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    t->setSingleShot(true);
    return t;
}
