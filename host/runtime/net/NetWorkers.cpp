#include "host/runtime/net/NetWorkers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace NetWorkers {
namespace {

// Workers wait here for work between requests; each takes the oldest job.
struct Pool {
  std::mutex mutex;
  std::condition_variable workArrived;
  std::condition_variable workerEnded;
  std::deque<std::function<void()>> jobs;  // guarded by mutex, as are the counts
  unsigned idle = 0;
  unsigned running = 0;
  bool stopping = false;
  std::vector<std::thread> threads;  // user-interface thread only
};

// Replaced at each JoinAll: a worker still busy then keeps its old pool.
std::shared_ptr<Pool> gPool = std::make_shared<Pool>();

void Serve(std::shared_ptr<Pool> aPool) {
  Pool& pool = *aPool;
  std::unique_lock<std::mutex> lock(pool.mutex);
  for (;;) {
    ++pool.idle;
    pool.workArrived.wait(lock, [&] { return pool.stopping || !pool.jobs.empty(); });
    --pool.idle;
    if (pool.jobs.empty()) break;  // stopping, and nothing left to do
    std::function<void()> job = std::move(pool.jobs.front());
    pool.jobs.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes before the worker waits again
    lock.lock();
  }
  --pool.running;
  pool.workerEnded.notify_all();
}

}  // namespace

bool Start(std::function<void()> aWork) {
  std::shared_ptr<Pool> pool = gPool;
  try {
    std::lock_guard<std::mutex> lock(pool->mutex);
    pool->jobs.push_back(std::move(aWork));
    if (pool->idle >= pool->jobs.size()) {
      pool->workArrived.notify_one();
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
  std::unique_lock<std::mutex> lock(pool->mutex);
  pool->stopping = true;
  pool->workArrived.notify_all();
  const bool ended = pool->workerEnded.wait_for(lock, std::chrono::milliseconds(aWaitMs),
                                                [&] { return pool->running == 0; });
  lock.unlock();
  for (std::thread& thread : pool->threads) {
    // A worker that takes longer owns what it uses (its pool too); the
    // process may end while it still runs.
    if (ended) thread.join();
    else thread.detach();
  }
  pool->threads.clear();
}

}  // namespace NetWorkers
