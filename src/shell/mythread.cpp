/*
 * Runs a task function over and over on its own QThread until the task asks to finish or the
 * thread is terminated, then schedules the thread's own deletion. Terminate only sets a flag that
 * the loop checks between calls. A task that answers 2 parks the loop on m_resumed under m_mutex
 * until Resume sets m_wake. Resume has a second job: it starts a thread that was never started.
 * Synchronize is separate from the loop; it lets a task run a callable on another object's thread
 * and wait for it.
 */
#include "shell/mythread.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcThread, "zeltrix.thread")
}

TMyThread::TMyThread(TThreadFun aThreadFun) : FIsObjFun(false), FThreadFun(aThreadFun) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TMyThread::TMyThread(TThreadFunObject aThreadFunObj) : FIsObjFun(true), FThreadFunObj(std::move(aThreadFunObj)) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Terminate is followed by Resume so that a loop parked after answering 2 wakes up, sees the flag
// and exits. Without Resume, wait() would block forever on a suspended thread.
TMyThread::~TMyThread() {
    if (isRunning()) {
        Terminate();
        Resume();
        wait();
    }
}

void TMyThread::Resume() {
    if (!isRunning() && !isFinished()) {
        start();
        return;
    }
    // m_wake is set under the mutex and the loop tests it before waiting, so a wake that arrives
    // before the loop parks is kept rather than lost.
    QMutexLocker lock(&m_mutex);
    m_wake = true;
    m_resumed.wakeAll();
}

int TMyThread::callTask() {
    if (FIsObjFun)
        return FThreadFunObj ? FThreadFunObj(this, FData) : 1;
    return FThreadFun ? FThreadFun(this, FData) : 1;
}

void TMyThread::run() {
    while (!Terminated()) {
        int code = 1;
        try {
            code = callTask();
        } catch (...) {
            qCWarning(lcThread) << "a background task raised; its thread ends";
            break;
        }
        if (code == 0) {
            QThread::yieldCurrentThread();
        } else if (code == 2) {
            // This check runs before parking, so a Terminate that came during the call ends the
            // loop here and does not leave the thread asleep.
            if (Terminated())
                break;
            QMutexLocker lock(&m_mutex);
            m_suspended.storeRelease(1);
            while (!m_wake)
                m_resumed.wait(&m_mutex);
            m_wake = false;
            m_suspended.storeRelease(0);
        } else {
            Terminate();
        }
    }
}

void TMyThread::Synchronize(const std::function<void()> &method, QObject *context) {
    QObject *target = context ? context : QCoreApplication::instance();
    if (!target || target->thread() == QThread::currentThread()) {
        method();
        return;
    }
    QMetaObject::invokeMethod(target, method, Qt::BlockingQueuedConnection);
}

namespace {
template <typename Fun> TMyThread *runThread(Fun fun, QObject *data) {
    try {
        auto *t = new TMyThread(std::move(fun));
        t->SetData(data);
        t->Resume();
        return t;
    } catch (...) {
        return nullptr;
    }
}
} // namespace

TMyThread *RunThreadFun(TThreadFun aThreadFun, QObject *aData) {
    return runThread(aThreadFun, aData);
}

TMyThread *RunThreadFunObj(TThreadFunObject aThreadFunObj, QObject *aData) {
    return runThread(std::move(aThreadFunObj), aData);
}
