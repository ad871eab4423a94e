/*
 * Reads and checks the page options in two stages. ParsePageOption takes one value at a time and
 * judges only its form and range. CheckPageOptions needs all options to be read already, because
 * it judges how they fit together and suit the command and its arguments. Both return the
 * complaint as text, and an empty text means there is none.
 */
#include "host/cli/PageOptions.h"

#include <algorithm>
#include <cstdlib>

namespace {

// "1,3,2": numbers from 1, no repeats; false for anything else.
bool ParseNumberList(const std::string& aText, std::vector<unsigned>& aNumbers) {
  // An option given twice replaces its earlier list. After a false result the list may hold the
  // numbers read so far, so it must not be used.
  aNumbers.clear();
  size_t start = 0;
  // The comparison includes the end so that a trailing comma is noticed: in "1," the second round
  // starts at 2, the text's size, finds an empty item and fails. An empty text fails the same way.
  while (start <= aText.size()) {
    size_t comma = aText.find(',', start);
    if (comma == std::string::npos) comma = aText.size();
    const std::string item = aText.substr(start, comma - start);
    // Six digits keep the number at 999999 or less, far from overflow, and the digit test shuts
    // out the signs and spaces that strtoul would accept.
    if (item.empty() || item.size() > 6 || item.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const unsigned number = static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10));
    // Repeats are compared as numbers, so "1,01" is refused too.
    if (number == 0 || std::find(aNumbers.begin(), aNumbers.end(), number) != aNumbers.end())
      return false;
    aNumbers.push_back(number);
    start = comma + 1;
  }
  return !aNumbers.empty();
}

bool ParseCount(const std::string& aText, unsigned aMax, unsigned& aValue) {
  if (aText.empty() || aText.size() > 6 || aText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // Written before the range is tested, so aValue can hold a number out of range when the result
  // is false.
  aValue = static_cast<unsigned>(std::strtoul(aText.c_str(), nullptr, 10));
  return aValue >= 1 && aValue <= aMax;
}

bool AnySelectionOption(const CliPageOptions& aOptions) {
  // pickGiven is asked instead of the list, because --pick all leaves the list empty and yet is a
  // choice.
  return aOptions.pickGiven || !aOptions.order.empty() || aOptions.slideshow || aOptions.resize;
}

}  // namespace

bool IsPageOptionWithValue(const std::string& aName) {
  return aName == "--pick" || aName == "--order" || aName == "--resize" || aName == "--image";
}

// A name not handled here changes nothing and still gives the empty text, so IsPageOptionWithValue
// has to be asked first.
std::string ParsePageOption(const std::string& aName, const std::string& aValue,
                            CliPageOptions& aOptions) {
  if (aName == "--pick") {
    aOptions.pickGiven = true;
    if (aValue == "all") {
      // Drops the numbers of an earlier --pick; the empty list then means every image.
      aOptions.pick.clear();
      return std::string();
    }
    if (!ParseNumberList(aValue, aOptions.pick))
      return "--pick takes all or image numbers from 1, like 1,3";
  } else if (aName == "--order") {
    if (!ParseNumberList(aValue, aOptions.order))
      return "--order takes image numbers from 1 without repeats, like 3,1";
  } else if (aName == "--resize") {
    if (!ParseCount(aValue, 9, aOptions.resize))
      return "--resize takes the number of a size from 1 to 9";
  } else if (aName == "--image") {
    if (!ParseCount(aValue, 999999, aOptions.image))
      return "--image takes the number of an image of the page, from 1";
  }
  return std::string();
}

std::string CheckPageOptions(const std::string& aCommand, const std::vector<std::string>& aArguments,
                             const CliPageOptions& aOptions, bool aTagsGiven, bool aDisplay) {
  const bool selection = AnySelectionOption(aOptions);
  if (aCommand == "page") {
    if (aArguments.empty()) return "page needs FILE.html or the URL of a page on 127.0.0.1";
    if (aOptions.image) {
      if (aArguments.size() != 2 ||
          (aArguments[1] != "transload" && aArguments[1] != "blog" && aArguments[1] != "tag"))
        return "page FILE.html --image N takes one of transload, blog or tag";
      if (selection) return "--pick, --order, --slideshow and --resize are for the page's list, not --image";
      if (aTagsGiven && aArguments[1] != "tag") return "--tags is for tag only";
      // The tags prompt needs something to type, unless a person is there to fill it in.
      if (aArguments[1] == "tag" && !aTagsGiven && !aDisplay)
        return "page ... tag needs --tags TEXT (or --display to type them)";
      return std::string();
    }
    if (aArguments.size() != 1) return "page takes one FILE.html (transload, blog and tag need --image N)";
    if (aTagsGiven) return "--tags is for page FILE.html --image N tag";
    if (aDisplay && selection) return "--display leaves the choices to the person at the screen";
    if (aOptions.slideshow && aOptions.resize > 3)
      return "--resize of a slideshow takes 1 (Small), 2 (Medium) or 3 (Big)";
    // With --pick 1,3 and --order 3,2, image 3 passes and 2 is reported. An empty pick leaves
    // nothing out, so there is nothing to compare.
    if (aOptions.pickGiven && !aOptions.pick.empty() && !aOptions.order.empty())
      for (unsigned number : aOptions.order)
        if (std::find(aOptions.pick.begin(), aOptions.pick.end(), number) == aOptions.pick.end())
          return "--order names image " + std::to_string(number) + ", which --pick leaves out";
    return std::string();
  }
  if (aCommand == "slideshow-files") {
    if (aArguments.empty()) return "slideshow-files needs at least one FILE";
    if (aOptions.image || aOptions.pickGiven || aOptions.slideshow)
      return "slideshow-files takes --order and --resize only";
    if (aDisplay && selection) return "--display leaves the choices to the person at the screen";
    // This command makes a slideshow without --slideshow, so the limit holds whenever a size is
    // given.
    if (aOptions.resize > 3) return "--resize of a slideshow takes 1 (Small), 2 (Medium) or 3 (Big)";
    return std::string();
  }
  // Other commands refuse these options instead of ignoring them silently.
  if (selection || aOptions.image)
    return "--pick, --order, --slideshow, --resize and --image are for page and slideshow-files";
  return std::string();
}
