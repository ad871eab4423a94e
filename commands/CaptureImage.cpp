#include "commands/CaptureImage.h"

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <vector>

#include "commands/CaptureName.h"
#include "commands/TextUtils.h"
#include "formats/AnsiText.h"
#include "platform/ComPtr.h"
#include "platform/nsIContentViewerEdit.h"
#include "platform/nsIDOMHTMLImageElement.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMXULDocument.h"
#include "platform/nsStringAPI.h"
#include "win/GdiplusSession.h"
#include "win/ScopedClipboard.h"

namespace {

// The image formats of the GDI+ encoders used.
const GUID kJpegFormat = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kBmpFormat = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// Both sides above this many pixels: saved as JPEG.
constexpr UINT kJpegThreshold = 100;

void EmptyTheClipboard() {
  win::ScopedClipboard clipboard;
  if (clipboard.Open(nullptr)) EmptyClipboard();
}

// The class ID of the encoder for aFormat; false when GDI+ has none.
bool FindEncoder(const GUID& aFormat, CLSID& aEncoder) {
  UINT count = 0, size = 0;
  // The size in bytes is more than count entries take: the strings they point to lie in the same
  // block.
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (IsEqualGUID(encoders[i].FormatID, aFormat)) {
      aEncoder = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

// The name part from the image's src; empty when aImageNode is no image
// element or its src is empty.
std::string CleanAddressOf(nsISupports* aImageNode, bool& aIsImage) {
  // Tells a node that is no image from an image without a usable src: the caller stops for the
  // first and goes on without a name for the second.
  aIsImage = false;
  ComPtr<nsIDOMHTMLImageElement> image;
  if (NS_FAILED(image.QueryFrom(aImageNode)) || !image) return std::string();
  aIsImage = true;
  nsStringContainer src;
  if (NS_FAILED(image->GetSrc(src))) return std::string();
  // Decoding comes first, so that MakeSafeFileName sees the characters that escapes such as %2F
  // stand for.
  return MakeSafeFileName(PercentDecode(WideToAnsi(src.Str())));
}

}  // namespace

void CaptureImage(nsISupports* aContentViewer, nsISupports* aXulDocument,
                  nsISupports* aImageNode, std::wstring& aUrl) {
  EmptyTheClipboard();

  ComPtr<nsIDOMXULDocument> chrome;
  if (NS_FAILED(chrome.QueryFrom(aXulDocument)) || !chrome) return;
  ComPtr<nsIDOMNode> node;
  if (NS_FAILED(node.QueryFrom(aImageNode)) || !node) return;
  chrome->SetPopupNode(node.Get());
  ComPtr<nsIContentViewerEdit> viewer;
  if (NS_FAILED(viewer.QueryFrom(aContentViewer)) || !viewer) return;
  if (NS_FAILED(viewer->CopyImage(nsIContentViewerEdit::COPY_IMAGE_DATA))) return;

  win::ScopedClipboard clipboard;
  if (!clipboard.Open(GetActiveWindow())) return;
  if (!IsClipboardFormatAvailable(CF_BITMAP)) return;
  // The bitmap stays the clipboard's: GDI+ copies its pixels.
  HBITMAP copied = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!copied) return;
  win::GdiplusSession gdiplus;
  if (!gdiplus.IsStarted()) return;
  Gdiplus::Bitmap picture(copied, nullptr);
  if (picture.GetLastStatus() != Gdiplus::Ok) return;
  const UINT width = picture.GetWidth();
  const UINT height = picture.GetHeight();

  // A folder of the captures' own, so that deleting a capture once it is
  // sent can never reach another file of the temporary folder.
  const std::string folder = MakeCaptureFolder();
  if (folder.empty()) return;
  bool isImage = false;
  const std::string clean = CleanAddressOf(aImageNode, isImage);
  if (!isImage) return;

  const bool jpeg = width > kJpegThreshold && height > kJpegThreshold;
  CLSID encoder;
  if (!FindEncoder(jpeg ? kJpegFormat : kBmpFormat, encoder)) return;
  // An empty address gives neither name nor tick count.
  const std::string path = ClaimCapturePath(folder, CaptureBaseName(clean), !clean.empty(),
                                            GetTickCount(), jpeg ? ".jpg" : ".bmp");
  if (path.empty()) return;
  if (picture.Save(AnsiToWide(path).c_str(), &encoder, nullptr) != Gdiplus::Ok) {
    DeleteFileA(path.c_str());
    return;
  }
  aUrl = L"file:///" + AnsiToWide(path);
}
