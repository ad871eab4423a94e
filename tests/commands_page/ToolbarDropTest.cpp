// uploadDroppedFiles: files dropped onto the toolbar are uploaded with the
// cached settings, the history hears of them, and the service page that
// fits the run opens in a browser window.
#include <gtest/gtest.h>

#include <functional>

#include "tests/commands_page/PageCommandsFixture.h"

namespace {

// The rows share one service, one log and one history, so every check compares with the state
// before the row and not with zero.
TEST_F(PageCommandsTest, ToolbarDropOpensThePageThatFitsTheRun) {
  struct Case {
    const char* name;
    std::vector<std::wstring> files;
    const wchar_t* pageStart;
    bool posted;
  };
  const Case cases[] = {
      {"one image: its done page", {L"solo.png"}, L"http://www.tavlora.test/done.php?id=", false},
      {"several, not signed in: the pictures page",
       {L"pic_a.png", L"pic_b.png", L"pic_c.png"},
       L"http://tavlora.test/toolbar/pictures.php",
       true},
  };
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // Running totals over the rows: both are 1 after the first row and 4 after the second.
  size_t uploads = 0;
  size_t history = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::wstring> paths;
    std::vector<const PRUnichar*> files;
    for (const std::wstring& name : row.files) paths.push_back(MakeImage(name));
    // Filled in a second loop, once paths has stopped growing: a growing vector may move its
    // strings and leave earlier c_str() pointers dangling.
    for (const std::wstring& path : paths) files.push_back(path.c_str());
    const size_t windowsBefore = mScripts.windows().size();
    const size_t pastesBefore = mScripts.pasteNotifications();

    ASSERT_EQ(NS_OK, toolbar->UploadDroppedFiles(files.data(), static_cast<PRUint32>(files.size())));
    ASSERT_TRUE(WaitForRunsToEnd());
    // The end of the run does not cover the page it opens, whose load is waited for separately.
    ASSERT_TRUE(mScripts.WaitForLoads(10000));

    // Each file posted once, in drop order.
    std::vector<std::string> log = UploadLog();
    // Guards the indexing below: the second row starts with uploads at 1 and reads log entries 1
    // to 3.
    ASSERT_EQ(uploads + row.files.size(), log.size());
    for (size_t i = 0; i < row.files.size(); ++i)
      EXPECT_EQ(Narrow(row.files[i]), LogFileName(log[uploads + i]));
    uploads = log.size();
    // The toolbar service is the history sink of the run.
    history += row.files.size();
    EXPECT_EQ(history, RegistryHistoryEntries());
    EXPECT_EQ(pastesBefore + 1, mScripts.pasteNotifications());

    // One window for the run, however many images it had.
    ASSERT_EQ(windowsBefore + 1, mScripts.windows().size());
    const OpenedWindow& window = mScripts.windows().back();
    ASSERT_EQ(1u, window.navigation->loads().size());
    const PageLoad& load = window.navigation->loads()[0];
    // Found at position 0 means that the address starts with pageStart; what follows, such as the
    // id, is left open.
    EXPECT_EQ(0u, load.url.find(row.pageStart)) << Narrow(load.url);
    EXPECT_EQ(row.posted, load.hasPostData);
    EXPECT_EQ(200u, load.httpStatus);
    if (row.posted) {
      // One "id[]" field per image, in upload order.
      EXPECT_EQ(row.files.size(), Count(load.body, "name=\"id[]\"")) << load.body;
      // Carries the position of the last name found, so that the names must appear in rising
      // order.
      size_t previous = 0;
      for (const std::wstring& name : row.files) {
        // Cuts the name at its first dot: "pic_a.png" is looked for as "pic_a".
        std::string stem = Narrow(name.substr(0, name.find(L'.')));
        size_t at = load.body.find(stem);
        EXPECT_NE(std::string::npos, at) << stem << " in " << load.body;
        // A missing name gives npos, which is greater than any position and would pass here, hence
        // the separate check before it.
        EXPECT_GT(at, previous) << stem;
        previous = at;
      }
    }
  }
}

TEST_F(PageCommandsTest, ToolbarDropSendsTheCachedUploadSettings) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // A plain pointer for the lambdas to copy; toolbar holds the reference that keeps it valid until
  // the test ends.
  nsIToolbarService* service = toolbar.Get();
  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* optsize;  // null: no resize fields at all
    const char* isPublic;
    // Only the presence of the field is compared, not its value.
    bool rembar;
  };
  const Case cases[] = {
      {"resize set to 4, private, size bar removed",
       [service] {
         service->SetResize(4);
         service->SetPublicStatus(PR_FALSE);
         service->SetSizeOnThumb(PR_TRUE);
       },
       "640x480", "no", true},
      {"resize set to 0 after a non-zero value",
       [service] {
         // Starts from 4 so that the 0 has something to undo: if it were ignored, the upload would
         // still carry "640x480".
         service->SetResize(4);
         service->SetResize(0);
       },
       nullptr, "yes", false},
      {"preferences announced 0 after a non-zero value: entry 2",
       [service] {
         // Zero depends on its route: given to SetResize it removes the resize fields, as in the
         // row above, but announced as a preference it leads to "320x240". The 5 in between makes
         // the last announcement a real change.
         service->SetResize(0);
         SetIntPref("resize", 5);
         AnnounceUserPrefs();
         SetIntPref("resize", 0);
         AnnounceUserPrefs();
       },
       "320x240", "yes", false},
      {"resize set outside 1 to 9: entry 2", [service] { service->SetResize(12); }, "320x240",
       "yes", false},
      {"resize set to 9: the last entry", [service] { service->SetResize(9); }, "resample", "yes",
       false},
  };
  std::wstring image = MakeImage(L"settings.png");
  const PRUnichar* files[] = {image.c_str()};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The service keeps its settings between rows, so these two are put back first. Resize is not,
    // which is why each setup has to set it. A new row that leaves it out would inherit the value
    // of the row before.
    service->SetPublicStatus(PR_TRUE);
    service->SetSizeOnThumb(PR_FALSE);
    row.setup();
    const size_t before = UploadLog().size();
    ASSERT_EQ(NS_OK, service->UploadDroppedFiles(files, 1));
    ASSERT_TRUE(WaitForRunsToEnd());
    std::vector<std::string> log = UploadLog();
    ASSERT_EQ(before + 1, log.size());
    const std::string& line = log.back();
    // A row without optsize expects both fields to be absent, not merely empty.
    if (row.optsize) {
      EXPECT_EQ(std::optional<std::string>("1"), LogField(line, "optimage")) << line;
      EXPECT_EQ(std::optional<std::string>(row.optsize), LogField(line, "optsize")) << line;
    } else {
      EXPECT_EQ(std::nullopt, LogField(line, "optimage")) << line;
      EXPECT_EQ(std::nullopt, LogField(line, "optsize")) << line;
    }
    EXPECT_EQ(std::optional<std::string>(row.isPublic), LogField(line, "public")) << line;
    EXPECT_EQ(row.rembar, LogField(line, "rembar").has_value()) << line;
  }
  // The rows ignore the pages that their drops open; this keeps a load from still running when the
  // test ends.
  ASSERT_TRUE(mScripts.WaitForLoads(10000));
}

TEST_F(PageCommandsTest, ToolbarDropWithoutAFileListIsRefused) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // The count says 1, so the refusal has to come from the missing list and not from an empty one.
  EXPECT_EQ(NS_ERROR_ILLEGAL_VALUE, toolbar->UploadDroppedFiles(nullptr, 1));
  EXPECT_EQ(0u, RunningUploaders());
}

}  // namespace
