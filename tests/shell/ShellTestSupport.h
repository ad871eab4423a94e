// The fixture of the component shell tests; the history values in the real
// registry come with it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "module/ModuleTable.h"
#include "platform/ComPtr.h"
#include "shell/TavloraCom.h"
#include "tests/support/RegistryHistory.h"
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
