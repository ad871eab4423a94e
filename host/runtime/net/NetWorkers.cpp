#include "host/runtime/net/NetWorkers.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <exception>
#include <thread>
#include <vector>

namespace NetWorkers {
namespace {

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

std::vector<Worker> gWorkers;

void JoinFinished() {
  for (auto it = gWorkers.begin(); it != gWorkers.end();) {
    if (*it->done) {
      it->thread.join();
      it = gWorkers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

bool Start(std::function<void()> aWork) {
  JoinFinished();
  auto done = std::make_shared<std::atomic<bool>>(false);
  try {
    gWorkers.reserve(gWorkers.size() + 1);
    std::thread thread([work = std::move(aWork), done]() {
      work();
      *done = true;
    });
    gWorkers.push_back(Worker{std::move(thread), done});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void JoinAll(unsigned aWaitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(aWaitMs);
  while (!gWorkers.empty() && std::chrono::steady_clock::now() < deadline) {
    JoinFinished();
    if (!gWorkers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // It owns what it uses; the process may end while it still runs.
  for (Worker& worker : gWorkers) worker.thread.detach();
  gWorkers.clear();
}

}  // namespace NetWorkers
