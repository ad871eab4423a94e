/*
 * Turns image files and bitmaps into square thumbnails and appends them to an image list. Both
 * public calls go through Add, which selects the shared picture bitmap, runs the given paint step,
 * falls back to the placeholder when that fails, and appends the result. A picture is fitted onto
 * white and then labelled with its original size; the placeholder gets no label. The DCs, bitmaps
 * and drawing tools are made once and reused, the second DC serving first as the source of the fit
 * and then as the canvas of the tag.
 */
#include "ui/ThumbnailPainter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ModuleResources.h"
#include "resources/ui_ids.h"

namespace {

constexpr int kSize = CThumbnailPainter::kSize;
constexpr COLORREF kTagColour = RGB(248, 244, 99);
constexpr BYTE kTagAlpha = 0x99;
constexpr int kTagCorner = 5;

// Arial of 8 points on the screen, in its logical units.
HFONT CreateTagFont(HDC aScreen) {
  // Works in tenths of a point: 80 of the 720 in an inch, so 96 dpi gives 96 * 80 / 720 = 10
  // pixels, rounded down.
  POINT height = {0, GetDeviceCaps(aScreen, LOGPIXELSY) * 80 / 720};
  POINT origin = {0, 0};
  DPtoLP(aScreen, &height, 1);
  DPtoLP(aScreen, &origin, 1);
  LOGFONTA font = {};
  // Subtracting the converted origin leaves a length instead of a position. The negative sign asks
  // for that character height, without the internal leading.
  font.lfHeight = -std::abs(height.y - origin.y);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(font.lfFaceName, "Arial");
  return CreateFontIndirectA(&font);
}

// The path as the system's ANSI file functions read it; empty when it
// cannot be converted.
std::wstring SystemAnsiToWide(const std::string& aText) {
  const int length = static_cast<int>(aText.size());
  // The first call only measures. With an explicit length no terminator is counted, and empty text
  // measures 0, which ends as an empty path that PaintFile refuses.
  const int size = MultiByteToWideChar(CP_ACP, 0, aText.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, aText.data(), length, &wide[0], size) != size)
    return std::wstring();
  return wide;
}

// aPart * kSize / aWhole without overflow.
int Scaled(int aPart, int aWhole) {
  return static_cast<int>(static_cast<int64_t>(aPart) * kSize / aWhole);
}

}  // namespace

CThumbnailPainter::CThumbnailPainter(HIMAGELIST aTarget) : mTarget(aTarget) {
  win::ScopedGetDC screen(nullptr);
  mPictureDc.Reset(CreateCompatibleDC(screen.Get()));
  mTagDc.Reset(CreateCompatibleDC(screen.Get()));
  mFont.Reset(CreateTagFont(screen.Get()));
  // Made from the screen DC, not the memory DCs: a new memory DC holds a monochrome bitmap, and
  // bitmaps compatible with it would be monochrome too.
  mPictureBitmap.Reset(CreateCompatibleBitmap(screen.Get(), kSize, kSize));
  mTagBitmap.Reset(CreateCompatibleBitmap(screen.Get(), kSize, kSize));
  mTagBrush.Reset(CreateSolidBrush(kTagColour));
  mTagPen.Reset(CreatePen(PS_SOLID, 1, kTagColour));
  mPlaceholder.Reset(LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(IDB_NO_THUMBNAIL)));
}

void CThumbnailPainter::AddFileThumbnail(const std::string& aPath) {
  Add([this, &aPath] { return PaintFile(aPath); });
}

void CThumbnailPainter::AddBitmapThumbnail(HBITMAP aBitmap) {
  Add([this, aBitmap] {
    BITMAP info = {};
    // A null or unreadable handle returns false, which makes Add paint the placeholder.
    if (!aBitmap || !GetObjectW(aBitmap, sizeof info, &info)) return false;
    return PaintPicture(aBitmap, info.bmWidth, info.bmHeight, false);
  });
}

template <class Paint>
void CThumbnailPainter::Add(Paint aPaint) {
  {
    win::ScopedSelectObject picture(mPictureDc.Get(), mPictureBitmap.Get());
    if (!aPaint()) PaintPlaceholder();
  }  // the list copies the picture once it is no longer selected
  ImageList_Add(mTarget, mPictureBitmap.Get(), nullptr);
}

bool CThumbnailPainter::PaintFile(const std::string& aPath) {
  // GDI+ must be running before any Gdiplus::Bitmap is made.
  if (!mGdiplus.IsStarted()) return false;
  const std::wstring path = SystemAnsiToWide(aPath);
  if (path.empty()) return false;
  Gdiplus::Bitmap image(path.c_str(), FALSE);
  if (image.GetLastStatus() != Gdiplus::Ok) return false;
  // A 32-bit DIB, premultiplied where the image has an alpha channel.
  win::ScopedBitmap decoded;
  if (image.GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), decoded.Receive()) != Gdiplus::Ok)
    return false;
  return PaintPicture(decoded.Get(), static_cast<int>(image.GetWidth()),
                      static_cast<int>(image.GetHeight()),
                      Gdiplus::IsAlphaPixelFormat(image.GetPixelFormat()) != FALSE);
}

bool CThumbnailPainter::PaintPicture(HBITMAP aPicture, int aWidth, int aHeight, bool aOwnAlpha) {
  if (!Fit(aPicture, aWidth, aHeight, aOwnAlpha)) return false;
  // The tag gets the picture's full size, not the size it was scaled to.
  DrawSizeTag(aWidth, aHeight);
  return true;
}

void CThumbnailPainter::PaintPlaceholder() {
  BITMAP info = {};
  // Without the placeholder bitmap the thumbnail is plain white, so an image is still appended and
  // later ones keep their numbers.
  if (!mPlaceholder || !GetObjectW(mPlaceholder.Get(), sizeof info, &info)) {
    PatBlt(mPictureDc.Get(), 0, 0, kSize, kSize, WHITENESS);
    return;
  }
  Fit(mPlaceholder.Get(), info.bmWidth, info.bmHeight, false);
}

bool CThumbnailPainter::Fit(HBITMAP aPicture, int aWidth, int aHeight, bool aOwnAlpha) {
  HDC target = mPictureDc.Get();
  PatBlt(target, 0, 0, kSize, kSize, WHITENESS);
  // An empty picture counts as drawn: the square stays white and no placeholder replaces it.
  if (aWidth <= 0 || aHeight <= 0) return true;
  // The longer side fills the square and the other is scaled and centred: 640 x 480 becomes 80 x
  // 60 at y = 10, and a square picture keeps these starting values.
  int x = 0, y = 0, width = kSize, height = kSize;
  if (aWidth > aHeight) {
    height = Scaled(aHeight, aWidth);
    y = (kSize - height) / 2;
  } else if (aWidth < aHeight) {
    width = Scaled(aWidth, aHeight);
    x = (kSize - width) / 2;
  }
  // For example, 10000 x 100 scales to a height of 100 * 80 / 10000 = 0.
  if (width == 0 || height == 0) return true;  // too thin to show: white
  // The tag DC is free while a picture is fitted: it holds the source.
  win::ScopedSelectObject source(mTagDc.Get(), aPicture);
  // A bitmap can be selected into only one DC at a time, so one in use elsewhere fails here.
  if (!source.IsSelected()) return false;
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255,
                               static_cast<BYTE>(aOwnAlpha ? AC_SRC_ALPHA : 0)};
  AlphaBlend(target, x, y, width, height, mTagDc.Get(), 0, 0, aWidth, aHeight, blend);
  return true;
}

void CThumbnailPainter::DrawSizeTag(int aWidth, int aHeight) {
  char text[32];
  std::snprintf(text, sizeof text, "%ix%i", aWidth, aHeight);
  HDC tag = mTagDc.Get();
  win::ScopedSelectObject bitmap(tag, mTagBitmap.Get());
  win::ScopedSelectObject font(tag, mFont.Get());
  win::ScopedSelectObject brush(tag, mTagBrush.Get());
  win::ScopedSelectObject pen(tag, mTagPen.Get());

  RECT measured = {0, 0, kSize, kSize};
  // DT_CALCRECT only sets the rectangle to the text's size; nothing is drawn yet.
  DrawTextA(tag, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
  const int tagHeight = measured.bottom - measured.top;
  // The 2 extra pixels are a one-pixel margin on each side; textRect starts at 1 to match.
  const int tagWidth = measured.right - measured.left + 2;
  SetBkMode(tag, TRANSPARENT);
  PatBlt(tag, 0, 0, kSize, kSize, BLACKNESS);

  // The tag is drawn over a copy of the picture under it, so that its round
  // corners show the picture, and blended back in.
  const int x = (kSize - tagWidth) / 2;
  // Leaves one row free below the tag: a height of 14 gives y = 65, so the tag covers rows 65 to
  // 78 of 0 to 79.
  const int y = kSize - 1 - tagHeight;
  BitBlt(tag, 0, 0, tagWidth, tagHeight, mPictureDc.Get(), x, y, SRCCOPY);
  RoundRect(tag, 0, 0, tagWidth, tagHeight, kTagCorner, kTagCorner);
  RECT textRect = {1, 0, kSize - 1, kSize};
  DrawTextA(tag, text, -1, &textRect, DT_SINGLELINE);
  // 0x99 is 153 of 255, so the tag counts for 60 per cent and the picture beneath for 40.
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, kTagAlpha, 0};
  AlphaBlend(mPictureDc.Get(), x, y, tagWidth, tagHeight, tag, 0, 0, tagWidth, tagHeight, blend);
}
