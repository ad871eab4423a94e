/*
 * Builds the VARIANT arguments of an upload, creates the uploader component and calls one of its
 * run methods. LaunchUploader chains CreateUploader and RunUploader; a caller with work to do
 * between the two steps calls them itself. CallRun picks the method for the CUploaderRun value and
 * puts the arguments in that method's order. The VARIANTs belong to the CUploaderArguments object,
 * which outlives the call.
 */
#include "commands/UploaderLaunch.h"

#include <new>

#include "idl/nsIFileUploader.h"
#include "platform/ComPtr.h"
#include "shell/ResizeLabels.h"
#include "shell/TavloraCom.h"
#include "win/ScopedSafeArray.h"

namespace {

const char kUploaderContractID[] = "@TavloraCorp/nsFileUploader;1";

// VARIANT_TRUE is -1, not 1, so a plain cast of the bool would give a different value.
VARIANT_BOOL ToVariantBool(bool aValue) { return aValue ? VARIANT_TRUE : VARIANT_FALSE; }

// Calls the run method; the VARIANTs are passed by value and stay ours.
nsresult CallRun(nsIFileUploader* aUploader, CUploaderRun aRun, const CUploaderArguments& aArgs) {
  const VARIANT_BOOL isPublic = ToVariantBool(aArgs.isPublic);
  switch (aRun) {
    case CUploaderRun::kUploadFiles:
      return aUploader->UploadFiles(aArgs.items.Get(), aArgs.resize.Get(), isPublic,
                                    aArgs.tags.Get(), aArgs.removeSizeBar.Get());
    case CUploaderRun::kTransloadUrls:
      return aUploader->TransloadUrls(aArgs.items.Get(), aArgs.resize.Get(), isPublic,
                                      aArgs.tags.Get(), aArgs.removeSizeBar.Get());
    // This method takes the effect and background in place of the size bar flag; the other runs
    // ignore those two fields.
    case CUploaderRun::kCreateSlideshow:
      return aUploader->CreateSlideshow(aArgs.items.Get(), aArgs.resize.Get(), isPublic,
                                        aArgs.tags.Get(), aArgs.effect.Get(),
                                        aArgs.background.Get());
    case CUploaderRun::kPostToBlog:
      return aUploader->PostToBlog(aArgs.items.Get(), aArgs.resize.Get(), isPublic,
                                   aArgs.tags.Get(), aArgs.removeSizeBar.Get());
    case CUploaderRun::kUploadTaggedFiles: {
      // This method takes the public flag as a VARIANT, and the tags come before it; the local
      // keeps that VARIANT alive during the call.
      win::ScopedVariant publicFlag = BoolVariant(aArgs.isPublic);
      return aUploader->UploadTaggedFiles(aArgs.items.Get(), aArgs.tags.Get(), publicFlag.Get(),
                                          aArgs.resize.Get(), aArgs.removeSizeBar.Get());
    }
  }
  // Reached for a value outside the enumeration; no method has been called then.
  return NS_ERROR_ILLEGAL_VALUE;
}

}  // namespace

win::ScopedVariant BstrArrayVariant(const PRUnichar* const* aItems, PRUint32 aCount) {
  // A null aItems gives an empty array whatever aCount says.
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_BSTR, 0, aItems ? aCount : 0));
  if (!array) throw std::bad_alloc();
  if (aItems && aCount) {
    // The element pointer is valid while the array is locked. The inner block ends the lock before
    // the array is handed to the VARIANT below.
    win::ScopedSafeArrayLock data(array.Get());
    if (FAILED(data.Result())) throw std::bad_alloc();
    BSTR* elements = data.DataAs<BSTR>();
    for (PRUint32 i = 0; i < aCount; ++i) {
      // SysAllocString also returns null for a null input, so skipping such items lets the test
      // below mean lack of memory.
      if (!aItems[i]) continue;  // the element stays a null BSTR
      elements[i] = SysAllocString(aItems[i]);
      if (!elements[i]) throw std::bad_alloc();  // the array frees those made so far
    }
  }
  return win::ScopedVariant::FromArray(array.Take(), VT_BSTR);  // the VARIANT adopts the array
}

win::ScopedVariant BstrArrayVariant(const std::vector<std::wstring>& aItems) {
  // These pointers borrow the text of aItems, which stays unchanged until the other overload has
  // copied each string into a BSTR.
  std::vector<const PRUnichar*> items;
  items.reserve(aItems.size());
  for (const std::wstring& item : aItems) items.push_back(item.c_str());
  return BstrArrayVariant(items.data(), static_cast<PRUint32>(items.size()));
}

win::ScopedVariant BoolVariant(bool aValue) { return win::ScopedVariant::FromBool(aValue); }

win::ScopedVariant ResizeLabelVariant(bool aResizeEnabled, PRInt32 aResize) {
  // With resizing off the argument is a default VARIANT without a label, whatever aResize holds.
  if (!aResizeEnabled) return win::ScopedVariant();
  return win::ScopedVariant::FromText(ResizeLabelW(ResizeLabelEntry(aResize)));
}

// Leaves items, tags, effect and background unset; the caller fills in those its run method needs.
CUploaderArguments ArgumentsFromSettings(const TavloraCom& aService) {
  CUploaderArguments args;
  args.resize = ResizeLabelVariant(aService.isResizeEnabled(), aService.resize());
  args.isPublic = aService.publicStatus();
  args.removeSizeBar = BoolVariant(aService.sizeOnThumb());
  return args;
}

nsresult CreateUploader(nsIComponentManager* aManager, ComPtr<nsIFileUploader>& aUploader) {
  // Emptied first, so that a failure below cannot leave an uploader from an earlier call in
  // aUploader.
  aUploader.Reset();
  if (!aManager) return NS_ERROR_FAILURE;
  nsresult rv = aManager->CreateInstanceByContractID(kUploaderContractID, nullptr,
                                                     nsIFileUploader::GetIID(),
                                                     aUploader.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  // A success code with a null pointer counts as failure, so callers can use aUploader after NS_OK
  // without a test of their own.
  return aUploader ? NS_OK : NS_ERROR_FAILURE;
}

nsresult RunUploader(nsIFileUploader* aUploader, CUploaderRun aRun, nsISupports* aTarget,
                     nsISupports* aCallback, CUploaderArguments aArguments,
                     CLaunchResult aResult) {
  // The target and callback are set before the run because the run methods do not take them as
  // arguments. aUploader must not be null.
  aUploader->SetTarget(aTarget);
  if (aCallback) aUploader->SetCallback(aCallback);
  const nsresult result = CallRun(aUploader, aRun, aArguments);
  // The run has been called by now; kOk reports that alone, and kRunResult passes on its code.
  return aResult == CLaunchResult::kOk ? NS_OK : result;
  // aArguments' VARIANTs are cleared on return.
}

nsresult LaunchUploader(nsIComponentManager* aManager, CUploaderRun aRun, nsISupports* aTarget,
                        nsISupports* aCallback, CUploaderArguments aArguments,
                        CLaunchResult aResult) {
  ComPtr<nsIFileUploader> uploader;
  const nsresult rv = CreateUploader(aManager, uploader);
  // A creation failure is returned whatever aResult asks for.
  if (NS_FAILED(rv)) return rv;
  return RunUploader(uploader.Get(), aRun, aTarget, aCallback, std::move(aArguments), aResult);
  // The uploader is released on return.
}
