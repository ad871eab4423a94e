// A kernel object handle (file, event, thread...), closed with CloseHandle.
// Both null and INVALID_HANDLE_VALUE count as "nothing held", since
// CreateFile and CreateEvent disagree on which one means failure.
#pragma once

#include "win/ScopedGeneric.h"

namespace win {

struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aHandle) {
    return aHandle != nullptr && aHandle != INVALID_HANDLE_VALUE;
  }
  static void Close(Handle aHandle) { ::CloseHandle(aHandle); }
};

using ScopedHandle = ScopedGeneric<KernelHandleTraits>;

// A search of FindFirstFile, ended with FindClose.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Null() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle aHandle) { return aHandle != INVALID_HANDLE_VALUE; }
  static void Close(Handle aHandle) { ::FindClose(aHandle); }
};

using ScopedFindHandle = ScopedGeneric<FindHandleTraits>;

}  // namespace win
