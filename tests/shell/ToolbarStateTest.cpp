// The toolbar service's cached state that only the commands read: the resize
// switch. The service is made from the module code linked into this test.
#include <gtest/gtest.h>

#include "ServiceConfig.h"
#include "host/runtime/Host.h"
#include "module/ModuleTable.h"
#include "platform/ComPtr.h"
#include "shell/ResizeLabels.h"
#include "shell/TavloraCom.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestHost.h"
#include "tests/support/ToolbarPrefs.h"

namespace {

// Works on the TavloraCom object itself, because isResizeEnabled and resize are read from the
// class and not through nsIToolbarService.
class ToolbarStateTest : public ToolbarServiceTestBase {
 protected:
  // Hands the topic straight to this object, so the test does not depend on how the host delivers
  // announcements.
  void Announce() { Toolbar().Observe(nullptr, "prefservice:before-read-userprefs", nullptr); }
};

// The number and the switch are separate state. An announced non-zero value sets both, an
// announced zero changes only the number, and SetResize(0) also clears the switch.
TEST_F(ToolbarStateTest, AnnouncedZeroKeepsTheResizeSwitchTheSetterClearsIt) {
  EXPECT_FALSE(Toolbar().isResizeEnabled());
  SetIntPref("resize", 0);
  Announce();
  EXPECT_FALSE(Toolbar().isResizeEnabled());

  SetIntPref("resize", 4);
  Announce();
  EXPECT_TRUE(Toolbar().isResizeEnabled());
  EXPECT_EQ(4, Toolbar().resize());

  SetIntPref("resize", 0);
  Announce();
  EXPECT_EQ(0, Toolbar().resize());
  // After 4 and then 0 were announced the number is 0, yet the switch is still on from the 4.
  EXPECT_TRUE(Toolbar().isResizeEnabled());

  EXPECT_EQ(NS_OK, mToolbar->SetResize(0));
  EXPECT_FALSE(Toolbar().isResizeEnabled());
  EXPECT_EQ(0, IntPref("resize").value_or(-1));

  EXPECT_EQ(NS_OK, mToolbar->SetResize(12));
  EXPECT_TRUE(Toolbar().isResizeEnabled());
  EXPECT_EQ(12, IntPref("resize").value_or(-1));
  EXPECT_STREQ("320x240 (for websites and email)",
               ResizeLabelA(ResizeLabelEntry(Toolbar().resize())));
}

// Checks what the constructor alone has filled in, before an announcement arrives.
TEST_F(ToolbarStateTest, ConstructionReadsTheImagesPageAndHistory) {
  EXPECT_EQ(TAVLORA_IMAGES_PAGE_URL, Toolbar().imagesPageUrl());
  EXPECT_TRUE(Toolbar().history().empty());
  EXPECT_NE(nullptr, Toolbar().componentManager());
  EXPECT_NE(nullptr, Toolbar().observerService());
  EXPECT_NE(nullptr, Toolbar().dropWaitFile());

  // The fixture's service was made before these entries existed, so a second one is constructed to
  // read them.
  SeedHistory(0, 2);
  ComPtr<nsIToolbarService> second;
  ASSERT_EQ(NS_OK, TavloraComConstructor(nullptr, nsIToolbarService::GetIID(),
                                         second.ReceiveVoid()));
  const std::vector<CImageInfo>& history = static_cast<TavloraCom*>(second.Get())->history();
  ASSERT_EQ(2u, history.size());
  EXPECT_EQ(SeededLink(1), history[1].imageLink.value_or(L"<absent>"));
  EXPECT_EQ(L"E/1/image.jpg", history[1].shortLink.value_or(L"<absent>"));
  // SeedHistory writes only name, image, thumb and ad links, so a value it does not write must be
  // absent, not empty.
  EXPECT_FALSE(history[1].donePage.has_value());
}

}  // namespace
