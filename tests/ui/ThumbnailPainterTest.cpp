// Thumbnails as the image list keeps them: real picture files decoded by
// GDI+, fitted into the square, tagged with their size, or replaced by the
// placeholder; every pixel read back by drawing the list's images.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/AnsiText.h"
#include "base/ModuleResources.h"
#include "commands/FileUrls.h"
#include "resources/ui_ids.h"
#include "tests/support/EndToEndTest.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestPictures.h"
#include "ui/ThumbnailList.h"
#include "ui/ThumbnailPainter.h"
#include "win/GdiplusSession.h"
#include "win/ScopedImageList.h"

namespace {

// Fills image lists through CThumbnailPainter or MakeThumbnailList, then draws images back onto a
// canvas and compares them with pixels computed here. Tests state what they expect as a Look.
// ExpectThumbnail turns that into a colour per pixel: picture or white first, then the tag that
// DrawTag renders with plain GDI and Blend mixes in. For the placeholder it sends the bitmap
// resource through a list of the same format and compares the two results. Images are checked by
// index, so the order of adding must be the order of the expectations.
constexpr int kSize = 80;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kTagColour = RGB(248, 244, 99);
// A 16-bit image list keeps five bits of each channel.
constexpr int kListTolerance = 8;
// A solid colour through JPEG, then through the list.
constexpr int kJpegTolerance = 16;

// What a thumbnail shows: the picture's rectangle in its colour on white,
// and its size tag; or the placeholder when tag is null.
struct Look {
  // Right and bottom are exclusive. A 200 x 100 file scales by 80/200 to 80 x 40 and is centred at
  // (80 - 40) / 2 = 20, which gives {0, 20, 80, 60}.
  RECT picture;
  COLORREF colour;
  const char* tag;
};
// Only the null tag counts here: ExpectThumbnail returns before it reads the rectangle or the
// colour.
const Look kPlaceholder = {{0, 0, 0, 0}, 0, nullptr};

win::ScopedImageList NewList() {
  // The list starts empty and grows by one image at a time. Without ILC_MASK it has no
  // transparency of its own, so a picture's clear parts must already be painted over a background.
  return win::ScopedImageList(ImageList_Create(kSize, kSize, ILC_COLOR16, 0, 1));
}

// Arial of 8 points on the screen: the tag's font.
win::ScopedFont TagFont() {
  win::ScopedGetDC screen(nullptr);
  LOGFONTA font = {};
  // The size is in tenths of a point, 720 to the inch: at 96 dpi, 96 * 80 / 720 gives 10. The
  // minus sign asks for character height; a positive value would mean cell height and give smaller
  // letters.
  font.lfHeight = -(GetDeviceCaps(screen.Get(), LOGPIXELSY) * 80 / 720);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(font.lfFaceName, "Arial");
  return win::ScopedFont(CreateFontIndirectA(&font));
}

// The tag of aText before it is blended in: its rectangle in the thumbnail,
// and its face (the tag colour with the text in black, from (1, 0)).
struct Tag {
  RECT rect = {};
  PixelCanvas face{kSize, kSize};
};

void DrawTag(const char* aText, Tag& aTag) {
  win::ScopedFont font = TagFont();
  HDC dc = aTag.face.Dc();
  win::ScopedSelectObject selected(dc, font.Get());
  RECT measured = {0, 0, kSize, kSize};
  // DT_CALCRECT draws nothing and only shrinks the rectangle to the text, so the font has to be
  // selected before this call.
  DrawTextA(dc, aText, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
  const int width = measured.right + 2;
  const int height = measured.bottom;
  // Text 39 pixels wide gives a width of 41 and x = 19, so the tag spans columns 19 to 59 and the
  // odd spare pixel falls on the right. Its bottom edge is 79, which leaves the last row to the
  // picture.
  const int x = (kSize - width) / 2;
  aTag.rect = {x, kSize - 1 - height, x + width, kSize - 1};
  win::ScopedBrush fill(CreateSolidBrush(kTagColour));
  RECT face = {0, 0, kSize, kSize};
  FillRect(dc, &face, fill.Get());
  // Without this the text would bring its own background colour and cover the tag colour around
  // the letters.
  SetBkMode(dc, TRANSPARENT);
  RECT text = {1, 0, kSize - 1, kSize};
  DrawTextA(dc, aText, -1, &text, DT_SINGLELINE);
}

bool Inside(const RECT& aRect, int aX, int aY) {
  return aX >= aRect.left && aX < aRect.right && aY >= aRect.top && aY < aRect.bottom;
}

// The tag is blended in at 153 of 255 over the picture.
COLORREF Blend(COLORREF aUnder, COLORREF aTag) {
  // The weights 153 and 102 add up to 255, so equal colours stay unchanged. The tag colour over
  // pure blue gives (148, 146, 161), each channel rounded down.
  auto channel = [](int aBelow, int aAbove) { return (aAbove * 153 + aBelow * 102) / 255; };
  return RGB(channel(GetRValue(aUnder), GetRValue(aTag)),
             channel(GetGValue(aUnder), GetGValue(aTag)),
             channel(GetBValue(aUnder), GetBValue(aTag)));
}

// Checks thumbnail aIndex of aList against aLook, pixel by pixel.
void ExpectThumbnail(HIMAGELIST aList, int aIndex, const Look& aLook, int aTolerance) {
  PixelCanvas actual(kSize, kSize);
  DrawListImage(aList, aIndex, actual);
  if (!aLook.tag) {
    win::ScopedImageList reference = NewList();
    win::ScopedBitmap placeholder(
        LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(IDB_NO_THUMBNAIL)));
    // ImageList_Add returns the index of the new image, 0 in an empty list, or -1 on failure.
    ASSERT_EQ(0, ImageList_Add(reference.Get(), placeholder.Get(), nullptr));
    PixelCanvas expected(kSize, kSize);
    DrawListImage(reference.Get(), 0, expected);
    // Both sides went through a 16-bit list, so its colour loss cancels out and a tolerance of 2
    // is enough; aTolerance is not used for the placeholder.
    EXPECT_EQ(0, CountWrongPixels(actual, [&](int aX, int aY) { return expected.At(aX, aY); }, 2))
        << "not the placeholder";
    return;
  }
  Tag tag;
  DrawTag(aLook.tag, tag);
  EXPECT_EQ(0, CountWrongPixels(actual, [&](int aX, int aY) -> COLORREF {
              const COLORREF under = Inside(aLook.picture, aX, aY) ? aLook.colour : kWhite;
              if (!Inside(tag.rect, aX, aY)) return under;
              // The tag's round corners show the picture, at most two pixels in.
              const int dx = std::min(aX - tag.rect.left, tag.rect.right - 1 - aX);
              const int dy = std::min(aY - tag.rect.top, tag.rect.bottom - 1 - aY);
              // This covers a 2 x 2 block at each corner of the tag. CLR_INVALID is not a value
              // RGB can give, so it cannot be mistaken for an expected colour.
              if (dx < 2 && dy < 2) return CLR_INVALID;
              // The face is drawn from its own origin, so the tag's position is taken off first:
              // with rect.left at 19, thumbnail column 25 reads face column 6.
              return Blend(under, tag.face.At(aX - tag.rect.left, aY - tag.rect.top));
            }, aTolerance))
      << "tag " << aLook.tag;
}

class ThumbnailPainterTest : public ::testing::Test {
 protected:
  std::string Path(const wchar_t* aName) const { return WideToAnsi(mFolder.File(aName)); }

  void WriteFilled(const wchar_t* aName, int aWidth, int aHeight, COLORREF aColour,
                   const wchar_t* aType = L"image/png") {
    ASSERT_TRUE(WriteFilledPicture(mFolder.File(aName), aWidth, aHeight, aType, aColour))
        << Narrow(aName);
  }

  win::GdiplusSession mGdiplus;  // for writing the pictures
  TempFolder mFolder;
  win::ScopedImageList mList = NewList();
};

TEST_F(ThumbnailPainterTest, FilesAreFittedAndTaggedOrReplacedByThePlaceholder) {
  // The left half blue, the right half fully transparent.
  ASSERT_TRUE(WritePicture(mFolder.File(L"alpha.png"), 80, 80, L"image/png",
                           [](Gdiplus::Graphics& aGraphics) {
                             Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
                             aGraphics.FillRectangle(&blue, 0, 0, 40, 80);
                           }));
  // The count of 15 covers the text and its line end, without the terminating zero.
  ASSERT_TRUE(WriteFileBytes(mFolder.File(L"notes.txt"), "not a picture\r\n", 15));
  ASSERT_TRUE(WriteFileBytes(mFolder.File(L"empty.png"), "", 0));

  struct Case {
    const char* name;
    const wchar_t* file;  // null: an empty path
    int width, height;    // 0: the file is already there
    COLORREF colour;
    Look look;
  };
  const Case cases[] = {
      {"200 x 100: a band across the middle", L"wide.png", 200, 100, kBlue,
       {{0, 20, 80, 60}, kBlue, "200x100"}},
      {"100 x 200: a band down the middle", L"tall.png", 100, 200, kBlue,
       {{20, 0, 60, 80}, kBlue, "100x200"}},
      {"80 x 80: the whole square, unscaled", L"square.png", 80, 80, kGreen,
       {{0, 0, 80, 80}, kGreen, "80x80"}},
      {"1 x 1000: too thin to show, white with its tag", L"thin.png", 1, 1000, kBlue,
       {{0, 0, 0, 0}, kBlue, "1x1000"}},
      {"a transparent half shows white", L"alpha.png", 0, 0, 0, {{0, 0, 40, 80}, kBlue, "80x80"}},
      {"a text file", L"notes.txt", 0, 0, 0, kPlaceholder},
      {"an empty file", L"empty.png", 0, 0, 0, kPlaceholder},
      {"a missing file", L"missing.png", 0, 0, 0, kPlaceholder},
      {"an empty path", nullptr, 0, 0, 0, kPlaceholder},
      {},
  };
  int count = 0;
  {
    // The inner block ends the painter's life before the list is counted and read.
    CThumbnailPainter painter(mList.Get());
    for (const Case* c = cases; c->name; ++c, ++count) {
      // A width of 0 skips the writing, so alpha.png, notes.txt and empty.png keep the content
      // made above and missing.png never comes into being.
      if (c->width) WriteFilled(c->file, c->width, c->height, c->colour);
      painter.AddFileThumbnail(c->file ? Path(c->file) : std::string());
    }
  }
  // Failed inputs must add an image too; if one were skipped, later thumbnails would be compared
  // with the wrong case.
  ASSERT_EQ(count, ImageList_GetImageCount(mList.Get()));
  for (int index = 0; index < count; ++index) {
    SCOPED_TRACE(cases[index].name);
    ExpectThumbnail(mList.Get(), index, cases[index].look, kListTolerance);
  }
}

TEST_F(ThumbnailPainterTest, BitmapsAreBorrowedAndNullIsThePlaceholder) {
  win::ScopedGetDC screen(nullptr);
  // The bitmap is made from the screen's DC because a new memory DC holds a monochrome bitmap and
  // would yield another of that kind.
  win::ScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 200, 100));
  {
    win::ScopedCreateDC dc(CreateCompatibleDC(screen.Get()));
    // A bitmap can be selected into only one DC at a time, so this selection is confined to a
    // block that closes before the painter gets the bitmap.
    win::ScopedSelectObject selected(dc.Get(), bitmap.Get());
    win::ScopedBrush green(CreateSolidBrush(kGreen));
    RECT all = {0, 0, 200, 100};
    FillRect(dc.Get(), &all, green.Get());
  }
  {
    CThumbnailPainter painter(mList.Get());
    painter.AddBitmapThumbnail(bitmap.Get());
    painter.AddBitmapThumbnail(nullptr);
  }
  ASSERT_EQ(2, ImageList_GetImageCount(mList.Get()));
  {
    SCOPED_TRACE("a 200 x 100 bitmap");
    ExpectThumbnail(mList.Get(), 0, {{0, 20, 80, 60}, kGreen, "200x100"}, kListTolerance);
  }
  {
    SCOPED_TRACE("no bitmap");
    ExpectThumbnail(mList.Get(), 1, kPlaceholder, kListTolerance);
  }
  // Still the caller's, and still whole.
  BITMAP info = {};
  ASSERT_EQ(static_cast<int>(sizeof info), GetObjectW(bitmap.Get(), sizeof info, &info));
  EXPECT_EQ(200, info.bmWidth);
  win::ScopedCreateDC dc(CreateCompatibleDC(screen.Get()));
  win::ScopedSelectObject selected(dc.Get(), bitmap.Get());
  // The selection would fail if the painter had deleted the bitmap or still held it in a DC of its
  // own.
  ASSERT_TRUE(selected.IsSelected());
  EXPECT_EQ(ColourText(kGreen), ColourText(GetPixel(dc.Get(), 199, 99)));
}

TEST_F(ThumbnailPainterTest, PlaceholderIsAn80By80PictureOf256Colours) {
  // LR_CREATEDIBSECTION keeps the resource's own colour depth, where a plain load would convert it
  // to the screen's. GetObjectW fills a whole DIBSECTION only for such a bitmap, which the size
  // check below relies on.
  win::ScopedBitmap placeholder(static_cast<HBITMAP>(
      LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDB_NO_THUMBNAIL), IMAGE_BITMAP, 0, 0,
                 LR_CREATEDIBSECTION)));
  ASSERT_TRUE(placeholder);
  DIBSECTION section = {};
  ASSERT_EQ(static_cast<int>(sizeof section),
            GetObjectW(placeholder.Get(), sizeof section, &section));
  EXPECT_EQ(80, section.dsBmih.biWidth);
  // A top-down bitmap has a negative height, so only the size is compared.
  EXPECT_EQ(80, std::abs(section.dsBmih.biHeight));
  EXPECT_EQ(8, section.dsBmih.biBitCount);
}

TEST_F(ThumbnailPainterTest, ListHasOneThumbnailPerEntryInOrder) {
  WriteFilled(L"wide picture.png", 200, 100, kBlue);
  WriteFilled(L"tall.png", 100, 200, kGreen);
  std::string url = "file:///" + Path(L"wide%20picture.png");
  for (char& c : url)
    if (c == '\\') c = '/';
  struct Entry {
    const char* name;
    std::string entry;
    Look look;
  };
  const Entry entries[] = {
      {"a file URL with forward slashes and an escaped space", url,
       {{0, 20, 80, 60}, kBlue, "200x100"}},
      {"a local path", Path(L"tall.png"), {{20, 0, 60, 80}, kGreen, "100x200"}},
      {"a missing file", Path(L"gone.png"), kPlaceholder},
      {"a path that is taken as it is", Path(L"wide%20picture.png"), kPlaceholder},
      {nullptr, "", kPlaceholder},
  };
  std::vector<std::string> list;
  for (const Entry* e = entries; e->name; ++e) list.push_back(e->entry);

  win::ScopedImageList thumbnails = MakeThumbnailList(list, FileUrlToPath);
  ASSERT_TRUE(thumbnails);
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(thumbnails.Get(), &width, &height));
  EXPECT_EQ(80, width);
  EXPECT_EQ(80, height);
  IMAGEINFO info = {};
  ASSERT_TRUE(ImageList_GetImageInfo(thumbnails.Get(), 0, &info));
  BITMAP images = {};
  ASSERT_TRUE(GetObjectW(info.hbmImage, sizeof images, &images));
  EXPECT_EQ(16, images.bmBitsPixel);
  ASSERT_EQ(static_cast<int>(list.size()), ImageList_GetImageCount(thumbnails.Get()));
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    ExpectThumbnail(thumbnails.Get(), static_cast<int>(i), entries[i].look, kListTolerance);
  }

  win::ScopedImageList none = MakeThumbnailList({}, FileUrlToPath);
  ASSERT_TRUE(none);
  EXPECT_EQ(0, ImageList_GetImageCount(none.Get()));
}

TEST_F(ThumbnailPainterTest, HundredPhotosInOneList) {
  constexpr COLORREF kPhoto = RGB(40, 90, 200);
  WriteFilled(L"photo.jpg", 1024, 768, kPhoto, L"image/jpeg");
  std::vector<std::string> list;
  for (int i = 0; i < 100; ++i) {
    const std::wstring copy = mFolder.File((L"photo" + std::to_wstring(i) + L".jpg").c_str());
    ASSERT_TRUE(CopyFileW(mFolder.File(L"photo.jpg").c_str(), copy.c_str(), FALSE));
    list.push_back(WideToAnsi(copy));
  }

  win::ScopedImageList thumbnails = MakeThumbnailList(list, FileUrlToPath);
  ASSERT_TRUE(thumbnails);
  ASSERT_EQ(100, ImageList_GetImageCount(thumbnails.Get()));
  for (int index : {0, 57, 99}) {
    SCOPED_TRACE(index);
    ExpectThumbnail(thumbnails.Get(), index, {{0, 10, 80, 70}, kPhoto, "1024x768"},
                    kJpegTolerance);
  }
}

}  // namespace
