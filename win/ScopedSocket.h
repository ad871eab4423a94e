// A Winsock socket, closed with closesocket (which also ends what is
// pending on it).
#pragma once

#include <winsock2.h>

#include "win/ScopedGeneric.h"

namespace win {

struct SocketTraits {
  using Handle = SOCKET;
  static Handle Null() { return INVALID_SOCKET; }
  static bool IsValid(Handle aSocket) { return aSocket != INVALID_SOCKET; }
  static void Close(Handle aSocket) { ::closesocket(aSocket); }
};

using ScopedSocket = ScopedGeneric<SocketTraits>;

}  // namespace win
