// A blocking byte stream.
#pragma once

#include "platform/nsISupports.h"

class nsIInputStream : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xb3ef4ff8, 0x5cca, 0x4fd9, {0xb9, 0xed, 0x2f, 0x53, 0xb7, 0x08, 0xed, 0xf2}})

  NS_IMETHOD Close() = 0;
  // Bytes that can be read without blocking.
  NS_IMETHOD Available(PRUint32* aResult) = 0;
  // Reads up to aCount bytes; *aRead is 0 at the end of the stream.
  NS_IMETHOD Read(char* aBuffer, PRUint32 aCount, PRUint32* aRead) = 0;
  NS_IMETHOD IsNonBlocking(PRBool* aResult) = 0;
};
