/*
 * Reads in blocks of up to 4096 bytes; whatever arrived before a failure stays in aBytes.
 */
#include "host/runtime/dom/ReadStream.h"

nsresult ReadWholeStream(nsIInputStream* aStream, std::string& aBytes) {
  if (!aStream) return NS_ERROR_NULL_POINTER;
  char buffer[4096];
  for (;;) {
    PRUint32 read = 0;
    nsresult rv = aStream->Read(buffer, sizeof(buffer), &read);
    if (NS_FAILED(rv)) return rv == NS_BASE_STREAM_CLOSED ? NS_OK : rv;
    if (read == 0) return NS_OK;
    aBytes.append(buffer, read);
  }
}
