#pragma once

#include "cloud/cloudaccess.h"
#include "cloud/cloudreasons.h"
#include "cloud/cloudtasks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Messages;

// The transfers of the cloud tab: uploads and downloads as jobs, at most kMaxRunning of them at once, the
// rest waiting in order. Each running job has a background task with its own client; two jobs never write the
// same local file at once (a second one waits). Every job ends as done, failed (with the reason) or cancelled.
class CloudTransfers : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 4;
    enum class Kind { Upload, Download };
    enum class State { Waiting, Running, Done, Failed, Cancelled };

    struct Job {
        int id = 0;
        Kind kind = Kind::Download;
        QString bucket;
        QString RemoteFile; // the object key
        QString LocalFile;  // the full local path
        qint64 done = 0;
        qint64 total = -1; // -1 until known
        State state = State::Waiting;
        QString reason; // why it failed, for the user

        QString name() const; // the key's last part
    };

    CloudTransfers(const Messages &messages, QObject *parent = nullptr);
    ~CloudTransfers() override;

    void setAccess(const CloudAccess &access) { m_access = access; }

    // Both return the job's id.
    int UploadCloudFile(const QString &bucket, const QString &localFile, const QString &key);
    int DownloadCloudFile(const QString &bucket, const QString &key, const QString &localFile);
    // A waiting job is dropped at once; a running one is stopped and then reported as cancelled.
    void cancel(int id);
    // Cancels everything and waits for the running tasks; no report follows.
    void shutDown();

    const QList<Job> &jobs() const { return m_jobs; }
    const Job *job(int id) const;
    int runningCount() const { return m_running; }
    // Forgets the jobs that ended (done, failed, cancelled); waiting and running ones stay.
    void clearFinished();
    static bool isFinished(State s) { return s == State::Done || s == State::Failed || s == State::Cancelled; }

Q_SIGNALS:
    void jobAdded(int id);
    void jobChanged(int id);
    // After a job ended (done, failed or cancelled).
    void jobFinished(int id, bool ok);

private:
    // What a task found; turned into text on the user-interface thread.
    struct Outcome {
        bool ok = false;
        CloudFailure failure;
    };
    int add(Kind kind, const QString &bucket, const QString &key, const QString &localFile);
    Job *find(int id);
    void startWaiting();
    void startJob(Job &job);
    void finish(int id, const Outcome &outcome);
    // UploadThreadFun / DownloadThreadFun: the body of one job's task, on its own thread.
    static Outcome runJob(const CloudAccess &access, const Job &job, CloudTasks::Link &link,
                          const std::function<void(qint64, qint64)> &progress);

    const Messages &m_messages;
    CloudAccess m_access;
    QList<Job> m_jobs;
    QHash<int, qsizetype> m_index;           // job id -> its place in m_jobs
    qsizetype m_firstWaiting = 0;            // no job before this one waits
    int m_running = 0;                       // jobs in State::Running
    QHash<QString, int> m_writing;           // cleaned local path -> running downloads into it
    QHash<int, CloudTasks::LinkPtr> m_links; // running jobs
    int m_nextId = 1;
    CloudTasks m_tasks;
};
