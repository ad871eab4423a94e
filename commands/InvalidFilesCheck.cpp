/*
 * Counts the failing files first, then lists them in a modal dialog and drops them once the user
 * agrees.
 */
#include "commands/InvalidFilesCheck.h"

#include "commands/FileValidator.h"

std::vector<CRefusedFile> RefusedFiles(const std::vector<std::string>& aList) {
  std::vector<CRefusedFile> refused;
  const CFileValidator validator;
  // The walk refers to aList itself, so the list must outlive it unchanged.
  auto entries = validator.EnumerateInvalid(aList);
  for (CFileValidator::InvalidEntry entry = entries.Next(); entry.index >= 0;
       entry = entries.Next())
    refused.push_back({aList[entry.index], CFileValidator::GetResultText(entry.code)});
  return refused;
}

bool RemoveInvalidFiles(std::vector<std::string>& aList) {
  const CFileValidator validator;
  const int invalid = validator.CountInvalid(aList);
  if (invalid == 0) return true;
  INT_PTR answer = IDCANCEL;
  {
    CInvalidFilesDialog dialog(RefusedFiles(aList));
    answer = dialog.DoModal();
  }
  if (answer != IDOK || static_cast<size_t>(invalid) == aList.size()) return false;
  // Checks each file anew, so one that changed while the dialog was open may fare differently than
  // shown.
  validator.RemoveInvalid(aList);
  return true;
}
