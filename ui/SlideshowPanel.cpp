/*
 * Carries a slideshow's options through the Open dialog: mOptions fills the three combos when the
 * panel starts and is updated from them when the panel is destroyed, so the choices outlive the
 * windows.
 */
#include "ui/SlideshowPanel.h"

#include <commctrl.h>

#include "resources/ui_ids.h"

CSlideshowPanel::CSlideshowPanel() {
  mOptions.size.index = 1;
  mOptions.effectIndex = 0;
  mOptions.backgroundIndex = static_cast<int32_t>(kDefaultBackground);
  // The template's background list is a ComboBoxEx: its class must be
  // registered before the Open dialog makes the panel.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
}

void CSlideshowPanel::OnPanelInit(HWND aPanel) {
  CFileDialogPanel::OnPanelInit(aPanel);
  mSizeCombo = Item(IDC_SLIDESHOW_SIZE_LIST);
  mEffectCombo = Item(IDC_EFFECT_LIST);
  mBackgroundCombo = Item(IDC_BACKGROUND_LIST);
  // The lists start from mOptions, so options set beforehand, or left by an earlier run of the
  // same object, are what the user sees first.
  FillSlideshowSizeCombo(mSizeCombo, mOptions.size.index);
  FillEffectCombo(mEffectCombo, mOptions.effectIndex);
  FillBackgroundCombo(mBackgroundCombo, mOptions.backgroundIndex);
}

// Without this read, options() would still give the caller the values from before the dialog.
void CSlideshowPanel::OnPanelDestroy() {
  ReadSizeChoice(mSizeCombo, mOptions.size);
  ReadEffect(mEffectCombo, mOptions);
  ReadBackground(mBackgroundCombo, mOptions);
}

void CSlideshowPanel::OnPanelSize() {
  for (int label : {IDC_SLIDESHOW_FORMAT_LABEL, IDC_EFFECT_LABEL, IDC_BACKGROUND_LABEL})
    AlignWithFileDialog(fileTypeLabel(), Item(label));
  for (HWND combo : {mSizeCombo, mEffectCombo, mBackgroundCombo})
    AlignWithFileDialog(fileTypeCombo(), combo);
}
