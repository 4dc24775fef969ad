/*
 * Exercises the result-code protocol of threads started by RunThreadFun and RunThreadFunObj. The
 * task runs on a worker thread and is called again while it returns 0, suspends on 2 until Resume,
 * and ends on codes such as 1, 7 or -1, after which the thread object deletes itself, as the
 * QPointer checks observe. Terminate overrides the returned code. The task may delete its
 * QObject*& slot and clear it. Synchronize blocks the worker until a callable has run on the UI
 * thread, and a thrown exception ends the thread without reaching the test.
 */
#include "shell/mythread.h"

#include <QtTest>

#include <atomic>

namespace {
// Atomic because the tasks write them on the worker thread while the test thread reads them.
std::atomic<int> g_calls{0};
std::atomic<bool> g_sawEmptySlot{false};

int runOnce(TMyThread *, QObject *&) {
    ++g_calls;
    return 1;
}

// Releases its data object and clears the slot, as the cloud jobs do; copes with an empty slot.
int releaseData(TMyThread *, QObject *&data) {
    // Records whether the slot was empty before deleting it; deleting nullptr does nothing, so the
    // same task serves both cases.
    g_sawEmptySlot = data == nullptr;
    delete data;
    data = nullptr;
    return 1;
}
} // namespace

class TestMyThread : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function, so each starts with a zero count.
    void init() { g_calls = 0; }
    void resultCodes_data();
    void resultCodes();
    void taskRunsOnceAndThreadDeletesItself();
    void zeroLoopsUntilTerminated();
    void suspendsOnTwoUntilResumed();
    void terminateWinsOverTheResult();
    void dataSlotBelongsToTheTask();
    void synchronizeRunsOnTheUiThreadAndWaits();
    void exceptionEndsTheThreadQuietly();
};

void TestMyThread::resultCodes_data() {
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("calls");
    QTest::newRow("1 finishes") << QList<int>{1} << 1;
    // codes.value(n, 1) returns 1 past the end of the list. {0,0,0,7} runs four calls and ends on
    // 7; {0,-1,0} ends after two calls on -1, so the last 0 is never used.
    QTest::newRow("0 repeats") << QList<int>{0, 0, 0, 7} << 4;
    QTest::newRow("negative finishes") << QList<int>{0, -1, 0} << 2;
}

void TestMyThread::resultCodes() {
    QFETCH(QList<int>, codes);
    QFETCH(int, calls);
    std::atomic<int> n{0};
    // The lambda captures codes and n by reference; this stays valid because QTRY_VERIFY waits
    // until the thread object is gone.
    TMyThread *t = RunThreadFunObj([&](TMyThread *, QObject *&) { return codes.value(n++, 1); }, nullptr);
    QVERIFY(t);
    QPointer<TMyThread> alive(t);
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(n.load(), calls);
}

void TestMyThread::taskRunsOnceAndThreadDeletesItself() {
    TMyThread *t = RunThreadFun(runOnce, nullptr);
    QVERIFY(t);
    QCOMPARE(t->Tag(), 0);
    QPointer<TMyThread> alive(t);
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(g_calls.load(), 1);
}

void TestMyThread::zeroLoopsUntilTerminated() {
    std::atomic<int> n{0};
    TMyThread *t = RunThreadFunObj(
        [&](TMyThread *, QObject *&) {
            ++n;
            return 0;
        },
        nullptr);
    QPointer<TMyThread> alive(t);
    // More than 100 calls show that 0 keeps repeating with no outside help.
    QTRY_VERIFY(n.load() > 100);
    t->Terminate();
    QTRY_VERIFY(alive.isNull());
}

void TestMyThread::suspendsOnTwoUntilResumed() {
    std::atomic<int> n{0};
    TMyThread *t = RunThreadFunObj([&](TMyThread *, QObject *&) { return ++n == 1 ? 2 : 1; }, nullptr);
    QPointer<TMyThread> alive(t);
    // The first call returns 2 and suspends the thread. The count stays at 1 until Resume, and
    // then the second call returns 1 and ends it.
    QTRY_VERIFY(t->Suspended());
    QCOMPARE(n.load(), 1);
    QVERIFY(!alive.isNull());
    t->Resume();
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(n.load(), 2);
}

void TestMyThread::terminateWinsOverTheResult() {
    for (int code : {0, 2}) {
        std::atomic<int> n{0};
        TMyThread *t = RunThreadFunObj(
            [&](TMyThread *self, QObject *&) {
                ++n;
                // Set during the call, Terminate makes the thread end after this one call, even
                // when the code is 0 (repeat) or 2 (suspend).
                self->Terminate(); // as if from outside, while the call runs
                return code;
            },
            nullptr);
        QPointer<TMyThread> alive(t);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(n.load(), 1);
    }
}

void TestMyThread::dataSlotBelongsToTheTask() {
    // QPointer becomes null when the task deletes the object, which proves the task, not the
    // thread, released it.
    QPointer<QObject> data = new QObject;
    TMyThread *t = RunThreadFun(releaseData, data);
    QPointer<TMyThread> alive(t);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(data.isNull());
    QVERIFY(!g_sawEmptySlot);

    t = RunThreadFun(releaseData, nullptr);
    alive = t;
    QTRY_VERIFY(alive.isNull());
    QVERIFY(g_sawEmptySlot);
}

void TestMyThread::synchronizeRunsOnTheUiThreadAndWaits() {
    QThread *ui = QThread::currentThread();
    std::atomic<bool> ranOnUi{false};
    std::atomic<bool> returnedAfter{false};
    TMyThread *t = RunThreadFunObj(
        [&](TMyThread *, QObject *&) {
            bool done = false;
            TMyThread::Synchronize([&] {
                ranOnUi = QThread::currentThread() == ui;
                done = true;
            });
            // Read on the worker after Synchronize returns; it is true only if Synchronize waited
            // for the callable.
            returnedAfter = done; // the call returned only after the method ran
            return 1;
        },
        nullptr);
    QPointer<TMyThread> alive(t);
    QTRY_VERIFY(alive.isNull());
    QVERIFY(ranOnUi);
    QVERIFY(returnedAfter);
}

void TestMyThread::exceptionEndsTheThreadQuietly() {
    // Passes if the thread object is still deleted and the test process carries on after the
    // throw.
    TMyThread *t = RunThreadFunObj([](TMyThread *, QObject *&) -> int { throw std::runtime_error("boom"); }, nullptr);
    QPointer<TMyThread> alive(t);
    QTRY_VERIFY(alive.isNull());
}

QTEST_GUILESS_MAIN(TestMyThread)
#include "tst_mythread.moc"
