// Owns a WinHTTP session, connection or request handle (WinHttpCloseHandle).
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <utility>

// Move-only, so that a handle has one owner and is closed once; null means there is nothing to
// close.
class WinHttpHandle {
 public:
  WinHttpHandle() = default;
  explicit WinHttpHandle(HINTERNET aHandle) : mHandle(aHandle) {}
  WinHttpHandle(WinHttpHandle&& aOther) noexcept : mHandle(aOther.Take()) {}
  WinHttpHandle& operator=(WinHttpHandle&& aOther) noexcept {
    if (this != &aOther) Reset(aOther.Take());
    return *this;
  }
  WinHttpHandle(const WinHttpHandle&) = delete;
  WinHttpHandle& operator=(const WinHttpHandle&) = delete;
  ~WinHttpHandle() { Reset(); }

  HINTERNET Get() const { return mHandle; }
  // Gives the handle up without closing it; that becomes the caller's task.
  HINTERNET Take() { return std::exchange(mHandle, nullptr); }
  void Reset(HINTERNET aHandle = nullptr) {
    if (mHandle) {
      // Closing may change the thread's last error. Restoring it lets a caller still read why an
      // earlier call failed after a handle has gone out of scope.
      DWORD error = GetLastError();
      WinHttpCloseHandle(mHandle);
      SetLastError(error);
    }
    mHandle = aHandle;
  }
  explicit operator bool() const { return mHandle != nullptr; }

 private:
  HINTERNET mHandle = nullptr;
};
