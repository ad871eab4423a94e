// The resize panel in the real Open dialog, on its own: what it reads back
// from its controls when the dialog closes.
#include <gtest/gtest.h>

#include "commands/OpenFileDialog.h"
#include "resources/commands_ids.h"
#include "tests/commands_open/OpenDialogFixture.h"
#include "tests/support/DialogDriver.h"
#include "ui/ResizePanel.h"

namespace {

// The panel reads its controls back when the dialog closes, Cancel
// included; the Upload command then drops what it read.
TEST(ResizePanelTest, ReadsItsControlsBackWhenTheDialogIsCancelled) {
  CResizePanel panel;
  panel.options().resizeEnabled = true;
  panel.options().size.index = 3;
  panel.options().removeSizeBar = false;
  DialogAnswer driver(kUploadDialogCaption, L"Format:", IDCANCEL, 10000, [](HWND aDialog) {
    SelectSize(aDialog, 0);
    ClickPanelControl(aDialog, kSizeBarBoxId);
    ClickPanelControl(aDialog, kResizeBoxId);
  });
  EXPECT_FALSE(ShowOpenFileDialog(panel, IDD_RESIZE_PANEL, IDS_UPLOAD_DIALOG_TITLE, nullptr));
  ASSERT_TRUE(driver.Wait()) << "no Open dialog";
  EXPECT_FALSE(panel.options().resizeEnabled);
  EXPECT_TRUE(panel.options().removeSizeBar);
  EXPECT_EQ(0, panel.options().size.index);
  EXPECT_EQ("100x75 (avatar)", panel.options().size.text);
}

}  // namespace
