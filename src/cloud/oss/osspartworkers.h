#pragma once

#include <QList>

#include <functional>
#include <memory>

class QObject;
class QThread;
class TAliOss;

// The threads that send the parts of a multipart upload side by side. They live as long as their client, so
// their connections stay open from one upload to the next. Each thread keeps a client of its own (created and
// destroyed on that thread) that takes the owner's settings before every job.
class OssPartWorkers {
public:
    explicit OssPartWorkers(const TAliOss &owner);
    ~OssPartWorkers();
    OssPartWorkers(const OssPartWorkers &) = delete;
    OssPartWorkers &operator=(const OssPartWorkers &) = delete;

    // Runs job on count threads at once, each with its thread's client, and returns when every job has returned.
    // The calling thread runs an event loop meanwhile (so a cancel reaches the requests).
    void run(int count, const std::function<void(TAliOss &client)> &job);

private:
    struct Worker;
    const TAliOss &m_owner;
    QList<Worker *> m_workers;
};
