// The commands that run the uploader's run methods for images the service
// fetches or files it is sent, with no page to choose from.
#pragma once

#include <string>
#include <vector>

// transload URL...: images fetched by the service from their addresses.
int RunTransloadCommand(const std::vector<std::string>& aArguments);
// slideshow ITEM...: a slideshow made of files and image addresses.
int RunSlideshowCommand(const std::vector<std::string>& aArguments);
// blog ITEM: one image uploaded, then its blog page.
int RunBlogCommand(const std::vector<std::string>& aArguments);
