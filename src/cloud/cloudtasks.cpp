#include "cloud/cloudtasks.h"

#include "cloud/cloudlog.h"
#include "shell/mythread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

void CloudTasks::Link::report(const std::function<void()> &fn) {
    TMyThread::Synchronize([this, &fn] {
        if (m_owner)
            fn();
    });
}

void CloudTasks::Link::post(std::function<void()> fn) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The queued call holds the link, so the check below is safe even after the task ended.
    QMetaObject::invokeMethod(
        app,
        [self = shared_from_this(), fn = std::move(fn)] {
            if (self->m_owner)
                fn();
        },
        Qt::QueuedConnection);
}

CloudTasks::~CloudTasks() {
    shutDown();
}

CloudTasks::LinkPtr CloudTasks::start(Work work) {
    // Threads that ended are gone (they delete themselves); forget their entries.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.thread; }),
                    m_entries.end());
    auto link = std::make_shared<Link>();
    link->m_owner = this;
    TMyThread *thread = RunThreadFunObj(
        [link, work = std::move(work)](TMyThread *, QObject *&) {
            try {
                work(*link);
            } catch (const std::exception &e) {
                qCWarning(lcCloud) << "a cloud task failed:" << e.what();
            } catch (...) {
                qCWarning(lcCloud) << "a cloud task failed";
            }
            return 1;
        },
        nullptr);
    if (!thread) {
        link->m_owner = nullptr;
        return nullptr;
    }
    m_entries.append({link, thread});
    return link;
}

void CloudTasks::shutDown() {
    for (Entry &e : m_entries) {
        e.link->m_owner = nullptr;
        e.link->cancel();
    }
    for (Entry &e : m_entries) {
        // A task may be blocked in its synchronise call: serve those calls (they are dropped) while waiting.
        while (e.thread && !e.thread->wait(QDeadlineTimer(20)))
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        delete e.thread.data(); // ended; its own deferred deletion would come too late
    }
    m_entries.clear();
}
