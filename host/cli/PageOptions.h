// The options of the commands that work the module's page and slideshow
// dialogs in place of a person: which images to keep, in what order, and
// the choices below the list. Plain C++ without Windows, like CliUsage.
#pragma once

#include <string>
#include <vector>

struct CliPageOptions {
  // --pick 1,3 or all: the images (1 = the page's first) left ticked;
  // empty with pickAll for every one.
  std::vector<unsigned> pick;
  bool pickGiven = false;
  // --order 3,1: these come first, in this order; the others follow in
  // the order they had.
  std::vector<unsigned> order;
  bool slideshow = false;  // --slideshow: "Build slideshow?" ticked
  // --resize N: the size list's entry N (1-based; 1 to 9 for an upload,
  // 1 to 3 for a slideshow); 0 when not given.
  unsigned resize = 0;
  // --image N: the page's image N for transload, blog or tag; 0 for none.
  // What is typed into the tags prompt is the --tags of the command line.
  unsigned image = 0;
};

// Whether aName is one of the options above that take a value.
bool IsPageOptionWithValue(const std::string& aName);
// Reads option aName's value into aOptions; an empty text when it is
// right, else what is wrong ("--pick takes all or numbers from 1, like 1,3").
std::string ParsePageOption(const std::string& aName, const std::string& aValue,
                            CliPageOptions& aOptions);

// What is wrong with the page options for aCommand and its arguments (page
// FILE.html|URL [transload|blog|tag], slideshow-files FILE...); empty when they
// fit. aTagsGiven: --tags was given. aDisplay: a person works the dialogs
// (--display).
std::string CheckPageOptions(const std::string& aCommand, const std::vector<std::string>& aArguments,
                             const CliPageOptions& aOptions, bool aTagsGiven, bool aDisplay);
