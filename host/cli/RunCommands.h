#pragma once

#include <functional>
#include <string>
#include <vector>

#include "idl/nsIToolbarService.h"

class RunOutcome;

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

// Starts a run of the toolbar service, which is its own target.
using ToolbarStart =
    std::function<nsresult(nsIToolbarService* aToolbar, const std::vector<std::wstring>& aPaths)>;
// The common body of the commands whose run has the toolbar service as its
// target (drop, choose, page, slideshow-files): aStart starts the run with
// aPaths, the run is followed to its end, and the pages it opened are
// printed with the files of aOutcome that were not uploaded. Returns the
// exit code.
int RunToolbarTargetCommand(const std::vector<std::wstring>& aPaths, RunOutcome& aOutcome,
                            const ToolbarStart& aStart);
// transload URL...: images fetched by the service from their addresses.
int RunTransloadCommand(const std::vector<std::string>& aArguments);
// slideshow ITEM...: a slideshow made of files and image addresses.
int RunSlideshowCommand(const std::vector<std::string>& aArguments);
// blog ITEM: one image uploaded, then its blog page.
int RunBlogCommand(const std::vector<std::string>& aArguments);
// tag ITEM: one image uploaded with tags through the tag queue.
int RunTagCommand(const std::vector<std::string>& aArguments);
