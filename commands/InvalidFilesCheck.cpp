/*
 * Counts the files that fail the check, shows the dialog when there are some, and removes them
 * once the user accepts.
 */
#include "commands/InvalidFilesCheck.h"

#include "commands/FileValidator.h"
#include "ui/InvalidFilesDialog.h"

bool RemoveInvalidFiles(std::vector<std::string>& aList) {
  const CFileValidator validator;
  const int invalid = validator.CountInvalid(aList);
  if (invalid == 0) return true;
  INT_PTR answer = IDCANCEL;
  {
    CInvalidFilesDialog dialog(aList);
    answer = dialog.DoModal();
  }
  // With 3 of 3 files invalid even OK returns false, and RemoveInvalid is not called.
  if (answer != IDOK || static_cast<size_t>(invalid) == aList.size()) return false;
  validator.RemoveInvalid(aList);
  return true;
}
