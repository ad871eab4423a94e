// The progress window of an upload run (dialog 107): which image is being
// sent, how far the batch has come, and a Cancel button that asks the owner.
// Modeless; its owner creates it when a run starts and destroys it.
#pragma once

#include <windows.h>

#include <string>

#include "ui/DialogWindow.h"

class CProgressOwner;

class CProgressDialog : public CDialogWindow {
 public:
  // Units of the bar that each item owns.
  static constexpr int kUnitsPerItem = 10000;
  static constexpr UINT_PTR kFocusTimerId = 115;
  static constexpr UINT kFocusTimerPeriodMs = 100;
  // Part-progress updates after which the flashing is stopped again.
  static constexpr int kUpdatesPerFlashStop = 8;

  // No window yet; aOwner receives Cancel and is not owned.
  explicit CProgressDialog(CProgressOwner* aOwner);
  ~CProgressDialog() override;

  INT_PTR OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) override;

  // Creates the window from template 107 without a parent; it shows itself.
  HWND Create() { return CDialogWindow::Create(nullptr); }

  // Item aIndex (zero-based) of aCount: the bar's range and position, and
  // "Uploading Image i of n".
  void SetItem(int aIndex, int aCount);
  // A lone item: its file name (after the last backslash) as the text.
  void SetFileName(const char* aPath);
  // Progress within the current item; ignored unless 0 < aDone < aTotal.
  void SetPartProgress(int aDone, int aTotal);
  // The current item is finished: the bar moves to its end.
  void ItemDone();
  // Stops the window's taskbar flashing.
  void StopFlashing();

  const std::string& GetText() const { return mText; }
  HWND GetLastFocus() const { return mLastFocus; }

 private:
  INT_PTR OnInitDialog();
  void KeepFocus();
  // The text and the bar change at once; the screen follows with the
  // window's next paint, so that no step waits for a repaint.
  void ShowText();
  void MoveBar(int aPos);

  std::string mText;
  int mItemIndex = 0;
  int mItemCount = 1;
  int mRange = kUnitsPerItem;
  CProgressOwner* mOwner;
  HWND mLastFocus = nullptr;
  int mUpdateCounter = 0;
  HWND mStatusText = nullptr;
  HWND mProgressBar = nullptr;
  // True while the bar takes a new position: its paint waits for the next.
  bool mHoldingBarPaint = false;
};
