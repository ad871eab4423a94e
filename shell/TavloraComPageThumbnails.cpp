// The thumbnails of a page's images, taken through the clipboard: for each
// image the page's content viewer copies the picture of the chrome
// document's popup node, and the clipboard's bitmap becomes a thumbnail.
#include "platform/ComPtr.h"
#include "platform/nsIContentViewerEdit.h"
#include "platform/nsIDOMHTMLImageElement.h"
#include "platform/nsIDOMXULDocument.h"
#include "platform/nsStringAPI.h"
#include "shell/TavloraCom.h"
#include "ui/ThumbnailPainter.h"
#include "win/ScopedClipboard.h"

namespace {

// Empties the clipboard (no owner window), so that a failed copy cannot leave
// the previous image behind.
void EmptyTheClipboard() {
  win::ScopedClipboard clipboard;
  if (clipboard.Open(nullptr)) EmptyClipboard();
}

// One thumbnail of what the clipboard holds now: its bitmap (the clipboard's,
// only borrowed), or the placeholder.
void AddClipboardThumbnail(CThumbnailPainter& aPainter) {
  win::ScopedClipboard clipboard;
  HBITMAP bitmap = nullptr;
  if (clipboard.Open(GetActiveWindow()) && IsClipboardFormatAvailable(CF_BITMAP))
    bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  aPainter.AddBitmapThumbnail(bitmap);
}

}  // namespace

win::ScopedImageList TavloraCom::BuildPageThumbnails(nsISupports* aChromeDocument,
                                                     nsISupports* aContentViewer,
                                                     nsIDOMHTMLCollection* aImages) {
  PRUint32 count = 0;
  if (!aImages || NS_FAILED(aImages->GetLength(&count))) count = 0;
  win::ScopedImageList list(ImageList_Create(CThumbnailPainter::kSize, CThumbnailPainter::kSize,
                                             ILC_COLOR16, static_cast<int>(count), 1));
  if (!list) return list;
  CThumbnailPainter painter(list.Get());
  ComPtr<nsIDOMXULDocument> chrome;
  if (NS_FAILED(chrome.QueryFrom(aChromeDocument)) || !chrome) {
    for (PRUint32 i = 0; i < count; ++i) painter.AddBitmapThumbnail(nullptr);
    return list;
  }
  ComPtr<nsIContentViewerEdit> viewer;
  if (NS_FAILED(viewer.QueryFrom(aContentViewer))) viewer.Reset();
  for (PRUint32 i = 0; i < count; ++i) {
    ComPtr<nsIDOMNode> item;
    if (NS_FAILED(aImages->Item(i, item.Receive())) || !item) continue;
    ComPtr<nsIDOMHTMLImageElement> image;
    if (NS_SUCCEEDED(image.QueryFrom(item.Get())) && image) {
      nsStringContainer src;
      if (NS_SUCCEEDED(image->GetSrc(src)) && src.Str().empty()) continue;
    }
    EmptyTheClipboard();
    chrome->SetPopupNode(item.Get());
    if (!viewer || NS_FAILED(viewer->CopyImage(nsIContentViewerEdit::COPY_IMAGE_DATA)))
      painter.AddBitmapThumbnail(nullptr);
    else
      AddClipboardThumbnail(painter);
  }
  return list;
}
