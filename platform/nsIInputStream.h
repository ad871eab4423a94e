// A blocking byte stream.
#pragma once

#include "platform/nsISupports.h"

class nsIInputStream;

// The writer a ReadSegments caller passes: the stream hands it its bytes a
// segment at a time; it takes up to aCount of them from aFromSegment and
// says in *aWriteCount how many it took.
typedef nsresult(__stdcall* nsWriteSegmentFun)(nsIInputStream* aInStream, void* aClosure,
                                               const char* aFromSegment, PRUint32 aToOffset,
                                               PRUint32 aCount, PRUint32* aWriteCount);

class nsIInputStream : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xfa9c7f6c, 0x61b3, 0x11d4, {0x98, 0x77, 0x00, 0xc0, 0x4f, 0xa0, 0xcf, 0x4a}})

  NS_IMETHOD Close() = 0;
  // Bytes that can be read without blocking.
  NS_IMETHOD Available(PRUint32* aResult) = 0;
  // Reads up to aCount bytes; *aRead is 0 at the end of the stream.
  NS_IMETHOD Read(char* aBuffer, PRUint32 aCount, PRUint32* aRead) = 0;
  // Reads up to aCount bytes through aWriter; *aResult is the number taken.
  NS_IMETHOD ReadSegments(nsWriteSegmentFun aWriter, void* aClosure, PRUint32 aCount,
                          PRUint32* aResult) = 0;
  NS_IMETHOD IsNonBlocking(PRBool* aResult) = 0;
};
