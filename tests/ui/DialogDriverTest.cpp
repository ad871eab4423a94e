// The test helper that answers dialogs, on real message boxes.
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "host/runtime/MessageLoop.h"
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
  const ::testing::AssertionResult missedText = wrongText.Wait();
  const ::testing::AssertionResult missedCaption = wrongCaption.Wait();
  EXPECT_FALSE(missedText);
  EXPECT_FALSE(missedCaption);
  // The failure names what was awaited.
  EXPECT_EQ(0u, std::string(missedText.message())
                    .find("no dialog \"Driver check\" with \"Another question\" came within 400 ms"))
      << missedText.message();
  EXPECT_EQ(0u, std::string(missedCaption.message()).find("no dialog \"Other caption\" with"))
      << missedCaption.message();
  EXPECT_EQ(wrongText.Dialog(), nullptr);
  EXPECT_EQ(wrongCaption.Dialog(), nullptr);
}

// A box nobody planned to answer fails the test at once with its caption
// and message, and is closed by its least committing button, so that what
// showed it goes on; shown straight from the test and from a task of the
// host's message loop, as the module shows its boxes.
TEST(DialogDriver, AnUnplannedBoxFailsTheTestNamingItAndIsClosed) {
  struct Case {
    const char* name;
    UINT type;
    int closedWith;
    bool fromTask;
  } cases[] = {
      {"Yes, No, Cancel", MB_YESNOCANCEL, IDCANCEL, false},
      {"Yes, No, from a task", MB_YESNO, IDNO, true},
      {"OK only, from a task", MB_OK, IDOK, true},
  };
  const bool loopHere = MessageLoop::Window() == nullptr;
  ASSERT_TRUE(MessageLoop::Initialize());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    const ULONGLONG start = GetTickCount64();
    auto show = [&] { result = MessageBoxW(nullptr, L"Nobody answers\nthis box", kCaption, c.type); };
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
          if (c.fromTask) {
            ASSERT_TRUE(MessageLoop::PostTask(show));
            EXPECT_TRUE(MessageLoop::RunUntil([&] { return result != 0; }, 20000));
          } else {
            show();
          }
        },
        "unplanned box: \"Driver check\": \"Nobody answers\\nthis box\"");
    EXPECT_EQ(c.closedWith, result);
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, dialog_driver::kUnplannedBoxMs);
    EXPECT_LT(took, dialog_driver::kUnplannedBoxMs + 2000);
  }
  if (loopHere) MessageLoop::Shutdown();
}

// A planned answer may take its time: the box is its, not the watcher's.
TEST(DialogDriver, APlannedBoxIsLeftToItsAnswerHoweverLongItTakes) {
  DialogAnswer slow(kCaption, kText, IDNO, 5000,
                    [](HWND) { Sleep(dialog_driver::kUnplannedBoxMs + 1000); });
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, kText, kCaption, MB_YESNOCANCEL));
  EXPECT_TRUE(slow.Wait());
}

}  // namespace
