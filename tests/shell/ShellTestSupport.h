// Helpers of the component shell tests: the history values in the real
// registry.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "module/ModuleTable.h"
#include "platform/ComPtr.h"
#include "shell/TavloraCom.h"
#include "tests/support/TestHost.h"

// A started host and a toolbar service made from the module code linked
// into the test, on a registry without the toolbar's keys.
class ToolbarServiceTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start(false));
    ASSERT_EQ(NS_OK, TavloraComConstructor(nullptr, nsIToolbarService::GetIID(),
                                           mToolbar.ReceiveVoid()));
    ASSERT_TRUE(mToolbar);
  }
  void TearDown() override {
    mToolbar.Reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }

  TavloraCom& Toolbar() { return *static_cast<TavloraCom*>(mToolbar.Get()); }

  TestHost mHost;
  ComPtr<nsIToolbarService> mToolbar;
};

// A registry value of history entry aIndex (field "image_link" etc.).
struct RegistryText {
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring text;
};
std::optional<RegistryText> ReadHistoryValue(unsigned aIndex, const wchar_t* aField);
void WriteHistoryValue(unsigned aIndex, const wchar_t* aField, const std::wstring& aText);
void DeleteHistoryValue(unsigned aIndex, const wchar_t* aField);
// The image link of entry aIndex, or nullopt.
std::optional<std::wstring> HistoryLink(unsigned aIndex);
// Writes entries aFirst .. aFirst + aCount - 1 with name, image, thumb and ad
// links made from aTag and the entry number ("E3" ...).
void SeedHistory(unsigned aFirst, unsigned aCount, const std::wstring& aTag = L"E");
// The image link SeedHistory writes for entry n with tag aTag.
std::wstring SeededLink(unsigned aIndex, const std::wstring& aTag = L"E");
// True when none of the four values of entry aIndex exists.
bool HistoryEntryGone(unsigned aIndex);
