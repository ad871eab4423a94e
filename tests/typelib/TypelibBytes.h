// Typelib files made in the tests, to feed the reader: the worked example
// of nsIWebNavRequestor byte for byte, and a small writer for others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nsID.h"

using Bytes = std::vector<uint8_t>;

// nsIWebNavRequestor as a 1.8 xpidl lays it out (284 bytes), with slots 5
// and 6 as the attribute webNavigation: getter (0x80), then setter (0x40).
Bytes WebNavRequestorTypelib();

// One interface for TypelibWriter. Params are written as given: a flags
// byte and the type descriptor's bytes.
struct WrittenMethod {
  uint8_t flags = 0;
  std::string name;
  std::vector<Bytes> params;
  Bytes result = {0x00, 0x06};
};
struct WrittenInterface {
  std::string name;
  nsIID iid{};
  bool resolved = true;
  uint16_t parent = 0;  // 1-based directory index
  uint8_t flags = 0x80;
  std::vector<WrittenMethod> methods;
};

// A format 1.2 file holding aInterfaces as the directory, in that order.
Bytes WriteTypelib(const std::vector<WrittenInterface>& aInterfaces);

// nsISupports as an unresolved entry.
WrittenInterface SupportsEntry();
