/*
 * Gives each test folders of its own in the temporary directory and a host that runs on one of
 * them. Process id and a counter make the names distinct, so several test processes do not share a
 * folder. Both classes clear their folder through RemoveTree, before use and at the end, and the
 * host is stopped before its profile goes.
 */
#include "tests/support/TestHost.h"

#include <windows.h>

#include <atomic>

#include "win/ScopedHandle.h"

std::wstring TestHost::ModulePath() { return Host::ExecutableDir() + L"\\components\\tavlora.dll"; }

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  mPath = std::wstring(temp) + L"tavlora-test-" + std::to_wstring(GetCurrentProcessId()) +
          L"-" + std::to_wstring(++counter);
  RemoveTree(mPath);
  CreateDirectoryW(mPath.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(mPath); }

void RemoveTree(const std::wstring& aPath) {
  {
    // The search is ended before the folder is removed.
    WIN32_FIND_DATAW data;
    // When the folder does not exist the search fails and the call ends without effect, so callers
    // need not check first.
    const win::ScopedFindHandle find(FindFirstFileW((aPath + L"\\*").c_str(), &data));
    if (find.IsValid()) {
      do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring child = aPath + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(child);
        } else {
          // DeleteFileW refuses read-only files, so the attribute is cleared first.
          SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(child.c_str());
        }
      } while (FindNextFileW(find.Get(), &data));
    }
  }
  RemoveDirectoryW(aPath.c_str());
}

TestHost::TestHost() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  mProfileDir = std::wstring(temp) + L"tavlora-profile-" +
                std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  RemoveTree(mProfileDir);
}

TestHost::~TestHost() {
  Quit();
  RemoveTree(mProfileDir);
}

nsresult TestHost::Start(bool aWithModule) {
  HostOptions options;
  options.profileDir = mProfileDir;
  if (aWithModule) options.modules.push_back(ModulePath());
  return Host::Start(options);
}

void TestHost::Quit() {
  // Quitting twice has no effect, so a test may quit before the destructor does.
  if (Host::IsRunning()) Host::Quit();
}

nsresult TestHost::Restart(bool aWithModule) {
  Quit();
  return Start(aWithModule);
}

void ClearToolbarRegistry() {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar");
}
