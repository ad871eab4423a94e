/*
 * Makes a dropped file in two steps, first empty and later filled with a PNG at the same path.
 */
#include "tests/commands_page/PageCommandsFixture.h"

std::wstring PageCommandsTest::MakeEmptyFile(const std::wstring& aName) {
  std::wstring path = mFiles.File(aName);
  EXPECT_TRUE(WriteFileBytes(path, nullptr, 0)) << Narrow(path);
  return path;
}

void PageCommandsTest::FillWithImage(const std::wstring& aPath) {
  EXPECT_TRUE(WritePngImage(aPath)) << Narrow(aPath);
}
