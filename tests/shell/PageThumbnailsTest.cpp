// The thumbnails of a page's images, taken through the real clipboard: the
// host's content viewer copies the popup node's picture as a CF_BITMAP and
// the toolbar service makes a thumbnail of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/runtime/dom/ContentViewer.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/XulDocument.h"
#include "module/ModuleTable.h"
#include "platform/ComPtr.h"
#include "shell/TavloraCom.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestHost.h"
#include "win/ScopedClipboard.h"
#include "win/ScopedGdi.h"

namespace {

// Whether two colours differ by at most aTolerance in every channel (the
// thumbnails keep 16 bits of colour).
bool Near(COLORREF aSeen, COLORREF aWanted, int aTolerance = 8) {
  return std::abs(GetRValue(aSeen) - GetRValue(aWanted)) <= aTolerance &&
         std::abs(GetGValue(aSeen) - GetGValue(aWanted)) <= aTolerance &&
         std::abs(GetBValue(aSeen) - GetBValue(aWanted)) <= aTolerance;
}

// The pixel at (aX, aY) of image aIndex of aList, drawn on white.
COLORREF ThumbnailPixel(HIMAGELIST aList, int aIndex, int aX, int aY) {
  win::ScopedGetDC screen(nullptr);
  win::ScopedCreateDC dc(CreateCompatibleDC(screen.Get()));
  win::ScopedBitmap canvas(CreateCompatibleBitmap(screen.Get(), 80, 80));
  win::ScopedSelectObject selected(dc.Get(), canvas.Get());
  RECT all = {0, 0, 80, 80};
  FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(aList, aIndex, dc.Get(), 0, 0, ILD_NORMAL);
  return GetPixel(dc.Get(), aX, aY);
}

// 0x00RRGGBB of a COLORREF.
std::uint32_t Rgb(COLORREF aColour) {
  return (static_cast<std::uint32_t>(GetRValue(aColour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(aColour)) << 8) | GetBValue(aColour);
}

using PageThumbnailsTest = ToolbarServiceTestBase;

TEST_F(PageThumbnailsTest, EachImageWithASourceGetsItsPictureAndTheLastStaysOnTheClipboard) {
  struct Image {
    const wchar_t* src;
    int width, height;
    COLORREF colour;
  };
  const Image images[] = {
      {L"http://pictures.test/red.png", 100, 100, RGB(255, 0, 0)},
      {L"http://pictures.test/green.png", 120, 120, RGB(0, 255, 0)},
      {L"", 100, 100, RGB(255, 255, 0)},  // no source: no thumbnail
      {L"http://pictures.test/blue.png", 90, 90, RGB(0, 0, 255)},
      {L"http://pictures.test/magenta.png", 150, 100, RGB(255, 0, 255)},
  };
  ComPtr<HtmlDocument> page(new HtmlDocument(L"http://pictures.test/"));
  page->AppendTextArea();
  for (const Image& image : images)
    page->AppendImage(image.src,
                      ImagePixels::Solid(image.width, image.height, Rgb(image.colour)));
  ComPtr<nsIDOMNodeList> found;
  ASSERT_EQ(NS_OK, page->GetElementsByTagName(nsStringContainer(L"img"), found.Receive()));
  ComPtr<nsIDOMHTMLCollection> collection;
  ASSERT_EQ(NS_OK, collection.QueryFrom(found.Get()));
  ComPtr<XulDocument> chrome(new XulDocument);
  ComPtr<ContentViewer> viewer(new ContentViewer(chrome));

  win::ScopedImageList list = Toolbar().BuildPageThumbnails(
      static_cast<nsIDOMXULDocument*>(chrome.Get()), static_cast<nsIContentViewerEdit*>(viewer.Get()),
      collection.Get());
  ASSERT_TRUE(list);
  const COLORREF wanted[] = {images[0].colour, images[1].colour, images[3].colour,
                             images[4].colour};
  ASSERT_EQ(4, ImageList_GetImageCount(list.Get()));
  for (int i = 0; i < 4; ++i) {
    // Below the size tag, inside the fitted picture.
    COLORREF seen = ThumbnailPixel(list.Get(), i, 40, 50);
    EXPECT_TRUE(Near(seen, wanted[i])) << "thumbnail " << i << ": " << std::hex << seen;
  }

  // The last image is what the clipboard holds now.
  win::ScopedClipboard clipboard;
  ASSERT_TRUE(clipboard.Open(nullptr));
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bitmap);
  BITMAP info = {};
  ASSERT_EQ(static_cast<int>(sizeof info), GetObjectW(bitmap, sizeof info, &info));
  EXPECT_EQ(150, info.bmWidth);
  EXPECT_EQ(100, info.bmHeight);
  win::ScopedGetDC screen(nullptr);
  win::ScopedCreateDC dc(CreateCompatibleDC(screen.Get()));
  win::ScopedSelectObject selected(dc.Get(), bitmap);
  EXPECT_TRUE(Near(GetPixel(dc.Get(), 75, 50), images[4].colour));
}

}  // namespace
