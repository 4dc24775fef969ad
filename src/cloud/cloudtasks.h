#pragma once

#include <QAtomicInt>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class TMyThread;

// Background tasks of the cloud tab and its transfers, each on a TMyThread of its own with its own client.
// A task reaches the user-interface thread only through its link, which drops every report once the owner is
// gone. The owner's destructor cancels all tasks and waits for their threads while it serves their pending
// synchronise calls, so a closing window neither deadlocks nor receives a report.
class CloudTasks {
public:
    class Link : public std::enable_shared_from_this<Link> {
    public:
        bool isCancelled() const { return m_cancelled.loadAcquire() != 0; }
        void cancel() { m_cancelled.storeRelease(1); }
        // Runs fn on the user-interface thread and waits for it; nothing once the owner is gone.
        void report(const std::function<void()> &fn);
        // Queues fn for the user-interface thread without waiting (progress); dropped once the owner is gone.
        void post(std::function<void()> fn);

    private:
        friend class CloudTasks;
        QAtomicInt m_cancelled{0};
        CloudTasks *m_owner = nullptr; // read and written on the user-interface thread only
    };
    using LinkPtr = std::shared_ptr<Link>;
    using Work = std::function<void(Link &link)>;

    CloudTasks() = default;
    ~CloudTasks();
    CloudTasks(const CloudTasks &) = delete;
    CloudTasks &operator=(const CloudTasks &) = delete;

    // Starts work on a thread of its own; nullptr when the thread could not be started.
    LinkPtr start(Work work);
    // Cancels every task, drops their reports and waits for their threads to end.
    void shutDown();

private:
    struct Entry {
        LinkPtr link;
        QPointer<TMyThread> thread;
    };
    QList<Entry> m_entries;
};
