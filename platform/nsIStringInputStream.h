// An input stream over bytes in memory ("@mozilla.org/io/string-input-stream;1").
#pragma once

#include "platform/nsIInputStream.h"

class nsIStringInputStream : public nsIInputStream {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xda06a5e8, 0x1d8c, 0x4da3, {0x80, 0x93, 0xb6, 0x7b, 0xfe, 0x2c, 0x1d, 0x80}})

  // Copies aLength bytes of aData (-1: up to its terminating zero) and
  // starts reading from the first.
  NS_IMETHOD SetData(const char* aData, PRInt32 aLength) = 0;
  // The same without a copy: the stream takes over aData, which was
  // allocated with nsMemory, and frees it.
  NS_IMETHOD AdoptData(char* aData, PRInt32 aLength) = 0;
  // The same without a copy or ownership: aData must outlive the stream's use.
  NS_IMETHOD ShareData(const char* aData, PRInt32 aLength) = 0;
};
