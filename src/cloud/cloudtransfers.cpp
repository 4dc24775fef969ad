/*
 * Runs the transfer queue on the user-interface thread. add() appends a job and records its
 * position by id, then startWaiting() starts waiting jobs in list order while fewer than
 * kMaxRunning run. startJob() marks a job running, counts a download's target path in m_writing
 * and hands a copy of the job to a CloudTasks task, which runs runJob() on its own thread.
 * Progress comes back as coalesced queued calls, and the end comes through the link's report into
 * finish(), which releases the counters, sets the final state, signals and starts the next waiting
 * jobs.
 */
#include "cloud/cloudtransfers.h"

#include "cloud/cloudlog.h"
#include "cloud/cloudnames.h"
#include "cloud/cloudreasons.h"
#include "cloud/oss/aliossfilesystem.h"
#include "shell/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

QString CloudTransfers::Job::name() const {
    return CloudNames::lastPart(RemoteFile);
}

CloudTransfers::CloudTransfers(const Messages &messages, QObject *parent) : QObject(parent), m_messages(messages) {}

CloudTransfers::~CloudTransfers() {
    shutDown();
}

// Waiting jobs become cancelled without any signal. Running ones keep State::Running, because
// m_tasks.shutDown() drops the reports that would have called finish().
void CloudTransfers::shutDown() {
    for (Job &j : m_jobs)
        if (j.state == State::Waiting)
            j.state = State::Cancelled;
    m_tasks.shutDown();
    m_links.clear();
}

int CloudTransfers::UploadCloudFile(const QString &bucket, const QString &localFile, const QString &key) {
    return add(Kind::Upload, bucket, key, localFile);
}

int CloudTransfers::DownloadCloudFile(const QString &bucket, const QString &key, const QString &localFile) {
    return add(Kind::Download, bucket, key, localFile);
}

int CloudTransfers::add(Kind kind, const QString &bucket, const QString &key, const QString &localFile) {
    Job job;
    job.id = m_nextId++;
    job.kind = kind;
    job.bucket = bucket;
    job.RemoteFile = key;
    job.LocalFile = localFile;
    // An upload's total is fixed here from the local file's size. A download's total stays -1
    // until its progress carries one.
    if (kind == Kind::Upload)
        job.total = QFileInfo(localFile).size();
    // The index gets the position the job is about to take, which is the list's size before the
    // append.
    m_index.insert(job.id, m_jobs.size());
    m_jobs.append(job);
    Q_EMIT jobAdded(job.id);
    startWaiting();
    return job.id;
}

CloudTransfers::Job *CloudTransfers::find(int id) {
    const auto it = m_index.constFind(id);
    // The pointer points into m_jobs and stays valid only until the list next changes, as in add()
    // or clearFinished().
    return it == m_index.cend() ? nullptr : &m_jobs[*it];
}

const CloudTransfers::Job *CloudTransfers::job(int id) const {
    const auto it = m_index.constFind(id);
    return it == m_index.cend() ? nullptr : &m_jobs.at(*it);
}

void CloudTransfers::clearFinished() {
    m_jobs.removeIf([](const Job &j) { return isFinished(j.state); });
    // Removing jobs shifts positions, so the index is rebuilt and the waiting scan starts again
    // from the front.
    m_index.clear();
    for (qsizetype i = 0; i < m_jobs.size(); ++i)
        m_index.insert(m_jobs.at(i).id, i);
    m_firstWaiting = 0;
}

void CloudTransfers::cancel(int id) {
    Job *j = find(id);
    if (!j)
        return;
    if (j->state == State::Waiting) {
        j->state = State::Cancelled;
        Q_EMIT jobChanged(id);
        Q_EMIT jobFinished(id, false);
    } else if (j->state == State::Running) {
        // A running job only gets its cancel flag set; its request stops and finish() marks it
        // cancelled and signals later. Jobs that already ended, and unknown ids, are left alone.
        if (const auto link = m_links.value(id))
            link->cancel(); // the task ends its request and reports
    }
}

void CloudTransfers::startWaiting() {
    // Jobs start in order: everything before the first waiting one has started already.
    while (m_firstWaiting < m_jobs.size() && m_jobs.at(m_firstWaiting).state != State::Waiting)
        ++m_firstWaiting;
    // The loop stops once kMaxRunning jobs run. A download held back by a busy local path stays
    // waiting while later jobs in the list may still start, so jobs need not start in list order.
    for (qsizetype i = m_firstWaiting; i < m_jobs.size() && m_running < kMaxRunning; ++i) {
        Job &j = m_jobs[i];
        // A download waits while another job writes the same local file.
        if (j.state == State::Waiting &&
            !(j.kind == Kind::Download && m_writing.contains(QDir::cleanPath(j.LocalFile))))
            startJob(j);
    }
}

void CloudTransfers::startJob(Job &job) {
    job.state = State::Running;
    ++m_running;
    if (job.kind == Kind::Download)
        ++m_writing[QDir::cleanPath(job.LocalFile)];
    const int id = job.id;
    // The task gets copies of the job and of the access, so the worker thread never reads m_jobs
    // or m_access, which change on this thread.
    const Job order = job;
    const CloudAccess access = m_access;
    // Progress goes out as a queued call; a new one only once the last was taken.
    struct Progress {
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{-1};
        QAtomicInt queued{0};
    };
    // Shared by the worker's callback and the queued call, so it lives until whichever of them
    // ends last.
    auto progress = std::make_shared<Progress>();
    const CloudTasks::LinkPtr link = m_tasks.start([this, id, order, access, progress](CloudTasks::Link &l) {
        const auto onProgress = [this, id, progress, &l](qint64 done, qint64 total) {
            progress->done = done;
            progress->total = total;
            // Only one queued call is pending at a time. A callback that finds the flag set only
            // leaves its figures for the pending call to read; for example, 500 callbacks between
            // two turns of the event loop cause one update with the latest figures.
            if (!progress->queued.testAndSetOrdered(0, 1))
                return;
            l.post([this, id, progress] {
                // Cleared before the figures are read, so a callback arriving during this call
                // queues a new update instead of being lost.
                progress->queued.storeRelease(0);
                Job *j = find(id);
                // Progress that arrives after the job ended, or after the job was cleared, is
                // ignored.
                if (!j || j->state != State::Running)
                    return;
                j->done = progress->done;
                // An upload's total is its file's size, whatever the request under way carries.
                if (progress->total > 0 && j->kind == Kind::Download)
                    j->total = progress->total;
                // For example, done 5,000 with a total of 4,096 is shown as 4,096.
                if (j->total >= 0)
                    j->done = qMin(j->done, j->total);
                Q_EMIT jobChanged(id);
            });
        };
        const Outcome outcome = runJob(access, order, l, onProgress);
        // report() runs finish() on the user-interface thread; once the owner has shut down, it
        // does nothing.
        l.report([this, id, outcome] { finish(id, outcome); });
    });
    // The thread could not start. The job ends at once as a failure of kind NotStarted, and
    // finish() also frees its running slot and path count.
    if (!link) {
        Outcome o;
        o.failure.kind = CloudFailure::Kind::NotStarted;
        finish(id, o);
        return;
    }
    m_links.insert(id, link);
    Q_EMIT jobChanged(id);
}

CloudTransfers::Outcome CloudTransfers::runJob(const CloudAccess &access, const Job &job, CloudTasks::Link &link,
                                               const std::function<void(qint64, qint64)> &progress) {
    Outcome o;
    o.failure = CloudFailure::ofAccess(access);
    if (o.failure.kind != CloudFailure::Kind::None)
        return o;
    // Each job opens its own file system from the access, so running jobs share no client.
    std::unique_ptr<TAliOssFileSystem> fs = OpenCloudFileSystem(access);
    if (!fs) {
        o.failure.kind = CloudFailure::Kind::NoAccount;
        return o;
    }
    fs->ChangeVolumn(job.bucket);
    // The watch lets the client stop a request once the link is cancelled and passes the request's
    // progress to the callback.
    fs->oss().SetTransferWatch({[&link] { return link.isCancelled(); }, progress});
    if (job.kind == Kind::Upload) {
        // Opening the file first reports an unreadable local file as LocalRead with its path,
        // rather than as a failed request.
        QFile probe(job.LocalFile);
        if (!probe.open(QIODevice::ReadOnly)) {
            o.failure.kind = CloudFailure::Kind::LocalRead;
            o.failure.detail = job.LocalFile;
            return o;
        }
        probe.close();
        o.ok = fs->UploadFile(job.LocalFile, job.RemoteFile);
    } else {
        o.ok = fs->DownloadFile(job.RemoteFile, job.LocalFile);
    }
    if (!o.ok) {
        o.failure = CloudFailure::ofFileSystem(*fs);
        // A request stopped by cancelling is reported as cancelled, whatever error the file system
        // recorded.
        if (link.isCancelled())
            o.failure.kind = CloudFailure::Kind::Cancelled;
    }
    return o;
}

void CloudTransfers::finish(int id, const Outcome &o) {
    m_links.remove(id);
    Job *j = find(id);
    if (!j)
        return;
    if (j->state == State::Running) {
        --m_running;
        if (j->kind == Kind::Download) {
            const QString target = QDir::cleanPath(j->LocalFile);
            // The count is kept per cleaned path. At zero the entry is removed, so a waiting
            // download into the same file can start in the startWaiting() call below.
            if (--m_writing[target] <= 0)
                m_writing.remove(target);
        }
    }
    if (o.ok) {
        j->state = State::Done;
        if (j->total >= 0)
            j->done = j->total;
    } else if (o.failure.kind == CloudFailure::Kind::Cancelled) {
        j->state = State::Cancelled;
    } else {
        j->state = State::Failed;
        if (j->kind == Kind::Download) {
            j->done = 0; // nothing of it was kept
            j->total = -1;
        }
        // The reason text is built here, on the user-interface thread, from the failure the task
        // found.
        j->reason = CloudFailureReason(m_messages, o.failure);
    }
    qCDebug(lcCloud) << "transfer" << id << "ended in state" << int(j->state);
    Q_EMIT jobChanged(id);
    Q_EMIT jobFinished(id, o.ok);
    startWaiting();
}
