/*
 * Trades files with a script: the window's rectangle goes out in one file, and the hold lasts
 * until the script's answering file exists or the time is up.
 */
#include "tests/support/ScreenshotHold.h"

#include <cstdio>

#include "host/runtime/MessageLoop.h"

namespace {

bool Exists(const std::wstring& aPath) {
  return GetFileAttributesW(aPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::wstring FolderFromEnvironment(const wchar_t* aName) {
  wchar_t dir[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(aName, dir, MAX_PATH);
  // A result of MAX_PATH or more is the size a longer value would need, so that value counts as
  // not set.
  return length > 0 && length < MAX_PATH ? dir : L"";
}

std::wstring ShotDir() { return FolderFromEnvironment(L"TAVLORA_SHOT_DIR"); }

bool HoldForPicture(HWND aWindow, const std::wstring& aName, bool aPump, int aMargin) {
  const std::wstring dir = ShotDir();
  RECT rect = {};
  GetWindowRect(aWindow, &rect);
  InflateRect(&rect, aMargin, aMargin);
  const std::wstring ready = dir + L"\\" + aName + L".ready";
  // Written under another name and renamed once closed, so the script cannot read a half-written
  // rectangle.
  const std::wstring partial = ready + L".part";
  if (FILE* file = _wfopen(partial.c_str(), L"w")) {
    std::fprintf(file, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top);
    std::fclose(file);
  }
  MoveFileW(partial.c_str(), ready.c_str());
  const std::wstring done = dir + L"\\" + aName + L".done";
  auto taken = [&] { return Exists(done); };
  if (aPump) return MessageLoop::RunUntil(taken, 30000);
  for (int i = 0; i < 1500 && !taken(); ++i) Sleep(20);
  return taken();
}
