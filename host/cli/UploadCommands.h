// The commands that hand files to the toolbar service as the toolbar's
// scripts do: dropped on a text area or on the toolbar, chosen in the Open
// dialog, made a slideshow, or a history entry pasted.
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
// slideshow-files FILE...: a slideshow of the files, after the slide order
// dialog (worked as --order and --resize say).
int RunSlideshowFilesCommand(const std::vector<std::string>& aArguments);
