/*
 * Keeps a growing pool of threads, each with a context object living on it and a client created
 * there on its first job. run posts one job to each of the first count contexts, then spins a
 * local event loop on the calling thread until a counter of unfinished jobs reaches zero. The
 * destructor tears each client down on its own thread before stopping that thread.
 */
#include "cloud/oss/osspartworkers.h"

#include "cloud/oss/alioss.h"

#include <QEventLoop>
#include <QObject>
#include <QThread>

struct OssPartWorkers::Worker {
    QThread thread;
    QObject *context = nullptr;      // lives on thread; jobs are posted to it
    std::unique_ptr<TAliOss> client; // used and destroyed on thread only
};

OssPartWorkers::OssPartWorkers(const TAliOss &owner) : m_owner(owner) {}

OssPartWorkers::~OssPartWorkers() {
    for (Worker *w : m_workers) {
        // The client (and its network manager) and the context go on their own thread, then the thread ends.
        QMetaObject::invokeMethod(
            w->context,
            [w] {
                w->client.reset();
                w->context->deleteLater();
            },
            Qt::BlockingQueuedConnection);
        w->thread.quit();
        w->thread.wait();
        delete w;
    }
}

void OssPartWorkers::run(int count, const std::function<void(TAliOss &client)> &job) {
    // Threads are only added, never removed, so a later call with a smaller count reuses the first
    // threads.
    while (m_workers.size() < count) {
        auto *w = new Worker;
        w->context = new QObject;
        w->context->moveToThread(&w->thread);
        w->thread.start();
        m_workers << w;
    }
    QEventLoop loop;
    int running = count;
    for (int i = 0; i < count; ++i) {
        Worker *w = m_workers[i];
        // Capturing job, loop and running by reference holds because run does not return until
        // every posted job has reported back.
        QMetaObject::invokeMethod(
            w->context,
            [this, w, &job, &loop, &running] {
                if (!w->client)
                    w->client = std::make_unique<TAliOss>(m_owner, TAliOss::WorkerTag{});
                w->client->AdoptSettings(m_owner);
                job(*w->client);
                // The counter is decremented by a call queued to the loop's thread, so only the
                // calling thread ever touches it and it needs no atomic.
                QMetaObject::invokeMethod(
                    &loop,
                    [&loop, &running] {
                        if (--running == 0)
                            loop.quit();
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
