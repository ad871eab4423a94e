// Each run goes through the toolbar service; a scratch page or the scripts
// stand-in takes its results, which are printed when the run is over.
#include "host/cli/UploadCommands.h"

#include <cstdio>
#include <cstdlib>

#include "host/cli/CliContext.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Interrupt.h"
#include "host/cli/PageDialogDriver.h"
#include "host/cli/Report.h"
#include "host/cli/RunItems.h"
#include "host/cli/RunMonitor.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/RunTiming.h"
#include "host/cli/ShownName.h"
#include "host/cli/ToolbarRun.h"
#include "host/cli/ToolbarScripts.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"

using xpt::ScriptValue;

// PrepareFiles turns the arguments into paths, the toolbar call starts the run, the monitor waits
// for its end, and the links are then read back from the text area. With no path left, the toolbar
// is never asked for, but the report and FinishRun still follow.
int RunUploadCommand(const std::vector<std::string>& aArguments) {
  RunOutcome outcome;
  std::vector<std::wstring> paths = PrepareFiles(aArguments, outcome);
  Report report;
  report.DeclareLinks();
  std::string cancelReason;
  // An interrupt that came by the time the files were prepared settles the outcome here, before
  // anything is started.
  if (!paths.empty() && Interrupt::Requested()) {
    cancelReason = "interrupted";
    outcome.Settle(true, cancelReason, 0);
  } else if (!paths.empty()) {
    ComPtr<nsIToolbarService> toolbar = ToolbarService();
    if (!toolbar) return 1;
    ComPtr<HtmlDocument> page = MakePage(1, L"about:blank");
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    {
      // The monitor watches the text area before the toolbar is called, so a paste made during the
      // call itself is not missed.
      RunMonitor monitor(outcome);
      monitor.WatchPastes(textArea.Get());
      RunTiming timing;
      nsresult rv = CallToolbar(toolbar.Get(), "uploadDroppedFilesToTextArea",
                                {WideStringList(paths), ScriptValue::Number(paths.size()),
                                 ScriptValue::Object(textArea->AsNode())});
      // A run that did not start leaves at once with exit code 1, past both the wait and
      // FinishRun, so no report is printed.
      if (NS_FAILED(rv)) {
        std::fprintf(stderr, "tavlora: the upload did not start: %s\n",
                     ResultText(rv, Cli().options.verbose).c_str());
        return 1;
      }
      // The cancel reason and time are read only after the wait, when the run has had its chance
      // to set them.
      monitor.Wait();
      timing.Report();
      cancelReason = monitor.cancelReason();
      // Every result of the run was pasted into the text area.
      outcome.Settle(true, cancelReason, monitor.cancelledAt());
    }
    std::string pasted = WideToUtf8(textArea->value());
    if (!Cli().options.json) {
      // The paste text as the text area holds it, separators included.
      if (!pasted.empty()) report.AddLink(pasted);
    } else {
      // JSON output gets one link per line of the paste, blank lines left out: "a\n\nb" adds "a",
      // skips the empty piece between the line feeds, and leaves start at 3. The last piece has no
      // line feed to be found, so "b" is added after the loop.
      size_t start = 0;
      for (size_t end; (end = pasted.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) report.AddLink(pasted.substr(start, end - start));
      if (start < pasted.size()) report.AddLink(pasted.substr(start));
    }
  }
  // Counted at the end, so the number is that of the registry after the run; it is set even when
  // no file was usable.
  report.SetTrailerNumber("history", static_cast<long>(ReadHistoryFromRegistry().size()));
  return FinishRun(outcome, cancelReason, report);
}

// Unlike the upload command this one makes no page: RunToolbarTargetCommand gets the paths and a
// callback that starts the run on the toolbar service it is given.
int RunDropCommand(const std::vector<std::string>& aArguments) {
  RunOutcome outcome;
  std::vector<std::wstring> paths = PrepareFiles(aArguments, outcome);
  // An empty list is finished here with an empty report, so uploadDroppedFiles is not called for
  // no files.
  if (paths.empty()) {
    Report report;
    return FinishRun(outcome, std::string(), report);
  }
  return RunToolbarTargetCommand(paths, outcome, [](nsIToolbarService* aToolbar,
                                                    const std::vector<std::wstring>& aPaths) {
    return CallToolbar(aToolbar, "uploadDroppedFiles",
                       {WideStringList(aPaths), ScriptValue::Number(aPaths.size())});
  });
}

int RunSlideshowFilesCommand(const std::vector<std::string>& aArguments) {
  RunOutcome outcome;
  std::vector<std::wstring> paths = PrepareFiles(aArguments, outcome);
  if (paths.empty()) {
    Report report;
    return FinishRun(outcome, std::string(), report);
  }
  // The driver is made before the run, whose slide order dialog it has to work, and outlives it
  // because its stop reason is read afterwards.
  PageDialogDriver driver(Cli().options.page, Cli().options.tags, Cli().options.display);
  const int code = RunToolbarTargetCommand(
      paths, outcome, [](nsIToolbarService* aToolbar, const std::vector<std::wstring>& aPaths) {
        return CallToolbar(aToolbar, "createSlideshowFromFiles",
                           {WideStringList(aPaths), ScriptValue::Number(aPaths.size())});
      });
  // A stop reason overrides the run's own exit code: the command then ends with 1 whatever code
  // holds.
  if (driver.stopReason().empty()) return code;
  std::fprintf(stderr, "tavlora: nothing was uploaded: %s\n", driver.stopReason().c_str());
  return 1;
}

int RunChooseCommand(const std::vector<std::string>&) {
  // The files come from the Open dialog; the boxes name those that fail.
  RunOutcome outcome;
  // Set before the run begins, since no argument list goes through PrepareFiles here.
  outcome.LearnFromBoxes();
  // The empty path list is intended, and the callback ignores it; the other commands treat an
  // empty list as nothing to do.
  return RunToolbarTargetCommand({}, outcome, [](nsIToolbarService* aToolbar,
                                                 const std::vector<std::wstring>&) {
    return CallToolbar(aToolbar, "chooseAndUploadFiles", {});
  });
}

int RunPasteCommand(const std::vector<std::string>& aArguments) {
  // The index is read in base 10, so "010" is ten and not an octal eight. at(0) throws when there
  // is no argument, so the caller must have made sure of one.
  const unsigned long index = std::strtoul(aArguments.at(0).c_str(), nullptr, 10);
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ComPtr<HtmlDocument> page = MakePage(2, L"about:blank");
  // The text areas are read as they stand when this call returns: no monitor is used and nothing
  // is waited for.
  nsresult rv = CallToolbar(
      toolbar.Get(), "pasteHistoryItem",
      {ScriptValue::Object(static_cast<nsIDOMHTMLDocument*>(page.Get())),
       ScriptValue::Number(static_cast<int64_t>(index))});
  if (NS_FAILED(rv)) {
    // The module refuses an index past the history with an illegal value.
    const std::string code = Cli().options.verbose ? " (" + ResultCode(rv) + ")" : "";
    if (rv == NS_ERROR_ILLEGAL_VALUE)
      std::fprintf(stderr, "tavlora: no history entry %lu%s\n", index, code.c_str());
    else
      std::fprintf(stderr, "tavlora: history entry %lu was not pasted: %s\n", index,
                   ResultText(rv, Cli().options.verbose).c_str());
    return 1;
  }
  Report report;
  report.DeclareLinks();
  // Both text areas are reported, each whole and without a test for empty text, so the output
  // shows what each one received.
  for (const ComPtr<HtmlTextAreaElement>& textArea : page->TextAreas())
    report.AddLink(WideToUtf8(textArea->value()));
  // Printed directly, as there is no RunOutcome to hand to FinishRun.
  report.Print(Cli().options.json);
  return 0;
}
