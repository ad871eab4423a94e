#include "ui/ImageSelectDialog.h"

#include <commctrl.h>

#include "formats/AnsiText.h"
#include "resources/ui_ids.h"
#include "ui/ListViewControl.h"
#include "ui/ThumbnailRows.h"

namespace {

constexpr int kColumnWidth = 400;

bool IsTicked(HWND aDialog, int aId) {
  return IsDlgButtonChecked(aDialog, aId) == BST_CHECKED;
}

}  // namespace

// Several sizes share one slideshow size: indexes 0 to 2 give 0, 3 to 7 give 2, and 8 gives 1, as
// does -1 when nothing is selected.
int SlideshowSizeForSize(int aSizeIndex) {
  static const int kMap[] = {0, 0, 0, 2, 2, 2, 2, 2, 1};
  return aSizeIndex >= 0 && aSizeIndex < 9 ? kMap[aSizeIndex] : 1;
}

// Not an exact inverse: size 5 becomes slideshow size 2 and comes back as 3, so ticking and
// unticking the box can change the choice.
int SizeForSlideshowSize(int aSlideshowSizeIndex) {
  static const int kMap[] = {2, 3, 3};
  return aSlideshowSizeIndex >= 0 && aSlideshowSizeIndex < 3 ? kMap[aSlideshowSizeIndex] : 2;
}

CImageSelectDialog::CImageSelectDialog(std::vector<std::wstring>& aList,
                                       win::ScopedImageList aThumbnails)
    : CReorderListDialog(IDD_IMAGE_SELECT), mList(aList), mThumbnails(std::move(aThumbnails)) {
  mResizeOptions.resizeEnabled = false;
  mResizeOptions.removeSizeBar = true;
  mResizeOptions.size.index = 2;
  mSlideshowOptions.effectIndex = static_cast<int32_t>(kDefaultEffect);
  mSlideshowOptions.backgroundIndex = static_cast<int32_t>(kDefaultBackground);
}

void CImageSelectDialog::OnInitDialog() {
  HWND dialog = GetHwnd();
  CheckDlgButton(dialog, IDC_SELECT_RESIZE, mResizeOptions.resizeEnabled ? BST_CHECKED : 0);
  CheckDlgButton(dialog, IDC_SELECT_REMOVE_SIZE_BAR,
                 mResizeOptions.removeSizeBar ? BST_CHECKED : 0);
  CheckDlgButton(dialog, IDC_SELECT_SLIDESHOW, mBuildSlideshow ? BST_CHECKED : 0);

  mSizeCombo = GetItem(IDC_SELECT_SIZE_LIST);
  mEffectCombo = GetItem(IDC_EFFECT_LIST);
  mBackgroundCombo = GetItem(IDC_BACKGROUND_LIST);
  HWND list = GetItem(IDC_PAGE_IMAGE_LIST);
  mListView.Attach(list);

  CListViewControl(list).InsertColumn(0, "URL", kColumnWidth);
  const DWORD styles = LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
  GiveSmallImageList(list, std::move(mThumbnails));
  for (size_t i = 0; i < mList.size(); ++i) {
    const int row = AppendThumbnailRow(list, WideToAnsi(mList[i]), static_cast<int>(i));
    // Rows of a list with check boxes start unticked, so each one is ticked here once it exists.
    if (row >= 0) SetRowStateImage(list, row, kRowChecked);
  }

  FillSizeCombo(mSizeCombo, mResizeOptions.size.index);
  FillEffectCombo(mEffectCombo, mSlideshowOptions.effectIndex);
  FillBackgroundCombo(mBackgroundCombo, mSlideshowOptions.backgroundIndex);
  EnableForSlideshow();
}

void CImageSelectDialog::ReadSwitches() {
  HWND dialog = GetHwnd();
  mResizeOptions.resizeEnabled = IsTicked(dialog, IDC_SELECT_RESIZE);
  mResizeOptions.removeSizeBar = IsTicked(dialog, IDC_SELECT_REMOVE_SIZE_BAR);
  mBuildSlideshow = IsTicked(dialog, IDC_SELECT_SLIDESHOW);
}

void CImageSelectDialog::EnableForSlideshow() {
  EnableWindow(mEffectCombo, mBuildSlideshow);
  EnableWindow(mBackgroundCombo, mBuildSlideshow);
  EnableWindow(GetItem(IDC_SELECT_RESIZE), !mBuildSlideshow);
  EnableWindow(GetItem(IDC_SELECT_REMOVE_SIZE_BAR), !mBuildSlideshow);
}

void CImageSelectDialog::OnSlideshowClicked() {
  const bool before = mBuildSlideshow;
  ReadSwitches();
  // The size index is converted only on a real change; otherwise it would go through the map for
  // the other list.
  if (mBuildSlideshow == before) return;
  EnableForSlideshow();
  // Read before CB_RESETCONTENT, which clears the selection together with the entries.
  const int index = static_cast<int>(SendMessageA(mSizeCombo, CB_GETCURSEL, 0, 0));
  SendMessageA(mSizeCombo, CB_RESETCONTENT, 0, 0);
  if (mBuildSlideshow)
    FillSlideshowSizeCombo(mSizeCombo, SlideshowSizeForSize(index));
  else
    FillSizeCombo(mSizeCombo, SizeForSlideshowSize(index));
}

// Each row's lParam is used as its index in mList, so an address is found wherever its row was
// dragged. With A, B, C shown as C, A, B and A unticked, the list becomes C, B and the start
// positions 2, 1. The result is built in a separate vector because those indexes refer to the old
// order until the loop ends.
void CImageSelectDialog::CollectCheckedRows() {
  HWND list = mListView.GetHwnd();
  mStartPositions.clear();
  std::vector<std::wstring> kept;
  for (size_t i = 0; i < mList.size(); ++i) {
    const int row = static_cast<int>(i);
    if (GetRowStateImage(list, row) == kRowUnchecked) continue;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    const LPARAM from =
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    kept.push_back(mList.at(static_cast<size_t>(from)));
    mStartPositions.push_back(static_cast<int32_t>(from));
  }
  mList = std::move(kept);
}

void CImageSelectDialog::OnOk() {
  ReadSwitches();
  CollectCheckedRows();
  ReadSizeChoice(mSizeCombo, mResizeOptions.size);
  mSlideshowOptions.size = mResizeOptions.size;
  ReadEffect(mEffectCombo, mSlideshowOptions);
  ReadBackground(mBackgroundCombo, mSlideshowOptions);
  mListView.Detach();
  EndModal(IDOK);
}

bool CImageSelectDialog::OnOtherCommand(WPARAM aWParam) {
  if (LOWORD(aWParam) != IDC_SELECT_SLIDESHOW) return false;
  if (HIWORD(aWParam) == BN_CLICKED) OnSlideshowClicked();
  return true;
}

void CImageSelectDialog::OnControlsGone() {
  mSizeCombo = mEffectCombo = mBackgroundCombo = nullptr;
}
