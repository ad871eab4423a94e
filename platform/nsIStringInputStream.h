// An input stream over bytes in memory ("@mozilla.org/io/string-input-stream;1").
#pragma once

#include "platform/nsIInputStream.h"

class nsIStringInputStream : public nsIInputStream {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0x450cd2d4, 0xf0fd, 0x424d, {0xb3, 0x65, 0xb1, 0x25, 0x1f, 0x80, 0xfd, 0x53}})

  // Copies aLength bytes of aData (-1: up to its terminating zero) and
  // starts reading from the first.
  NS_IMETHOD SetData(const char* aData, PRInt32 aLength) = 0;
  // The same without a copy: the stream takes over aData, which was
  // allocated with nsMemory, and frees it.
  NS_IMETHOD AdoptData(char* aData, PRInt32 aLength) = 0;
  // The same without a copy or ownership: aData must outlive the stream's use.
  NS_IMETHOD ShareData(const char* aData, PRInt32 aLength) = 0;
};
