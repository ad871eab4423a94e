/*
 * Puts the image under the chrome document's popup node on the clipboard. CopyImage goes from
 * mChrome to its popup node, to the image element, to its pixels, to a GDI bitmap, and gives that
 * to the clipboard. GetInImage uses the same node test, so it tells whether there is an image, not
 * whether a copy would succeed.
 */
#include "host/runtime/dom/ContentViewer.h"

#include <windows.h>

#include "host/runtime/dom/HtmlImageElement.h"
#include "win/ScopedClipboard.h"
#include "win/ScopedGdi.h"

namespace {

// The host's own image element behind aNode; null for anything else.
HtmlImageElement* ImageOf(nsIDOMNode* aNode) {
  return aNode ? dynamic_cast<HtmlImageElement*>(aNode) : nullptr;
}

// A screen-compatible bitmap of aPicture; empty when it cannot be made.
win::ScopedBitmap MakeBitmap(const ImagePixels& aPicture) {
  win::ScopedBitmap bitmap;
  // A 3 by 2 picture must have exactly 6 pixels; with fewer, SetDIBits would read past the end of
  // the buffer.
  if (aPicture.width <= 0 || aPicture.height <= 0 ||
      aPicture.rgb.size() != static_cast<size_t>(aPicture.width) * aPicture.height)
    return bitmap;
  win::ScopedGetDC screen(nullptr);
  if (!screen) return bitmap;
  bitmap.Reset(CreateCompatibleBitmap(screen.Get(), aPicture.width, aPicture.height));
  if (!bitmap) return bitmap;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = aPicture.width;
  info.bmiHeader.biHeight = -aPicture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel, rows need no padding, so the pixels can be passed as they are.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // SetDIBits returns the number of rows it set; a bitmap with fewer than asked for is dropped.
  if (SetDIBits(screen.Get(), bitmap.Get(), 0, static_cast<UINT>(aPicture.height),
                aPicture.rgb.data(), &info, DIB_RGB_COLORS) != aPicture.height)
    bitmap.Reset();
  return bitmap;
}

}  // namespace

NS_IMETHODIMP ContentViewer::CopyImage(PRInt32 aCopyFlags) {
  // A bit test: other flags may be set beside this one and are ignored.
  if (!(aCopyFlags & COPY_IMAGE_DATA)) return NS_ERROR_NOT_IMPLEMENTED;
  HtmlImageElement* image = mChrome ? ImageOf(mChrome->popupNode()) : nullptr;
  if (!image) return NS_ERROR_FAILURE;
  nsStringContainer src;
  if (NS_FAILED(image->GetSrc(src)) || src.Str().empty()) return NS_ERROR_FAILURE;
  // Made before the clipboard is opened, so a picture that cannot be converted leaves the
  // clipboard's content alone.
  win::ScopedBitmap bitmap = MakeBitmap(image->picture());
  if (!bitmap) return NS_ERROR_FAILURE;
  win::ScopedClipboard clipboard;
  if (!clipboard.Open(nullptr) || !EmptyClipboard()) return NS_ERROR_FAILURE;
  // On failure the bitmap still belongs to this function, which deletes it on return.
  if (!SetClipboardData(CF_BITMAP, bitmap.Get())) return NS_ERROR_FAILURE;
  bitmap.Take();  // the clipboard owns it now
  return NS_OK;
}

NS_IMETHODIMP ContentViewer::GetInImage(PRBool* aInImage) {
  if (!aInImage) return NS_ERROR_NULL_POINTER;
  *aInImage = (mChrome && ImageOf(mChrome->popupNode())) ? PR_TRUE : PR_FALSE;
  return NS_OK;
}
