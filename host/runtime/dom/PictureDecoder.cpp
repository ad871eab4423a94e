/*
 * Copies the file's bytes into a memory stream, lets a GDI+ bitmap read it and has the pixels
 * written straight into the result's buffer. GDI+ runs only for the length of one DecodePicture
 * call.
 */
#include "host/runtime/dom/PictureDecoder.h"

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

#include <cstring>

#include "win/ScopedClipboard.h"  // ScopedGlobalMemory, ScopedGlobalLock
#include "win/ScopedComPtr.h"

namespace {

// GDI+ started for the caller's scope.
class GdiplusScope {
 public:
  GdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    // A zero token marks a failed start and keeps the destructor from shutting down what never
    // ran.
    if (Gdiplus::GdiplusStartup(&mToken, &input, nullptr) != Gdiplus::Ok) mToken = 0;
  }
  ~GdiplusScope() {
    if (mToken) Gdiplus::GdiplusShutdown(mToken);
  }
  GdiplusScope(const GdiplusScope&) = delete;
  GdiplusScope& operator=(const GdiplusScope&) = delete;
  bool IsStarted() const { return mToken != 0; }

 private:
  ULONG_PTR mToken = 0;
};

// A stream over a copy of aBytes; empty when it cannot be made.
win::ScopedComPtr<IStream> StreamOf(const std::string& aBytes) {
  win::ScopedComPtr<IStream> stream;
  win::ScopedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, aBytes.size()));
  if (!memory) return stream;
  {
    win::ScopedGlobalLock lock(memory.Get());
    if (!lock.Data()) return stream;
    std::memcpy(lock.Data(), aBytes.data(), aBytes.size());
  }
  // TRUE makes the stream the owner of the block. Ownership is given up only on success; otherwise
  // the scoped holder still frees it.
  if (SUCCEEDED(CreateStreamOnHGlobal(memory.Get(), TRUE, stream.Receive())))
    memory.Take();  // the stream frees the block
  return stream;
}

}  // namespace

bool DecodePicture(const std::string& aBytes, ImagePixels& aPicture) {
  if (aBytes.empty()) return false;
  // Declared before the stream and the bitmap so that it is destroyed last: GDI+ objects must be
  // gone before GdiplusShutdown.
  GdiplusScope gdiplus;
  if (!gdiplus.IsStarted()) return false;
  win::ScopedComPtr<IStream> stream = StreamOf(aBytes);
  if (!stream) return false;
  Gdiplus::Bitmap bitmap(stream.Get());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  const UINT width = bitmap.GetWidth(), height = bitmap.GetHeight();
  // The limit keeps the stride (at most 65536 bytes) within an INT and the buffer at 1 GiB or
  // less.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  ImagePixels picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.resize(static_cast<size_t>(width) * height);
  Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  // Our own buffer as the lock's target: rows top first, 0x00RRGGBB each.
  Gdiplus::BitmapData data = {};
  data.Width = width;
  data.Height = height;
  data.Stride = static_cast<INT>(width * 4);
  data.PixelFormat = PixelFormat32bppRGB;
  data.Scan0 = picture.rgb.data();
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                      PixelFormat32bppRGB, &data) != Gdiplus::Ok)
    return false;
  bitmap.UnlockBits(&data);
  // The top byte of this pixel format is unused and may hold anything, so it is cleared.
  for (std::uint32_t& pixel : picture.rgb) pixel &= 0x00FFFFFF;
  aPicture = std::move(picture);
  return true;
}
