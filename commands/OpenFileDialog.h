// The Open dialog of the commands that upload local files: the system's
// multi-select Open dialog extended by an option panel (a child template
// whose hook drives the panel object), and the reading of its result.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/FileDialogPanel.h"

// Shows the Open dialog with aPanel's template aTemplateId, titled with
// string aTitleId ("Upload files" when that string is missing or empty) and
// owned by aOwner. The chosen files land in aPanel's file buffer, the
// dialog's nFileOffset in its fileOffset(). Nonzero when the user chose
// files; zero when cancelled or failed (a selection that does not fit the
// buffer, for one). Raises std::bad_alloc.
BOOL ShowOpenFileDialog(CFileDialogPanel& aPanel, UINT aTemplateId, UINT aTitleId, HWND aOwner);

// The chosen paths in the dialog's order: the one entry of the buffer as
// it is, or folder + "\" + name for each name from fileOffset() on. Raises
// std::bad_alloc.
std::vector<std::string> ReadChosenFiles(const CFileDialogPanel& aPanel);

// The dialog's filter: string aFilterId with each "|" turned into a zero
// byte, or the built-in image filter when the string cannot be loaded. The
// text ends with two zero bytes.
std::string OpenDialogFilter(UINT aFilterId);
