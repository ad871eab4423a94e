/*
 * Runs a watcher thread beside the one that runs the inputs, and puts in a process-wide crash
 * filter. Begin and End mark an input as in flight under mLock; the watcher and the filter read
 * the same fields under that lock, to name the input before they end the process.
 */
#include "tests/fuzz/InputWatch.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace {

// How often the watcher looks at the input in flight.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

InputWatch* gActive = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

std::string Milliseconds(InputWatch::Clock::duration aTime) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms",
                std::chrono::duration<double, std::milli>(aTime).count());
  return text;
}

// Writes aLine on stderr after what the output holds: the run ends next.
void Say(const std::string& aLine) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", aLine.c_str());
  std::fflush(stderr);
}

}  // namespace

InputWatch::InputWatch(std::string aRun, unsigned aSeed, Clock::duration aBound)
    : mRun(std::move(aRun)), mSeed(aSeed), mBound(aBound) {
  // Set before the filter goes in: OnCrash is static and finds the watch only through this
  // pointer.
  gActive = this;
  gPreviousFilter = SetUnhandledExceptionFilter(&InputWatch::OnCrash);
  mWatcher = std::thread([this] { Watch(); });
}

InputWatch::~InputWatch() {
  {
    std::lock_guard<std::mutex> hold(mLock);
    mStopping = true;
  }
  mStopped.notify_one();
  // Joined before the members go, as Watch uses the lock and the fields until it returns.
  mWatcher.join();
  SetUnhandledExceptionFilter(gPreviousFilter);
  gActive = nullptr;
}

void InputWatch::Begin(std::size_t aIndex, std::function<std::string()> aShown) {
  std::lock_guard<std::mutex> hold(mLock);
  mIndex = aIndex;
  mShown = std::move(aShown);
  mInFlight = true;
  mStart = Clock::now();
}

InputWatch::Clock::duration InputWatch::End() {
  // Taken before the lock, so that a wait for the watcher does not count as the input's time.
  const Clock::time_point end = Clock::now();
  std::lock_guard<std::mutex> hold(mLock);
  mInFlight = false;
  mShown = nullptr;
  return end - mStart;
}

void InputWatch::Watch() {
  std::unique_lock<std::mutex> hold(mLock);
  // The wait lets go of mLock, so Begin and End can run between looks. It gives true only once
  // mStopping is set; a timeout gives false and leads to a look.
  while (!mStopped.wait_for(hold, kLookEvery, [this] { return mStopping; })) {
    if (!mInFlight) continue;
    const Clock::duration ran = Clock::now() - mStart;
    if (ran <= mBound) continue;
    // The lock stays held: the input cannot end and go while it is shown.
    Say(NameInFlight("still running after " + Milliseconds(ran) + ", past its bound of " +
                     Milliseconds(mBound)));
    TerminateProcess(GetCurrentProcess(), kOverstayed);
  }
}

std::string InputWatch::NameInFlight(const std::string& aWhat) const {
  return "badinput " + mRun + ": input " + std::to_string(mIndex) + " (TAVLORA_SEED=" +
         std::to_string(mSeed) + ") " + aWhat + ": " + mShown();
}

long __stdcall InputWatch::OnCrash(EXCEPTION_POINTERS* aCrash) {
  InputWatch* watch = gActive;
  // Tried, not waited for: when another thread holds the lock, the crash goes on to the previous
  // filter unnamed instead of hanging here.
  if (watch && watch->mLock.try_lock()) {
    std::lock_guard<std::mutex> hold(watch->mLock, std::adopt_lock);
    if (watch->mInFlight) {
      const DWORD code = aCrash->ExceptionRecord->ExceptionCode;
      char text[48];
      std::snprintf(text, sizeof text, "crashed the run (exception 0x%08lX)",
                    static_cast<unsigned long>(code));
      Say(watch->NameInFlight(text));
      TerminateProcess(GetCurrentProcess(), code);
    }
  }
  return gPreviousFilter ? gPreviousFilter(aCrash) : EXCEPTION_CONTINUE_SEARCH;
}
