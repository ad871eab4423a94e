#pragma once

#include <string>
#include <vector>

// page FILE.html: the page read from the file; its images chosen in the
// page image selection (worked as --pick, --order, --slideshow and --resize
// say) and transloaded or made into a slideshow. page FILE.html --image N
// transload|blog|tag: the page's image N transloaded, posted to the blog or
// tagged (with --tags).
int RunPageCommand(const std::vector<std::string>& aArguments);
