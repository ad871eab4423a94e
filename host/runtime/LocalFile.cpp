/*
 * Answers questions about a file from a stored wide path, asking Windows anew for whatever
 * concerns the disk. The Init methods set that path and don't check whether anything exists there.
 * Narrow paths are converted through the system's ANSI code page on the way in and out.
 */
#include "host/runtime/LocalFile.h"

#include <windows.h>

#include <vector>

// HostObject matches only the listed nsILocalFile and nsISupports, so the base interface nsIFile
// has to be answered here.
void* LocalFile::FindInterface(const nsIID& aIID) {
  if (aIID.Equals(nsIFile::GetIID())) return static_cast<nsIFile*>(this);
  return nullptr;
}

NS_IMETHODIMP LocalFile::GetLeafName(nsAString& aLeafName) {
  // Both kinds of slash separate: "C:\dir\a.txt" gives "a.txt", a path ending in a slash gives an
  // empty name, and one without slashes is returned whole.
  size_t slash = mPath.find_last_of(L"\\/");
  return aLeafName.Assign(slash == std::wstring::npos ? mPath : mPath.substr(slash + 1));
}

NS_IMETHODIMP LocalFile::GetNativePath(nsACString& aPath) {
  // The first call only measures, the second fills. With an explicit input length no closing null
  // is counted, so the string gets exactly the converted bytes.
  int length = WideCharToMultiByte(CP_ACP, 0, mPath.c_str(), static_cast<int>(mPath.size()),
                                   nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, mPath.c_str(), static_cast<int>(mPath.size()),
                      &narrow[0], length, nullptr, nullptr);
  return aPath.Assign(narrow);
}

NS_IMETHODIMP LocalFile::Exists(PRBool* aExists) {
  if (!aExists) return NS_ERROR_NULL_POINTER;
  *aExists = !mPath.empty() && GetFileAttributesW(mPath.c_str()) != INVALID_FILE_ATTRIBUTES;
  return NS_OK;
}

NS_IMETHODIMP LocalFile::IsDirectory(PRBool* aIsDirectory) {
  if (!aIsDirectory) return NS_ERROR_NULL_POINTER;
  DWORD attributes = GetFileAttributesW(mPath.c_str());
  // The caller's variable is not written in this case.
  if (attributes == INVALID_FILE_ATTRIBUTES) return NS_ERROR_FILE_NOT_FOUND;
  *aIsDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return NS_OK;
}

NS_IMETHODIMP LocalFile::GetFileSize(PRInt64* aFileSize) {
  if (!aFileSize) return NS_ERROR_NULL_POINTER;
  *aFileSize = 0;
  // Windows reports the size in two 32-bit halves. The high one is widened before the shift, or
  // its bits would be lost: high 1 and low 5 give 4294967301.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(mPath.c_str(), GetFileExInfoStandard, &data))
    return NS_ERROR_FILE_NOT_FOUND;
  *aFileSize = (static_cast<PRInt64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return NS_OK;
}

NS_IMETHODIMP LocalFile::InitWithPath(const nsAString& aPath) {
  std::wstring path = aPath.Str();
  // An empty path is refused and the former one stays in place.
  if (path.empty()) return NS_ERROR_FILE_NOT_FOUND;
  mPath = path;
  return NS_OK;
}

NS_IMETHODIMP LocalFile::InitWithNativePath(const nsACString& aPath) {
  std::string narrow = aPath.Str();
  if (narrow.empty()) return NS_ERROR_FILE_NOT_FOUND;
  int length = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), static_cast<int>(narrow.size()),
                                   nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), static_cast<int>(narrow.size()), &wide[0],
                      length);
  // The path is replaced only once the converted text is complete.
  mPath = wide;
  return NS_OK;
}

NS_IMETHODIMP LocalFile::InitWithFile(nsILocalFile* aFile) {
  if (!aFile) return NS_ERROR_NULL_POINTER;
  nsStringContainer path;
  // Goes through the interface, so any nsILocalFile will do, not just this class. If the call
  // fails, the present path is kept.
  nsresult rv = aFile->GetPath(path);
  if (NS_FAILED(rv)) return rv;
  mPath = path.Str();
  return NS_OK;
}
