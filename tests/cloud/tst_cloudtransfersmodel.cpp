#include "osspeer.h"

#include "cloud/cloudaccess.h"
#include "cloud/cloudtransfers.h"
#include "cloud/cloudtransfersmodel.h"
#include "shell/messages.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using State = CloudTransfers::State;
using Model = CloudTransfersModel;

// The transfers as rows, against the signature-checking local peer: a 1,000-file download folds into the
// summary, failures keep their rows until cleared, a job's row is found by its id after rows before it left,
// and what the jobs report reaches the views once per update interval.
class TestCloudTransfersModel : public QObject {
    Q_OBJECT
    OssPeer m_peer;
    Messages m_messages;

    CloudAccess access() const {
        CloudAccess a;
        a.credentials = {OssPeer::accessId(), OssPeer::accessSecret(), QString()};
        a.settings.endpoint = m_peer.pathStyleEndpoint();
        a.settings.bucket = QStringLiteral("zeltrix");
        a.settings.pathStyle = true;
        return a;
    }
    static bool allEnded(const CloudTransfers &t) {
        return std::all_of(t.jobs().begin(), t.jobs().end(),
                           [](const CloudTransfers::Job &j) { return CloudTransfers::isFinished(j.state); });
    }
    // Every row's job is where the index says, in the order the jobs were made.
    static bool consistent(const Model &m) {
        for (int row = 0; row < m.rowCount(); ++row) {
            if (m.rowOfJob(m.jobId(row)) != row || (row > 0 && m.jobId(row - 1) >= m.jobId(row)))
                return false;
            if (m.index(row, Model::ColName).data(Model::JobIdRole).toInt() != m.jobId(row))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        m_messages.setLanguage(Messages::English, false);
        QString why;
        if (!m_peer.start(&why))
            QSKIP(qPrintable(why));
    }
    void init() {
        m_peer.reset();
        m_peer.seed("zeltrix", {});
    }

    void folderDownloadFoldsIntoTheSummary() {
        QStringList keys;
        for (int i = 0; i < 1000; ++i)
            keys << QStringLiteral("Private/bob/big/part-%1.tox").arg(i, 4, 10, QLatin1Char('0'));
        m_peer.seed("zeltrix", keys);
        m_peer.failKey(403, 1, "GET", keys.at(500));
        CloudTransfers t(m_messages);
        t.setAccess(access());
        Model m(t, m_messages);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        bool ok = true;
        const auto check = [&] { ok = ok && consistent(m); };
        connect(&m, &QAbstractItemModel::rowsInserted, this, check);
        connect(&m, &QAbstractItemModel::rowsRemoved, this, check);
        connect(&m, &QAbstractItemModel::dataChanged, this, check);
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);

        QTemporaryDir dir;
        qint64 bytes = 0;
        for (const QString &key : keys) {
            t.DownloadCloudFile("zeltrix", key, dir.filePath(key));
            bytes += key.toUtf8().size(); // each object holds its own key
        }
        QCOMPARE(m.rowCount(), 0); // not before the next update
        QTRY_VERIFY_WITH_TIMEOUT(allEnded(t), 120000);
        m.flush();
        QVERIFY(ok);
        QCOMPARE(inserted.size(), 1); // the rows came in one go (less those that ended before they were shown)

        // The failed job keeps its row and its reason; the rest are figures.
        QCOMPARE(m.rowCount(), 1);
        const int failed = m.jobId(0);
        QCOMPARE(t.job(failed)->RemoteFile, keys.at(500));
        QCOMPARE(m.index(0, Model::ColState).data(Model::StateRole).toInt(), int(State::Failed));
        QVERIFY(m.index(0, Model::ColState).data().toString().contains("403"));
        QVERIFY(!m.index(0, Model::ColCancel).data(Model::CanCancelRole).toBool());
        QCOMPARE(m.summary().done, 999);
        QCOMPARE(m.summary().failed, 1);
        QCOMPARE(m.summary().cancelled, 0);
        QCOMPARE(m.summary().doneBytes, bytes - keys.at(500).toUtf8().size());
        QVERIFY(m.summaryText().contains("999"));

        QSignalSpy summary(&m, &Model::summaryChanged);
        m.clearFinished();
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(m.summary().isEmpty());
        QVERIFY(t.jobs().isEmpty()); // the ended jobs are forgotten, not only hidden
        QCOMPARE(t.job(failed), nullptr);
        QCOMPARE(summary.size(), 1);
    }

    void rowsFollowTheirJobs() {
        QStringList keys;
        for (int i = 0; i < 8; ++i)
            keys << QStringLiteral("Private/bob/s%1.tox").arg(i);
        m_peer.seed("zeltrix", keys);
        for (const QString &k : keys)
            m_peer.slow(k, 1, 200); // 18 bytes: a few seconds each
        CloudTransfers t(m_messages);
        t.setAccess(access());
        Model m(t, m_messages);
        m.setUpdateInterval(3600 * 1000); // only flush() hands changes on
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTemporaryDir dir;
        QList<int> ids;
        for (const QString &k : keys)
            ids << t.DownloadCloudFile("zeltrix", k, dir.filePath(k));
        m.flush();
        QCOMPARE(m.rowCount(), 8);

        // Progress gathers until the next update, then reaches the views as one change.
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        QSignalSpy reported(&t, &CloudTransfers::jobChanged);
        QTRY_VERIFY(reported.size() >= 8);
        QCOMPARE(changed.size(), 0);
        m.flush();
        QCOMPARE(changed.size(), 1);
        QVERIFY(m.index(m.rowOfJob(ids[0]), Model::ColProgress).data(Model::DoneRole).toLongLong() > 0);

        // Cancelled jobs leave the rows (a waiting one and a running one); the others keep finding theirs.
        t.cancel(ids[6]);
        t.cancel(ids[1]);
        QTRY_COMPARE(t.job(ids[1])->state, State::Cancelled);
        m.flush();
        QCOMPARE(m.rowOfJob(ids[1]), -1);
        QCOMPARE(m.rowOfJob(ids[6]), -1);
        QCOMPARE(m.summary().cancelled, 2);
        QVERIFY(consistent(m));
        for (int id : ids) {
            const int row = m.rowOfJob(id);
            const State state = t.job(id)->state;
            if (state == State::Cancelled || state == State::Done) // folded into the summary
                QCOMPARE(row, -1);
            else
                QCOMPARE(m.index(row, Model::ColName).data().toString(), "↓ " + t.job(id)->name());
        }
        QCOMPARE(m.rowCount(), 8 - m.summary().cancelled - m.summary().done);
        t.shutDown();
    }
};

QTEST_GUILESS_MAIN(TestCloudTransfersModel)
#include "tst_cloudtransfersmodel.moc"
