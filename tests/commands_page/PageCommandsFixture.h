// The fixture of the page insertion command tests: the shared end-to-end
// fixture, with dropped files that are not written yet.
#pragma once

#include <string>

#include "tests/support/EndToEndTest.h"

class PageCommandsTest : public EndToEndTest {
 protected:
  // A file of no bytes in the test folder (a drop whose writer is not done).
  std::wstring MakeEmptyFile(const std::wstring& aName);
  // Writes the PNG into an existing file.
  static void FillWithImage(const std::wstring& aPath);
};
