/*
 * Runs the page command from the file or address to the exit code. It checks and loads the page,
 * gathers its images, and packs the toolbar call into a callback that RunToolbarTargetCommand is
 * given. With --image the callback acts on one image node; otherwise it hands the whole page to
 * uploadPageImages. A PageDialogDriver stands on the stack during the run to work the dialogs, and
 * it shares one RunOutcome with the run. A stop reason left in the driver overrides the run's own
 * code.
 */
#include "host/cli/PageCommands.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/cli/CliContext.h"
#include "host/cli/PageDialogDriver.h"
#include "host/cli/RunItems.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/ShownName.h"
#include "host/cli/ToolbarRun.h"
#include "host/cli/ToolbarScripts.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/ContentViewer.h"
#include "host/runtime/dom/HtmlPageLoader.h"
#include "host/runtime/dom/XulDocument.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLCollection.h"

namespace {

// The page's images in document order.
std::vector<HtmlImageElement*> ImagesOf(const HtmlDocument& aPage) {
  // The pointers are borrowed: they hold only as long as the caller keeps the document alive.
  std::vector<HtmlImageElement*> images;
  for (size_t i = 0; i < aPage.elementCount(); ++i)
    if (auto* image = dynamic_cast<HtmlImageElement*>(aPage.elementAt(i))) images.push_back(image);
  return images;
}

std::wstring SourceOf(HtmlImageElement* aImage) {
  nsStringContainer src;
  aImage->GetSrc(src);
  return src.Str();
}

// The address in the system's ANSI code page, as the toolbar's scripts pass it.
std::string AnsiText(const std::wstring& aText) {
  // The first call only measures; a length of -1 makes the size count the terminating null. If it
  // fails, size is 0, the second call writes nothing and the result is empty.
  const int size = WideCharToMultiByte(CP_ACP, 0, aText.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, aText.c_str(), -1, &text[0], size, nullptr, nullptr);
  // Cuts off the terminator, which would otherwise count as part of the string.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The items of the run when the command line chooses them: the page's
// addresses (the dialog lists those with a source) that --pick keeps, those
// of --order first.
void AddChosenImages(const std::vector<std::wstring>& aListed, const CliPageOptions& aChoices,
                     RunOutcome& aOutcome) {
  // With four addresses, --order 3,1 and --pick 1,3,4, the list starts as 3,1; the loop skips 1
  // and 3 as already present, drops 2 as not picked and adds 4, which gives 3,1,4.
  std::vector<unsigned> numbers = aChoices.order;
  for (unsigned number = 1; number <= aListed.size(); ++number) {
    const bool picked = aChoices.pick.empty() || std::find(aChoices.pick.begin(), aChoices.pick.end(),
                                                           number) != aChoices.pick.end();
    if (picked && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
      numbers.push_back(number);
  }
  // An --order number beyond the list is passed over here; the dialog driver checks the numbers
  // again against the rows it really finds.
  for (unsigned number : numbers)
    if (number <= aListed.size())
      aOutcome.Add(WideToUtf8(aListed[number - 1]), WideToUtf8(aListed[number - 1]));
}

}  // namespace

int RunPageCommand(const std::vector<std::string>& aArguments) {
  const CliOptions& options = Cli().options;
  const std::string& place = aArguments.at(0);
  // Only a file is examined beforehand; an address goes straight to the loader.
  if (!IsPageAddress(Utf8ToWide(place))) {
    // Checked before it is read: a FIFO would never end.
    const std::string problem = FileProblem(place, Utf8ToWide(place));
    if (problem == "no such file") {
      std::fprintf(stderr, "tavlora: no such file: %s\n", ShownName(place).c_str());
      return 1;
    }
    if (!problem.empty()) {
      std::fprintf(stderr, "tavlora: cannot read the page %s: %s\n", ShownName(place).c_str(),
                   problem.c_str());
      return 1;
    }
  }
  const HtmlPageLoad load = LoadHtmlPage(Utf8ToWide(place));
  if (!load.page) {
    std::fprintf(stderr, "tavlora: %s\n", load.error.c_str());
    return 1;
  }
  // Why an image shows no picture: the run tells what became of each item
  // it was given, so this is detail.
  if (options.verbose)
    for (const std::string& warning : load.warnings)
      std::fprintf(stderr, "tavlora: %s\n", warning.c_str());
  // Keeps the page alive until the function returns; the image pointers and the callback's
  // interface pointers rely on it.
  ComPtr<HtmlDocument> page = load.page;
  ComPtr<XulDocument> chrome(new XulDocument);
  ComPtr<ContentViewer> viewer(new ContentViewer(chrome));
  nsISupports* chromeDocument = static_cast<nsIDOMXULDocument*>(chrome.Get());
  nsISupports* contentViewer = static_cast<nsIContentViewerEdit*>(viewer.Get());
  const std::vector<HtmlImageElement*> images = ImagesOf(*page.Get());

  RunOutcome outcome;
  ToolbarStart start;
  if (options.page.image) {
    // --image counts every image element, while --pick and --order count only those with a source.
    // If the page's second image has none, --image 3 and --pick 2 mean the same picture.
    if (options.page.image > images.size()) {
      std::fprintf(stderr, "tavlora: the page has %s, no image %u\n",
                   Counted(images.size(), "image").c_str(), options.page.image);
      return 1;
    }
    HtmlImageElement* image = images[options.page.image - 1];
    const std::wstring src = SourceOf(image);
    outcome.Add(WideToUtf8(src), WideToUtf8(src));
    const std::string action = aArguments.at(1);
    const std::string url = AnsiText(src);
    nsISupports* node = image->AsNode();
    // The strings are captured by copy but the interface pointers are plain, so the callback may
    // run only while page, chrome and viewer above still exist.
    start = [=](nsIToolbarService* aToolbar, const std::vector<std::wstring>&) {
      using xpt::ScriptValue;
      const ScriptValue objects[] = {ScriptValue::Object(contentViewer),
                                     ScriptValue::Object(chromeDocument), ScriptValue::Object(node)};
      if (action == "transload")
        return CallToolbar(aToolbar, "transloadImage",
                           {ScriptValue::String(url), objects[0], objects[1], objects[2]});
      if (action == "blog")
        return CallToolbar(aToolbar, "postImageToBlog",
                           {ScriptValue::String(url), objects[0], objects[1], objects[2]});
      // Whatever is neither transload nor blog ends up here, so the action must have passed
      // CheckPageOptions first.
      return CallToolbar(aToolbar, "tagImage",
                         {ScriptValue::String(url), ScriptValue::Number(0), ScriptValue::Number(0),
                          objects[0], objects[1], objects[2]});
    };
  } else {
    // With --display the person chooses at the screen, so the options cannot name the items in
    // advance.
    if (options.display) {
      outcome.LearnFromBoxes();
    } else {
      std::vector<std::wstring> listed;
      for (HtmlImageElement* image : images)
        if (!SourceOf(image).empty()) listed.push_back(SourceOf(image));
      AddChosenImages(listed, options.page, outcome);
    }
    nsISupports* document = static_cast<nsIDOMHTMLDocument*>(page.Get());
    start = [=](nsIToolbarService* aToolbar, const std::vector<std::wstring>&) {
      return CallToolbar(aToolbar, "uploadPageImages",
                         {xpt::ScriptValue::Object(document),
                          xpt::ScriptValue::Object(contentViewer),
                          xpt::ScriptValue::Object(chromeDocument)});
    };
  }
  // Has to exist before the run starts, because the dialogs open during it. It is declared after
  // the outcome it points to, so it is also destroyed first.
  PageDialogDriver driver(options.page, options.tags, options.display);
  driver.ReportLeftOutTo(outcome);
  const int code = RunToolbarTargetCommand({}, outcome, start);
  // A dialog that stopped the command makes the result 1, even if the run itself returned 0.
  if (driver.stopReason().empty()) return code;
  std::fprintf(stderr, "tavlora: nothing was uploaded: %s\n", driver.stopReason().c_str());
  return 1;
}
