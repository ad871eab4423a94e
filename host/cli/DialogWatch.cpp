#include "host/cli/DialogWatch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/runtime/MessageLoop.h"

namespace {

// The running watches of the user-interface thread, oldest first, and the
// one hook that serves them all while there are any.
std::vector<DialogWatch*> gWatches;
HHOOK gHook = nullptr;
unsigned gLastSerial = 0;

}  // namespace

DialogWatch::DialogWatch(Listener& aListener) : mListener(aListener), mSerial(++gLastSerial) {
  if (gWatches.empty()) gHook = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
  gWatches.push_back(this);
}

DialogWatch::~DialogWatch() {
  gWatches.erase(std::find(gWatches.begin(), gWatches.end(), this));
  if (gWatches.empty() && gHook) {
    UnhookWindowsHookEx(gHook);
    gHook = nullptr;
  }
}

size_t DialogWatch::Running() { return gWatches.size() + (gHook ? 1 : 0); }

bool DialogWatch::IsDialog(HWND aWindow) {
  wchar_t name[64] = L"";
  GetClassNameW(aWindow, name, 64);
  return std::wstring(name) == L"#32770";
}

LRESULT CALLBACK DialogWatch::OnCbt(int aCode, WPARAM aWParam, LPARAM aLParam) {
  HWND window = reinterpret_cast<HWND>(aWParam);
  const bool created = aCode == HCBT_CREATEWND && IsDialog(window);
  if (!created && aCode != HCBT_DESTROYWND) return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
  // Newest first; by index, as a listener may start or end a watch.
  for (size_t i = gWatches.size(); i-- > 0;) {
    if (i >= gWatches.size()) continue;
    if (created)
      gWatches[i]->Created(window, *reinterpret_cast<const CBT_CREATEWNDW*>(aLParam));
    else
      gWatches[i]->Destroyed(window);
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}

void DialogWatch::Created(HWND aWindow, const CBT_CREATEWNDW& aCreate) {
  if (!(aCreate.lpcs->style & WS_CHILD)) mDialogs.insert(aWindow);
  // A dialog is filled by its procedure before its message loop runs:
  // offer it from there, if this watch still runs then.
  MessageLoop::PostTask([aWindow, serial = mSerial] {
    for (DialogWatch* watch : gWatches) {
      if (watch->mSerial != serial) continue;
      watch->Filled(aWindow);
      return;  // the listener may have started or ended watches
    }
  });
}

void DialogWatch::Filled(HWND aDialog) {
  if (!IsWindow(aDialog) || !mTaken.insert(aDialog).second) return;
  // Taken from the start: the listener may run messages that end the dialog.
  if (!mListener.OnDialogFilled(aDialog)) mTaken.erase(aDialog);
}

void DialogWatch::Destroyed(HWND aWindow) {
  mTaken.erase(aWindow);
  mDialogs.erase(aWindow);
  mListener.OnWindowDestroyed(aWindow);
}
