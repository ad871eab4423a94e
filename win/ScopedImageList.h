// A common-controls image list, destroyed with ImageList_Destroy. A list
// handed to a control that does not take ownership must outlive it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "win/ScopedGeneric.h"

namespace win {

struct ImageListTraits {
  using Handle = HIMAGELIST;
  static Handle Null() { return nullptr; }
  static bool IsValid(Handle aList) { return aList != nullptr; }
  static void Close(Handle aList) { ::ImageList_Destroy(aList); }
};

using ScopedImageList = ScopedGeneric<ImageListTraits>;

}  // namespace win
