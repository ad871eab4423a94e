// A recursive lock (a critical section): the same thread may take it again.
#pragma once

#include <windows.h>

class CRecursiveLock {
 public:
  CRecursiveLock() = default;
  ~CRecursiveLock() { Delete(); }
  CRecursiveLock(const CRecursiveLock&) = delete;
  CRecursiveLock& operator=(const CRecursiveLock&) = delete;

  void Initialize() {
    if (mInitialized) return;
    InitializeCriticalSection(&mSection);
    mInitialized = true;
  }
  void Delete() {
    if (!mInitialized) return;
    DeleteCriticalSection(&mSection);
    mInitialized = false;
  }
  bool IsInitialized() const { return mInitialized; }

  void Lock() { EnterCriticalSection(&mSection); }
  void Unlock() { LeaveCriticalSection(&mSection); }

 private:
  CRITICAL_SECTION mSection{};
  bool mInitialized = false;
};

// Holds a lock for one scope; a lock never initialised is not taken.
class CRecursiveLockGuard {
 public:
  explicit CRecursiveLockGuard(CRecursiveLock& aLock) : mLock(aLock) {
    if (mLock.IsInitialized()) {
      mLock.Lock();
      mHeld = true;
    }
  }
  ~CRecursiveLockGuard() {
    if (mHeld) mLock.Unlock();
  }
  CRecursiveLockGuard(const CRecursiveLockGuard&) = delete;
  CRecursiveLockGuard& operator=(const CRecursiveLockGuard&) = delete;

 private:
  CRecursiveLock& mLock;
  bool mHeld = false;
};
