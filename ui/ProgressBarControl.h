// A thin wrapper of a progress bar control (msctls_progress32); it does not
// own the window. Each call says what the control answers.
#pragma once

#include <windows.h>

#include <commctrl.h>

class CProgressBarControl {
 public:
  explicit CProgressBarControl(HWND aHwnd = nullptr) : mHwnd(aHwnd) {}
  HWND GetHwnd() const { return mHwnd; }
  explicit operator bool() const { return mHwnd != nullptr; }

  // The previous range, low word low end and high word high end (clipped to
  // 16 bits), as PBM_SETRANGE32 answers.
  LRESULT SetRange32(int aLow, int aHigh) const {
    return SendMessageA(mHwnd, PBM_SETRANGE32, aLow, aHigh);
  }
  // The previous position.
  int SetPos(int aPos) const { return static_cast<int>(SendMessageA(mHwnd, PBM_SETPOS, aPos, 0)); }
  // The current position.
  int GetPos() const { return static_cast<int>(SendMessageA(mHwnd, PBM_GETPOS, 0, 0)); }
  // The range's low (aLow true) or high end; aRange, when given, gets both.
  int GetRange(bool aLow, PBRANGE* aRange = nullptr) const {
    return static_cast<int>(
        SendMessageA(mHwnd, PBM_GETRANGE, aLow, reinterpret_cast<LPARAM>(aRange)));
  }

 private:
  HWND mHwnd;
};
