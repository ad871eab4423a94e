// A WinHTTP session, connection or request handle, closed with
// WinHttpCloseHandle (which also cancels what the handle has pending).
#pragma once

#include <windows.h>
#include <winhttp.h>

#include "win/ScopedGeneric.h"

namespace win {

struct WinHttpHandleTraits {
  using Handle = HINTERNET;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aHandle) { return aHandle != nullptr; }
  static void Close(Handle aHandle) { ::WinHttpCloseHandle(aHandle); }
};

using WinHttpHandle = ScopedGeneric<WinHttpHandleTraits>;

}  // namespace win
