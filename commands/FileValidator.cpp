/*
 * Checks files by type and then by size, and counts, removes or steps through the entries of a
 * list that fail. The list operations call Validate afresh for each entry, so their results follow
 * the files on disk at that moment.
 */
#include "commands/FileValidator.h"

#include <windows.h>

#include "base/ModuleResources.h"
#include "formats/DiskFile.h"
#include "formats/MimeTypes.h"
#include "resources/ui_ids.h"

int CFileValidator::Validate(const std::string& aPath) const {
  if (!GetMimeTypeForFile(aPath)) return kUnsupportedType;
  CDiskFile file;
  if (file.OpenForReading(aPath)) {
    // The whole size: a file of 4 GiB or more must not pass by its low 32 bits.
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > static_cast<LONGLONG>(kSizeLimit))
      return kTooBig;
  }
  // Also reached when the file cannot be opened or measured.
  return kValid;
}

int CFileValidator::CountInvalid(const std::vector<std::string>& aList) const {
  int count = 0;
  for (const std::string& path : aList)
    if (Validate(path) != kValid) ++count;
  return count;
}

int CFileValidator::RemoveInvalid(std::vector<std::string>& aList) const {
  int removed = 0;
  // Going backwards, an erase shifts only entries already checked; an empty list ends at once.
  for (std::size_t i = aList.size(); i-- > 0;) {
    if (Validate(aList[i]) != kValid) {
      aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
      ++removed;
    }
  }
  return removed;
}

CFileValidator::InvalidEntry CFileValidator::InvalidEntries::Next() {
  while (mNext < mList.size()) {
    // Advanced before the check, so the next call goes on behind the entry returned.
    const std::size_t index = mNext++;
    const int code = mValidator.Validate(mList[index]);
    if (code != kValid) return {static_cast<int>(index), code};
  }
  return {-1, 0};
}

std::string CFileValidator::GetResultText(int aCode) {
  UINT id = 0;
  if (aCode == kUnsupportedType) id = IDS_UNSUPPORTED_FILE_TYPE;
  if (aCode == kTooBig) id = IDS_FILE_TOO_BIG;
  if (!id) return std::string();
  return LoadModuleStringA(id);
}
