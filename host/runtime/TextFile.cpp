/*
 * Reads and replaces whole files through Win32 handles, reporting failure as false. Both functions
 * work on something apart, a local string or a ".tmp" file, and touch the real target as their
 * last step.
 */
#include "host/runtime/TextFile.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "win/ScopedHandle.h"

namespace TextFile {

bool Read(const std::wstring& aPath, std::string& aText) {
  // Shares with readers only, so the open fails while another handle has the file open for
  // writing.
  win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string text;
  char buffer[16384];
  DWORD read = 0;
  bool ok = true;
  // A successful read of zero bytes is the end of the file; a failed one also ends the loop, and
  // ok tells the two apart.
  while ((ok = ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr)) && read > 0)
    text.append(buffer, read);
  if (ok) aText.swap(text);
  return ok;
}

bool Write(const std::wstring& aPath, const std::string& aText) {
  std::wstring temporary = aPath + L".tmp";
  // Opened without sharing, so the file can be neither renamed nor deleted until this handle is
  // closed.
  win::ScopedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  bool ok = WriteFile(file.Get(), aText.data(), static_cast<DWORD>(aText.size()), &written,
                      nullptr) &&
            written == aText.size();
  file.Reset();  // closed before the rename
  if (!ok) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return MoveFileExW(temporary.c_str(), aPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace TextFile
