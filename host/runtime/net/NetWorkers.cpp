#include "host/runtime/net/NetWorkers.h"

#include <windows.h>

#include <deque>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace NetWorkers {
namespace {

// Workers wait here for work between requests; each takes the oldest job.
// The lock and the condition variables are the system's own, which hand a
// job over without a kernel object per wait.
struct Pool {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE workArrived = CONDITION_VARIABLE_INIT;
  CONDITION_VARIABLE workerEnded = CONDITION_VARIABLE_INIT;
  std::deque<std::function<void()>> jobs;  // guarded by lock, as are the counts
  unsigned idle = 0;
  unsigned running = 0;
  bool stopping = false;
  std::vector<std::thread> threads;  // user-interface thread only
};

// Replaced at each JoinAll: a worker still busy then keeps its old pool.
std::shared_ptr<Pool> gPool = std::make_shared<Pool>();

// Holds a pool's lock for a scope.
class PoolLock {
 public:
  explicit PoolLock(Pool& aPool) : mLock(&aPool.lock) { AcquireSRWLockExclusive(mLock); }
  ~PoolLock() { ReleaseSRWLockExclusive(mLock); }
  PoolLock(const PoolLock&) = delete;
  PoolLock& operator=(const PoolLock&) = delete;

 private:
  SRWLOCK* mLock;
};

void Serve(std::shared_ptr<Pool> aPool) {
  Pool& pool = *aPool;
  for (;;) {
    std::function<void()> job;
    {
      PoolLock lock(pool);
      ++pool.idle;
      while (!pool.stopping && pool.jobs.empty())
        SleepConditionVariableSRW(&pool.workArrived, &pool.lock, INFINITE, 0);
      --pool.idle;
      if (pool.jobs.empty()) {  // stopping, and nothing left to do
        --pool.running;
        WakeAllConditionVariable(&pool.workerEnded);
        return;
      }
      job = std::move(pool.jobs.front());
      pool.jobs.pop_front();
    }
    job();
    // The job, and what it holds, ends here: before the worker waits again.
  }
}

}  // namespace

bool Start(std::function<void()> aWork) {
  std::shared_ptr<Pool> pool = gPool;
  try {
    PoolLock lock(*pool);
    pool->jobs.push_back(std::move(aWork));
    if (pool->idle >= pool->jobs.size()) {
      WakeConditionVariable(&pool->workArrived);
      return true;
    }
    pool->threads.reserve(pool->threads.size() + 1);
    try {
      pool->threads.emplace_back(Serve, pool);
    } catch (...) {
      pool->jobs.pop_back();
      throw;
    }
    ++pool->running;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void JoinAll(unsigned aWaitMs) {
  std::shared_ptr<Pool> pool = std::move(gPool);
  gPool = std::make_shared<Pool>();
  bool ended = false;
  {
    PoolLock lock(*pool);
    pool->stopping = true;
    WakeAllConditionVariable(&pool->workArrived);
    const DWORD start = GetTickCount();
    for (;;) {
      ended = pool->running == 0;
      const DWORD elapsed = GetTickCount() - start;
      if (ended || elapsed >= aWaitMs) break;
      SleepConditionVariableSRW(&pool->workerEnded, &pool->lock, aWaitMs - elapsed, 0);
    }
  }
  for (std::thread& thread : pool->threads) {
    // A worker that takes longer owns what it uses (its pool too); the
    // process may end while it still runs.
    if (ended) thread.join();
    else thread.detach();
  }
  pool->threads.clear();
}

}  // namespace NetWorkers
