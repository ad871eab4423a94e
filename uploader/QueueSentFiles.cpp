#include "uploader/QueueSentFiles.h"

#include <windows.h>

#include <vector>

#include "shell/ToolbarSettings.h"
#include "win/ScopedRegKey.h"

namespace {

// An entry's data: the size and the write time, 8 bytes each, little-endian.
constexpr DWORD kStampBytes = 16;

std::uint64_t Join(DWORD aHigh, DWORD aLow) { return (std::uint64_t{aHigh} << 32) | aLow; }

bool StampOf(const std::string& aPath, QueueFileStamp& aStamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(aPath.c_str(), GetFileExInfoStandard, &data)) return false;
  aStamp.size = Join(data.nFileSizeHigh, data.nFileSizeLow);
  aStamp.writeTime = Join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  return true;
}

void PutU64(BYTE* aOut, std::uint64_t aValue) {
  for (int i = 0; i < 8; ++i) aOut[i] = static_cast<BYTE>(aValue >> (8 * i));
}

std::uint64_t GetU64(const BYTE* aIn) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= std::uint64_t{aIn[i]} << (8 * i);
  return value;
}

LONG OpenSubkey(win::ScopedRegKey& aKey) {
  return aKey.Create(HKEY_CURRENT_USER,
                     TAVLORA_TOOLBAR_KEY L"\\" TAVLORA_SENT_QUEUE_FILES_SUBKEY);
}

}  // namespace

bool RememberSentQueueFile(const std::string& aPath) {
  QueueFileStamp stamp;
  if (!StampOf(aPath, stamp)) return false;
  win::ScopedRegKey key;
  if (OpenSubkey(key) != ERROR_SUCCESS) return false;
  BYTE data[kStampBytes];
  PutU64(data, stamp.size);
  PutU64(data + 8, stamp.writeTime);
  return RegSetValueExA(key.Get(), aPath.c_str(), 0, REG_BINARY, data, kStampBytes) ==
         ERROR_SUCCESS;
}

std::map<std::string, QueueFileStamp> LoadSentQueueFiles() {
  std::map<std::string, QueueFileStamp> kept;
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, TAVLORA_TOOLBAR_KEY L"\\" TAVLORA_SENT_QUEUE_FILES_SUBKEY,
               KEY_QUERY_VALUE | KEY_SET_VALUE) != ERROR_SUCCESS)
    return kept;
  std::vector<std::string> stale;
  for (DWORD index = 0;; ++index) {
    char name[MAX_PATH * 2];
    DWORD nameLength = sizeof name;
    BYTE data[kStampBytes];
    DWORD type = 0;
    DWORD dataLength = sizeof data;
    const LONG result =
        RegEnumValueA(key.Get(), index, name, &nameLength, nullptr, &type, data, &dataLength);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) break;
    const std::string path(name, nameLength);
    QueueFileStamp now;
    if (result != ERROR_SUCCESS || type != REG_BINARY || dataLength != kStampBytes ||
        !StampOf(path, now) || !(now == QueueFileStamp{GetU64(data), GetU64(data + 8)})) {
      stale.push_back(path);
      continue;
    }
    kept[path] = now;
  }
  for (const std::string& path : stale) RegDeleteValueA(key.Get(), path.c_str());
  return kept;
}
