// Renders the 80 x 80 thumbnails of the slide order and page image lists
// into an image list: the picture fitted into the square on white, its pixel
// size written on a translucent yellow tag at the bottom, and a fixed
// placeholder (bitmap 242) for images that cannot be read.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "win/GdiplusSession.h"
#include "win/ScopedGdi.h"

class CThumbnailPainter {
 public:
  // Width and height of a thumbnail, in pixels.
  static constexpr int kSize = 80;

  // aTarget receives the thumbnails; it stays the caller's and must outlive
  // the painter.
  explicit CThumbnailPainter(HIMAGELIST aTarget);
  CThumbnailPainter(const CThumbnailPainter&) = delete;
  CThumbnailPainter& operator=(const CThumbnailPainter&) = delete;

  // Appends one thumbnail of the image file aPath (ANSI text of the system
  // code page), or the placeholder when the file cannot be decoded.
  void AddFileThumbnail(const std::string& aPath);
  // Appends one thumbnail of aBitmap, or the placeholder for null. The
  // bitmap is only borrowed: it is never deleted here.
  void AddBitmapThumbnail(HBITMAP aBitmap);

 private:
  // Paints into the picture bitmap, which the caller has selected into the
  // picture DC; false when the picture cannot be drawn.
  bool PaintFile(const std::string& aPath);
  bool PaintPicture(HBITMAP aPicture, int aWidth, int aHeight, bool aOwnAlpha);
  void PaintPlaceholder();
  // The picture on white, fitted into the square keeping its proportions;
  // false when it cannot be drawn. aOwnAlpha blends it by its premultiplied
  // alpha channel.
  bool Fit(HBITMAP aPicture, int aWidth, int aHeight, bool aOwnAlpha);
  // "<width>x<height>" on the tag, centred at the bottom.
  void DrawSizeTag(int aWidth, int aHeight);
  // Paints with aPaint (the placeholder when it fails) and appends the result.
  template <class Paint>
  void Add(Paint aPaint);

  // Declared in the order they are made; they go in the opposite order.
  win::GdiplusSession mGdiplus;
  win::ScopedCreateDC mPictureDc;
  win::ScopedCreateDC mTagDc;
  win::ScopedFont mFont;
  win::ScopedBitmap mPictureBitmap;
  win::ScopedBitmap mTagBitmap;
  win::ScopedBrush mTagBrush;
  win::ScopedPen mTagPen;
  win::ScopedBitmap mPlaceholder;
  HIMAGELIST mTarget;
};
