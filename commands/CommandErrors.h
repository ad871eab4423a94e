// The edge between a command's body and the script that called it: the
// string and array layer's errors become result codes there.
#pragma once

#include <new>

#include "platform/nscore.h"

// aBody's result, NS_ERROR_OUT_OF_MEMORY when it ran out of memory, or
// NS_ERROR_FAILURE for any other error it raised.
template <class Body>
nsresult ErrorsAsCodes(Body&& aBody) {
  try {
    return aBody();
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}
