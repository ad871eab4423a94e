#include "formats/DiskFile.h"

BOOL CDiskFile::Close() {
  if (!mHandle.IsValid()) {
    mHandle.Take();  // INVALID_HANDLE_VALUE becomes null
    return TRUE;
  }
  return ::CloseHandle(mHandle.Take());  // raw, not an owner: the caller gets the close's result
}

bool CDiskFile::Open(const std::string& aPath, DWORD aAccess, DWORD aShareMode,
                     LPSECURITY_ATTRIBUTES aSecurity, DWORD aCreation, DWORD aFlags,
                     HANDLE aTemplate) {
  mPath = aPath;
  // The new handle replaces the old one, which is closed after the open.
  mHandle.Reset(
      CreateFileA(aPath.c_str(), aAccess, aShareMode, aSecurity, aCreation, aFlags, aTemplate));
  mBytesLastRead = 0;
  return IsValid();
}
