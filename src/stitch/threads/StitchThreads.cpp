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

// Tasks handed to the helpers; next is the first not yet taken, running
// (under the pool's lock) those a helper is on.
struct StitchThreads::Batch
{
    std::vector<std::function<void()>> tasks;
    int helpers = 0;
    std::atomic<int> next{0};
    int running = 0;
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
// otherwise spend much of its time starting threads. One loop uses them at
// a time; a loop started meanwhile (from another thread, or from inside a
// loop's body) runs on its caller alone. Between loops the helpers take
// background tasks; a loop does not wait for a helper busy with one, it
// ends once its own indices are done.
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

    // False when the pool is in use: the caller then runs the loop alone.
    bool Run(int helpers, int count, const std::function<void(int)>& body)
    {
        std::unique_lock<std::mutex> busy(m_Busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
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
        Work(body, count);
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Helpers that joined finish the bodies they took; later ones stay out.
        m_bOpen = false;
        m_Done.wait(lock, [this] { return m_lActive == 0; });
        m_pBody = nullptr;
        return true;
    }

    void Post(const std::shared_ptr<Batch>& batch)
    {
        Grow(batch->helpers);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Batches.push_back(batch);
        }
        m_Wake.notify_all();
    }

    // Runs on the caller what no helper took, then waits for what they
    // took; with run false the untaken tasks are dropped instead.
    void Finish(const std::shared_ptr<Batch>& batch, bool run)
    {
        const int count = int(batch->tasks.size());
        for (int i = batch->next.fetch_add(1); i < count; i = batch->next.fetch_add(1))
            if (run)
                batch->tasks[size_t(i)]();
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [&] { return batch->running == 0; });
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

    // Under the lock: a background task helper id may take, claimed; its
    // batch stays alive while the task runs.
    std::shared_ptr<Batch> Claim(int id, int& index)
    {
        for (auto it = m_Batches.begin(); it != m_Batches.end();) {
            const std::shared_ptr<Batch>& batch = *it;
            if (id >= batch->helpers) {
                ++it;
                continue;
            }
            const int i = batch->next.fetch_add(1);
            if (i >= int(batch->tasks.size())) {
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
            if (id < batch->helpers && batch->next.load() < int(batch->tasks.size()))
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
                ++m_lActive;
                const std::function<void(int)>* body = m_pBody;
                const int count = m_lCount;
                lock.unlock();
                Work(*body, count);
                lock.lock();
                if (--m_lActive == 0)
                    m_Done.notify_all();
                continue;
            }
            int index = 0;
            const std::shared_ptr<Batch> batch = Claim(id, index);
            if (!batch)
                continue;
            lock.unlock();
            batch->tasks[size_t(index)]();
            lock.lock();
            if (--batch->running == 0)
                m_Done.notify_all();
        }
    }

    std::mutex m_Busy;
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
    if (threads < 2 || !ThePool().Run(threads - 1, count, body))
        for (int i = 0; i < count; ++i)
            body(i);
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
