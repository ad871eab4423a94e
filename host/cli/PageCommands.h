#pragma once

#include <string>
#include <vector>

// page FILE.html|URL: the page read from the file, or fetched from its
// address on 127.0.0.1; its images chosen in the page image selection
// (worked as --pick, --order, --slideshow and --resize say) and transloaded
// or made into a slideshow. page FILE.html|URL --image N transload|blog|tag:
// the page's image N transloaded, posted to the blog or tagged (with
// --tags). Images the module leaves out, as it says in its box, are
// reported refused.
int RunPageCommand(const std::vector<std::string>& aArguments);
