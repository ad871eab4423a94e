// The test helper that answers dialogs, on real message boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/DialogDriver.h"

namespace {

const wchar_t kCaption[] = L"Driver check";
const wchar_t kText[] = L"Retry the upload?";

TEST(DialogDriver, AnswersAMessageBoxFoundByCaptionAndText) {
  const int buttons[] = {IDYES, IDNO, IDCANCEL};
  for (int button : buttons) {
    SCOPED_TRACE(button);
    DialogAnswer answer(kCaption, kText, button);
    EXPECT_EQ(MessageBoxW(nullptr, kText, kCaption, MB_YESNOCANCEL), button);
    EXPECT_TRUE(answer.Wait());
    EXPECT_NE(answer.Dialog(), nullptr);
  }
}

TEST(DialogDriver, IgnoresADialogWithAnotherCaptionOrText) {
  // While the box is up (the right answer waits before pressing), the other
  // two search for it in vain and give up.
  DialogAnswer wrongText(kCaption, L"Another question", IDYES, 400);
  DialogAnswer wrongCaption(L"Other caption", kText, IDYES, 400);
  DialogAnswer right(kCaption, kText, IDNO, 5000, [](HWND) { Sleep(600); });
  EXPECT_EQ(MessageBoxW(nullptr, kText, kCaption, MB_YESNOCANCEL), IDNO);
  EXPECT_TRUE(right.Wait());
  EXPECT_FALSE(wrongText.Wait());
  EXPECT_FALSE(wrongCaption.Wait());
  EXPECT_EQ(wrongText.Dialog(), nullptr);
  EXPECT_EQ(wrongCaption.Dialog(), nullptr);
}

}  // namespace
