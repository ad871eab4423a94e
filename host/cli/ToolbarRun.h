// The shared body of the commands whose run has the toolbar service as its
// target: the run is started, followed to its end, and the pages it opened
// are printed with the files that were not uploaded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"

class Report;
class RunOutcome;

// The service's nsIToolbarService face from the typelib; the run functions
// keep it under its C++ name and call it only through the script bridge.
ComPtr<nsIToolbarService> ToolbarService();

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

// Prints the report with the files that were not uploaded; 0 when every
// file was and the run did all it had to, 4 when --timeout ended the run
// (no progress for that long), 1 otherwise.
int FinishRun(const RunOutcome& aOutcome, const std::string& aCancelReason, Report& aReport);
