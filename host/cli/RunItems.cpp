#include "host/cli/RunItems.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <optional>

#include "host/cli/RunOutcome.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Utf8.h"

namespace {

// The longest path the module can open (it opens files by ANSI paths).
constexpr size_t kLongestPath = MAX_PATH - 1;

std::wstring FullPath(const std::wstring& aPath) {
  DWORD size = GetFullPathNameW(aPath.c_str(), 0, nullptr, nullptr);
  if (size == 0) return aPath;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(aPath.c_str(), size, &full[0], nullptr);
  full.resize(size);
  return full;
}

// Whether aCodePage can write aText exactly.
bool CodePageCanHold(UINT aCodePage, const std::wstring& aText) {
  BOOL lossy = FALSE;
  const int size = WideCharToMultiByte(aCodePage, WC_NO_BEST_FIT_CHARS, aText.c_str(),
                                       static_cast<int>(aText.size()), nullptr, 0, nullptr,
                                       &lossy);
  return size > 0 && !lossy;
}

// The module turns paths into the thread's ANSI code page and opens them by
// those bytes, which Windows reads in the system's.
bool AnsiCanHold(const std::wstring& aText) {
  return CodePageCanHold(CP_THREAD_ACP, aText) && CodePageCanHold(CP_ACP, aText);
}

void RefuseNow(RunOutcome& aOutcome, const std::string& aTyped, const std::string& aReason) {
  std::fprintf(stderr, "tavlora: refused %s: %s\n", aTyped.c_str(), aReason.c_str());
  aOutcome.AddNotHandedOver(aTyped, aReason);
}

// aPath, the absolute Windows path of the file aTyped names, when the
// module can open it; empty (and the reason reported) otherwise.
std::wstring CheckedPath(const std::string& aTyped, const std::wstring& aPath,
                         RunOutcome& aOutcome) {
  if (aPath.size() > kLongestPath) {
    RefuseNow(aOutcome, aTyped,
              "the path is longer than the Windows limit of " + std::to_string(kLongestPath) +
                  " characters");
    return std::wstring();
  }
  const DWORD attributes = GetFileAttributesW(aPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    std::fprintf(stderr, "tavlora: no such file: %s\n", aTyped.c_str());
    aOutcome.AddNotHandedOver(aTyped, "no such file");
    return std::wstring();
  }
  if (!AnsiCanHold(aPath)) {
    RefuseNow(aOutcome, aTyped,
              "its path cannot be written in the Windows code page " + std::to_string(GetACP()) +
                  ", by which the module opens files");
    return std::wstring();
  }
  return aPath;
}

bool StartsWithNoCase(const std::string& aText, const char* aPrefix) {
  for (size_t i = 0; aPrefix[i]; ++i) {
    if (i >= aText.size() || std::tolower(static_cast<unsigned char>(aText[i])) !=
                                 std::tolower(static_cast<unsigned char>(aPrefix[i])))
      return false;
  }
  return true;
}

// "file:///C:/dir/my%20photo.png" for C:\dir\my photo.png, as a browser
// writes a local file's address; empty when the path holds a "%", which
// the module would read back as an escape.
std::wstring FileUrl(const std::wstring& aPath) {
  if (aPath.find(L'%') != std::wstring::npos) return std::wstring();
  std::wstring url = L"file:///";
  for (wchar_t c : aPath) {
    if (c == L'\\')
      url += L'/';
    else if (c == L' ')
      url += L"%20";
    else
      url += c;
  }
  return url;
}

// The file URL of a local file (aPath, its absolute Windows path) that the
// module can open; empty (and the reason reported) otherwise.
std::wstring LocalFileItem(const std::string& aTyped, const std::wstring& aPath,
                           RunOutcome& aOutcome) {
  const std::wstring path = CheckedPath(aTyped, aPath, aOutcome);
  if (path.empty()) return path;
  const std::wstring item = FileUrl(path);
  if (item.empty())
    RefuseNow(aOutcome, aTyped, "a \"%\" in its path cannot be written as a file address");
  return item;
}

}  // namespace

std::vector<std::wstring> PrepareFiles(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome) {
  std::vector<std::wstring> paths;
  for (const std::string& typed : aArguments) {
    const std::wstring path = CheckedPath(typed, FullPath(Utf8ToWide(typed)), aOutcome);
    if (path.empty()) continue;
    aOutcome.Add(typed, WideToUtf8(path));
    paths.push_back(path);
  }
  return paths;
}


std::vector<std::wstring> PrepareItems(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome) {
  std::vector<std::wstring> items;
  for (const std::string& typed : aArguments) {
    std::wstring item;
    if (const std::optional<std::string> unixPath = UnixPathOfFileUrl(typed)) {
      item = LocalFileItem(typed, WindowsPathOf(*unixPath), aOutcome);
      if (item.empty()) continue;
    } else if (StartsWithNoCase(typed, "http://") || StartsWithNoCase(typed, "https://") ||
               StartsWithNoCase(typed, "ftp://") || StartsWithNoCase(typed, "file:///")) {
      item = Utf8ToWide(typed);
      if (!AnsiCanHold(item)) {
        RefuseNow(aOutcome, typed, "it cannot be written in the Windows code page " +
                                       std::to_string(GetACP()));
        continue;
      }
    } else {
      item = LocalFileItem(typed, FullPath(Utf8ToWide(typed)), aOutcome);
      if (item.empty()) continue;
    }
    aOutcome.Add(typed, WideToUtf8(item));
    items.push_back(item);
  }
  return items;
}
