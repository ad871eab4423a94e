/*
 * Carries the uploader commands from arguments to exit code: items are prepared, and
 * RunToolbarTargetCommand gets a callback that makes a new uploader, aims it at the toolbar and
 * runs the command's own call.
 */
#include "host/cli/UploaderRun.h"

#include <new>

#include "host/cli/Report.h"
#include "host/cli/RunItems.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/ToolbarRun.h"
#include "host/cli/ToolbarScripts.h"
#include "host/runtime/Host.h"
#include "platform/ComPtr.h"

namespace {

// A new uploader whose results go to the toolbar service (its history and
// browser windows), as the scripts make one; null when none can be made.
ComPtr<nsIFileUploader> MakeUploader(nsIToolbarService* aToolbar) {
  ComPtr<nsIFileUploader> uploader;
  // The result code is not kept; a null uploader is the sign of failure that the caller tests.
  Host::components()->CreateInstanceByContractID("@TavloraCorp/nsFileUploader;1", nullptr,
                                                 nsIFileUploader::GetIID(),
                                                 uploader.ReceiveVoid());
  if (uploader) uploader->SetTarget(aToolbar);
  return uploader;
}

}  // namespace

VARIANT_BOOL PublicStatus(nsIToolbarService* aToolbar) {
  const xpt::CallResult isPublic =
      GetScriptAttribute(aToolbar, kToolbarServiceInterface, "publicStatus");
  // A status that cannot be read counts as public; only a successful read of false gives
  // VARIANT_FALSE.
  return !isPublic.ok() || isPublic.value.boolean ? VARIANT_TRUE : VARIANT_FALSE;
}

int RunUploaderCommand(const std::vector<std::string>& aArguments, UploaderCall aCall) {
  RunOutcome outcome;
  std::vector<std::wstring> items = PrepareItems(aArguments, outcome);
  if (items.empty()) {
    Report report;
    return FinishRun(outcome, std::string(), report);
  }
  return RunToolbarTargetCommand(items, outcome, [aCall](nsIToolbarService* aToolbar,
                                                         const std::vector<std::wstring>& aItems) {
    ComPtr<nsIFileUploader> uploader = MakeUploader(aToolbar);
    if (!uploader) return static_cast<nsresult>(NS_ERROR_FAILURE);
    // Building the variants can throw bad_alloc, which becomes a failure code here; other
    // exceptions pass through. The casts give the returns one type, as the lambda's deduced return
    // type requires.
    try {
      return aCall(uploader.Get(), aToolbar, aItems);
    } catch (const std::bad_alloc&) {
      return static_cast<nsresult>(NS_ERROR_OUT_OF_MEMORY);
    }
  });
}
