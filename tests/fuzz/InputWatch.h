// Watches the input in flight of a bad-input run. An input still running
// past its bound, or one that crashes the process, ends the run at once
// with a line on stderr that names it: the run, its seed, the input's
// index and its printable form. A stuck input cannot be stopped any other
// way, and CTest's timeout would name nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class InputWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // The exit code of a run ended for an input past its bound.
  static constexpr unsigned kOverstayed = 124;

  // One watch at a time: it takes the process's crash filter until it ends.
  InputWatch(std::string aRun, unsigned aSeed, Clock::duration aBound);
  ~InputWatch();
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  // Input aIndex starts. aShown gives its printable form; what it shows
  // must stay alive until End.
  void Begin(std::size_t aIndex, std::function<std::string()> aShown);
  // The input in flight ended: how long it ran.
  Clock::duration End();

 private:
  void Watch();
  // The line that names the input in flight; mLock held.
  std::string NameInFlight(const std::string& aWhat) const;
  // The process's crash filter while a watch runs.
  static long __stdcall OnCrash(struct _EXCEPTION_POINTERS* aCrash);

  const std::string mRun;
  const unsigned mSeed;
  const Clock::duration mBound;
  std::mutex mLock;
  std::condition_variable mStopped;  // wakes the watcher when the watch ends
  bool mStopping = false;
  bool mInFlight = false;
  std::size_t mIndex = 0;
  Clock::time_point mStart;
  std::function<std::string()> mShown;
  std::thread mWatcher;
};
