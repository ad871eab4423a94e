/*
 * Writes test images through GDI+ encoders and reads drawn pixels back from a GDI bitmap in
 * memory. WritePicture finds the encoder, lets the caller paint and then saves; WriteFilledPicture
 * passes it a paint step that is a single Clear. For reading, a caller draws on a PixelCanvas, and
 * CountWrongPixels compares what At returns with the colour expected there.
 */
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool FindEncoder(const wchar_t* aMimeType, CLSID& aEncoder) {
  UINT count = 0;
  UINT size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // The size is in bytes and covers more than count entries: the strings they point to, MimeType
  // among them, lie in the same buffer, so it must outlive the loop.
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (lstrcmpiW(encoders[i].MimeType, aMimeType) == 0) {
      aEncoder = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

bool WritePicture(const std::wstring& aPath, int aWidth, int aHeight, const wchar_t* aMimeType,
                  const std::function<void(Gdiplus::Graphics&)>& aPaint) {
  CLSID encoder;
  if (!FindEncoder(aMimeType, encoder)) return false;
  Gdiplus::Bitmap picture(aWidth, aHeight, PixelFormat32bppARGB);
  if (picture.GetLastStatus() != Gdiplus::Ok) return false;
  {
    // The Graphics object ends with this block, so painting is over before Save reads the bitmap.
    Gdiplus::Graphics graphics(&picture);
    graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
    aPaint(graphics);
  }
  return picture.Save(aPath.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

bool WriteFilledPicture(const std::wstring& aPath, int aWidth, int aHeight,
                        const wchar_t* aMimeType, COLORREF aColour) {
  return WritePicture(aPath, aWidth, aHeight, aMimeType, [aColour](Gdiplus::Graphics& aGraphics) {
    aGraphics.Clear(Gdiplus::Color(255, GetRValue(aColour), GetGValue(aColour), GetBValue(aColour)));
  });
}

PixelCanvas::PixelCanvas(int aWidth, int aHeight)
    : mWidth(aWidth), mHeight(aHeight), mDc(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = aWidth;
  // A negative height puts the top row first in memory, which lets At index by aY directly.
  info.bmiHeader.biHeight = -aHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  mBitmap.Reset(CreateDIBSection(mDc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  mBits = static_cast<const DWORD*>(bits);
  // Selected for the canvas's life.
  if (mBitmap) mPrevious = SelectObject(mDc.Get(), mBitmap.Get());
}

PixelCanvas::~PixelCanvas() {
  // GDI does not delete a bitmap that is still selected, so the old one goes back before the
  // members are destroyed.
  if (mPrevious) SelectObject(mDc.Get(), mPrevious);
}

COLORREF PixelCanvas::At(int aX, int aY) const {
  // GDI batches its drawing; without the flush the bits could still be stale.
  GdiFlush();
  if (!mBits || aX < 0 || aY < 0 || aX >= mWidth || aY >= mHeight) return CLR_INVALID;
  // Rows of 32-bit pixels need no padding: on a canvas 16 wide, (2, 1) is element 18.
  const DWORD pixel = mBits[aY * mWidth + aX];  // 0x00RRGGBB
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void DrawListImage(HIMAGELIST aList, int aIndex, PixelCanvas& aCanvas) {
  ImageList_Draw(aList, aIndex, aCanvas.Dc(), 0, 0, ILD_NORMAL);
}

int CountWrongPixels(const PixelCanvas& aCanvas,
                     const std::function<COLORREF(int aX, int aY)>& aExpected, int aTolerance) {
  constexpr int kReported = 3;
  int wrong = 0;
  for (int y = 0; y < aCanvas.Height(); ++y) {
    for (int x = 0; x < aCanvas.Width(); ++x) {
      const COLORREF expected = aExpected(x, y);
      const COLORREF actual = aCanvas.At(x, y);
      if (expected == CLR_INVALID || NearColour(actual, expected, aTolerance)) continue;
      // The count goes on after the third report, so a wholly wrong picture does not flood the
      // log.
      if (wrong++ < kReported)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << ColourText(actual) << ", not "
                      << ColourText(expected);
    }
  }
  return wrong;
}

bool NearColour(COLORREF aActual, COLORREF aExpected, int aTolerance) {
  return std::abs(GetRValue(aActual) - GetRValue(aExpected)) <= aTolerance &&
         std::abs(GetGValue(aActual) - GetGValue(aExpected)) <= aTolerance &&
         std::abs(GetBValue(aActual) - GetBValue(aExpected)) <= aTolerance;
}

std::string ColourText(COLORREF aColour) {
  if (aColour == CLR_INVALID) return "(none)";
  // Seven characters and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(aColour), GetGValue(aColour),
                GetBValue(aColour));
  return text;
}
