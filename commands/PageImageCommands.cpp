// The commands on images shown in a page: tag, transload or blog one image,
// or upload a choice of a page's images. An image that is neither on the
// service nor a local file named by a local page is captured through the
// clipboard first, so that the service gets its picture even when it could
// not fetch the address.
#include <string>
#include <vector>

#include "base/ModuleResources.h"
#include "commands/CaptureImage.h"
#include "commands/CommandErrors.h"
#include "commands/FileUrls.h"
#include "commands/TextUtils.h"
#include "commands/UploaderLaunch.h"
#include "formats/AnsiText.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIDOMHTMLDocument.h"
#include "platform/nsIDOMHTMLImageElement.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsStringAPI.h"
#include "resources/commands_ids.h"
#include "shell/NewWindowPageOpener.h"
#include "shell/ResizeLabels.h"
#include "shell/TavloraCom.h"
#include "ui/ImageSelectDialog.h"
#include "ui/RegisterPrompt.h"
#include "ui/TagsPrompt.h"

namespace {

// How an image's address reaches the service.
enum class CImageRoute {
  kAsIs,              // handed over as it is
  kCapture,           // captured; the address itself when the capture fails
  kCaptureOrLeaveOut  // captured; left out when the capture fails
};

// Whether the page is a local file: its own address is a file URL.
bool IsLocalPage(nsIDOMHTMLDocument* aPage) {
  nsStringContainer url;
  return aPage && NS_SUCCEEDED(aPage->GetURL(url)) && IsFileUrl(WideToAnsi(url.Str()));
}

// Whether the document that holds the image node is a local page; false
// when the node or its document cannot tell.
bool IsOnLocalPage(nsISupports* aImageNode) {
  ComPtr<nsIDOMNode> node;
  if (!aImageNode || NS_FAILED(node.QueryFrom(aImageNode)) || !node) return false;
  ComPtr<nsIDOMDocument> owner;
  if (NS_FAILED(node->GetOwnerDocument(owner.Receive())) || !owner) return false;
  ComPtr<nsIDOMHTMLDocument> page;
  if (NS_FAILED(page.QueryFrom(owner.Get())) || !page) return false;
  return IsLocalPage(page.Get());
}

// A file URL goes as it is only when a local page names it. A web page
// never shows the computer's files, so there a file URL is captured as any
// foreign image is, from what the browser shows, and is left out when
// nothing can be captured: the address would make the upload read the file.
CImageRoute RouteOf(const std::string& aAddress, bool aOnLocalPage) {
  if (IsFileUrl(aAddress))
    return aOnLocalPage ? CImageRoute::kAsIs : CImageRoute::kCaptureOrLeaveOut;
  if (IsServiceUrl(aAddress)) return CImageRoute::kAsIs;
  return CImageRoute::kCapture;
}

// Captures the image of aNode into aItem as its route says; false when the
// item must be left out.
bool TakeImage(CImageRoute aRoute, nsISupports* aContentViewer, nsISupports* aXulDocument,
               nsISupports* aNode, std::wstring& aItem) {
  if (aRoute == CImageRoute::kAsIs) return true;
  const std::wstring address = aItem;
  if (aNode) CaptureImage(aContentViewer, aXulDocument, aNode, aItem);
  return aRoute == CImageRoute::kCapture || aItem != address;
}

// Tells the user which of the page's addresses were left out.
void TellLeftOut(const std::vector<std::wstring>& aAddresses) {
  if (aAddresses.empty()) return;
  std::string lines;
  for (const std::wstring& address : aAddresses) {
    if (!lines.empty()) lines += '\n';
    lines += WideToAnsi(address);
  }
  std::string text = LoadModuleStringA(IDS_LOCAL_FILES_LEFT_OUT);
  const std::size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, lines);
  MessageBoxA(nullptr, text.c_str(), LoadModuleStringA(IDS_TOOLBAR_CAPTION).c_str(),
              MB_OK | MB_ICONWARNING);
}

// aText without white space at either end (the end first, then the start).
std::string TrimmedTags(std::string aText) {
  const char* kSpace = " \t\r\n\v\f";
  aText.erase(aText.find_last_not_of(kSpace) + 1);
  aText.erase(0, aText.find_first_not_of(kSpace));
  return aText;
}

// One image of the page, by its address or by the file of its capture:
// the uploader is made first, then the capture follows. Once the run
// method has been called the command has done its part.
nsresult RunSingleImage(TavloraCom& aService, CUploaderRun aRun, const char* aUrl,
                        nsISupports* aContentViewer, nsISupports* aXulDocument,
                        nsISupports* aImageNode, const std::string* aTags) {
  ComPtr<nsIFileUploader> uploader;
  nsresult rv = CreateUploader(aService.componentManager(), uploader);
  if (NS_FAILED(rv)) return rv;
  const std::string address = aUrl;
  std::wstring item = AnsiToWide(address);
  if (!TakeImage(RouteOf(address, IsOnLocalPage(aImageNode)), aContentViewer, aXulDocument,
                 aImageNode, item)) {
    TellLeftOut({item});
    return NS_OK;
  }
  CUploaderArguments args = ArgumentsFromSettings(aService);
  args.items = win::ScopedVariant::FromText(item);
  if (aTags) args.tags = win::ScopedVariant::FromText(AnsiToWide(*aTags));
  return RunUploader(uploader.Get(), aRun, static_cast<nsIToolbarService*>(&aService), nullptr,
                     std::move(args), CLaunchResult::kOk);
}

}  // namespace

NS_IMETHODIMP TavloraCom::TransloadImage(const char* aUrl, nsISupports* aContentViewer,
                                         nsISupports* aXulDocument, nsISupports* aImageNode) {
  if (!aUrl) return NS_ERROR_NULL_POINTER;
  return ErrorsAsCodes([&]() -> nsresult {
    return RunSingleImage(*this, CUploaderRun::kTransloadUrls, aUrl, aContentViewer, aXulDocument,
                          aImageNode, nullptr);
  });
}

NS_IMETHODIMP TavloraCom::PostImageToBlog(const char* aUrl, nsISupports* aContentViewer,
                                          nsISupports* aXulDocument, nsISupports* aImageNode) {
  if (!aUrl) return NS_ERROR_NULL_POINTER;
  return ErrorsAsCodes([&]() -> nsresult {
    return RunSingleImage(*this, CUploaderRun::kPostToBlog, aUrl, aContentViewer, aXulDocument,
                          aImageNode, nullptr);
  });
}

NS_IMETHODIMP TavloraCom::TagImage(const char* aUrl, PRInt32 aScreenX, PRInt32 aScreenY,
                                   nsISupports* aContentViewer, nsISupports* aXulDocument,
                                   nsISupports* aImageNode) {
  if (!aUrl) return NS_ERROR_NULL_POINTER;
  // Without a component manager no uploader can be made: ask nothing.
  if (!mComponentManager) return NS_ERROR_FAILURE;
  return ErrorsAsCodes([&]() -> nsresult {
    // Only users with an account tag; the preference is read anew each time.
    if (!settings().readBoolPref(TAVLORA_PREF_LOGGED, false)) {
      CNewWindowPageOpener opener;
      CRegisterPrompt prompt(aScreenX, aScreenY, opener);
      prompt.DoModal();
      return NS_OK;
    }
    std::string tags;
    {
      CTagsPrompt prompt(aScreenX, aScreenY);
      if (prompt.DoModal() != IDOK) return NS_OK;
      tags = TrimmedTags(prompt.tags());
    }
    if (tags.empty()) return NS_OK;
    return RunSingleImage(*this, CUploaderRun::kUploadTaggedFiles, aUrl, aContentViewer, aXulDocument,
                          aImageNode, &tags);
  });
}

NS_IMETHODIMP TavloraCom::UploadPageImages(nsISupports* aDocument, nsISupports* aContentViewer,
                                           nsISupports* aXulDocument) {
  if (!mComponentManager) return NS_ERROR_FAILURE;
  if (!aDocument) return NS_ERROR_NULL_POINTER;
  return ErrorsAsCodes([&]() -> nsresult {
    ComPtr<nsIDOMHTMLDocument> document;
    nsresult rv = document.QueryFrom(aDocument);
    if (NS_FAILED(rv)) return rv;
    if (!document) return NS_ERROR_FAILURE;
    ComPtr<nsIDOMHTMLCollection> images;
    if (NS_FAILED(document->GetImages(images.Receive())) || !images) return NS_ERROR_FAILURE;
    PRUint32 count = 0;
    if (NS_FAILED(images->GetLength(&count))) count = 0;
    if (count == 0) {
      MessageBoxA(nullptr, LoadModuleStringA(IDS_NOTHING_TO_UPLOAD).c_str(),
                  LoadModuleStringA(IDS_TOOLBAR_CAPTION).c_str(), MB_OK);
      return NS_OK;
    }

    // The addresses of the images with a source, and where each sits in the
    // collection (images without a source are not listed, so the two
    // positions differ after such an image).
    std::vector<std::wstring> addresses;
    std::vector<PRUint32> itemOfAddress;
    for (PRUint32 i = 0; i < count; ++i) {
      ComPtr<nsIDOMNode> node;
      if (NS_FAILED(images->Item(i, node.Receive())) || !node) continue;
      ComPtr<nsIDOMHTMLImageElement> image;
      if (NS_FAILED(image.QueryFrom(node.Get())) || !image) continue;
      nsStringContainer src;
      if (NS_FAILED(image->GetSrc(src)) || src.Str().empty()) continue;
      addresses.push_back(src.Str());
      itemOfAddress.push_back(i);
    }

    CImageSelectDialog dialog(addresses,
                              BuildPageThumbnails(aXulDocument, aContentViewer, images.Get()));
    dialog.resizeOptions().resizeEnabled = mResizeEnabled;
    if (mResizeEnabled) dialog.sizeChoice().index = static_cast<int32_t>(ResizeLabelEntry(mResize));
    dialog.resizeOptions().removeSizeBar = mSizeOnThumb;
    if (dialog.DoModal() != IDOK || addresses.empty()) return NS_OK;

    // Every capture happens before the uploader is made.
    const bool localPage = IsLocalPage(document.Get());
    const std::vector<int32_t>& positions = dialog.startPositions();
    std::vector<std::wstring> taken;
    std::vector<std::wstring> leftOut;
    for (size_t i = 0; i < addresses.size(); ++i) {
      const CImageRoute route = RouteOf(WideToAnsi(addresses[i]), localPage);
      ComPtr<nsIDOMNode> node;
      const int32_t position = i < positions.size() ? positions[i] : -1;
      if (route != CImageRoute::kAsIs && position >= 0 &&
          static_cast<size_t>(position) < itemOfAddress.size())
        images->Item(itemOfAddress[position], node.Receive());
      std::wstring item = addresses[i];
      if (TakeImage(route, aContentViewer, aXulDocument, node.Get(), item))
        taken.push_back(std::move(item));
      else
        leftOut.push_back(addresses[i]);
    }
    TellLeftOut(leftOut);
    addresses = std::move(taken);
    if (addresses.empty()) return NS_OK;

    CUploaderArguments args;
    args.items = BstrArrayVariant(addresses);
    args.isPublic = mPublicStatus;
    CUploaderRun run = CUploaderRun::kTransloadUrls;
    if (dialog.buildSlideshow()) {
      run = CUploaderRun::kCreateSlideshow;
      args.resize = win::ScopedVariant::FromText(AnsiToWide(dialog.sizeChoice().text));
      args.effect = win::ScopedVariant::FromText(AnsiToWide(dialog.slideshowOptions().effectText));
      args.background =
          win::ScopedVariant::FromText(AnsiToWide(dialog.slideshowOptions().backgroundText));
    } else {
      if (dialog.resizeOptions().resizeEnabled)
        args.resize = win::ScopedVariant::FromText(AnsiToWide(dialog.sizeChoice().text));
      args.removeSizeBar = BoolVariant(dialog.resizeOptions().removeSizeBar);
    }
    return LaunchUploader(mComponentManager.Get(), run, static_cast<nsIToolbarService*>(this),
                          nullptr, std::move(args), CLaunchResult::kRunResult);
  });
}
