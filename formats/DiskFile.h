// An open Win32 file with the path that opened it and the byte count of its
// last read; closed when the object is destroyed.
#pragma once

#include <windows.h>

#include <string>

#include "win/ScopedHandle.h"

class CDiskFile final {
 public:
  CDiskFile() = default;
  CDiskFile(const CDiskFile&) = delete;
  CDiskFile& operator=(const CDiskFile&) = delete;

  // Closes the handle when valid and sets it to null; the result of the close
  // (TRUE when there was nothing to close).
  BOOL Close();
  // Neither null nor INVALID_HANDLE_VALUE.
  bool IsValid() const { return mHandle.IsValid(); }
  HANDLE Get() const { return mHandle.Get(); }

  // Stores aPath and opens it with CreateFileA and these arguments; a
  // previously held handle is closed. True when the new handle is valid.
  bool Open(const std::string& aPath, DWORD aAccess, DWORD aShareMode,
            LPSECURITY_ATTRIBUTES aSecurity, DWORD aCreation, DWORD aFlags,
            HANDLE aTemplate);
  // The usual open for reading: shared reading, existing files only.
  bool OpenForReading(const std::string& aPath) {
    return Open(aPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  const std::string& path() const { return mPath; }
  DWORD bytesLastRead() const { return mBytesLastRead; }
  void SetBytesLastRead(DWORD aCount) { mBytesLastRead = aCount; }

 private:
  win::ScopedHandle mHandle;
  DWORD mBytesLastRead = 0;
  std::string mPath;
};
