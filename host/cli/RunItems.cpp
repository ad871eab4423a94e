#include "host/cli/RunItems.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/cli/CliContext.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/ShownName.h"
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

// With -v, the path the module is given follows the name as typed.
std::string WithWindowsPath(const std::string& aTyped, const std::wstring& aPath) {
  if (!Cli().options.verbose || aPath.empty()) return ShownName(aTyped);
  return ShownName(aTyped) + " (" + ShownName(WideToUtf8(aPath)) + ")";
}

void RefuseNow(RunOutcome& aOutcome, const std::string& aTyped, const std::string& aReason,
               const std::wstring& aPath = std::wstring()) {
  std::fprintf(stderr, "tavlora: refused %s: %s\n", WithWindowsPath(aTyped, aPath).c_str(),
               aReason.c_str());
  aOutcome.AddNotHandedOver(aTyped, aReason);
}

// What the command line's client found at aTyped, for a file that Wine
// shows as neither a file nor a folder: TAVLORA_SPECIAL_FILES holds a line
// "KIND NAME" for each such argument (fifo, device, socket).
std::string SpecialFileReason(const std::string& aTyped) {
  const char* listed = std::getenv("TAVLORA_SPECIAL_FILES");
  const std::string lines = listed ? listed : "";
  for (size_t start = 0; start < lines.size();) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space + 1, std::string::npos, aTyped) == 0) {
      const std::string kind = line.substr(0, space);
      if (kind == "fifo") return "is a FIFO (named pipe), not a file";
      if (kind == "device") return "is a device, not a file";
      if (kind == "socket") return "is a socket, not a file";
    }
    start = end + 1;
  }
  return "is not a file (a device, a FIFO or a socket)";
}

}  // namespace

std::string FileProblem(const std::string& aTyped, const std::wstring& aPath) {
  const std::string kMissing = "no such file";
  const DWORD attributes = GetFileAttributesW(aPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Wine answers so for what stands at the path but is no file or folder.
    if (error == ERROR_INVALID_PARAMETER) return SpecialFileReason(aTyped);
    if (error == ERROR_ACCESS_DENIED) return "permission denied";
    if (error == ERROR_INVALID_NAME) {
      WIN32_FIND_DATAW found;
      HANDLE search = FindFirstFileW(aPath.c_str(), &found);
      if (search == INVALID_HANDLE_VALUE) return kMissing;
      FindClose(search);  // raw: opened and closed right here
      return "its name holds a character that Windows file names cannot";
    }
    return kMissing;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a directory";
  HANDLE file = CreateFileW(aPath.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Any other failure (a file another program holds) is the module's to meet.
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_ACCESS_DENIED ? "permission denied" : "";
  CloseHandle(file);  // raw: opened and closed right here
  return std::string();
}

namespace {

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
  const std::string problem = FileProblem(aTyped, aPath);
  if (problem == "no such file") {
    std::fprintf(stderr, "tavlora: no such file: %s\n", WithWindowsPath(aTyped, aPath).c_str());
    aOutcome.AddNotHandedOver(aTyped, problem);
    return std::wstring();
  }
  if (!problem.empty()) {
    RefuseNow(aOutcome, aTyped, problem, aPath);
    return std::wstring();
  }
  if (!AnsiCanHold(aPath)) {
    RefuseNow(aOutcome, aTyped,
              "its path cannot be written in the Windows code page " + std::to_string(GetACP()) +
                  ", by which the module opens files",
              aPath);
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
    RefuseNow(aOutcome, aTyped, "a \"%\" in its path cannot be written as a file address", path);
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
