#pragma once

#include <QAtomicInt>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <functional>

class TMyThread;

// A task: called in a loop on its own thread with the thread and its data slot. It answers 0 to be called
// again, 2 to suspend the thread until Resume(), anything else to finish.
using TThreadFun = int (*)(TMyThread *Sender, QObject *&Data);
using TThreadFunObject = std::function<int(TMyThread *Sender, QObject *&Data)>;

// The general background task thread. It is created suspended, runs its task until the task finishes or the
// thread is told to terminate, and then deletes itself (from the thread that created it, once control is back
// in that thread's event loop). The data object belongs to the task; the thread never releases it.
class TMyThread : public QThread {
    Q_OBJECT
public:
    explicit TMyThread(TThreadFun aThreadFun);
    explicit TMyThread(TThreadFunObject aThreadFunObj);
    ~TMyThread() override;

    QObject *Data() const { return FData; }
    void SetData(QObject *data) { FData = data; }
    TThreadFun ThreadFun() const { return FThreadFun; }
    void SetThreadFun(TThreadFun fun) { FThreadFun = fun; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Starts a thread created suspended, or wakes one that its task suspended.
    void Resume();
    // Asks the loop to end after the task's current call.
    void Terminate() { m_terminated.storeRelease(1); }
    bool Terminated() const { return m_terminated.loadAcquire() != 0; }
    bool Suspended() const { return m_suspended.loadAcquire() != 0; }

    // Runs method on the thread of context (by default the application's, the user-interface thread) and
    // returns when it has returned. Called from a task; runs at once when already on that thread.
    static void Synchronize(const std::function<void()> &method, QObject *context = nullptr);

protected:
    void run() override;

private:
    int callTask();

    QObject *FData = nullptr;
    int FTag = 0;
    bool FIsObjFun = false;
    TThreadFun FThreadFun = nullptr;
    TThreadFunObject FThreadFunObj;

    QAtomicInt m_terminated{0};
    QAtomicInt m_suspended{0};
    QMutex m_mutex;
    QWaitCondition m_resumed;
    bool m_wake = false;
};

// Create, hand over the data and start in one call; nullptr (and no exception) when that fails.
TMyThread *RunThreadFun(TThreadFun aThreadFun, QObject *aData);
TMyThread *RunThreadFunObj(TThreadFunObject aThreadFunObj, QObject *aData);
