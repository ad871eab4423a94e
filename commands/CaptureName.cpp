/*
 * Chooses the file name for a captured image and reserves it on disk. The base name is cut from
 * the cleaned address, CapturePath joins it with folder, tick and extension within the length
 * limit, and ClaimCapturePath tries such paths until one can be created. The text is narrow, and
 * the second byte of a character may look like a backslash, so the base is shortened by whole
 * characters.
 */
#include "commands/CaptureName.h"

#include "formats/AnsiText.h"
#include "win/ScopedHandle.h"

namespace {

// Candidates tried before a capture gives up on finding a free name.
constexpr DWORD kNameTries = 1000;

// The longest start of aText, at most aBytes long, that ends on a character
// boundary of the thread's ANSI code page.
std::string CharacterPrefix(const std::string& aText, size_t aBytes) {
  const UINT codePage = ThreadAnsiCodePage();
  size_t end = 0;
  while (end < aText.size()) {
    // A lead byte counts together with its trail byte: of two double-byte characters, a limit of 3
    // bytes keeps one, as the second would end at 4.
    const size_t width =
        IsDBCSLeadByteEx(codePage, static_cast<BYTE>(aText[end])) && end + 1 < aText.size() ? 2
                                                                                             : 1;
    if (end + width > aBytes) break;
    end += width;
  }
  return aText.substr(0, end);
}

std::string FullPath(const std::string& aPath) {
  char buffer[MAX_PATH * 2] = "";
  const DWORD length = GetFullPathNameA(aPath.c_str(), sizeof buffer, buffer, nullptr);
  // A result at or above the buffer size is the size needed, not a path.
  if (length == 0 || length >= sizeof buffer) return std::string();
  return std::string(buffer, length);
}

}  // namespace

std::string CaptureBaseName(const std::string& aCleanAddress) {
  if (aCleanAddress.empty()) return std::string();
  const size_t slash = MbFindLast(aCleanAddress, '/');
  const size_t backslash = MbFindLast(aCleanAddress, '\\');
  size_t separator = std::string::npos;
  if (slash != std::string::npos) separator = slash;
  // The later separator wins: "x/a\b.c.jpg" gives "b.c". An address that ends in a separator gives
  // an empty name.
  if (backslash != std::string::npos && (separator == std::string::npos || backslash > separator))
    separator = backslash;
  if (separator == std::string::npos) return "img";
  std::string name = aCleanAddress.substr(separator + 1);
  const size_t dot = MbFindLast(name, '.');
  if (dot != std::string::npos) name.resize(dot);
  for (size_t colon; (colon = MbFind(name, ':')) != std::string::npos;) name[colon] = '_';
  return name;
}

std::string TickText(DWORD aTick) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // The lowest digit comes first and is pushed right by the next: 0x1a3 grows as "3", "a3", "1a3".
  // The test at the end lets 0 give "0".
  do {
    text.insert(text.begin(), kDigits[aTick & 0xF]);
    aTick >>= 4;
  } while (aTick);
  return text;
}

std::string CapturePath(const std::string& aFolder, const std::string& aBase, bool aWithTick,
                        DWORD aTick, const std::string& aExtension) {
  const std::string tick = aWithTick ? TickText(aTick) : std::string();
  const size_t fixed = aFolder.size() + tick.size() + aExtension.size();
  if (fixed > kLongestCapturePath) return std::string();
  // Only the base gives way: with 32 bytes fixed, it may keep 259 - 32 = 227.
  return aFolder + CharacterPrefix(aBase, kLongestCapturePath - fixed) + tick + aExtension;
}

bool IsFileInFolder(const std::string& aFolder, const std::string& aPath) {
  std::string folder = FullPath(aFolder);
  const std::string path = FullPath(aPath);
  if (folder.empty() || path.empty()) return false;
  // With the backslash, "C:\Temp" does not match "C:\Temp2\a.jpg".
  if (folder.back() != '\\') folder += '\\';
  if (path.size() <= folder.size() || !StartsWithNoCase(path, folder.c_str())) return false;
  const std::string name = path.substr(folder.size());
  return MbFind(name, '\\') == std::string::npos && MbFind(name, '/') == std::string::npos &&
         MbFind(name, ':') == std::string::npos;
}

std::string ClaimCapturePath(const std::string& aFolder, const std::string& aBase,
                             bool aWithTick, DWORD aTick, const std::string& aExtension) {
  for (DWORD attempt = 0; attempt < kNameTries; ++attempt) {
    // Without a tick the first candidate has none; the later ones do.
    const bool withTick = aWithTick || attempt > 0;
    // With aTick 5 and no tick wanted, the candidates end in nothing, 5, 6 and so on; the value
    // computed for the first is not used.
    const DWORD tick = aWithTick ? aTick + attempt : aTick + attempt - 1;
    const std::string path = CapturePath(aFolder, aBase, withTick, tick, aExtension);
    if (path.empty() || !IsFileInFolder(aFolder, path)) return std::string();
    // CREATE_NEW tests and creates in one step, so no other process can take the name in between.
    win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return path;
    const DWORD error = GetLastError();
    // Only a taken name is worth another try.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::string();
  }
  return std::string();
}
