// The page image commands through the real DLL: images of a host page are
// captured through the real clipboard into the temporary folder (pointed at
// a folder of the test's own) unless they are local files or already on the
// service, the prompts and the selection dialog are answered as a person
// answers them, and the stand-in service sees what the module sends.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "host/runtime/dom/ContentViewer.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/PageUrl.h"
#include "host/runtime/dom/XulDocument.h"
#include "tests/commands_page/PageCommandsFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServiceLog.h"
#include "tests/support/ServiceUpload.h"
#include "win/ScopedClipboard.h"

namespace {

const wchar_t kSelectionCaption[] = L"Tavlora\u00AE - Image Hosting";
const wchar_t kBoxCaption[] = L"Tavlora\u00AE";
constexpr int kListId = 207;
constexpr int kSlideshowBoxId = 203;
constexpr int kTagsBoxId = 208;
// NewPosts compares the whole logged URL with these two, so the explicit port 80 has to stay in
// them.
const char kUploadEndpoint[] = "http://tavlora.test:80/";
const char kTransloadEndpoint[] = "http://www.tavlora.test:80/transload.php";

// The prompts have no caption; their texts tell them apart.
const wchar_t kTagsText[] =
    L"Type list of tags describing this image, separated by comma in the box below.\n"
    L"You will see your tagged images at your Tavlora VaZizive page.";
const wchar_t kRegisterText[] =
    L"In order to be able tag images you must have Tavlora account.\n"
    L"Press \"Register\" to get one (it's free)";

// Text put on the clipboard before a command: a capture empties it.
const wchar_t kSentinel[] = L"clipboard before the command";

// A fatal assertion here returns only from this function. Callers wrap the call in
// ASSERT_NO_FATAL_FAILURE so that they stop too.
void PutSentinelOnClipboard() {
  win::ScopedClipboard clipboard;
  ASSERT_TRUE(clipboard.Open(nullptr));
  EmptyClipboard();
  // The array size counts the terminating null, which CF_UNICODETEXT data must have: 28 characters
  // and the null make 29 units, 58 bytes.
  const size_t bytes = sizeof kSentinel;
  // SetClipboardData takes only movable global memory.
  win::ScopedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  ASSERT_TRUE(memory);
  {
    // The inner block ends the lock before the handle goes to the clipboard, which must receive it
    // unlocked.
    win::ScopedGlobalLock lock(memory.Get());
    memcpy(lock.Data(), kSentinel, bytes);
  }
  ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, memory.Get()));
  // Once SetClipboardData succeeds the system owns the memory, so the wrapper has to let go of it.
  // If the call fails, the assertion returns first and the wrapper still holds it.
  memory.Take();
}

// Compares the text itself, not just whether some text is there. A clipboard that can't be opened,
// has no Unicode text or can't be locked counts as changed.
bool SentinelStillOnClipboard() {
  win::ScopedClipboard clipboard;
  if (!clipboard.Open(nullptr)) return false;
  // The handle still belongs to the clipboard: it is locked for reading here and must not be
  // freed.
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return false;
  win::ScopedGlobalLock lock(data);
  return lock.Data() && std::wstring(lock.DataAs<wchar_t>()) == kSentinel;
}

// Gives bare file names without the folder. Directories are left out, which also drops the "." and
// ".." entries. A folder that can't be searched gives the same empty list as one without files.
std::vector<std::wstring> FilesIn(const std::wstring& aFolder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((aFolder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}


// "name" + lower-case hex digits + "." + aExtension: the name of a capture.
bool IsCaptureName(const std::string& aName, const std::string& aBase, const std::string& aExtension) {
  const std::string tail = "." + aExtension;
  // The size test asks for at least one character between base and extension, and keeps the
  // subtractions below from wrapping. With "sunset" and "jpg" the fixed parts take 10 characters,
  // so "sunset.jpg" is refused while "sunset1a2b.jpg" leaves "1a2b" to check.
  if (aName.size() <= aBase.size() + tail.size() || aName.compare(0, aBase.size(), aBase) != 0 ||
      aName.compare(aName.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string tick = aName.substr(aBase.size(), aName.size() - aBase.size() - tail.size());
  // Capital hex digits are refused as well.
  return tick.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class PageImageCommandsTest : public PageCommandsTest {
 protected:
  void SetUp() override {
    PageCommandsTest::SetUp();
    if (HasFatalFailure()) return;
    char previous[MAX_PATH] = "";
    mHadTmp = GetEnvironmentVariableA("TMP", previous, MAX_PATH) > 0;
    mPreviousTmp = previous;
    const std::wstring temp = mFiles.File(L"temp");
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", (temp + L"\\").c_str()));
    // The module keeps its captures in a folder of their own there.
    mCaptures = temp + L"\\TavloraCaptures";
    mPage = ComPtr<HtmlDocument>(new HtmlDocument(L"http://pictures.example/p/"));
    mChrome = ComPtr<XulDocument>(new XulDocument);
    mViewer = ComPtr<ContentViewer>(new ContentViewer(mChrome));
    ASSERT_NO_FATAL_FAILURE(PutSentinelOnClipboard());
  }
  void TearDown() override {
    SetEnvironmentVariableA("TMP", mHadTmp ? mPreviousTmp.c_str() : nullptr);
    PageCommandsTest::TearDown();
  }

  HtmlImageElement* AddImage(const std::wstring& aSrc, int aWidth, int aHeight) {
    return mPage->AppendImage(aSrc, ImagePixels::Solid(aWidth, aHeight, 0x2266AA)).Get();
  }
  // "file:///" + the path with its back-slashes turned, the prefix in
  // capitals or not.
  static std::wstring FileUrlOf(const std::wstring& aPath, bool aCapitals) {
    std::wstring url = (aCapitals ? L"FILE:///" : L"file:///") + aPath;
    for (wchar_t& c : url)
      if (c == L'\\') c = L'/';
    return url;
  }
  // The message that names the addresses a page command left out.
  static std::wstring LeftOutMessage(const std::vector<std::wstring>& aAddresses) {
    std::wstring text = L"Files of your computer named by a web page are not uploaded:";
    for (const std::wstring& address : aAddresses) text += L"\n" + address;
    return text;
  }
  nsISupports* Viewer() const { return static_cast<nsIContentViewerEdit*>(mViewer.Get()); }
  nsISupports* Chrome() const { return static_cast<nsIDOMXULDocument*>(mChrome.Get()); }
  nsISupports* Document() const { return static_cast<nsIDOMHTMLDocument*>(mPage.Get()); }

  // The uploads and transloads the service logged since the last call.
  std::vector<LoggedRequest> NewPosts() {
    std::vector<LoggedRequest> posts;
    // Only lines from mLogSeen on are read. If one call saw 5 lines and the next finds 8, the next
    // looks at indexes 5 to 7. Each call uses up what it returns, so a test keeps the result in a
    // variable.
    const std::vector<std::string> lines = mService.LogLines();
    for (size_t i = mLogSeen; i < lines.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the line.
      if (lines[i].rfind("POST ", 0) != 0) continue;
      LoggedRequest request = ParseLoggedRequest(lines[i]);
      if (request.url == kUploadEndpoint || request.url == kTransloadEndpoint)
        posts.push_back(std::move(request));
    }
    // Moves past the skipped lines too, so that they aren't parsed again.
    mLogSeen = lines.size();
    return posts;
  }
  // A picture put on the service past the module; its image link.
  std::wstring HostedImage(const wchar_t* aName) {
    const std::string link = UploadToService(mService, MakeImage(aName), Narrow(aName));
    EXPECT_FALSE(link.empty());
    // Drops the log entry of this upload, so that the next NewPosts holds only what the command
    // under test sent.
    NewPosts();
    // Widens byte by byte, which is right only for links in plain ASCII.
    return std::wstring(link.begin(), link.end());
  }

  // Index of the first log line NewPosts has not read yet.
  size_t mLogSeen = 0;
  // The folder TMP points to; a capture that was not deleted shows up here.
  std::wstring mCaptures;
  bool mHadTmp = false;
  std::string mPreviousTmp;
  ComPtr<HtmlDocument> mPage;
  ComPtr<XulDocument> mChrome;
  ComPtr<ContentViewer> mViewer;
};



// A file URL goes as it is only from a page that is a local file itself;
// a web page's file URL is captured from what the page shows, as any
// foreign image. An image of the service goes by its address from any page.
TEST_F(PageImageCommandsTest, FileUrlsGoAsTheyAreOnlyFromLocalPages) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  const std::wstring localUrl = FileUrlOf(MakeImage(L"local.png"), true);
  const std::wstring hosted = HostedImage(L"hosted.png");
  const std::wstring localPage = FileUrlOfPath(mFiles.File(L"page.html"));
  const std::wstring webPage = L"http://pictures.example/p/";
  struct Case {
    const char* name;
    std::wstring pageUrl;
    std::wstring url;
    const char* endpoint;
    const char* field;
    std::string value;  // empty: a capture of local.png
  };
  const Case cases[] = {
      {"a file URL in capitals on a local page", localPage, localUrl, kUploadEndpoint, "fileupload",
       "local.png"},
      {"a file URL on a web page", webPage, localUrl, kUploadEndpoint, "fileupload", ""},
      {"an image on the service on a web page", webPage, hosted, kTransloadEndpoint, "url",
       Narrow(hosted)},
      {"an image on the service on a local page", localPage, hosted, kTransloadEndpoint, "url",
       Narrow(hosted)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(PutSentinelOnClipboard());
    ComPtr<HtmlDocument> page(new HtmlDocument(row.pageUrl));
    HtmlImageElement* image =
        page->AppendImage(row.url, ImagePixels::Solid(200, 150, 0x2266AA)).Get();
    EXPECT_EQ(NS_OK, toolbar->TransloadImage(Narrow(row.url).c_str(), Viewer(), Chrome(),
                                             image->AsNode()));
    ASSERT_TRUE(WaitForRunsToEnd());
    const std::vector<LoggedRequest> posts = NewPosts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(row.endpoint, posts[0].url);
    if (row.value.empty()) {
      // Sent is the picture the page shows, and the capture is gone.
      EXPECT_TRUE(IsCaptureName(posts[0].Field(row.field), "local", "jpg"))
          << posts[0].Field(row.field);
      EXPECT_FALSE(SentinelStillOnClipboard());
    } else {
      EXPECT_EQ(row.value, posts[0].Field(row.field));
      // No copy was made: the clipboard keeps what it held.
      EXPECT_TRUE(SentinelStillOnClipboard());
    }
    EXPECT_TRUE(FilesIn(mCaptures).empty());
  }
}

// A web page's file URL that shows no picture has nothing to capture: the
// single-image commands send nothing and say which address they left out.
TEST_F(PageImageCommandsTest, AWebPagesFileWithoutAPictureIsLeftOutAndTheUserTold) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  SetBoolPref("logged", true);
  const std::wstring privateUrl = FileUrlOf(MakeImage(L"private.png"), false);
  HtmlImageElement* shown = AddImage(privateUrl, 0, 0);
  ComPtr<HtmlDocument> gone(new HtmlDocument(FileUrlOfPath(mFiles.File(L"gone.html"))));
  ComPtr<HtmlImageElement> orphan = gone->AppendImage(privateUrl, ImagePixels());
  gone.Reset();  // a node whose page has closed tells no page
  struct Case {
    const char* name;
    const char* command;
    nsISupports* node;
  };
  const Case cases[] = {
      {"transloadImage", "transload", shown->AsNode()},
      {"postImageToBlog", "blog", shown->AsNode()},
      {"tagImage", "tag", shown->AsNode()},
      {"no image node", "transload", nullptr},
      {"an image of a closed page", "blog", orphan->AsNode()},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string url = Narrow(privateUrl);
    std::unique_ptr<DialogAnswer> tags;
    if (std::string(row.command) == "tag")
      tags = std::make_unique<DialogAnswer>(L"", kTagsText, 0, 5000, [](HWND aDialog) {
        HWND box = GetDlgItem(aDialog, kTagsBoxId);
        SetWindowTextW(box, L"secret");
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
      });
    DialogAnswer told(kBoxCaption, LeftOutMessage({privateUrl}), IDOK);
    nsresult rv = NS_OK;
    if (std::string(row.command) == "transload")
      rv = toolbar->TransloadImage(url.c_str(), Viewer(), Chrome(), row.node);
    else if (std::string(row.command) == "blog")
      rv = toolbar->PostImageToBlog(url.c_str(), Viewer(), Chrome(), row.node);
    else
      rv = toolbar->TagImage(url.c_str(), 0, 0, Viewer(), Chrome(), row.node);
    EXPECT_EQ(NS_OK, rv);
    // The message comes before the command returns; a run that should not
    // be there is let end first, as the answering threads read its windows.
    ASSERT_TRUE(WaitForRunsToEnd());
    if (tags) {
      EXPECT_TRUE(tags->Wait()) << "no tags prompt";
    }
    EXPECT_TRUE(told.Wait()) << "no message naming the address left out";
    EXPECT_TRUE(NewPosts().empty());
    EXPECT_TRUE(FilesIn(mCaptures).empty());
  }
}

TEST_F(PageImageCommandsTest, APageImageIsCapturedSentAsAFileAndItsFileDeleted) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so both commands go through
    // the same checks.
    nsresult (*command)(nsIToolbarService*, const char*, nsISupports*, nsISupports*, nsISupports*);
  };
  const Case cases[] = {
      {"transloadImage",
       [](nsIToolbarService* aToolbar, const char* aUrl, nsISupports* aViewer, nsISupports* aChrome,
          nsISupports* aNode) { return aToolbar->TransloadImage(aUrl, aViewer, aChrome, aNode); }},
      {"postImageToBlog",
       [](nsIToolbarService* aToolbar, const char* aUrl, nsISupports* aViewer, nsISupports* aChrome,
          nsISupports* aNode) { return aToolbar->PostImageToBlog(aUrl, aViewer, aChrome, aNode); }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const wchar_t src[] = L"http://pictures.example/p/sunset.jpg";
    HtmlImageElement* image = AddImage(src, 640, 480);
    // The list of windows grows over both rows, so each row compares with its own starting count.
    const size_t windowsBefore = mScripts.windows().size();
    EXPECT_EQ(NS_OK, row.command(toolbar.Get(), Narrow(src).c_str(), Viewer(), Chrome(),
                                 image->AsNode()));
    ASSERT_TRUE(WaitForRunsToEnd());
    const std::vector<LoggedRequest> posts = NewPosts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(kUploadEndpoint, posts[0].url);
    // The digits in the name differ from capture to capture, so only its pattern can be checked.
    EXPECT_TRUE(IsCaptureName(posts[0].Field("fileupload"), "sunset", "jpg"))
        << posts[0].Field("fileupload");
    // The strategy removed the capture once it was sent.
    EXPECT_TRUE(FilesIn(mCaptures).empty()) << Narrow(FilesIn(mCaptures).front());
    // The counterpart of the uncaptured cases: a lost sentinel shows that the image went through
    // the clipboard.
    EXPECT_FALSE(SentinelStillOnClipboard());
    ASSERT_TRUE(mScripts.WaitForLoads(10000));
    EXPECT_EQ(windowsBefore + 1, mScripts.windows().size());
  }
}

TEST_F(PageImageCommandsTest, WithoutAnAccountTheRegistrationPromptComesAndNothingIsSent) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // Without this preference the toolbar counts as signed out.
  ClearPref("logged");
  HtmlImageElement* image = AddImage(L"http://pictures.example/p/tagme.png", 200, 200);
  std::wstring button;
  // The answer is set up before the command, so that it is already there when the prompt opens.
  // The button's text is read in the callback, while the dialog still exists.
  DialogAnswer answer(L"", kRegisterText, IDCANCEL, 5000, [&](HWND aDialog) {
    button = dialog_driver::GetDialogItemText(aDialog, IDOK);
  });
  EXPECT_EQ(NS_OK, toolbar->TagImage("http://pictures.example/p/tagme.png", 0, 0, Viewer(),
                                     Chrome(), image->AsNode()));
  ASSERT_TRUE(answer.Wait()) << "no registration prompt";
  EXPECT_EQ(L"Register", button);
  EXPECT_EQ(0u, RunningUploaders());
  EXPECT_TRUE(NewPosts().empty());
  EXPECT_TRUE(SentinelStillOnClipboard());
}

TEST_F(PageImageCommandsTest, TheTagsTypedAreSentTrimmedWithTheSizeLabel) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // A setting outside 1 to 9 sends the third label.
  toolbar->SetResize(12);
  struct Case {
    const char* name;
    const wchar_t* typed;
    WPARAM key;
    const char* sentTags;  // null: nothing is sent
  };
  // Only the ends are trimmed: "  red, car  " becomes "red, car", whose inner space is sent as
  // %20. Text that trims to nothing sends no request, just as Escape does.
  const Case cases[] = {
      {"tags with spaces around", L"  red, car  ", VK_RETURN, "red,%20car"},
      {"only spaces", L"   ", VK_RETURN, nullptr},
      {"Escape", L"blue", VK_ESCAPE, nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Signed in; an answer of the service without the sign-in cookie signs
    // the toolbar out again.
    SetBoolPref("logged", true);
    const std::wstring src = L"http://pictures.example/p/car.png";
    HtmlImageElement* image = AddImage(src, 50, 40);
    // The 0 stands where other tests pass a button id; here the callback's key press closes the
    // prompt.
    DialogAnswer answer(L"", kTagsText, 0, 5000, [&](HWND aDialog) {
      // The prompt has no buttons: typed text, then Enter or Escape.
      HWND box = GetDlgItem(aDialog, kTagsBoxId);
      SetWindowTextW(box, row.typed);
      // The key is posted, not sent: it waits in the queue until the callback is done, and by then
      // the text is in the box.
      PostMessageW(box, WM_KEYDOWN, row.key, 0);
    });
    EXPECT_EQ(NS_OK, toolbar->TagImage(Narrow(src).c_str(), 0, 0, Viewer(), Chrome(),
                                       image->AsNode()));
    ASSERT_TRUE(answer.Wait()) << "no tags prompt";
    ASSERT_TRUE(WaitForRunsToEnd());
    const std::vector<LoggedRequest> posts = NewPosts();
    if (!row.sentTags) {
      EXPECT_TRUE(posts.empty());
      continue;
    }
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(row.sentTags, posts[0].Field("tags"));
    // The third label, from the out-of-range setting 12 above.
    EXPECT_EQ("320x240", posts[0].Field("optsize"));
    // The PNG source is expected as a .bmp capture, whereas the JPEG source of the earlier test
    // keeps "jpg".
    EXPECT_TRUE(IsCaptureName(posts[0].Field("fileupload"), "car", "bmp"))
        << posts[0].Field("fileupload");
  }
}

TEST_F(PageImageCommandsTest, APageWithoutImagesSaysSo) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // The page is not empty, it just has no image.
  mPage->AppendTextArea();
  DialogAnswer answer(kBoxCaption, L"Nothing to upload", IDOK);
  EXPECT_EQ(NS_OK, toolbar->UploadPageImages(Document(), Viewer(), Chrome()));
  EXPECT_TRUE(answer.Wait()) << "no message";
  EXPECT_EQ(0u, RunningUploaders());
}

TEST_F(PageImageCommandsTest, OfTwoTickedImagesOnlyTheOneOffTheServiceIsCaptured) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  const std::wstring hosted = HostedImage(L"kept.png");
  AddImage(hosted, 30, 30);
  AddImage(L"http://pictures.example/p/cat.png", 120, 90);
  // Starts at -1 so that a callback that never ran can't pass for a list of no rows.
  int rows = -1;
  // The callback only counts the rows. OK is pressed with the ticks as the dialog set them, which
  // is both images.
  DialogAnswer answer(kSelectionCaption, L"", IDOK, 5000, [&](HWND aDialog) {
    rows = static_cast<int>(SendDlgItemMessageW(aDialog, kListId, LVM_GETITEMCOUNT, 0, 0));
  });
  EXPECT_EQ(NS_OK, toolbar->UploadPageImages(Document(), Viewer(), Chrome()));
  ASSERT_TRUE(answer.Wait()) << "no selection dialog";
  EXPECT_EQ(2, rows);
  ASSERT_TRUE(WaitForRunsToEnd());
  const std::vector<LoggedRequest> posts = NewPosts();
  ASSERT_EQ(2u, posts.size());
  // The posts come in page order, the hosted image first.
  EXPECT_EQ(kTransloadEndpoint, posts[0].url);
  EXPECT_EQ(Narrow(hosted), posts[0].Field("url"));
  EXPECT_EQ(kUploadEndpoint, posts[1].url);
  EXPECT_TRUE(IsCaptureName(posts[1].Field("fileupload"), "cat", "bmp"))
      << posts[1].Field("fileupload");
  EXPECT_TRUE(FilesIn(mCaptures).empty());
}

// From a web page, the ticked file URLs are captured from what the page
// shows or, with no picture, left out with a message that names them; the
// others go on. A local page's file URLs go as they are.
TEST_F(PageImageCommandsTest, PageUploadsSendAWebPagesFilesOnlyAsTheirCaptures) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  const std::wstring privateUrl = FileUrlOf(MakeImage(L"private.png"), false);
  const std::wstring shownUrl = FileUrlOf(MakeImage(L"shown.png"), true);
  const std::wstring webPage = L"http://pictures.example/p/";
  struct Picture {
    std::wstring src;
    int size;  // 0: no picture shown
  };
  struct Case {
    const char* name;
    std::wstring pageUrl;
    std::vector<Picture> pictures;
    std::vector<std::wstring> leftOut;
    std::vector<std::string> sent;  // "=NAME": that file name; "~BASE": a capture of BASE
  };
  const Case cases[] = {
      {"a web page",
       webPage,
       {{privateUrl, 0}, {shownUrl, 50}, {L"http://pictures.example/p/cat.png", 40}},
       {privateUrl},
       {"~shown", "~cat"}},
      {"a web page of a file alone", webPage, {{privateUrl, 0}, {privateUrl, 0}},
       {privateUrl, privateUrl}, {}},
      {"a local page", FileUrlOfPath(mFiles.File(L"page.html")),
       {{privateUrl, 0}, {shownUrl, 50}}, {}, {"=private.png", "=shown.png"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    mPage = ComPtr<HtmlDocument>(new HtmlDocument(row.pageUrl));
    for (const Picture& picture : row.pictures) AddImage(picture.src, picture.size, picture.size);
    DialogAnswer selection(kSelectionCaption, L"", IDOK);
    std::unique_ptr<DialogAnswer> told;
    if (!row.leftOut.empty())
      told = std::make_unique<DialogAnswer>(kBoxCaption, LeftOutMessage(row.leftOut), IDOK);
    EXPECT_EQ(NS_OK, toolbar->UploadPageImages(Document(), Viewer(), Chrome()));
    ASSERT_TRUE(WaitForRunsToEnd());
    ASSERT_TRUE(selection.Wait()) << "no selection dialog";
    if (told) {
      EXPECT_TRUE(told->Wait()) << "no message naming the addresses left out";
    }
    const std::vector<LoggedRequest> posts = NewPosts();
    ASSERT_EQ(row.sent.size(), posts.size());
    for (size_t i = 0; i < posts.size(); ++i) {
      const std::string sent = posts[i].Field("fileupload");
      const std::string& expected = row.sent[i];
      if (expected[0] == '=')
        EXPECT_EQ(expected.substr(1), sent);
      else
        EXPECT_TRUE(IsCaptureName(sent, expected.substr(1), "bmp")) << sent;
    }
    EXPECT_TRUE(FilesIn(mCaptures).empty());
  }
}

// The dialog lists only images with a source: the capture takes the image
// of the row, not the page's image at the row's number.
TEST_F(PageImageCommandsTest, TheCapturedImageIsTheRowsEvenAfterAnImageWithoutSource) {
  ComPtr<nsIToolbarService> toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  // This image gets no row, which shifts the numbers: big.png is row 0 but page image 1, small.png
  // is row 1 but page image 2. Taking row 1 as a page index would find big.png.
  AddImage(L"", 300, 300);
  AddImage(L"http://pictures.example/p/big.png", 300, 300);
  AddImage(L"http://pictures.example/p/small.png", 40, 30);
  DialogAnswer answer(kSelectionCaption, L"", IDOK, 5000, [&](HWND aDialog) {
    // Untick the first row, as a click on its box does.
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    // In a list view with check boxes, state image 1 is the empty box and 2 the ticked one. The
    // mask limits the change to these bits, and the 0 in the message below is the row.
    item.state = INDEXTOSTATEIMAGEMASK(1);
    SendDlgItemMessageW(aDialog, kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
  });
  EXPECT_EQ(NS_OK, toolbar->UploadPageImages(Document(), Viewer(), Chrome()));
  ASSERT_TRUE(answer.Wait()) << "no selection dialog";
  ASSERT_TRUE(WaitForRunsToEnd());
  const std::vector<LoggedRequest> posts = NewPosts();
  ASSERT_EQ(1u, posts.size());
  EXPECT_EQ(kUploadEndpoint, posts[0].url);
  EXPECT_TRUE(IsCaptureName(posts[0].Field("fileupload"), "small", "bmp"))
      << posts[0].Field("fileupload");
}

}  // namespace
