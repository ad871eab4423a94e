#include "host/cli/HistoryOnDisk.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "host/cli/UnixPath.h"
#include "win/ScopedHandle.h"
#include "win/ScopedRegKey.h"

namespace {

const wchar_t kHistoryKey[] = L"Software\\GeckoTavloraToolbar\\History";
// Made and deleted again under the toolbar's key: a change of the registry
// that has the server write it at its next save.
const wchar_t kSaveMarkKey[] = L"Software\\GeckoTavloraToolbar\\HostSaveMark";

// The Wine prefix this process runs in, as a Windows path ("Z:\..."), from
// the variable Wine sets in every process it starts; nothing outside Wine.
std::optional<std::wstring> WinePrefix() {
  wchar_t folder[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(L"WINECONFIGDIR", folder, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return std::nullopt;
  std::wstring path(folder, length);
  if (path.compare(0, 4, L"\\??\\") == 0) path.erase(0, 4);
  return path;
}

std::optional<FILETIME> HistoryWriteTime() {
  win::ScopedRegKey key;
  FILETIME written;
  if (key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS)
    return std::nullopt;
  return written;
}

std::optional<FILETIME> FileWriteTime(const std::wstring& aPath) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(aPath.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data.ftLastWriteTime;
}

FILETIME ProcessStartTime() {
  FILETIME created = {}, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  return created;
}

// The backup privilege, which RegSaveKey needs, enabled for the object's
// life and then put back as it was.
class ScopedBackupPrivilege {
 public:
  ScopedBackupPrivilege() {
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD size = sizeof(mPrevious);
    // AdjustTokenPrivileges succeeds without enabling what the token lacks.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                          mToken.Receive()) ||
        !LookupPrivilegeValueW(nullptr, L"SeBackupPrivilege", &wanted.Privileges[0].Luid) ||
        !AdjustTokenPrivileges(mToken.Get(), FALSE, &wanted, sizeof(mPrevious), &mPrevious,
                               &size) ||
        GetLastError() != ERROR_SUCCESS)
      mError = GetLastError();
  }
  ~ScopedBackupPrivilege() {
    if (mError == ERROR_SUCCESS)
      AdjustTokenPrivileges(mToken.Get(), FALSE, &mPrevious, 0, nullptr, nullptr);
  }
  ScopedBackupPrivilege(const ScopedBackupPrivilege&) = delete;
  ScopedBackupPrivilege& operator=(const ScopedBackupPrivilege&) = delete;

  // ERROR_SUCCESS once enabled.
  DWORD Error() const { return mError; }

 private:
  win::ScopedHandle mToken;
  TOKEN_PRIVILEGES mPrevious = {};
  DWORD mError = ERROR_SUCCESS;
};

// Has the data of aPath written to the disk: the error code.
DWORD FlushToDisk(const std::wstring& aPath) {
  win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return GetLastError();
  return FlushFileBuffers(file.Get()) ? ERROR_SUCCESS : GetLastError();
}

// Writes the user's registry over aTarget through a new file beside it:
// the error code. On failure aTarget is left as it was and the new file is
// gone.
DWORD WriteUserRegistry(const std::wstring& aTarget) {
  const std::wstring copy = aTarget + L".host-" + std::to_wstring(GetCurrentProcessId());
  DeleteFileW(copy.c_str());  // one left by a host that died here
  DWORD error;
  {
    ScopedBackupPrivilege privilege;
    error = privilege.Error();
    if (error == ERROR_SUCCESS) error = RegSaveKeyW(HKEY_CURRENT_USER, copy.c_str(), nullptr);
  }
  if (error == ERROR_SUCCESS) error = FlushToDisk(copy);
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(copy.c_str(), aTarget.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error != ERROR_SUCCESS) DeleteFileW(copy.c_str());
  return error;
}

// The server writes the registry at its next save only when it changed
// since its last one. A save of its own between the copy and the rename
// would leave user.reg older than the server believes it is: a change
// after the rename has the server write it again.
void MarkForNextServerSave() {
  win::ScopedRegKey mark;
  if (mark.Create(HKEY_CURRENT_USER, kSaveMarkKey) != ERROR_SUCCESS) return;
  mark.Reset();
  RegDeleteKeyW(HKEY_CURRENT_USER, kSaveMarkKey);
}

bool IsDiskFull(DWORD aError) {
  return aError == ERROR_DISK_FULL || aError == ERROR_HANDLE_DISK_FULL;
}

}  // namespace

int KeepHistoryOnDisk(int aExitCode) {
  const std::optional<FILETIME> historyWritten = HistoryWriteTime();
  const FILETIME started = ProcessStartTime();
  if (!historyWritten || CompareFileTime(&*historyWritten, &started) < 0) return aExitCode;
  const std::optional<std::wstring> prefix = WinePrefix();
  DWORD error = ERROR_SUCCESS;
  std::string where;
  if (prefix) {
    const std::wstring userRegistry = *prefix + L"\\user.reg";
    // Written by the server since the history changed: on disk already.
    // (The file's time may lag by a clock tick: one write too many at most.)
    const std::optional<FILETIME> fileWritten = FileWriteTime(userRegistry);
    if (fileWritten && CompareFileTime(&*fileWritten, &*historyWritten) > 0) return aExitCode;
    error = WriteUserRegistry(userRegistry);
    if (error == ERROR_SUCCESS) MarkForNextServerSave();
    where = UnixPathOf(*prefix);
  } else {
    // Windows writes a flushed key at once.
    win::ScopedRegKey key;
    error = key.Open(HKEY_CURRENT_USER, kHistoryKey, KEY_QUERY_VALUE);
    if (error == ERROR_SUCCESS) error = RegFlushKey(key.Get());
    where = "the registry";
  }
  if (error == ERROR_SUCCESS) return aExitCode;
  if (IsDiskFull(error))
    std::fprintf(stderr,
                 "tavlora: the disk of %s is full: the upload history is not on disk, and the "
                 "entries added since it last was are lost when the profile's Wine ends\n",
                 where.c_str());
  else
    std::fprintf(stderr, "tavlora: the upload history could not be written to %s: %s\n",
                 where.c_str(), SystemErrorText(error).c_str());
  return aExitCode == 0 ? 1 : aExitCode;
}
