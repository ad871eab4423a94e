// The base of the owned Win32 handles: the handle and whether it is usable.
#pragma once

#include <windows.h>

class CWinHandle {
 public:
  CWinHandle(const CWinHandle&) = delete;
  CWinHandle& operator=(const CWinHandle&) = delete;
  // Derived classes release a valid handle in their own destructor.
  virtual ~CWinHandle() = default;

  // Releases the handle; the result of the release call.
  virtual BOOL Close() = 0;
  // Neither null nor INVALID_HANDLE_VALUE.
  virtual bool IsValid() const {
    return mHandle != nullptr && mHandle != INVALID_HANDLE_VALUE;
  }

  HANDLE Get() const { return mHandle; }

 protected:
  CWinHandle() = default;

  HANDLE mHandle = nullptr;
};
