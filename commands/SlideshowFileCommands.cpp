// The commands that make a slideshow of local image files: chosen in the
// Open dialog, or dropped on the toolbar. Unsupported files are weeded out
// first, then the user sets the slide order.
#include <string>
#include <vector>

#include "commands/CommandErrors.h"
#include "commands/FileUrls.h"
#include "commands/InvalidFilesCheck.h"
#include "commands/OpenFileDialog.h"
#include "commands/SlideshowSize.h"
#include "commands/UploaderLaunch.h"
#include "formats/AnsiText.h"
#include "resources/ui_ids.h"
#include "shell/TavloraCom.h"
#include "ui/SlideOrderDialog.h"
#include "ui/SlideOrderOptionsDialog.h"
#include "ui/SlideshowPanel.h"

namespace {

// The createSlideshow arguments of a list of paths and the slideshow choices.
CUploaderArguments SlideshowArguments(const std::vector<std::string>& aPaths,
                                      const CSlideshowOptions& aOptions, bool aPublic) {
  // tags and removeSizeBar are left as VT_EMPTY: a slideshow run has no size bar argument, and
  // neither command sets tags.
  CUploaderArguments args;
  // The URLs keep the order of aPaths, so the order dialogs must have closed before this is
  // called. Take() hands the array over to the VARIANT, which clears it.
  args.items = win::ScopedVariant::FromArray(PathsToUrlArray(aPaths).Take(), VT_BSTR);
  args.resize = win::ScopedVariant::FromText(AnsiToWide(aOptions.size.text));
  args.isPublic = aPublic;
  args.effect = win::ScopedVariant::FromText(AnsiToWide(aOptions.effectText));
  args.background = win::ScopedVariant::FromText(AnsiToWide(aOptions.backgroundText));
  return args;
}

}  // namespace

NS_IMETHODIMP TavloraCom::ChooseFilesForSlideshow() {
  if (!mComponentManager) return NS_ERROR_FAILURE;
  return ErrorsAsCodes([&]() -> nsresult {
    // Read before any dialog opens; null when the calling thread has no active window.
    const HWND owner = GetActiveWindow();
    CSlideshowPanel panel;
    // Must be set before the dialog shows the panel. With the resize switch on, mResize 2
    // preselects index 0 and mResize 5 index 2; with it off, index 1.
    panel.options().size.index = SlideshowSizeForSetting(mResizeEnabled, mResize);
    if (!ShowOpenFileDialog(panel, IDD_SLIDESHOW_PANEL, IDS_SLIDESHOW_DIALOG_TITLE, owner))
      return NS_ERROR_FAILURE;
    std::vector<std::string> paths = ReadChosenFiles(panel);
    if (!RemoveInvalidFiles(paths)) return NS_OK;
    // A single file has no order to choose, so it goes straight to the upload with the panel's
    // options.
    if (paths.size() > 1) {
      CSlideOrderDialog order(paths, FileUrlToPath);
      if (order.DoModal() != IDOK) return NS_OK;
    }
    // kOk hides the run method's own result; a failure to create the uploader is still returned.
    return LaunchUploader(mComponentManager.Get(), CUploaderRun::kCreateSlideshow,
                          static_cast<nsIToolbarService*>(this), nullptr,
                          SlideshowArguments(paths, panel.options(), mPublicStatus),
                          CLaunchResult::kOk);
  });
}

NS_IMETHODIMP TavloraCom::CreateSlideshowFromFiles(const PRUnichar** aFiles, PRUint32 aCount) {
  if (!mComponentManager) return NS_ERROR_FAILURE;
  // A null array is accepted with a count of 0, which leaves paths empty.
  if (!aFiles && aCount) return NS_ERROR_NULL_POINTER;
  return ErrorsAsCodes([&]() -> nsresult {
    std::vector<std::string> paths;
    // Null entries are skipped, so paths can hold fewer than aCount items.
    for (PRUint32 i = 0; i < aCount; ++i)
      if (aFiles[i]) paths.push_back(WideToAnsi(aFiles[i]));
    if (!RemoveInvalidFiles(paths)) return NS_OK;
    // Shown even for one file, unlike in ChooseFilesForSlideshow, because this dialog also
    // supplies the slideshow options.
    CSlideOrderOptionsDialog order(paths, FileUrlToPath);
    order.options().size.index = SlideshowSizeForSetting(mResizeEnabled, mResize);
    if (order.DoModal() != IDOK) return NS_OK;
    // Here the caller gets the run method's own result.
    return LaunchUploader(mComponentManager.Get(), CUploaderRun::kCreateSlideshow,
                          static_cast<nsIToolbarService*>(this), nullptr,
                          SlideshowArguments(paths, order.options(), mPublicStatus),
                          CLaunchResult::kRunResult);
  });
}
