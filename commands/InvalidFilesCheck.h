// The check of the slideshow commands' files before the slide order is set:
// unsupported or too big files are shown in the refused-files list and
// taken out, or the command stops.
#pragma once

#include <string>
#include <vector>

#include "ui/InvalidFilesDialog.h"

// True to go on with aList, which then holds only the files that passed, in
// their order. When some fail the check, the refused-files list is shown
// (modal, owned by the active window); false when the user cancels it or
// when every file failed, whatever was pressed. An empty or all-valid list
// goes on unchanged without a dialog. Raises std::bad_alloc.
bool RemoveInvalidFiles(std::vector<std::string>& aList);

// The entries of aList that fail the check, in list order, each with the
// text of its reason. Raises std::bad_alloc.
std::vector<CRefusedFile> RefusedFiles(const std::vector<std::string>& aList);
