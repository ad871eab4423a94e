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
// transload URL...: images fetched by the service from their addresses.
int RunTransloadCommand(const std::vector<std::string>& aArguments);
// slideshow ITEM...: a slideshow made of files and image addresses.
int RunSlideshowCommand(const std::vector<std::string>& aArguments);
// blog ITEM: one image uploaded, then its blog page.
int RunBlogCommand(const std::vector<std::string>& aArguments);
// tag ITEM: one image uploaded with tags through the tag queue.
int RunTagCommand(const std::vector<std::string>& aArguments);
