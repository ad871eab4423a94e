// The clipboard held open (OpenClipboard / CloseClipboard), a block of
// global memory (GlobalFree) and a lock of one (GlobalLock / GlobalUnlock).
#pragma once

#include <windows.h>

#include "win/ScopedGeneric.h"

namespace win {

class ScopedClipboard {
 public:
  ScopedClipboard() = default;
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;
  ~ScopedClipboard() {
    if (mOpen) {
      const DWORD error = GetLastError();
      ::CloseClipboard();
      SetLastError(error);
    }
  }

  // Opens the clipboard for aOwner (may be null); false when another
  // window holds it.
  bool Open(HWND aOwner) {
    if (!mOpen) mOpen = ::OpenClipboard(aOwner) != FALSE;
    return mOpen;
  }
  bool IsOpen() const { return mOpen; }

 private:
  bool mOpen = false;
};

struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aMemory) { return aMemory != nullptr; }
  static void Close(Handle aMemory) { ::GlobalFree(aMemory); }
};

// Give the block up with Take() once SetClipboardData has adopted it.
using ScopedGlobalMemory = ScopedGeneric<GlobalMemoryTraits>;

class ScopedGlobalLock {
 public:
  explicit ScopedGlobalLock(HGLOBAL aMemory)
      : mMemory(aMemory), mData(aMemory ? ::GlobalLock(aMemory) : nullptr) {}
  ScopedGlobalLock(const ScopedGlobalLock&) = delete;
  ScopedGlobalLock& operator=(const ScopedGlobalLock&) = delete;
  ~ScopedGlobalLock() {
    if (mData) {
      const DWORD error = GetLastError();
      ::GlobalUnlock(mMemory);
      SetLastError(error);
    }
  }

  // Null when the block could not be locked.
  void* Data() const { return mData; }
  template <class T>
  T* DataAs() const {
    return static_cast<T*>(mData);
  }
  SIZE_T Size() const { return mData ? ::GlobalSize(mMemory) : 0; }

 private:
  HGLOBAL mMemory;
  void* mData;
};

}  // namespace win
