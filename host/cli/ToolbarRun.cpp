#include "host/cli/ToolbarRun.h"

#include <cstdio>

#include "host/cli/CliContext.h"
#include "host/cli/ExitCodes.h"
#include "host/cli/Interrupt.h"
#include "host/cli/Report.h"
#include "host/cli/RunMonitor.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/ShownName.h"
#include "host/cli/ToolbarScripts.h"
#include "host/runtime/Utf8.h"

namespace {

// The fields of a multipart body in order, file parts as their file name.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& aBody) {
  std::vector<std::pair<std::string, std::string>> fields;
  const std::string marker = "Content-Disposition: form-data; name=\"";
  for (size_t at = 0; (at = aBody.find(marker, at)) != std::string::npos;) {
    at += marker.size();
    size_t nameEnd = aBody.find('"', at);
    std::string name = aBody.substr(at, nameEnd - at);
    size_t valueStart = aBody.find("\r\n\r\n", nameEnd);
    if (valueStart == std::string::npos) break;
    valueStart += 4;
    size_t valueEnd = aBody.find("\r\n--", valueStart);
    std::string value = aBody.substr(valueStart, valueEnd == std::string::npos
                                                     ? std::string::npos
                                                     : valueEnd - valueStart);
    size_t fileName = aBody.find("filename=\"", nameEnd);
    if (fileName != std::string::npos && fileName < valueStart) {
      fileName += 10;
      value = "(file " + aBody.substr(fileName, aBody.find('"', fileName) - fileName) + ")";
    }
    fields.emplace_back(name, value);
    at = valueStart;
  }
  return fields;
}

// Adds the pages the run opened; returns how many uploaded pictures they
// show (the posted picture ids, or one for a picture's own page), or -1
// when no page shows any.
int ReportPages(const ToolbarScripts& aScripts, Report& aReport) {
  aReport.DeclarePages();
  int pictures = -1;
  for (const OpenedWindow& window : aScripts.windows()) {
    for (const PageLoad& load : window.navigation->loads()) {
      PageRow page;
      page.url = WideToUtf8(load.url);
      if (load.hasPostData) page.post = FormFields(load.body);
      if (page.post) {
        int ids = 0;
        // The pictures page names them by "id[]", the slideshow import by "url[]".
        for (const auto& field : *page.post) ids += field.first == "id[]" || field.first == "url[]";
        if (ids) pictures = (pictures < 0 ? 0 : pictures) + ids;
      } else if (page.url.find("/done.php?") != std::string::npos) {
        pictures = (pictures < 0 ? 0 : pictures) + 1;
      }
      if (NS_FAILED(load.status))
        std::fprintf(stderr, "tavlora: the page %s did not load: %s\n", page.url.c_str(),
                     ResultText(load.status, Cli().options.verbose).c_str());
      aReport.AddPage(std::move(page));
    }
  }
  return pictures;
}

}  // namespace

ComPtr<nsIToolbarService> ToolbarService() {
  ComPtr<nsISupports> toolbar = ScriptableToolbarService();
  return ComPtr<nsIToolbarService>(static_cast<nsIToolbarService*>(toolbar.Get()));
}

int FinishRun(const RunOutcome& aOutcome, const std::string& aCancelReason, Report& aReport) {
  aOutcome.PrintSkipped();
  aReport.DeclareSkipped();
  for (const auto& item : aOutcome.NotUploadedReasons())
    aReport.AddSkipped(item.first, item.second);
  aReport.Print(Cli().options.json, Cli().options.quiet);
  if (EndedByTimeout(aCancelReason)) return exit_code::kTimedOut;
  return aOutcome.Succeeded() && aCancelReason.empty() ? exit_code::kDone : exit_code::kNotAllDone;
}


// The toolbar service is the target and the pages it opens are what is
// printed. The module tells its results only through that page, so the
// files it got past count as uploaded.
int RunToolbarTargetCommand(const std::vector<std::wstring>& aPaths, RunOutcome& aOutcome,
                            const ToolbarStart& aStart) {
  Report report;
  std::string cancelReason;
  if (Interrupt::Requested()) {
    cancelReason = "interrupted";
    aOutcome.Settle(true, cancelReason, 0);
    return FinishRun(aOutcome, cancelReason, report);
  }
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ToolbarScripts scripts;
  if (NS_FAILED(scripts.Install())) return 1;
  {
    RunMonitor monitor(aOutcome);
    nsresult rv = aStart(toolbar.Get(), aPaths);
    if (NS_FAILED(rv)) {
      std::fprintf(stderr, "tavlora: the command failed: %s\n",
                   ResultText(rv, Cli().options.verbose).c_str());
      return 1;
    }
    monitor.Wait();
    cancelReason = monitor.cancelReason();
    aOutcome.Settle(false, cancelReason, monitor.cancelledAt());
  }
  scripts.WaitForLoads(15000);
  const int pictures = ReportPages(scripts, report);
  int code = FinishRun(aOutcome, cancelReason, report);
  // When the files were chosen inside the module, only its failures are
  // known here, so the page's count has nothing to be checked against.
  if (pictures >= 0 && !aOutcome.LearnsFromBoxes() &&
      static_cast<size_t>(pictures) != aOutcome.UploadedCount()) {
    std::fprintf(stderr, "tavlora: the page shows %s for %s that were sent\n",
                 Counted(pictures, "picture").c_str(),
                 Counted(aOutcome.UploadedCount(), "file").c_str());
    code = 1;
  }
  return code;
}
