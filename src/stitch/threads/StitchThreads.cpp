#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> s_limit{0};

} // namespace

// Tasks handed to the helpers: background tasks, or the indices of a loop
// started while the helpers serve another (body set, count of them); next
// is the first not yet taken, running (under the pool's lock) those a
// helper is on.
struct StitchThreads::Batch
{
    std::vector<std::function<void()>> tasks;
    const std::function<void(int)>* body = nullptr;
    int count = 0;
    int helpers = 0;
    std::atomic<int> next{0};
    int running = 0;

    int Size() const { return body ? count : int(tasks.size()); }
    // Task i; for a loop, every index after it not yet taken too, without
    // going back to the pool's lock for each.
    void Do(int i)
    {
        if (!body) {
            tasks[size_t(i)]();
            return;
        }
        for (; i < count; i = next.fetch_add(1))
            (*body)(i);
    }
};

namespace {

using StitchThreads::Batch;

int Cores()
{
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

int FromEnvironment()
{
    static const int threads = [] {
        const char* value = std::getenv("VELLUMAR_STITCH_THREADS");
        const int asked = value ? std::atoi(value) : 0;
        // Never more than the machine has, whatever was asked.
        return asked > 0 ? std::min(asked, Cores()) : Cores();
    }();
    return threads;
}

// Helpers kept waiting between loops: a loop of a few milliseconds would
// otherwise spend much of its time starting threads. One loop has them
// called at a time; a loop started meanwhile (from another thread, or from
// inside a loop's body) is offered as a batch that helpers left idle take
// before any background task, and so does the first loop's caller while
// it waits for its helpers: a loop over fewer items than threads, each
// with a loop inside, keeps every thread busy. Between loops the helpers
// take background tasks; a loop does not wait for a helper busy with one,
// it ends once its own indices are done.
class Pool
{
public:
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bStop = true;
        }
        m_Wake.notify_all();
        for (std::thread& helper : m_Helpers)
            helper.join();
    }

    // False when the pool is in use: the caller then offers the loop beside.
    bool Run(int helpers, int count, const std::function<void(int)>& body)
    {
        // Not a mutex: the thread that holds the helpers may ask again from
        // inside a body.
        bool idle = false;
        if (!m_bInUse.compare_exchange_strong(idle, true, std::memory_order_acquire))
            return false;
        struct Release
        {
            std::atomic<bool>& inUse;
            ~Release() { inUse.store(false, std::memory_order_release); }
        } release{m_bInUse};
        helpers = Grow(helpers);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_pBody = &body;
            m_lCount = count;
            m_Next.store(0, std::memory_order_relaxed);
            m_lWanted = helpers;
            m_bOpen = true;
            ++m_lGeneration;
        }
        m_Wake.notify_all();
        // A caller of Finish waiting for a task may be waiting for this loop.
        m_Done.notify_all();
        Work(body, count);
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Helpers that joined finish the bodies they took; later ones stay
        // out. Meanwhile the loops their bodies started are helped along.
        m_bOpen = false;
        while (m_lActive != 0)
            if (!RunClaimed(lock, 0, true))
                m_Done.wait(lock);
        m_pBody = nullptr;
        return true;
    }

    // A loop started while the helpers serve another: its indices go to
    // whichever helper is idle first, and to its caller.
    void RunBeside(int helpers, int count, const std::function<void(int)>& body)
    {
        const auto batch = std::make_shared<Batch>();
        batch->body = &body;
        batch->count = count;
        batch->helpers = helpers;
        Post(batch);
        Finish(batch, true);
    }

    void Post(const std::shared_ptr<Batch>& batch)
    {
        Grow(batch->helpers);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // A loop's caller waits for it: loops go before background tasks.
            if (batch->body)
                m_Batches.insert(m_Batches.begin(), batch);
            else
                m_Batches.push_back(batch);
        }
        m_Wake.notify_all();
        // A loop's caller waiting for its helpers helps with it too.
        if (batch->body)
            m_Done.notify_all();
    }

    // Runs on the caller what no helper took, then waits for what they
    // took; with run false the untaken tasks are dropped instead. While it
    // waits, the caller takes part in any loop that has indices left (a
    // task's own loops among them), so that the last task does not run on
    // one thread while the caller stands idle.
    void Finish(const std::shared_ptr<Batch>& batch, bool run)
    {
        const int count = batch->Size();
        for (int i = batch->next.fetch_add(1); i < count; i = batch->next.fetch_add(1))
            if (run)
                batch->Do(i);
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (batch->running != 0) {
            if (RunClaimed(lock, 0, true))
                continue;
            if (JoinOpenLoop(lock))
                continue;
            m_Done.wait(lock);
        }
        m_Batches.erase(std::remove(m_Batches.begin(), m_Batches.end(), batch), m_Batches.end());
    }

private:
    // Starts helpers up to the number asked; returns how many there are.
    int Grow(int helpers)
    {
        std::lock_guard<std::mutex> grow(m_Grow);
        while (int(m_Helpers.size()) < helpers) {
            try {
                const int id = int(m_Helpers.size());
                m_Helpers.emplace_back([this, id] { Serve(id); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return std::min(helpers, int(m_Helpers.size()));
    }

    void Work(const std::function<void(int)>& body, int count)
    {
        for (int i = m_Next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = m_Next.fetch_add(1, std::memory_order_relaxed))
            body(i);
    }

    // Under the lock: a task helper id may take (with loopsOnly, only a
    // loop's), claimed; its batch stays alive while the task runs.
    std::shared_ptr<Batch> Claim(int id, int& index, bool loopsOnly)
    {
        for (auto it = m_Batches.begin(); it != m_Batches.end();) {
            const std::shared_ptr<Batch>& batch = *it;
            if (id >= batch->helpers || (loopsOnly && !batch->body)) {
                ++it;
                continue;
            }
            const int i = batch->next.fetch_add(1);
            if (i >= batch->Size()) {
                it = m_Batches.erase(it);
                continue;
            }
            ++batch->running;
            index = i;
            return batch;
        }
        return nullptr;
    }

    bool Offered(int id) const
    {
        for (const std::shared_ptr<Batch>& batch : m_Batches)
            if (id < batch->helpers && batch->next.load() < batch->Size())
                return true;
        return false;
    }

    void Serve(int id)
    {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            auto loop = [&] { return m_bOpen && m_lGeneration != seen && id < m_lWanted; };
            m_Wake.wait(lock, [&] { return m_bStop || loop() || Offered(id); });
            if (m_bStop)
                return;
            // A loop first: its caller is waiting for it.
            if (loop()) {
                seen = m_lGeneration;
                WorkOpenLoop(lock);
                continue;
            }
            RunClaimed(lock, id, false);
        }
    }

    // With the lock held: takes indices of the open loop as one of its
    // helpers, without the lock, until none is left.
    void WorkOpenLoop(std::unique_lock<std::mutex>& lock)
    {
        ++m_lActive;
        const std::function<void(int)>* body = m_pBody;
        const int count = m_lCount;
        lock.unlock();
        Work(*body, count);
        lock.lock();
        if (--m_lActive == 0)
            m_Done.notify_all();
    }

    // With the lock held: joins the open loop while it has indices left;
    // false when there is none.
    bool JoinOpenLoop(std::unique_lock<std::mutex>& lock)
    {
        if (!m_bOpen || !m_pBody || m_Next.load(std::memory_order_relaxed) >= m_lCount)
            return false;
        WorkOpenLoop(lock);
        return true;
    }

    // With the lock held: claims a task (see Claim) and runs it without
    // the lock; false when there was none.
    bool RunClaimed(std::unique_lock<std::mutex>& lock, int id, bool loopsOnly)
    {
        int index = 0;
        const std::shared_ptr<Batch> batch = Claim(id, index, loopsOnly);
        if (!batch)
            return false;
        lock.unlock();
        batch->Do(index);
        lock.lock();
        if (--batch->running == 0)
            m_Done.notify_all();
        return true;
    }

    std::atomic<bool> m_bInUse{false};
    std::mutex m_Grow;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::vector<std::thread> m_Helpers;
    const std::function<void(int)>* m_pBody = nullptr;
    int m_lCount = 0;
    std::atomic<int> m_Next{0};
    int m_lWanted = 0;
    int m_lActive = 0;
    bool m_bOpen = false;
    unsigned m_lGeneration = 0;
    bool m_bStop = false;
    std::vector<std::shared_ptr<Batch>> m_Batches;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

int StitchThreads::Count()
{
    const int limit = s_limit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, Cores()) : FromEnvironment();
}

void StitchThreads::SetLimit(int threads)
{
    s_limit.store(std::max(threads, 0), std::memory_order_relaxed);
}

void StitchThreads::For(int count, const std::function<void(int)>& body, int minPerThread)
{
    if (count <= 0)
        return;
    const int threads = std::min(Count(), count / std::max(minPerThread, 1));
    if (threads < 2) {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    Pool& pool = ThePool();
    if (!pool.Run(threads - 1, count, body))
        pool.RunBeside(threads - 1, count, body);
}

StitchThreads::Background::Background(std::vector<std::function<void()>> tasks)
    : m_pBatch(std::make_shared<Batch>())
{
    m_pBatch->tasks = std::move(tasks);
    // Within the thread count: the caller is one of the threads.
    m_pBatch->helpers = Count() - 1;
    if (m_pBatch->helpers > 0 && !m_pBatch->tasks.empty())
        ThePool().Post(m_pBatch);
}

StitchThreads::Background::~Background()
{
    ThePool().Finish(m_pBatch, false);
}

void StitchThreads::Background::Finish()
{
    ThePool().Finish(m_pBatch, true);
}
