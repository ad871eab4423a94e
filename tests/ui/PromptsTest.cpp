// The tags and register prompts as real modal popups: typed into and
// answered with the keys a person presses, placed near the screen's corner,
// and the register prompt's page opened in a window of the scripts
// stand-in, loaded from the stand-in service.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/ModuleResources.h"
#include "resources/resource.h"
#include "resources/ui_ids.h"
#include "shell/NewWindowPageOpener.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EndToEndTest.h"
#include "tests/support/WindowReaders.h"
#include "ui/RegisterPrompt.h"
#include "ui/TagsPrompt.h"

namespace {

// The prompts have an empty caption, so this text is what DialogAnswer finds the window by. If the
// template's wording changes, this must change with it.
const std::wstring kTagsText =
    L"Type list of tags describing this image, separated by comma in the box below.\n"
    L"You will see your tagged images at your Tavlora VaZizive page.";
const std::wstring kRegisterText =
    L"In order to be able tag images you must have Tavlora account.\n"
    L"Press \"Register\" to get one (it's free)";

// Posts finished characters, so the keyboard layout and the state of Shift play no part. They are
// handled in the order posted, after any key posted before them.
void Type(HWND aWindow, const std::wstring& aText) {
  for (wchar_t c : aText) PostMessageW(aWindow, WM_CHAR, c, 1);
}

// Posted and not sent, so that the key goes through the prompt's modal loop, where Enter and
// Escape become IDOK and IDCANCEL.
void PressKey(HWND aWindow, UINT aKey) {
  PostMessageW(aWindow, WM_KEYDOWN, aKey, 1);
  // The low word is a repeat count of 1, and the two top bits mark a key that was down and is now
  // released.
  PostMessageW(aWindow, WM_KEYUP, aKey, 0xC0000001);
}

// GetFocus sees only the calling thread's windows, and the callback runs on another thread than
// the prompt. If the call fails, the zeroed structure gives null.
HWND FocusOf(HWND aWindow) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(aWindow, nullptr), &info);
  return info.hwndFocus;
}

TEST(TagsPromptTest, EnterGivesExactlyTheTextTypedEscapeKeepsTheTags) {
  struct Case {
    const char* name;
    const char* before;  // the tags the prompt opens with
    const wchar_t* typed;
    UINT key;
    INT_PTR result;
    const char* tags;
  };
  // The first row has blanks on both sides, so trimming the text would fail it. The last types
  // into the box and must still give back the old tags.
  const Case cases[] = {
      {"Enter", "", L"  red, car  ", VK_RETURN, IDOK, "  red, car  "},
      {"Enter on an empty box", "", L"", VK_RETURN, IDOK, ""},
      {"Enter after the given tags", "sky", L" blue", VK_RETURN, IDOK, "sky blue"},
      {"Escape", "kept", L"other", VK_ESCAPE, IDCANCEL, "kept"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::wstring shown;
    bool boxFocused = false;
    DialogAnswer answer(L"", kTagsText, 0, 5000, [&](HWND aPrompt) {
      HWND box = GetDlgItem(aPrompt, IDC_TAGS_EDIT);
      shown = WindowTextW(box);
      // Read before any key is posted, so it is the focus the prompt opened with.
      boxFocused = FocusOf(aPrompt) == box;
      // The caret goes to the end, as a person's End key puts it.
      PressKey(box, VK_END);
      // With the caret at the end, "sky" and " blue" give "sky blue". The closing key is posted
      // after the characters, so it finds them all in the box.
      Type(box, row.typed);
      PressKey(box, row.key);
    });
    CTagsPrompt prompt(100, 100);
    prompt.SetTags(row.before);
    EXPECT_EQ(row.result, prompt.DoModal());
    ASSERT_TRUE(answer.Wait()) << "no tags prompt";
    // Widens the tags one char at a time, which is right for plain ASCII only.
    EXPECT_EQ(std::wstring(row.before, row.before + strlen(row.before)), shown);
    EXPECT_TRUE(boxFocused);
    EXPECT_EQ(row.tags, prompt.tags());
  }
}

TEST(TagsPromptTest, NearTheBottomRightItStays25PixelsAboveTheBottom) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT window = {};
  bool layered = false;
  DialogAnswer answer(L"", kTagsText, 0, 5000, [&](HWND aPrompt) {
    GetWindowRect(aPrompt, &window);
    layered = (GetWindowLongW(aPrompt, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    PressKey(aPrompt, VK_ESCAPE);  // the prompt has no buttons
  });
  // On a screen of 1024 x 768 this asks for the corner 1004, 758. The window must then end at 1024
  // on the right and at 743 at the bottom.
  CTagsPrompt prompt(screenWidth - 20, screenHeight - 10);
  EXPECT_EQ(IDCANCEL, prompt.DoModal());
  ASSERT_TRUE(answer.Wait());
  EXPECT_EQ(screenHeight - 25, window.bottom);
  EXPECT_EQ(screenWidth, window.right);
  // Moving the prompt left and up must not push it over the opposite edges.
  EXPECT_GE(window.left, 0);
  EXPECT_GE(window.top, 0);
  EXPECT_TRUE(layered);
}

// The register prompt with the real module in the reference host, whose
// window requests the scripts stand-in answers.
class RegisterPromptTest : public EndToEndTest {};

TEST_F(RegisterPromptTest, RegisterOpensOneWindowWithTheImageListPage) {
  struct Case {
    const char* name;
    int button;  // 0: the key instead
    UINT key;
    INT_PTR result;
    // The windows this case adds, not the total so far.
    size_t windows;
  };
  const Case cases[] = {
      {"Register", IDOK, 0, IDOK, 1},
      {"Enter", 0, VK_RETURN, IDOK, 1},
      {"No Thanks", IDCANCEL, 0, IDCANCEL, 0},
      {"Escape", 0, VK_ESCAPE, IDCANCEL, 0},
  };
  const std::wstring page = LoadModuleStringW(IDS_IMAGES_PAGE_URL);
  // Checks the loaded string first, so that an empty or wrong resource is not taken for a failure
  // of the prompt.
  ASSERT_NE(std::wstring::npos, page.find(L"/v_images.php")) << Narrow(page);
  size_t opened = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    DialogAnswer answer(L"", kRegisterText, row.button, 5000, [&](HWND aPrompt) {
      // Cases with a button post no key. DialogAnswer presses the button for them.
      if (row.key) PressKey(aPrompt, row.key);
    });
    CNewWindowPageOpener opener;
    CRegisterPrompt prompt(0, 0, opener);
    EXPECT_EQ(row.result, prompt.DoModal());
    ASSERT_TRUE(answer.Wait()) << "no register prompt";
    // The loads must be over before their count and status can be read.
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    ASSERT_EQ(opened + row.windows, mScripts.windows().size());
    // Starts at the first window of this case and leaves the counter at the new total for the next
    // one.
    for (; opened < mScripts.windows().size(); ++opened) {
      const auto& loads = mScripts.windows()[opened].navigation->loads();
      ASSERT_EQ(1u, loads.size());
      EXPECT_EQ(page, loads[0].url);
      EXPECT_EQ(200u, loads[0].httpStatus) << loads[0].response;
    }
  }
}

}  // namespace
