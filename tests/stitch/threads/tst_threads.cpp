#include "RoadRecord.h"
#include "SyntheticViews.h"

#include "stitch/threads/StitchThreads.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// The library's worker threads change nothing but the time: the main road
// decides the same to the byte, and the host sees the same progress reports
// and lock calls, on one thread and on several.
class TestThreads : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyIndexOnce_data();
    void everyIndexOnce();
    void loopsAtOnce();
    void backgroundTasks_data();
    void backgroundTasks();
    void loopBesideBusyHelper();
    void loopInsideShortLoop_data();
    void loopInsideShortLoop();
    void finishTakesPartInTasksLoop();
    void sameAsOneThread_data();
    void sameAsOneThread();
};

void TestThreads::cleanup()
{
    StitchThreads::SetLimit(0);
}

void TestThreads::everyIndexOnce_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("minPerThread");
    QTest::newRow("one thread") << 1 << 100 << 1;
    QTest::newRow("four threads") << 4 << 1000 << 1;
    QTest::newRow("fewer tasks than threads") << 4 << 3 << 1;
    QTest::newRow("too little to share") << 4 << 7 << 4;
    QTest::newRow("nothing") << 4 << 0 << 1;
}

void TestThreads::everyIndexOnce()
{
    QFETCH(int, threads);
    QFETCH(int, count);
    QFETCH(int, minPerThread);
    StitchThreads::SetLimit(threads);
    QVERIFY(StitchThreads::Count() >= 1 && StitchThreads::Count() <= threads);
    std::vector<std::atomic<int>> visits(size_t(count) + 1);
    StitchThreads::For(count, [&](int i) { visits[size_t(i)].fetch_add(1); }, minPerThread);
    for (int i = 0; i < count; ++i)
        QCOMPARE(visits[size_t(i)].load(), 1);
    QCOMPARE(visits[size_t(count)].load(), 0);
}

void TestThreads::loopsAtOnce()
{
    // Two callers at once, and a loop inside a loop's body: the helpers are
    // called by one loop at a time, the others are offered beside it; every
    // index is still visited once.
    StitchThreads::SetLimit(4);
    constexpr int kOuter = 40, kInner = 50;
    std::vector<std::atomic<int>> first(kOuter * kInner), second(kOuter * kInner);
    auto nested = [&](std::vector<std::atomic<int>>& visits) {
        StitchThreads::For(kOuter, [&](int i) {
            StitchThreads::For(kInner, [&](int j) { visits[size_t(i * kInner + j)].fetch_add(1); });
        });
    };
    std::thread other([&] { nested(second); });
    nested(first);
    other.join();
    for (int i = 0; i < kOuter * kInner; ++i) {
        QCOMPARE(first[size_t(i)].load(), 1);
        QCOMPARE(second[size_t(i)].load(), 1);
    }
}

void TestThreads::backgroundTasks_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("finish");
    QTest::newRow("one thread, finished") << 1 << true;
    QTest::newRow("four threads, finished") << 4 << true;
    QTest::newRow("one thread, dropped") << 1 << false;
    QTest::newRow("four threads, dropped") << 4 << false;
}

void TestThreads::backgroundTasks()
{
    // Finished, every task has run once; dropped, none runs after the
    // handle is gone and none is left half done. Loops in between still
    // visit every index once.
    QFETCH(int, threads);
    QFETCH(bool, finish);
    StitchThreads::SetLimit(threads);
    constexpr int kTasks = 64;
    std::vector<std::atomic<int>> started(kTasks), ended(kTasks);
    {
        std::vector<std::function<void()>> tasks;
        for (int i = 0; i < kTasks; ++i)
            tasks.push_back([&, i] {
                started[size_t(i)].fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ended[size_t(i)].fetch_add(1);
            });
        StitchThreads::Background background(std::move(tasks));
        std::vector<std::atomic<int>> visits(1000);
        for (int round = 0; round < 5; ++round)
            StitchThreads::For(200, [&](int i) { visits[size_t(round * 200 + i)].fetch_add(1); });
        for (const std::atomic<int>& v : visits)
            QCOMPARE(v.load(), 1);
        if (finish)
            background.Finish();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int ran = 0;
    for (int i = 0; i < kTasks; ++i) {
        QVERIFY(started[size_t(i)].load() <= 1);
        QCOMPARE(ended[size_t(i)].load(), started[size_t(i)].load());
        ran += ended[size_t(i)].load();
    }
    if (finish)
        QCOMPARE(ran, kTasks);
    else if (threads == 1)
        QCOMPARE(ran, 0);
}

void TestThreads::loopBesideBusyHelper()
{
    // A loop does not wait for a helper held up in a background task: with
    // two threads the one helper is held until after the loop has ended.
    StitchThreads::SetLimit(2);
    if (StitchThreads::Count() < 2)
        QSKIP("one core: no helper to hold");
    std::atomic<bool> holding{false}, release{false};
    StitchThreads::Background background({[&] {
        holding = true;
        while (!release)
            std::this_thread::yield();
    }});
    while (!holding)
        std::this_thread::yield();
    std::vector<std::atomic<int>> visits(100);
    StitchThreads::For(100, [&](int i) { visits[size_t(i)].fetch_add(1); });
    for (const std::atomic<int>& v : visits)
        QCOMPARE(v.load(), 1);
    release = true;
    background.Finish();
}

void TestThreads::loopInsideShortLoop_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("outer");
    QTest::newRow("two threads, one item ends at once") << 2 << 2;
    QTest::newRow("four threads, three items end at once") << 4 << 4;
}

void TestThreads::loopInsideShortLoop()
{
    // A loop over fewer long items than threads: the threads whose items
    // end at once take the last item's inner loop. Its bodies each wait
    // until all of them have started, which they can only do side by side
    // (the wait gives up after seconds, so a fault fails, not hangs).
    QFETCH(int, threads);
    QFETCH(int, outer);
    StitchThreads::SetLimit(threads);
    if (StitchThreads::Count() < threads)
        QSKIP("fewer cores than the threads asked");
    std::atomic<int> started{0};
    std::atomic<bool> together{true};
    std::vector<std::atomic<int>> visits(static_cast<size_t>(threads));
    StitchThreads::For(outer, [&](int i) {
        if (i != outer - 1)
            return;
        StitchThreads::For(threads, [&](int j) {
            visits[size_t(j)].fetch_add(1);
            started.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (started.load() < threads && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            if (started.load() < threads)
                together = false;
        });
    });
    QVERIFY(together);
    for (const std::atomic<int>& v : visits)
        QCOMPARE(v.load(), 1);
}

void TestThreads::finishTakesPartInTasksLoop()
{
    // The last background task, on the one helper, runs a loop: the caller
    // waiting for it in Finish takes part. The loop's two bodies each wait
    // until both have started, which they can only do side by side (the
    // wait gives up after seconds, so a fault fails, not hangs).
    StitchThreads::SetLimit(2);
    if (StitchThreads::Count() < 2)
        QSKIP("one core: no helper to run the task");
    std::atomic<bool> taken{false};
    std::atomic<int> started{0};
    std::atomic<bool> together{true};
    std::vector<std::atomic<int>> visits(2);
    StitchThreads::Background background({[&] {
        taken = true;
        StitchThreads::For(2, [&](int j) {
            visits[size_t(j)].fetch_add(1);
            started.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (started.load() < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            if (started.load() < 2)
                together = false;
        });
    }});
    while (!taken)
        std::this_thread::yield();
    background.Finish();
    QVERIFY(together);
    for (const std::atomic<int>& v : visits)
        QCOMPARE(v.load(), 1);
}

void TestThreads::sameAsOneThread_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hard");
    QTest::addColumn<int>("outputSize");
    QTest::newRow("row of 3") << 0 << 3 << 1 << 640 << false << 0;
    QTest::newRow("row of 3, rolled, exposures, half size") << 0 << 3 << 1 << 640 << true << 1;
    QTest::newRow("column of 3, rolled, exposures") << 1 << 1 << 3 << 640 << true << 0;
    QTest::newRow("2 x 2 tile, rolled, exposures") << 3 << 2 << 2 << 640 << true << 0;
}

void TestThreads::sameAsOneThread()
{
    QFETCH(int, style);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(bool, hard);
    QFETCH(int, outputSize);
    const QString path = SyntheticViews::photoPath();
    if (path.isEmpty())
        QSKIP("mate-backgrounds is not installed");
    const QImage photo(path);
    QVERIFY(!photo.isNull());

    StitchThreads::SetLimit(1);
    const RoadRecord one = RecordRoad(photo, style, cols, rows, width, hard, outputSize);
    StitchThreads::SetLimit(4);
    const RoadRecord several = RecordRoad(photo, style, cols, rows, width, hard, outputSize);

    QVERIFY2(one.text.contains("stitch 0:"), one.text.constData());
    QCOMPARE(several.text, one.text);
    QCOMPARE(several.progress, one.progress);
    QCOMPARE(several.lockCalls, one.lockCalls);
    QCOMPARE(several.allocations, one.allocations);
    QVERIFY(one.clean);
    QVERIFY(several.clean);
}

QTEST_MAIN(TestThreads)
#include "tst_threads.moc"
