// Answers the module's boxes when no one is at the screen: a thread of its
// own finds them by caption, as a person would see them, and presses the
// button chosen with --on-error (the retry boxes) or Continue (the list of
// refused files, whose files the host has already reported).
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

class BoxAnswerer {
 public:
  // aRetryButton: IDYES, IDNO or IDCANCEL.
  explicit BoxAnswerer(int aRetryButton);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // How many boxes were answered so far.
  unsigned answered() const { return mAnswered.load(); }

 private:
  void Run();

  int mRetryButton;
  std::atomic<bool> mStop{false};
  std::atomic<unsigned> mAnswered{0};
  std::thread mThread;
};

// The progress window of the current run (null when none is shown).
HWND FindProgressWindow();
// Its status text ("Uploading Image i of n", or the file name).
std::string ProgressText(HWND aWindow);
