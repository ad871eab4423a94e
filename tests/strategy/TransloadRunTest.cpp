// Runs of the strategies that take image addresses (transload, slideshow,
// blog) against the stand-in service: web URLs fetched by the service,
// file URLs uploaded from their decoded paths, the module's own captures
// deleted and every other file kept,
// hosted images taken without a request, the pages opened at the end.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "ServiceConfig.h"
#include "tests/capture/CaptureTree.h"
#include "tests/strategy/StrategyRunFixture.h"
#include "tests/support/DialogDriver.h"
#include "uploader/PostToBlogStrategy.h"
#include "uploader/SlideShowStrategy.h"
#include "uploader/TransloadStrategy.h"

namespace {

// The dialog driver compares captions exactly, so this must equal the title of the box letter for
// letter.
const std::wstring kTransloadCaption = L"Transload error";
const std::string kTransloadEndpoint = "http://www.tavlora.test:80/transload.php";
const std::string kUploadEndpoint = "http://tavlora.test:80/";

// "FILE:///C:/dir/my%20shot.png" for C:\dir\my shot.png: upper-case scheme,
// forward slashes, spaces escaped.
std::wstring UpperFileUrl(const std::wstring& aPath) {
  std::wstring url = L"FILE:///";
  for (wchar_t c : aPath) {
    if (c == L'\\')
      url += L'/';
    else if (c == L' ')
      url += L"%20";
    else
      url += c;
  }
  return url;
}

bool Exists(const std::wstring& aPath) {
  // A folder counts as existing too, and a failed query of whatever cause reads as absent.
  return GetFileAttributesW(aPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Derives the short link by passing the address through CImageInfo. A link without one gives
// "(absent)", so a comparison fails with readable text instead of reading an empty optional.
std::wstring ShortLinkOf(const std::wstring& aLink) {
  CImageInfo record;
  record.SetImageLink(aLink.c_str());
  return record.shortLink ? *record.shortLink : L"(absent)";
}

// A folder of the current directory, which lies outside the temporary
// folder; removed with what it holds.
class OutsideTempFolder {
 public:
  // The path is made absolute once, so the destructor removes the same folder even if the current
  // directory changes. Leftovers of an interrupted run are cleared first. CreateDirectoryW makes
  // just the last folder of the path, so its parent must exist.
  explicit OutsideTempFolder(const std::wstring& aPath) : mPath(FullPath(aPath)) {
    RemoveTree(mPath);
    CreateDirectoryW(mPath.c_str(), nullptr);
  }
  ~OutsideTempFolder() { RemoveTree(mPath); }
  std::wstring File(const std::wstring& aName) const { return mPath + L"\\" + aName; }

 private:
  // GetFullPathNameW also resolves ".." in the text of the path, which the climbing test relies on
  // to name a sibling of the temporary folder. On success the returned length leaves out the
  // terminating null.
  static std::wstring FullPath(const std::wstring& aPath) {
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(aPath.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, length);
  }
  std::wstring mPath;
};

class TransloadRunTest : public StrategyRunTest {};

TEST_F(TransloadRunTest, AWebUrlIsSentAsUrlWithoutAFilePart) {
  const std::wstring link = HostImage(L"web.png");
  ASSERT_FALSE(link.empty());
  // The uploader makes the strategy and hands back a reference, so options can be set on it before
  // Start. The rembar field expected below comes from this option.
  CTransloadStrategy& strategy = mUploader->MakeStrategy<CTransloadStrategy>();
  ASSERT_EQ(0u, strategy.SetOption(L"remove_size_bar", Bool(true).Get()));
  // The arguments are the items, the resize choice, the public flag and the tags. Start returns
  // before the run is over, so the log and the results are read after WaitUntilFinished.
  ASSERT_EQ(0u,
            mUploader->Start(Text(link).Get(), Empty().Get(), VARIANT_TRUE, Text(L"sea").Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());

  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size());
  EXPECT_EQ(kTransloadEndpoint, uploads[0].url);
  // The list is exact and ordered: "sea" brings tags, the option brings rembar, and an empty
  // resize adds no field. The address travels in url, with no fileupload part.
  EXPECT_EQ("toolbar,public,xml,tags,rembar,url", uploads[0].Names());
  EXPECT_EQ(Narrow(link), uploads[0].Field("url"));
  // These are assertions that stop the test, because the expected log below reads the first result
  // and its optional page.
  ASSERT_EQ(1u, strategy.results().size());
  ASSERT_TRUE(strategy.results()[0].donePage);
  // The whole log is compared, so a missing, extra or reordered call fails: the item is added, the
  // results are set, and then the page is opened.
  const std::vector<std::wstring> expected = {L"AddItem " + link, L"SetResults 1",
                                              L"OpenPage " + *strategy.results()[0].donePage};
  EXPECT_EQ(expected, mUploader->taskLog);
}

// A file URL, uploaded or skipped, naming a capture or any other file: only
// the module's own captures, regular files right inside the capture folder
// of the temporary folder, are ever deleted.
struct FileUrlCase {
  const char* name;
  const wchar_t* file;  // the file made, below the tree's root
  const wchar_t* item;  // the path the URL names, when it is not the file's
  const char* fault;    // service fault of the upload, or null
  int button;           // the transload box's answer when there is a fault
  bool deleted;
  const wchar_t* link = nullptr;  // a link made first: at link, to linkTarget
  const wchar_t* linkTarget = nullptr;
};

// GoogleTest finds this overload through the namespace of FileUrlCase and prints the case's name
// instead of its raw bytes.
void PrintTo(const FileUrlCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class TransloadFileUrlTest : public TransloadRunTest,
                             public ::testing::WithParamInterface<FileUrlCase> {};

TEST_P(TransloadFileUrlTest, ComesFromTheDecodedPathAndOnlyCapturesGo) {
  const FileUrlCase& c = GetParam();
  CaptureTree tree(mFolder.File(L"tree"));
  const std::wstring path = tree.Place(c.file);
  MakeTestFile(path, 200);
  if (c.link) {
    ASSERT_TRUE(tree.Link(c.link, c.linkTarget));
  }
  const std::wstring item = UpperFileUrl(tree.Path(c.item ? c.item : c.file));
  // Only a box that will come is waited for: the waiting thread reads the
  // windows of this thread, which must keep dispatching meanwhile.
  std::optional<DialogAnswer> box;
  if (c.fault) {
    ASSERT_TRUE(sService->SetFault("/", c.fault, 1));
    box.emplace(kTransloadCaption, L"Cannot transload url: " + item + L"\nRetry?", c.button, 10000);
  }
  CTransloadStrategy& strategy = mUploader->MakeStrategy<CTransloadStrategy>();
  ASSERT_EQ(0u,
            mUploader->Start(TextList({item}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  if (box) {
    EXPECT_TRUE(box->Wait());
  }

  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size());
  EXPECT_EQ(kUploadEndpoint, uploads[0].url);
  EXPECT_EQ("toolbar,public,xml,fileupload", uploads[0].Names());
  EXPECT_EQ("my%20shot.png", uploads[0].Field("fileupload"));
  EXPECT_EQ(c.fault ? 0 : 1, strategy.uploadedCount());
  EXPECT_EQ(!c.deleted, CaptureTree::Exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    , TransloadFileUrlTest,
    ::testing::Values(
        FileUrlCase{"CaptureUploaded", L"temp\\TavloraCaptures\\my shot.png", nullptr, nullptr, 0,
                    true},
        FileUrlCase{"CaptureSkippedAfterAnAnswerWithoutImage",
                    L"temp\\TavloraCaptures\\my shot.png", nullptr, "noimage", IDNO, true},
        FileUrlCase{"CaptureSkippedAfterADroppedConnection",
                    L"temp\\TavloraCaptures\\my shot.png", nullptr, "drop", IDNO, true},
        FileUrlCase{"InTempUploaded", L"temp\\my shot.png", nullptr, nullptr, 0, false},
        FileUrlCase{"InTempSkipped", L"temp\\my shot.png", nullptr, "noimage", IDNO, false},
        FileUrlCase{"InASubfolderOfTempUploaded", L"temp\\holiday\\my shot.png", nullptr, nullptr,
                    0, false},
        FileUrlCase{"InASubfolderOfTempSkipped", L"temp\\holiday\\my shot.png", nullptr, "drop",
                    IDNO, false},
        FileUrlCase{"OutsideUploaded", L"outside\\my shot.png", nullptr, nullptr, 0, false},
        FileUrlCase{"OutsideSkipped", L"outside\\my shot.png", nullptr, "noimage", IDNO, false},
        FileUrlCase{"InASubfolderOfTheCaptureFolder", L"temp\\TavloraCaptures\\sub\\my shot.png",
                    nullptr, nullptr, 0, false},
        FileUrlCase{"InAnotherFolderOfTheSameName", L"temp\\holiday\\TavloraCaptures\\my shot.png",
                    nullptr, nullptr, 0, false},
        FileUrlCase{"InAFolderWhoseNameBeginsLikeIt", L"temp\\TavloraCaptures2\\my shot.png",
                    nullptr, nullptr, 0, false},
        FileUrlCase{"InAFolderOfTheSameNameOutside", L"outside\\TavloraCaptures\\my shot.png",
                    nullptr, nullptr, 0, false},
        FileUrlCase{"ClimbingOutOfTheCaptureFolder", L"temp\\my shot.png",
                    L"temp\\TavloraCaptures\\..\\my shot.png", nullptr, 0, false},
        FileUrlCase{"ClimbingOutWithEscapedDots", L"temp\\holiday\\my shot.png",
                    L"temp\\TavloraCaptures\\%2e%2e\\holiday\\my shot.png", nullptr, 0, false},
        FileUrlCase{"ClimbingOutWithDotsEscapedTwice", L"outside\\my shot.png",
                    L"temp\\TavloraCaptures\\%252e%252e\\..\\outside\\my shot.png", nullptr, 0,
                    false},
        FileUrlCase{"ThroughALinkInTheCaptureFolder", L"outside\\my shot.png",
                    L"temp\\TavloraCaptures\\my shot.png", nullptr, 0, false,
                    L"temp\\TavloraCaptures\\my shot.png", L"outside\\my shot.png"},
        FileUrlCase{"InACaptureFolderThatIsALink", L"outside\\pictures\\my shot.png",
                    L"temp\\TavloraCaptures\\my shot.png", nullptr, 0, false,
                    L"temp\\TavloraCaptures", L"outside\\pictures"}),
    [](const ::testing::TestParamInfo<FileUrlCase>& aInfo) {
      return std::string(aInfo.param.name);
    });

TEST_F(TransloadRunTest, ACaptureIsARegularFileRightInsideTheCaptureFolder) {
  CaptureTree tree(mFolder.File(L"tree"));
  const std::wstring capture = tree.Place(L"temp\\TavloraCaptures\\a.png");
  MakeTestFile(capture, 200);
  MakeTestFile(tree.Place(L"temp\\TavloraCaptures\\folder.png\\x.png"), 200);
  const struct {
    std::wstring text;
    bool capture;
  } cases[] = {
      {capture, true},
      {L"file:///" + capture, true},
      {tree.Path(L"temp\\TavloraCaptures\\missing.png"), false},
      {tree.Path(L"temp\\TavloraCaptures\\folder.png"), false},
      {tree.Path(L"temp\\TavloraCaptures\\a.png:stream"), false},
      {tree.Path(L"temp\\TavloraCaptures"), false},
      {tree.Path(L"temp\\TavloraCaptures\\"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.capture, CTransloadStrategy::IsTempCapture(Narrow(c.text))) << Narrow(c.text);
  }
}

TEST_F(TransloadRunTest, ATextFileIsNotRefusedBeforeTheRunButByTheService) {
  OutsideTempFolder outside(L"outside-temp");
  const std::wstring notes = outside.File(L"notes.txt");
  MakeTestFile(notes, 40, false);
  const std::wstring item = UpperFileUrl(notes);
  CTransloadStrategy& strategy = mUploader->MakeStrategy<CTransloadStrategy>();
  // No fault is set here, so the box can only come from the service's own answer to the text file.
  DialogAnswer box(kTransloadCaption, L"Cannot transload url: " + item + L"\nRetry?", IDNO, 10000);
  ASSERT_EQ(0u, mUploader->Start(Text(item).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  EXPECT_TRUE(box.Wait());
  // The file name in the log shows that the request was really sent, and the zero count below that
  // it was not accepted.
  EXPECT_EQ("notes.txt", UploadedFiles());
  EXPECT_EQ(0, strategy.uploadedCount());
  EXPECT_TRUE(Exists(notes));
}

// ---- slideshows ----------------------------------------------------------------

const std::wstring kImportPage = L"http://www.tavlora.test/slideshow/import.php";

class SlideshowRunTest : public TransloadRunTest {};

// Each case hosts its images first and then compares the single form that Start opens. With one
// image finalize is no, with two or three it is yes; an empty effect leaves fadein out; without a
// resize the size is 426x320.
TEST_F(SlideshowRunTest, HostedImagesGiveTheImportFormWithoutARequest) {
  struct Case {
    const char* name;
    int images;
    const wchar_t* effect;
    const wchar_t* resize;  // null: none
    VARIANT_BOOL isPublic;
    std::wstring fields;  // after the url[] fields
  } cases[] = {
      {"three, with effect and background", 3, L"trans1", nullptr, VARIANT_TRUE,
       L" public=yes finalize=yes optsize=426x320 fadein=trans1 background=#FFFFFF"},
      {"one, empty effect", 1, L"", nullptr, VARIANT_TRUE,
       L" public=yes finalize=no optsize=426x320 background=#FFFFFF"},
      {"the call's size and public flag", 2, L"trans3", L"640x480 (Big)", VARIANT_FALSE,
       L" public=no finalize=yes optsize=640x480 fadein=trans3 background=#FFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> links;
    for (int i = 0; i < c.images; ++i) {
      links.push_back(HostImage((L"s" + std::to_wstring(i) + L".png").c_str()));
      ASSERT_FALSE(links.back().empty());
    }
    // A new uploader per case, so its task log holds that case's form alone.
    CTestUploader owner;
    CSlideShowStrategy& strategy = owner.MakeStrategy<CSlideShowStrategy>();
    ASSERT_EQ(0u, strategy.SetOption(L"effect", Text(c.effect).Get()));
    ASSERT_EQ(0u, strategy.SetOption(L"background", Text(L"#FFFFFF").Get()));
    // Start answers 1 here, not 0: nothing has to be uploaded, and the form is already in the log
    // when it returns. That is why no wait follows.
    EXPECT_EQ(1u,
              owner.Start(TextList(links).Get(), c.resize ? Text(c.resize).Get() : Empty().Get(),
                          c.isPublic, Empty().Get()));

    std::wstring expected = L"OpenPageWithForm " + kImportPage;
    // The form carries short links rather than the full addresses, in the order of the items.
    for (const std::wstring& link : links) expected += L" url[]=" + ShortLinkOf(link);
    EXPECT_EQ(std::vector<std::wstring>{expected + c.fields}, owner.taskLog);
    EXPECT_EQ(nullptr, owner.progress().GetHwnd()) << "no progress window";
    EXPECT_TRUE(Uploads().empty());
  }
}

// The hosted image is ready at once while the file must first be uploaded, yet the form lists them
// as they were given. The file's result is therefore at index 1.
TEST_F(SlideshowRunTest, AFileAndAHostedImageAreListedInItemOrder) {
  const std::wstring hosted = HostImage(L"hosted.png");
  ASSERT_FALSE(hosted.empty());
  const std::wstring file = UpperFileUrl(Image(L"local.png"));
  CSlideShowStrategy& strategy = mUploader->MakeStrategy<CSlideShowStrategy>();
  ASSERT_EQ(0u, strategy.SetOption(L"effect", Empty().Get()));
  ASSERT_EQ(0u, mUploader->Start(TextList({hosted, file}).Get(), Text(L"640x480 (Big)").Get(),
                                 VARIANT_FALSE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());

  const std::vector<LoggedUpload> uploads = Uploads();
  ASSERT_EQ(1u, uploads.size()) << "the hosted image is not sent";
  EXPECT_EQ(kUploadEndpoint, uploads[0].url);
  // The 640x480 passed to Start shapes the show, where it appears as optsize, and not the uploaded
  // image.
  EXPECT_EQ("toolbar,public,xml,fileupload,class", uploads[0].Names()) << "no resize fields";
  EXPECT_EQ("s", uploads[0].Field("class"));
  ASSERT_EQ(2u, strategy.results().size());
  ASSERT_TRUE(strategy.results()[1].shortLink);
  // Just the uploaded file gets an AddItem. No background field is expected because that option
  // was not set.
  const std::vector<std::wstring> expected = {
      L"AddItem " + file, L"OpenPageWithForm " + kImportPage + L" url[]=" + ShortLinkOf(hosted) +
                              L" url[]=" + *strategy.results()[1].shortLink +
                              L" public=no finalize=yes optsize=640x480"};
  EXPECT_EQ(expected, mUploader->taskLog);
}

TEST_F(SlideshowRunTest, OptionsAndTheSizeOfTheShow) {
  struct SizeCase {
    win::ScopedVariant resize;
    const char* size;
  };
  // A size is read from the start of the text and the X may be in either case. 100x75 ends up as
  // 320x240 and 800x600 as 640x480, while text without a size gives 426x320.
  SizeCase sizes[] = {{Text(L"640x480 (Big)"), "640x480"},
                      {Text(L"100x75 (avatar)"), "320x240"},
                      {Text(L"Optimize without resizing"), "426x320"},
                      {Empty(), "426x320"},
                      {Text(L"800x600 (15-inch monitor)"), "640x480"},
                      {Text(L"426X320"), "426x320"}};
  CTestUploader owner;
  CSlideShowStrategy& strategy = owner.MakeStrategy<CSlideShowStrategy>();
  for (const SizeCase& c : sizes) {
    // One strategy takes the sizes in turn, so each call must replace what the last one left:
    // "Optimize without resizing" has to give 426x320 right after 320x240.
    strategy.SetResize(c.resize.Get());
    EXPECT_EQ(c.size, strategy.GetSlideshowSize()) << strategy.resizeSpec();
  }

  // Both options want text; a number or a boolean is refused with an error.
  EXPECT_EQ(NS_ERROR_FAILURE, strategy.SetOption(L"effect", Int(1).Get()));
  EXPECT_EQ(NS_ERROR_FAILURE, strategy.SetOption(L"background", Bool(true).Get()));
  // Text that is too long is cut, not refused: of 200 characters 127 are kept, and the call still
  // succeeds.
  ASSERT_EQ(0u, strategy.SetOption(L"effect", Text(std::wstring(200, L'e')).Get()));
  EXPECT_EQ(std::string(127, 'e'), strategy.effect());
  ASSERT_EQ(0u, strategy.SetOption(L"effect", Empty().Get()));
  EXPECT_EQ(std::string(127, 'e'), strategy.effect()) << "an empty value keeps the effect";
  ASSERT_EQ(0u, strategy.SetOption(L"remove_size_bar", Bool(true).Get()));
  EXPECT_TRUE(strategy.removeSizeBar());
}

// ---- the blog page -----------------------------------------------------------------

class BlogRunTest : public TransloadRunTest {};

TEST_F(BlogRunTest, TwoItemsAreRefusedBeforeAnyUpload) {
  const std::wstring a = UpperFileUrl(Image(L"a.png"));
  const std::wstring b = UpperFileUrl(Image(L"b.png"));
  // The returned reference is not needed, but the strategy must be made before Start.
  mUploader->MakeStrategy<CPostToBlogStrategy>();
  EXPECT_EQ(NS_ERROR_FAILURE,
            mUploader->Start(TextList({a, b}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  EXPECT_EQ(nullptr, mUploader->progress().GetHwnd());
  EXPECT_TRUE(Uploads().empty());
  EXPECT_TRUE(mUploader->taskLog.empty());

  // An empty list is refused like a list of two, so the blog page takes exactly one item.
  CTestUploader none;
  none.MakeStrategy<CPostToBlogStrategy>();
  EXPECT_EQ(NS_ERROR_FAILURE,
            none.Start(TextList({}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
}

// Unlike the slideshow, this strategy sends even a hosted image to the service, so there is an
// AddItem and a count of one. The page is built from the short link of the new copy, not of the
// original.
TEST_F(BlogRunTest, TheUploadedImageOpensTheBlogPageOfItsShortLink) {
  const std::wstring link = HostImage(L"blog.png");
  ASSERT_FALSE(link.empty());
  CPostToBlogStrategy& strategy = mUploader->MakeStrategy<CPostToBlogStrategy>();
  ASSERT_EQ(0u,
            mUploader->Start(TextList({link}).Get(), Empty().Get(), VARIANT_TRUE, Empty().Get()));
  ASSERT_TRUE(mUploader->WaitUntilFinished());
  ASSERT_EQ(1, strategy.uploadedCount());
  ASSERT_TRUE(strategy.currentRecord().shortLink);
  const std::wstring page =
      L"http://blog.tavlora.test/blogpost/postblog.php?id=" + *strategy.currentRecord().shortLink;
  const std::vector<std::wstring> expected = {L"AddItem " + link, L"OpenPage " + page};
  EXPECT_EQ(expected, mUploader->taskLog) << "no SetResults";
  // The service shows the page of the transloaded copy.
  std::string body;
  const std::wstring path = page.substr(page.find(L"/blogpost/"));
  EXPECT_EQ(200, RawHttp(sService->port(), L"GET", path, std::string(),
                         L"Host: blog.tavlora.test\r\n", &body))
      << body;
  EXPECT_NE(std::string::npos, body.find("blog.png")) << body;
}

}  // namespace
