#pragma once

#include <functional>
#include <memory>
#include <vector>

// Worker threads for the library's pure computation (no host callbacks, no
// shared writes): each index of a loop writes only its own result slot, and
// the caller combines the slots afterwards in index order, so a result is
// the same byte for byte whatever the number of threads.
//
// The count is the machine's cores, or VELLUMAR_STITCH_THREADS when set to a
// positive number (1: everything on the calling thread); SetLimit overrides
// both (0 goes back to them).
namespace StitchThreads {

int Count();
void SetLimit(int threads);

// Runs body(i) for every i in [0, count), on the calling thread and at most
// Count() - 1 helpers, each taking the next index not yet taken; returns
// once all are done. No helper starts when count < 2 * minPerThread. A
// helper that cannot be started leaves its share to the others. A loop
// started while another has the helpers (inside its body, or on another
// thread) is taken by threads as they fall idle. body must not throw.
void For(int count, const std::function<void(int)>& body, int minPerThread = 1);

struct Batch;

// Tasks the helpers take whenever no loop needs them, so that work known
// early fills the time a stage leaves them idle; the threads stay within
// Count(). Finish runs on the calling thread every task none took and waits
// for those taken; destroyed unfinished, the tasks none took are dropped.
// Each task writes only its own result, like a loop's body, and must not
// throw; with one thread every task waits for Finish.
class Background
{
public:
    explicit Background(std::vector<std::function<void()>> tasks);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    void Finish();

private:
    std::shared_ptr<Batch> m_pBatch;
};

} // namespace StitchThreads
