#include "ui/ProgressDialog.h"

#include <commctrl.h>

#include <cstdio>

#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "resources/ui_ids.h"
#include "ui/ProgressBarControl.h"
#include "ui/ProgressOwner.h"

namespace {

// The bar's own procedure paints each new position there and then (its
// PBM_SETPOS ends in an UpdateWindow). While the dialog moves the bar, that
// paint is held: the invalid part stays and the window's next paint
// paints it, once for however many steps came before it. Every bar has the
// procedure of its class; its user data points at the dialog's flag.
WNDPROC gBarClassProc = nullptr;

LRESULT CALLBACK HoldBarPaint(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  const auto* holding = reinterpret_cast<const bool*>(GetWindowLongPtrW(aWindow, GWLP_USERDATA));
  if (aMessage == WM_PAINT && holding && *holding) return 0;
  const WNDPROC classProc = gBarClassProc;
  if (aMessage == WM_NCDESTROY) {
    SetWindowLongPtrW(aWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProc));
    SetWindowLongPtrW(aWindow, GWLP_USERDATA, 0);
  }
  return CallWindowProcW(classProc, aWindow, aMessage, aWParam, aLParam);
}

// Gives aControl the plain look instead of the visual style. The style's
// library is there only where visual styles are, and then the controls have
// loaded it already: without it there is nothing to turn off.
void TurnOffVisualStyle(HWND aControl) {
  using SetWindowThemeProc = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  HMODULE library = GetModuleHandleW(L"uxtheme.dll");  // not a reference of ours
  const auto setTheme =
      library ? reinterpret_cast<SetWindowThemeProc>(
                    reinterpret_cast<void*>(GetProcAddress(library, "SetWindowTheme")))
              : nullptr;
  if (setTheme) setTheme(aControl, L" ", L" ");
}

void HoldPaintOf(HWND aBar, bool* aHolding) {
  SetWindowLongPtrW(aBar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(aHolding));
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(aBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HoldBarPaint)));
  if (previous && previous != HoldBarPaint) gBarClassProc = previous;
}

}  // namespace

CProgressDialog::CProgressDialog(CProgressOwner* aOwner)
    : CDialogWindow(IDD_PROGRESS), mOwner(aOwner) {}

CProgressDialog::~CProgressDialog() { Destroy(); }

void CProgressDialog::ShowText() {
  if (!mStatusText) return;
  // The static control would paint a new text there and then; the default
  // handling only stores it (the control keeps no copy of its own), and the
  // invalidation leaves the painting to the window's next paint. Cheaper
  // than turning the control's redrawing off and on around the change.
  DefWindowProcA(mStatusText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mText.c_str()));
  InvalidateRect(mStatusText, nullptr, TRUE);
}

void CProgressDialog::MoveBar(int aPos) {
  CProgressBarControl bar(mProgressBar);
  // The next item starts where the last one ended: nothing to show then.
  if (!bar || bar.GetPos() == aPos) return;
  mHoldingBarPaint = true;
  bar.SetPos(aPos);
  mHoldingBarPaint = false;
}

void CProgressDialog::SetItem(int aIndex, int aCount) {
  mItemIndex = aIndex;
  mItemCount = aCount;
  CProgressBarControl bar(mProgressBar);
  const int range = aCount * kUnitsPerItem;
  if (range != mRange) {
    mRange = range;
    if (bar) bar.SetRange32(0, mRange);
  }
  MoveBar(aIndex * kUnitsPerItem);

  std::string format = LoadModuleStringA(IDS_UPLOADING_IMAGE_OF);
  if (format.empty()) format = "Uploading Image %i of %i";
  char text[256];
  std::snprintf(text, sizeof(text), format.c_str(), aIndex + 1, aCount);
  mText = text;
  ShowText();
}

void CProgressDialog::SetFileName(const char* aPath) {
  // The text after the last backslash (never the trail byte of a double-byte
  // character), the whole path when it has none.
  const std::string path = aPath ? aPath : "";
  const std::size_t slash = MbFindLast(path, '\\');
  mText = slash == std::string::npos ? path : path.substr(slash + 1);
  ShowText();
}

void CProgressDialog::SetPartProgress(int aDone, int aTotal) {
  if (aDone <= 0 || aTotal <= 0 || aDone >= aTotal) return;
  const long long part = static_cast<long long>(aDone) * kUnitsPerItem / aTotal;
  MoveBar(static_cast<int>(part) + mItemIndex * kUnitsPerItem);
  if (++mUpdateCounter > kUpdatesPerFlashStop) {
    StopFlashing();
    mUpdateCounter = 0;
  }
}

void CProgressDialog::ItemDone() {
  MoveBar((mItemIndex + 1) * kUnitsPerItem);
  StopFlashing();
}

void CProgressDialog::StopFlashing() {
  if (!GetHwnd()) return;
  FLASHWINFO info = {};
  info.cbSize = sizeof(info);  // 20 bytes
  info.hwnd = GetHwnd();
  info.dwFlags = FLASHW_STOP;
  info.uCount = 0;
  info.dwTimeout = 0;
  FlashWindowEx(&info);
}

void CProgressDialog::KeepFocus() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);  // 48 bytes
  if (!GetGUIThreadInfo(0, &info)) return;
  if (IsWindow(info.hwndFocus) && IsWindowVisible(info.hwndFocus)) {
    if (info.hwndFocus != mLastFocus) mLastFocus = info.hwndFocus;
  } else if (IsWindow(mLastFocus)) {
    SetForegroundWindow(mLastFocus);
  }
}

INT_PTR CProgressDialog::OnInitDialog() {
  HWND dialog = GetHwnd();
  if (!mProgressBar) mProgressBar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
  if (!mStatusText) mStatusText = GetDlgItem(dialog, IDC_PROGRESS_STATUS);
  if (mProgressBar) {
    HoldPaintOf(mProgressBar, &mHoldingBarPaint);
    // The plain bar: a bar of the visual style takes several times longer
    // to paint (under Wine some 7 ms for each paint of this one), and the
    // answer of a quick request waits behind that paint.
    TurnOffVisualStyle(mProgressBar);
  }
  ShowText();
  CProgressBarControl bar(mProgressBar);
  bar.SetRange32(0, mRange);
  bar.SetPos(0);
  mLastFocus = GetFocus();
  if (!mLastFocus) mLastFocus = dialog;
  SetTimer(dialog, kFocusTimerId, kFocusTimerPeriodMs, nullptr);
  // A shared icon: not destroyed.
  if (HICON icon = LoadIconA(ModuleInstance(), MAKEINTRESOURCEA(IDI_TAVLORA)))
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  return TRUE;
}

INT_PTR CProgressDialog::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM /*aLParam*/) {
  switch (aMessage) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_TIMER:
      if (aWParam == kFocusTimerId) KeepFocus();
      return TRUE;
    case WM_ACTIVATE:
      // Handled in every case: the default activation handling does not run.
      if (LOWORD(aWParam) == WA_INACTIVE) StopFlashing();
      return TRUE;
    case WM_COMMAND:
      // The Cancel button, and the close box through the default handling.
      // The window stays: the owner hides it and later destroys it.
      if (aWParam == IDCANCEL) {
        if (mOwner) mOwner->CancelUpload();
        return TRUE;
      }
      return FALSE;
    case WM_NCDESTROY:
      mStatusText = nullptr;
      mProgressBar = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
