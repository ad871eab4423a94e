// A temporary folder of a test's own, with the module's capture folder in
// it and places for files in and around both: TMP points at "temp\" below aRoot
// while the object lives, so that the module takes it for the temporary
// folder. Links are made as the Unix links Wine follows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CaptureTree {
 public:
  // aRoot: a new folder in a folder of the test; "temp\" and "outside\" are
  // made in it.
  explicit CaptureTree(const std::wstring& aRoot) : mRoot(aRoot + L"\\") {
    CreateDirectoryW(aRoot.c_str(), nullptr);
    wchar_t previous[MAX_PATH] = L"";
    mHadTmp = GetEnvironmentVariableW(L"TMP", previous, MAX_PATH) > 0;
    mPreviousTmp = previous;
    CreateDirectoryW((mRoot + L"temp").c_str(), nullptr);
    CreateDirectoryW((mRoot + L"outside").c_str(), nullptr);
    SetEnvironmentVariableW(L"TMP", (mRoot + L"temp\\").c_str());
  }
  ~CaptureTree() {
    // The links go first, so that removing the tree never follows one.
    for (const std::wstring& link : mLinks)
      RunUnix(L"/bin/rm -f \"" + UnixPath(link) + L"\"", [&link] { return !IsThere(link); });
    SetEnvironmentVariableW(L"TMP", mHadTmp ? mPreviousTmp.c_str() : nullptr);
  }
  CaptureTree(const CaptureTree&) = delete;
  CaptureTree& operator=(const CaptureTree&) = delete;

  // The full path of aRelative below the root ("temp\TavloraCaptures\a.png").
  std::wstring Path(const std::wstring& aRelative) const { return mRoot + aRelative; }
  // The capture folder as the module names it.
  std::wstring CaptureFolder() const { return Path(L"temp\\TavloraCaptures\\"); }

  // The full path of aRelative with its folders made, for a file to be
  // written there.
  std::wstring Place(const std::wstring& aRelative) const {
    const std::wstring path = Path(aRelative);
    for (size_t slash = path.find(L'\\', mRoot.size()); slash != std::wstring::npos;
         slash = path.find(L'\\', slash + 1))
      CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    return path;
  }

  // A link at aRelative that leads to aTarget (relative too, existing);
  // whether it is there.
  bool Link(const std::wstring& aRelative, const std::wstring& aTarget) {
    const std::wstring link = Place(aRelative);
    const std::wstring target = UnixPath(Path(aTarget));
    const size_t slash = link.find_last_of(L'\\');
    const std::wstring folder = UnixPath(link.substr(0, slash));
    if (target.empty() || folder.empty()) return false;
    mLinks.push_back(link);
    return RunUnix(L"/bin/ln -s \"" + target + L"\" \"" + folder + L"/" + link.substr(slash + 1) +
                       L"\"",
                   [&link] { return Exists(link); });
  }

  static bool Exists(const std::wstring& aPath) {
    return GetFileAttributesW(aPath.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

 private:
  // The Unix name of an existing Windows path; empty when Wine gives none.
  static std::wstring UnixPath(const std::wstring& aPath) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return std::wstring();
    char* name = unixName(aPath.c_str());
    if (!name) return std::wstring();
    std::string narrow(name);
    HeapFree(GetProcessHeap(), 0, name);
    return std::wstring(narrow.begin(), narrow.end());
  }
  // Runs a Unix command line (Wine starts Unix programs, but gives no
  // handle to wait on) until aDone tells that it has had its effect, for at
  // most 10 s; whether it had.
  template <typename Done>
  static bool RunUnix(std::wstring aCommandLine, Done aDone) {
    const std::wstring program = L"Z:" + aCommandLine.substr(0, aCommandLine.find(L' '));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &aCommandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
      return false;
    // For a Unix program Wine leaves garbage in the process information:
    // its "handles" are never closed.
    for (const ULONGLONG end = GetTickCount64() + 10000; !aDone(); Sleep(10))
      if (GetTickCount64() > end) return false;
    return true;
  }

  // Whether anything has the name, a link that leads nowhere too.
  static bool IsThere(const std::wstring& aPath) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(aPath.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
  }

  std::wstring mRoot;
  bool mHadTmp = false;
  std::wstring mPreviousTmp;
  std::vector<std::wstring> mLinks;
};
