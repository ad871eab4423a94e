/*
 * Combines a reorderable picture list with three option lists. The constructor sets defaults,
 * which the caller may replace through options(); opening fills the controls from them, and OK
 * copies the row order and the choices back. Cancel reaches neither copy here.
 */
#include "ui/SlideOrderOptionsDialog.h"

#include <utility>

#include "resources/ui_ids.h"
#include "ui/ThumbnailRows.h"

CSlideOrderOptionsDialog::CSlideOrderOptionsDialog(std::vector<std::string>& aPaths,
                                                   PicturePathOf aPathOf)
    : CReorderListDialog(IDD_SLIDE_ORDER_OPTIONS), mPaths(aPaths), mPathOf(std::move(aPathOf)) {
  mOptions.size.index = 1;
  mOptions.effectIndex = static_cast<int32_t>(kDefaultEffect);
  mOptions.backgroundIndex = static_cast<int32_t>(kDefaultBackground);
}

void CSlideOrderOptionsDialog::OnInitDialog() {
  mListView.Attach(GetItem(IDC_SLIDE_LIST));
  FillSlideOrderList(GetItem(IDC_SLIDE_LIST), mPaths, mPathOf, IDS_SLIDE_ORDER_OPTIONS_COLUMN,
                     false);
  mSizeCombo = GetItem(IDC_SLIDESHOW_SIZE_LIST);
  mEffectCombo = GetItem(IDC_EFFECT_LIST);
  mBackgroundCombo = GetItem(IDC_BACKGROUND_LIST);
  // Each combo opens on the index already held in mOptions, so values set before DoModal show as
  // the selection.
  FillSlideshowSizeCombo(mSizeCombo, mOptions.size.index);
  FillEffectCombo(mEffectCombo, mOptions.effectIndex);
  FillBackgroundCombo(mBackgroundCombo, mOptions.backgroundIndex);
}

void CSlideOrderOptionsDialog::OnOk() {
  // Order and choices are read while the controls still exist, before EndModal.
  ApplyListOrder(GetItem(IDC_SLIDE_LIST), mPaths);
  ReadSizeChoice(mSizeCombo, mOptions.size);
  ReadEffect(mEffectCombo, mOptions);
  ReadBackground(mBackgroundCombo, mOptions);
  mListView.Detach();
  EndModal(IDOK);
}

void CSlideOrderOptionsDialog::OnControlsGone() {
  mSizeCombo = mEffectCombo = mBackgroundCombo = nullptr;
}
