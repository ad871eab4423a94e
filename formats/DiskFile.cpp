#include "formats/DiskFile.h"

CDiskFile::~CDiskFile() {
  if (IsValid()) {
    const DWORD error = GetLastError();
    CloseHandle(mHandle);
    SetLastError(error);
  }
}

BOOL CDiskFile::Close() {
  BOOL result = TRUE;
  if (IsValid()) result = CloseHandle(mHandle);
  mHandle = nullptr;
  return result;
}

bool CDiskFile::Open(const std::string& aPath, DWORD aAccess, DWORD aShareMode,
                     LPSECURITY_ATTRIBUTES aSecurity, DWORD aCreation, DWORD aFlags,
                     HANDLE aTemplate) {
  mPath = aPath;
  HANDLE handle = CreateFileA(aPath.c_str(), aAccess, aShareMode, aSecurity, aCreation,
                              aFlags, aTemplate);
  if (IsValid()) {
    const DWORD error = GetLastError();
    CloseHandle(mHandle);
    SetLastError(error);
  }
  mHandle = handle;
  mBytesLastRead = 0;
  return IsValid();
}
