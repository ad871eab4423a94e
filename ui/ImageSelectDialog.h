// The page image selection dialog (231): one ticked row per image address
// of a page with its thumbnail; the user unticks the images to leave out,
// drags the rows into order, and chooses between resizing and building a
// slideshow, with the size, effect and background. Continue leaves only
// the ticked addresses in the caller's list, in the order shown.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/OptionLists.h"
#include "ui/ReorderListDialog.h"
#include "win/ScopedImageList.h"

// The size list's index when "Build slideshow?" is ticked, from an index of
// the nine sizes (any other gives 1, "426x320 (Medium)"), and back (any
// other gives 2, "320x240 (for websites and email)").
int SlideshowSizeForSize(int aSizeIndex);
int SizeForSlideshowSize(int aSlideshowSizeIndex);

class CImageSelectDialog : public CReorderListDialog {
 public:
  // aList (the page's image addresses) must outlive the dialog; Continue
  // rewrites it. aThumbnails holds one picture per address in list order;
  // the list view takes it over (the dialog destroys it if never shown).
  CImageSelectDialog(std::vector<std::wstring>& aList, win::ScopedImageList aThumbnails);

  // Set before the dialog, read after Continue. "Resize image?" and
  // "remove size/resolution bar from thumbnail?" start off and on; the
  // size choice (index 2, text empty) is resizeOptions().size, which
  // Continue copies into slideshowOptions().size as well. Its index counts
  // the slideshow sizes when the slideshow switch is on.
  CResizeOptions& resizeOptions() { return mResizeOptions; }
  // Effect 0, background 13, texts empty.
  CSlideshowOptions& slideshowOptions() { return mSlideshowOptions; }
  CSizeChoice& sizeChoice() { return mResizeOptions.size; }
  // "Build slideshow?", off at first.
  bool& buildSlideshow() { return mBuildSlideshow; }

  // For each address left after Continue, its index in the list as given.
  const std::vector<int32_t>& startPositions() const { return mStartPositions; }

  // Modal run, owned by the active window: IDOK (Continue) or IDCANCEL.
  INT_PTR DoModal() { return CDialogWindow::DoModal(nullptr); }

 private:
  void OnInitDialog() override;
  // Continue.
  void OnOk() override;
  bool OnOtherCommand(WPARAM aWParam) override;
  void OnControlsGone() override;
  void OnSlideshowClicked();
  void ReadSwitches();
  // 241 and 243 enabled only for a slideshow, 201 and 249 only without.
  void EnableForSlideshow();
  // Keeps the ticked rows' addresses, in the rows' order, and their first
  // positions.
  void CollectCheckedRows();

  std::vector<std::wstring>& mList;
  win::ScopedImageList mThumbnails;
  CResizeOptions mResizeOptions;
  CSlideshowOptions mSlideshowOptions;
  bool mBuildSlideshow = false;
  std::vector<int32_t> mStartPositions;
  HWND mSizeCombo = nullptr;
  HWND mEffectCombo = nullptr;
  HWND mBackgroundCombo = nullptr;
};
