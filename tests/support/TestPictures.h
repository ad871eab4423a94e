// Pictures for the window tests: image files written with GDI+, and a
// 32-bit canvas to draw image-list images and bitmaps on and read their
// pixels back.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>

#include <functional>
#include <string>

#include "win/ScopedGdi.h"

// Writes an aWidth x aHeight 32-bit picture, transparent until aPaint draws
// on it, to aPath in the format of aMimeType ("image/png", "image/jpeg").
// GDI+ must be started. False when it cannot be written.
bool WritePicture(const std::wstring& aPath, int aWidth, int aHeight, const wchar_t* aMimeType,
                  const std::function<void(Gdiplus::Graphics&)>& aPaint);
// The same, filled with one opaque colour.
bool WriteFilledPicture(const std::wstring& aPath, int aWidth, int aHeight,
                        const wchar_t* aMimeType, COLORREF aColour);

// A top-down 32-bit DIB selected into a memory DC, black at first.
class PixelCanvas {
 public:
  PixelCanvas(int aWidth, int aHeight);
  ~PixelCanvas();
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  HDC Dc() const { return mDc.Get(); }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The colour at (aX, aY), as RGB() makes it; GDI's drawing is flushed first.
  COLORREF At(int aX, int aY) const;

 private:
  int mWidth;
  int mHeight;
  win::ScopedCreateDC mDc;
  win::ScopedBitmap mBitmap;
  const DWORD* mBits = nullptr;
  HGDIOBJ mPrevious = nullptr;
};

// Image aIndex of aList drawn at (0, 0) of a canvas of the list's image size.
void DrawListImage(HIMAGELIST aList, int aIndex, PixelCanvas& aCanvas);

// Compares every pixel of aCanvas with aExpected(x, y) (CLR_INVALID: any
// colour will do), each channel within aTolerance; reports the first few
// that differ as test failures and returns how many do.
int CountWrongPixels(const PixelCanvas& aCanvas,
                     const std::function<COLORREF(int aX, int aY)>& aExpected, int aTolerance);

// Each channel of aActual within aTolerance of aExpected's.
bool NearColour(COLORREF aActual, COLORREF aExpected, int aTolerance);
// "#RRGGBB", for assertion messages.
std::string ColourText(COLORREF aColour);
