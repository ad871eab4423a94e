// The check that the slideshow commands make of their files: the real
// refused-files list comes up only when some file fails, is answered as a
// user answers it, and decides whether the command goes on and with what.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/InvalidFilesCheck.h"
#include "formats/AnsiText.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EndToEndTest.h"
#include "tests/support/TestHost.h"

namespace {

const wchar_t kListCaption[] = L"Tavlora\u00AE - Image Hosting";

TEST(InvalidFilesCheckTest, GoesOnWithTheValidFilesOrStops) {
  TempFolder folder;
  const std::string good = WideToAnsi(folder.File(L"a.png"));
  const std::string other = WideToAnsi(folder.File(L"b.gif"));
  const std::string text = WideToAnsi(folder.File(L"notes.txt"));
  const std::string doc = WideToAnsi(folder.File(L"letter.doc"));
  for (const std::string& path : {good, other, text, doc})
    ASSERT_TRUE(WriteFileBytes(AnsiToWide(path), "x", 1)) << path;
  // A missing file passes the check; the upload reports it later.
  const std::string missing = WideToAnsi(folder.File(L"gone.jpg"));

  struct Case {
    const char* name;
    std::vector<std::string> files;
    int button;  // 0: no list may come up
    bool goesOn;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"one refused, Continue", {good, text, other}, IDOK, true, {good, other}},
      {"one refused, Cancel", {good, text}, IDCANCEL, false, {good, text}},
      {"all refused, Continue", {text, doc}, IDOK, false, {text, doc}},
      {"all refused, Cancel", {text, doc}, IDCANCEL, false, {text, doc}},
      {"none refused", {good, missing}, 0, true, {good, missing}},
      {"no files", {}, 0, true, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> files = row.files;
    std::unique_ptr<DialogAnswer> answer;
    if (row.button) answer = std::make_unique<DialogAnswer>(kListCaption, L"", row.button);
    EXPECT_EQ(row.goesOn, RemoveInvalidFiles(files));
    if (answer) {
      EXPECT_TRUE(answer->Wait()) << "the refused-files list did not come up";
    }
    EXPECT_EQ(row.left, files);
    // No list was left behind, nor shown when none was due.
    EXPECT_EQ(nullptr, dialog_driver::FindDialog(kListCaption));
  }
}

}  // namespace
