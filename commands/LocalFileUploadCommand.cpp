// The toolbar's Upload command: the Open dialog with its resize panel, then
// an upload run of the chosen files.
#include <new>
#include <string>
#include <vector>

#include "commands/OpenFileDialog.h"
#include "commands/UploaderLaunch.h"
#include "formats/AnsiText.h"
#include "resources/commands_ids.h"
#include "shell/ResizeLabels.h"
#include "shell/TavloraCom.h"
#include "ui/ResizePanel.h"

NS_IMETHODIMP TavloraCom::ChooseAndUploadFiles() {
  // Without a component manager no uploader can be made: do not ask the
  // user for files first.
  if (!mComponentManager) return NS_ERROR_FAILURE;
  try {
    const HWND owner = GetActiveWindow();
    CResizePanel panel;
    CResizeOptions& options = panel.options();
    options.resizeEnabled = mResizeEnabled;
    // A setting outside 1 to 9 selects the label uploads use for it (entry 2).
    if (mResizeEnabled) options.size.index = static_cast<int32_t>(ResizeLabelEntry(mResize));
    options.size.text.clear();
    options.removeSizeBar = mSizeOnThumb;

    if (!ShowOpenFileDialog(panel, IDD_RESIZE_PANEL, IDS_UPLOAD_DIALOG_TITLE, owner))
      return NS_ERROR_FAILURE;

    std::vector<std::wstring> paths;
    for (const std::string& path : ReadChosenFiles(panel)) paths.push_back(AnsiToWide(path));

    CUploaderArguments args;
    args.items = BstrArrayVariant(paths);
    if (options.resizeEnabled)
      args.resize = win::ScopedVariant::FromText(AnsiToWide(options.size.text));
    args.isPublic = mPublicStatus;
    args.removeSizeBar = BoolVariant(options.removeSizeBar);
    // The toolbar service as target: the uploader finds the history sink on
    // it and shows the results in a browser window. Once uploadFiles has
    // been called the command has done its part, whatever it answered; a
    // failure here is the creation's.
    return LaunchUploader(mComponentManager.Get(), CUploaderRun::kUploadFiles,
                          static_cast<nsIToolbarService*>(this), nullptr, std::move(args),
                          CLaunchResult::kOk);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}
