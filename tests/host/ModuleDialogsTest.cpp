// The command-line host's watcher of the module's dialogs: it finds the
// progress window among the dialogs created on its thread, reads its
// status text as it changes, and lets it go when the window ends.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "host/cli/ModuleDialogs.h"

namespace {

struct IgnoringWatcher final : ModuleDialogs::Watcher {
  void OnRetryBox(HWND, const std::string&, const std::string&) override {}
  void OnRefusedFiles(HWND, const std::vector<std::pair<std::string, std::string>>&) override {}
};

const wchar_t kCaption[] = L"Tavlora\u00AE - Image Hosting";

// A top-level dialog-class window with the given caption, a status text
// and, when asked, a progress bar; destroyed with the object.
class FakeDialog {
 public:
  FakeDialog(const wchar_t* aCaption, bool aWithBar) {
    mWindow = CreateWindowExW(0, L"#32770", aCaption, WS_POPUP, 0, 0, 200, 60, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    mText = CreateWindowExW(0, L"Static", L"Uploading Image 1 of 2", WS_CHILD, 0, 0, 180, 16,
                            mWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (aWithBar)
      CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 20, 180, 16, mWindow, nullptr,
                      GetModuleHandleW(nullptr), nullptr);
  }
  ~FakeDialog() { Destroy(); }
  void Destroy() {
    if (mWindow) DestroyWindow(mWindow);
    mWindow = nullptr;
  }
  HWND window() const { return mWindow; }
  HWND text() const { return mText; }

 private:
  HWND mWindow = nullptr;
  HWND mText = nullptr;
};

TEST(ModuleDialogsTest, FindsTheProgressWindowFollowsItsTextAndForgetsItWhenItEnds) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
  ASSERT_TRUE(InitCommonControlsEx(&controls));
  IgnoringWatcher watcher;
  ModuleDialogs dialogs(watcher);
  EXPECT_EQ(nullptr, dialogs.ProgressWindow());
  EXPECT_EQ("", dialogs.ProgressText());

  // The refused-files list shares the caption but has no bar; another
  // dialog has a bar but not the caption.
  FakeDialog list(kCaption, false);
  FakeDialog other(L"Other", true);
  ASSERT_TRUE(list.window() && other.window());
  EXPECT_EQ(nullptr, dialogs.ProgressWindow());

  {
    FakeDialog progress(kCaption, true);
    ASSERT_TRUE(progress.window());
    EXPECT_EQ(progress.window(), dialogs.ProgressWindow());
    EXPECT_EQ("Uploading Image 1 of 2", dialogs.ProgressText());
    SetWindowTextW(progress.text(), L"Uploading Image 2 of 2");
    EXPECT_EQ("Uploading Image 2 of 2", dialogs.ProgressText());
  }
  EXPECT_EQ(nullptr, dialogs.ProgressWindow());
  EXPECT_EQ("", dialogs.ProgressText());

  // The next run's window is a new one.
  FakeDialog next(kCaption, true);
  ASSERT_TRUE(next.window());
  EXPECT_EQ(next.window(), dialogs.ProgressWindow());
  EXPECT_EQ("Uploading Image 1 of 2", dialogs.ProgressText());
}

}  // namespace
