#pragma once

#include <string>
#include <vector>

// upload FILE...: the files dropped on a text area of a scratch page.
int RunUploadCommand(const std::vector<std::string>& aArguments);
// drop FILE...: the files dropped on the toolbar.
int RunDropCommand(const std::vector<std::string>& aArguments);
// paste INDEX: a history entry pasted into a page with two text areas.
int RunPasteCommand(const std::vector<std::string>& aArguments);
// choose: the Open dialog of the toolbar's Upload command.
int RunChooseCommand(const std::vector<std::string>& aArguments);
