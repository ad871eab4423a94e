#include "host/runtime/net/NetWorkers.h"

#include <atomic>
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

void JoinAll() {
  for (Worker& worker : gWorkers) worker.thread.join();
  gWorkers.clear();
}

}  // namespace NetWorkers
