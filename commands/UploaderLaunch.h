// Starting an upload run, the way every upload command of the toolbar
// service does it: a fresh uploader made through the component manager,
// pointed at a target (and optionally a history callback), one run method
// called with the OLE VARIANT arguments, then the VARIANTs cleared and the
// command's reference to the uploader released. The uploader carries the
// run on by itself (its quit registration keeps it alive).
//
// Typical use:
//   CUploaderArguments args = ArgumentsFromSettings(*this);   // resize, public, size bar
//   args.items = BstrArrayVariant(paths);
//   return LaunchUploader(componentManager(), CUploaderRun::kUploadFiles,
//                         static_cast<nsIToolbarService*>(this), nullptr, std::move(args),
//                         CLaunchResult::kRunResult);
#pragma once

#include <string>
#include <vector>

#include "idl/nsIFileUploader.h"
#include "platform/ComPtr.h"
#include "platform/nsIComponentManager.h"
#include "platform/nscore.h"
#include "win/ScopedVariant.h"

class TavloraCom;

// The run method of nsIFileUploader to call.
enum class CUploaderRun {
  kUploadFiles,        // uploadFiles (items, resize, isPublic, tags, removeSizeBar)
  kTransloadUrls,      // transloadUrls (same arguments)
  kCreateSlideshow,    // createSlideshow (items, resize, isPublic, tags, effect, background)
  kPostToBlog,         // postToBlog (same arguments as uploadFiles)
  kUploadTaggedFiles,  // uploadTaggedFiles (items, tags, isPublic as a VT_BOOL VARIANT,
                       //                    resize, removeSizeBar)
};

// The arguments of one run; every VARIANT starts empty (VT_EMPTY) and is
// cleared when the struct is destroyed.
struct CUploaderArguments {
  win::ScopedVariant items;   // VT_BSTR or VT_ARRAY | VT_BSTR
  win::ScopedVariant resize;  // VT_BSTR label, or empty
  // Passed as VARIANT_BOOL (-1 / 0); a VT_BOOL VARIANT for tagged runs.
  bool isPublic = true;
  win::ScopedVariant tags;  // VT_BSTR, VT_ARRAY | VT_BSTR, or empty
  // Every run but kCreateSlideshow: VT_BOOL or empty.
  win::ScopedVariant removeSizeBar;
  // kCreateSlideshow only: the effect and background texts.
  win::ScopedVariant effect;
  win::ScopedVariant background;
};

// A VT_ARRAY | VT_BSTR VARIANT of a one-dimensional array, lower bound 0,
// one element per item in order; a null item gives a null element (a null
// aItems with aCount 0 gives an empty array). Raises std::bad_alloc when the
// array or a string cannot be made.
win::ScopedVariant BstrArrayVariant(const PRUnichar* const* aItems, PRUint32 aCount);
win::ScopedVariant BstrArrayVariant(const std::vector<std::wstring>& aItems);
// A VT_BOOL VARIANT (VARIANT_TRUE / VARIANT_FALSE).
win::ScopedVariant BoolVariant(bool aValue);
// The resize option of the cached settings: when aResizeEnabled, a VT_BSTR
// with the label of ResizeLabelEntry(aResize) (entry aResize - 1 for 1 to 9,
// else entry 2); otherwise an empty VARIANT.
win::ScopedVariant ResizeLabelVariant(bool aResizeEnabled, PRInt32 aResize);

// resize, isPublic and removeSizeBar from the toolbar service's cached
// settings (resize switch and value, publicStatus, sizeOnThumb as VT_BOOL);
// the others stay empty.
CUploaderArguments ArgumentsFromSettings(const TavloraCom& aService);

// What a command answers once it has called the run method.
enum class CLaunchResult {
  kRunResult,  // the run method's own result
  kOk,         // NS_OK, whatever the run method answered
};

// Creates "@TavloraCorp/nsFileUploader;1" through aManager into aUploader.
// NS_ERROR_FAILURE without a manager or when creation succeeds with no
// instance, else the creation's code. Never throws.
nsresult CreateUploader(nsIComponentManager* aManager, ComPtr<nsIFileUploader>& aUploader);

// Sets aUploader's target to aTarget and, when aCallback is not null, its
// callback, and calls the run method aRun once with aArguments, which are
// cleared before returning. Returns what aResult says. Never throws.
nsresult RunUploader(nsIFileUploader* aUploader, CUploaderRun aRun, nsISupports* aTarget,
                     nsISupports* aCallback, CUploaderArguments aArguments,
                     CLaunchResult aResult);

// CreateUploader, then RunUploader: creates "@TavloraCorp/nsFileUploader;1" through aManager, sets its target
// to aTarget (as given) and, when aCallback is not null, its callback to
// aCallback, and calls the run method aRun once with aArguments. The
// arguments are cleared and the uploader released before returning.
// Returns NS_ERROR_FAILURE without a manager or when creation succeeds with
// no instance, the creation failure code unchanged, or else what aResult
// says. Never throws.
nsresult LaunchUploader(nsIComponentManager* aManager, CUploaderRun aRun, nsISupports* aTarget,
                        nsISupports* aCallback, CUploaderArguments aArguments,
                        CLaunchResult aResult);
