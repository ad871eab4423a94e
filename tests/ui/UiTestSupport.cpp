#include "tests/ui/UiTestSupport.h"

#include <algorithm>

namespace {
// What the hook procedure fills: the one recorder of the thread.
HWND gRecordedWindow = nullptr;
std::vector<UINT>* gRecorded = nullptr;
}  // namespace

SentMessageRecorder::SentMessageRecorder(HWND aWindow) : mWindow(aWindow) {
  gRecordedWindow = mWindow;
  gRecorded = &mMessages;
  mHook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
}

SentMessageRecorder::~SentMessageRecorder() {
  if (mHook) UnhookWindowsHookEx(mHook);
  gRecordedWindow = nullptr;
  gRecorded = nullptr;
}

int SentMessageRecorder::Count(UINT aMessage) const {
  return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), aMessage));
}

void SentMessageRecorder::Clear() { mMessages.clear(); }

LRESULT CALLBACK SentMessageRecorder::Hook(int aCode, WPARAM aWParam, LPARAM aLParam) {
  if (aCode == HC_ACTION && gRecorded) {
    auto sent = reinterpret_cast<const CWPSTRUCT*>(aLParam);
    if (sent->hwnd == gRecordedWindow) gRecorded->push_back(sent->message);
  }
  return CallNextHookEx(nullptr, aCode, aWParam, aLParam);
}
