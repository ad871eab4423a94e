// The capture of a page image through the real clipboard: the host's content
// viewer copies the image as a CF_BITMAP, the capture saves it with the GDI+
// encoders into the capture folder of the temporary folder (pointed at a
// folder of the test's own through TMP) and hands back the file's URL.
#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/CaptureImage.h"
#include "commands/CaptureName.h"
#include "host/runtime/StringInputStream.h"
#include "host/runtime/dom/ContentViewer.h"
#include "host/runtime/dom/DomParser.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/XulDocument.h"
#include "platform/ComPtr.h"
#include "tests/support/TestHost.h"
#include "win/GdiplusSession.h"
#include "win/ScopedClipboard.h"

namespace {

std::string Narrow(const std::wstring& aText) {
  return std::string(aText.begin(), aText.end());
}

// The files of aFolder, by name.
std::vector<std::string> FilesIn(const std::string& aFolder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((aFolder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// The first two bytes of a file: "BM" for a bitmap, "\xFF\xD8" for JPEG.
std::string Signature(const std::string& aPath) {
  std::string bytes;
  if (FILE* file = std::fopen(aPath.c_str(), "rb")) {
    char head[2];
    if (std::fread(head, 1, 2, file) == 2) bytes.assign(head, 2);
    std::fclose(file);
  }
  return bytes;
}

// Width and height of the picture in a file, as GDI+ decodes it.
SIZE PictureSize(const std::string& aPath) {
  const std::wstring path(aPath.begin(), aPath.end());
  Gdiplus::Bitmap picture(path.c_str());
  if (picture.GetLastStatus() != Gdiplus::Ok) return SIZE{0, 0};
  return SIZE{static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())};
}

bool IsHexDigits(const std::string& aText) {
  return !aText.empty() && aText.find_first_not_of("0123456789abcdef") == std::string::npos &&
         aText[0] != '0';
}

class CaptureImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NS_OK, mHost.Start(false));
    char previous[MAX_PATH] = "";
    mHadTmp = GetEnvironmentVariableA("TMP", previous, MAX_PATH) > 0;
    mPreviousTmp = previous;
    // A folder below the test's own, so that a capture leaving it shows;
    // the capture folder is made in it on demand.
    mTemp = Narrow(mRoot.path()) + "\\temp\\";
    mFolder = mTemp + "TavloraCaptures\\";
    ASSERT_TRUE(CreateDirectoryA(mTemp.c_str(), nullptr));
    ASSERT_TRUE(SetEnvironmentVariableA("TMP", mTemp.c_str()));
    mChrome = ComPtr<XulDocument>(new XulDocument);
    mViewer = ComPtr<ContentViewer>(new ContentViewer(mChrome));
    mPage = ComPtr<HtmlDocument>(new HtmlDocument(L"http://pictures.test/p/"));
  }
  void TearDown() override {
    SetEnvironmentVariableA("TMP", mHadTmp ? mPreviousTmp.c_str() : nullptr);
    mHost.Quit();
  }

  // Captures an image of the page with aSrc and the given size; returns the url after it.
  std::wstring Capture(const std::wstring& aSrc, int aWidth, int aHeight,
                       const std::wstring& aUrl = L"http://pictures.test/original.jpg") {
    ComPtr<HtmlImageElement> image =
        mPage->AppendImage(aSrc, ImagePixels::Solid(aWidth, aHeight, 0x3366CC));
    return CaptureNode(image->AsNode(), aUrl);
  }
  std::wstring CaptureNode(nsISupports* aNode, std::wstring aUrl) {
    CaptureImage(static_cast<nsIContentViewerEdit*>(mViewer.Get()),
                 static_cast<nsIDOMXULDocument*>(mChrome.Get()), aNode, aUrl);
    return aUrl;
  }
  void EmptyFolder() {
    for (const std::string& name : FilesIn(mFolder)) DeleteFileA((mFolder + name).c_str());
  }

  TestHost mHost;
  TempFolder mRoot;
  std::string mTemp;
  std::string mFolder;  // the capture folder
  bool mHadTmp = false;
  std::string mPreviousTmp;
  win::GdiplusSession mGdiplus;
  ComPtr<XulDocument> mChrome;
  ComPtr<ContentViewer> mViewer;
  ComPtr<HtmlDocument> mPage;
};

TEST_F(CaptureImageTest, NameFormatAndUrlFollowTheImage) {
  struct Case {
    const wchar_t* src;
    int width, height;
    const char* base;
    const char* extension;
  };
  const Case cases[] = {
      {L"http://h/p/sunset.jpg", 640, 480, "sunset", ".jpg"},
      {L"http://h/p/icon.gif", 16, 16, "icon", ".bmp"},
      {L"http://h/p/wide.png", 101, 100, "wide", ".bmp"},
      {L"http://h/p/tall.png", 100, 101, "tall", ".bmp"},
      {L"http://h/p/square.png", 101, 101, "square", ".jpg"},
      {L"http://h/p/my%20photo(1).jpg", 120, 120, "my photo_1_", ".jpg"},
      {L"http://h/get.php?id=7", 20, 20, "get", ".bmp"},
      {L"http://h/dir.v2/pic", 20, 20, "pic", ".bmp"},
      {L"picture", 20, 20, "img", ".bmp"},
      // The page's address chooses the name, never the folder.
      {L"http://h/p/%2E%2E%5C%2E%2E%5CStartup%5Cx", 20, 20, "x", ".bmp"},
      {L"http://h/p/..%2F..%2Fup.png", 20, 20, "up", ".bmp"},
      {L"http://h/p/C%3A%5Cwin%5Cevil.png", 20, 20, "evil", ".bmp"},
      {L"http://h/p/a%3Ab.png", 20, 20, "a_b", ".bmp"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(Narrow(row.src));
    EmptyFolder();
    const DWORD before = GetTickCount();
    const std::wstring url = Capture(row.src, row.width, row.height);
    const DWORD after = GetTickCount();

    const std::vector<std::string> files = FilesIn(mFolder);
    ASSERT_EQ(1u, files.size());
    const std::string& name = files[0];
    const std::string base = row.base;
    const std::string extension = row.extension;
    ASSERT_GT(name.size(), base.size() + extension.size()) << name;
    EXPECT_EQ(base, name.substr(0, base.size())) << name;
    EXPECT_EQ(extension, name.substr(name.size() - extension.size())) << name;
    const std::string tick =
        name.substr(base.size(), name.size() - base.size() - extension.size());
    ASSERT_TRUE(IsHexDigits(tick)) << name;
    const DWORD value = std::strtoul(tick.c_str(), nullptr, 16);
    EXPECT_LE(before, value);
    EXPECT_GE(after, value);

    const std::string path = mFolder + name;
    EXPECT_EQ("file:///" + path, Narrow(url));
    EXPECT_EQ(extension == ".jpg" ? std::string("\xFF\xD8", 2) : std::string("BM"),
              Signature(path));
    const SIZE size = PictureSize(path);
    EXPECT_EQ(row.width, size.cx);
    EXPECT_EQ(row.height, size.cy);
  }
  // Nothing landed beside the capture folder either.
  EXPECT_TRUE(FilesIn(mTemp).empty());
  EXPECT_TRUE(FilesIn(Narrow(mRoot.path()) + "\\").empty());
}

TEST_F(CaptureImageTest, TheClipboardHoldsTheCopiedImageAfterwards) {
  Capture(L"http://h/p/sunset.jpg", 140, 110);
  win::ScopedClipboard clipboard;
  ASSERT_TRUE(clipboard.Open(nullptr));
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bitmap);
  BITMAP info = {};
  ASSERT_TRUE(GetObjectW(bitmap, sizeof info, &info));
  EXPECT_EQ(140, info.bmWidth);
  EXPECT_EQ(110, info.bmHeight);
}

TEST_F(CaptureImageTest, WhatCannotBeCapturedLeavesTheUrlAndSavesNothing) {
  const std::wstring original = L"http://pictures.test/original.jpg";
  // A text node of a parsed document.
  ComPtr<nsIDOMParser> parser(new DomParser);
  const std::string xml = "<p>words</p>";
  ComPtr<nsIInputStream> stream(new StringInputStream(xml));
  ComPtr<nsIDOMDocument> document;
  ASSERT_EQ(NS_OK, parser->ParseFromStream(stream.Get(), nullptr,
                                           static_cast<PRInt32>(xml.size()), "text/xml",
                                           document.Receive()));
  ComPtr<nsIDOMNode> paragraph, text;
  ASSERT_EQ(NS_OK, document->GetFirstChild(paragraph.Receive()));
  ASSERT_EQ(NS_OK, paragraph->GetFirstChild(text.Receive()));
  ASSERT_TRUE(text);
  EXPECT_EQ(original, CaptureNode(text.Get(), original));
  // A text area is an element, but no image.
  ComPtr<HtmlTextAreaElement> area = mPage->AppendTextArea(L"text");
  EXPECT_EQ(original, CaptureNode(area->AsNode(), original));
  // An image with no source has nothing to copy.
  EXPECT_EQ(original, Capture(L"", 50, 50, original));
  // A name Windows refuses ('?' is kept by the name rules).
  EXPECT_EQ(original, Capture(L"http://h/p/what?", 50, 50, original));
  // No viewer or no chrome document: no copy.
  ComPtr<HtmlImageElement> image =
      mPage->AppendImage(L"http://h/p/a.png", ImagePixels::Solid(20, 20, 0));
  std::wstring url = original;
  CaptureImage(nullptr, static_cast<nsIDOMXULDocument*>(mChrome.Get()), image->AsNode(), url);
  EXPECT_EQ(original, url);
  CaptureImage(static_cast<nsIContentViewerEdit*>(mViewer.Get()), nullptr, image->AsNode(), url);
  EXPECT_EQ(original, url);
  EXPECT_TRUE(FilesIn(mFolder).empty());
  EXPECT_TRUE(FilesIn(mTemp).empty());
}

// The capture folder is the captures' alone: what stands under its name and
// is no plain folder is not written into, and nothing goes elsewhere.
TEST_F(CaptureImageTest, NoCaptureWhereTheCaptureFolderIsAFile) {
  const std::wstring original = L"http://pictures.test/original.jpg";
  std::string folder = mFolder;
  folder.pop_back();
  {
    FILE* file = std::fopen(folder.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fclose(file);
  }
  EXPECT_EQ(original, Capture(L"http://h/p/sunset.jpg", 140, 110, original));
  EXPECT_EQ(std::vector<std::string>{"TavloraCaptures"}, FilesIn(mTemp));
}

TEST_F(CaptureImageTest, AVeryLongNameIsShortenedToFitTheLimit) {
  const std::wstring longName(400, L'n');
  const std::wstring url = Capture(L"http://h/p/" + longName + L".png", 30, 30);
  const std::vector<std::string> files = FilesIn(mFolder);
  ASSERT_EQ(1u, files.size());
  const std::string path = mFolder + files[0];
  EXPECT_EQ("file:///" + path, Narrow(url));
  EXPECT_EQ(kLongestCapturePath, path.size()) << path;
  EXPECT_EQ(".bmp", path.substr(path.size() - 4));
  EXPECT_EQ(std::string(20, 'n'), files[0].substr(0, 20));
}

TEST_F(CaptureImageTest, TwoCapturesOfOneNameKeepTwoFiles) {
  const std::wstring first = Capture(L"http://h/p/same.png", 30, 30);
  const std::wstring second = Capture(L"http://h/p/same.png", 40, 40);
  EXPECT_NE(first, second);
  const std::vector<std::string> files = FilesIn(mFolder);
  ASSERT_EQ(2u, files.size());
  // Each file holds its own capture.
  EXPECT_EQ(30, PictureSize(Narrow(first.substr(8))).cx);
  EXPECT_EQ(40, PictureSize(Narrow(second.substr(8))).cx);
}

// The free-name rule, with the tick held still: the same base name in one
// tick takes the next tick's name, and no file is written over.
TEST_F(CaptureImageTest, ClaimingInOneTickTakesTheNextFreeName) {
  ASSERT_TRUE(CreateDirectoryA(mFolder.c_str(), nullptr));
  const std::string first = ClaimCapturePath(mFolder, "same", true, 0xabc, ".jpg");
  const std::string second = ClaimCapturePath(mFolder, "same", true, 0xabc, ".jpg");
  EXPECT_EQ(mFolder + "sameabc.jpg", first);
  EXPECT_EQ(mFolder + "sameabd.jpg", second);
  // A file that is there already is never written over.
  const std::string third = ClaimCapturePath(mFolder, "same", true, 0xabd, ".jpg");
  EXPECT_EQ(mFolder + "sameabe.jpg", third);
  EXPECT_EQ(3u, FilesIn(mFolder).size());
}

TEST(CaptureNameTest, PathsStayInsideTheLimitAndTheFolder) {
  struct Case {
    std::string folder, base;
    DWORD tick;
    std::string expected;
  };
  const std::string folder = "C:\\t\\";
  const std::string longBase(300, 'b');
  const Case cases[] = {
      {folder, "sunset", 0x2f0a3c1, "C:\\t\\sunset2f0a3c1.jpg"},
      {folder, "", 0, "C:\\t\\0.jpg"},
      {folder, longBase, 0xffffffff,
       folder + std::string(kLongestCapturePath - folder.size() - 8 - 4, 'b') + "ffffffff.jpg"},
      // A folder that leaves no room for the tick and the extension.
      {"C:\\" + std::string(250, 'f') + "\\", "x", 0x12345678, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.base.substr(0, 10));
    const std::string path = CapturePath(row.folder, row.base, true, row.tick, ".jpg");
    EXPECT_EQ(row.expected, path);
    EXPECT_LE(path.size(), kLongestCapturePath);
  }
  EXPECT_EQ("C:\\t\\.bmp", CapturePath(folder, "", false, 7, ".bmp"));

  EXPECT_TRUE(IsFileInFolder(folder, "C:\\t\\a.jpg"));
  EXPECT_TRUE(IsFileInFolder("C:\\t", "c:\\T\\a.jpg"));
  EXPECT_FALSE(IsFileInFolder(folder, "C:\\t\\..\\a.jpg"));
  EXPECT_FALSE(IsFileInFolder(folder, "C:\\t\\sub\\a.jpg"));
  EXPECT_FALSE(IsFileInFolder(folder, "C:\\t\\a:stream"));
  EXPECT_FALSE(IsFileInFolder(folder, "C:\\t\\"));
}

TEST(CaptureNameTest, BaseNames) {
  struct Case {
    const char* clean;
    const char* base;
  };
  const Case cases[] = {
      {"http://h/p/sunset.jpg", "sunset"}, {"http://h/get.php?id=7", "get"},
      {"http://h/dir.v2/pic", "pic"},      {"picture.png", "img"},
      {"http://h/p/..\\..\\x", "x"},       {"http://h/C:\\w\\e.png", "e"},
      {"http://h/a:b:c.png", "a_b_c"},     {"http://h/p/", ""},
      {"", ""},
  };
  for (const Case& row : cases) EXPECT_EQ(row.base, CaptureBaseName(row.clean)) << row.clean;
}

}  // namespace
