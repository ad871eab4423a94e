// Reading a whole input stream.
#pragma once

#include <string>

#include "platform/nsIInputStream.h"

// Reads aStream to its end, appending to aBytes. A closed stream counts as
// ended; another failed read is returned.
nsresult ReadWholeStream(nsIInputStream* aStream, std::string& aBytes);
