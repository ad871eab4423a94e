// The commands that run uploads and pastes through the toolbar service, as
// the toolbar's scripts would: a scratch page or the scripts stand-in takes
// the results, which are printed when the run is over.
#include "host/cli/RunCommands.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "host/cli/BoxAnswerer.h"
#include "host/cli/CliContext.h"
#include "host/cli/Commands.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Report.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/ToolbarScripts.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"

namespace {

const char kQuitTopic[] = "quit-application-granted";
// A run that has not started this long after the command will not start
// (a dropped file that stays empty is given up after about 2.4 s).
constexpr DWORD kStartWaitMs = 3500;

ComPtr<nsIToolbarService> ToolbarService() {
  ComPtr<nsIToolbarService> toolbar;
  Host::components()->GetServiceByContractID("@TavloraCorp/TavloraCom;1",
                                             nsIToolbarService::GetIID(),
                                             toolbar.ReceiveVoid());
  if (!toolbar) std::fprintf(stderr, "tavlora: the toolbar service is not available\n");
  return toolbar;
}

// The files as absolute Windows paths; missing ones are reported and left out.
std::vector<std::wstring> ExistingFiles(const std::vector<std::string>& aArguments,
                                        std::vector<std::string>& aSkipped) {
  std::vector<std::wstring> paths;
  for (const std::string& argument : aArguments) {
    std::wstring path = Utf8ToWide(argument);
    wchar_t full[MAX_PATH];
    if (GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr)) path = full;
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      std::fprintf(stderr, "tavlora: no such file: %s\n", argument.c_str());
      aSkipped.push_back(argument);
      continue;
    }
    paths.push_back(path);
  }
  return paths;
}

std::string LeafName(const std::wstring& aPath) {
  size_t slash = aPath.find_last_of(L"\\/");
  return WideToUtf8(slash == std::wstring::npos ? aPath : aPath.substr(slash + 1));
}

int RetryButton() {
  if (Cli().onError == "yes") return IDYES;
  if (Cli().onError == "cancel") return IDCANCEL;
  return IDNO;
}

// Follows one upload run: prints the progress window's state as it
// changes, cancels a run that makes no progress for the set time, and
// returns when the run is over (or never started).
class RunWatch {
 public:
  RunWatch() : mBase(QuitObservers()), mAnswerer(RetryButton()) {}

  void Wait() {
    DWORD start = GetTickCount();
    DWORD lastChange = start;
    bool started = false;
    for (;;) {
      // The window's text is read after every batch of messages, so that a
      // quick item is seen too.
      MessageLoop::RunUntil([this, &lastChange] {
        SampleProgress(lastChange);
        return false;
      }, 100);
      bool registered = QuitObservers() > mBase;
      HWND window = FindProgressWindow();
      if (registered || window) started = true;
      if (started && !registered) break;
      if (!started && GetTickCount() - start > kStartWaitMs) break;
      SampleProgress(lastChange);
      if (mAnswerer.answered() != mAnswered) {
        mAnswered = mAnswerer.answered();
        lastChange = GetTickCount();
      }
      if (started && GetTickCount() - lastChange > Cli().stallSeconds * 1000u) {
        std::fprintf(stderr, "tavlora: no progress for %u s: the run is cancelled\n",
                     Cli().stallSeconds);
        if (window)
          PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        lastChange = GetTickCount();
        mCancelled = true;
        if (!window) break;
      }
    }
  }

  bool cancelled() const { return mCancelled; }

 private:
  void SampleProgress(DWORD& aLastChange) {
    HWND window = FindProgressWindow();
    std::string text = window ? ProgressText(window) : std::string();
    if (text.empty() || text == mLastText) return;
    mLastText = text;
    aLastChange = GetTickCount();
    PrintProgress(text);
  }

  static size_t QuitObservers() { return Host::observers()->CountObservers(kQuitTopic); }

  static void PrintProgress(const std::string& aText) {
    int item = 0, count = 0;
    if (std::sscanf(aText.c_str(), "Uploading Image %d of %d", &item, &count) == 2)
      std::fprintf(stderr, "tavlora: item %d of %d\n", item, count);
    else
      std::fprintf(stderr, "tavlora: item 1 of 1 (%s)\n", aText.c_str());
  }

  size_t mBase;
  BoxAnswerer mAnswerer;
  unsigned mAnswered = 0;
  std::string mLastText;
  bool mCancelled = false;
};

// The uploads of this run: the history entries that were not there before.
std::vector<HistoryRow> NewHistoryEntries(const std::vector<HistoryRow>& aBefore) {
  std::set<std::string> known;
  for (const HistoryRow& row : aBefore)
    if (row.imageLink) known.insert(*row.imageLink);
  std::vector<HistoryRow> added;
  for (HistoryRow& row : ReadHistoryFromRegistry())
    if (row.imageLink && !known.count(*row.imageLink)) added.push_back(std::move(row));
  return added;
}

// Reports the files that did not make it into the history and gives the
// exit code: 0 when every file was uploaded, 1 otherwise.
int Finish(const std::vector<std::wstring>& aPaths, const std::vector<HistoryRow>& aAdded,
           std::vector<std::string> aSkipped, Report& aReport) {
  std::multiset<std::string> uploaded;
  for (const HistoryRow& row : aAdded)
    if (row.name) uploaded.insert(*row.name);
  for (const std::wstring& path : aPaths) {
    std::string name = LeafName(path);
    auto it = uploaded.find(name);
    if (it != uploaded.end()) {
      uploaded.erase(it);
      continue;
    }
    std::fprintf(stderr, "tavlora: skipped %s\n", WideToUtf8(path).c_str());
    aSkipped.push_back(WideToUtf8(path));
  }
  aReport.DeclareSkipped();
  for (const std::string& skipped : aSkipped) aReport.AddSkipped(skipped);
  aReport.Print(Cli().json);
  return aSkipped.empty() ? 0 : 1;
}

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

void ReportPages(const ToolbarScripts& aScripts, Report& aReport) {
  aReport.DeclarePages();
  for (const OpenedWindow& window : aScripts.windows()) {
    for (const PageLoad& load : window.navigation->loads()) {
      PageRow page;
      page.url = WideToUtf8(load.url);
      if (load.hasPostData) page.post = FormFields(load.body);
      aReport.AddPage(std::move(page));
      if (NS_FAILED(load.status))
        std::fprintf(stderr, "tavlora: the page %s did not load (0x%08x)\n", page.url.c_str(),
                     static_cast<unsigned>(load.status));
    }
  }
}

std::vector<const PRUnichar*> Pointers(const std::vector<std::wstring>& aPaths) {
  std::vector<const PRUnichar*> pointers;
  for (const std::wstring& path : aPaths) pointers.push_back(path.c_str());
  return pointers;
}

// The common body of drop and choose: the toolbar service is the target and
// the pages it opens are what is printed.
int RunToolbarTargetCommand(const std::vector<std::wstring>& aPaths,
                            std::vector<std::string> aSkipped,
                            nsresult (*aStart)(nsIToolbarService*,
                                               const std::vector<std::wstring>&)) {
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ToolbarScripts scripts;
  scripts.Install();
  std::vector<HistoryRow> before = ReadHistoryFromRegistry();
  RunWatch watch;
  nsresult rv = aStart(toolbar.Get(), aPaths);
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: the command failed (0x%08x)\n", static_cast<unsigned>(rv));
    scripts.Uninstall();
    return 1;
  }
  watch.Wait();
  scripts.WaitForLoads(15000);
  Report report;
  ReportPages(scripts, report);
  int code = Finish(aPaths, NewHistoryEntries(before), aSkipped, report);
  scripts.Uninstall();
  return code;
}

}  // namespace

int RunUploadCommand(const std::vector<std::string>& aArguments) {
  if (aArguments.empty()) {
    std::fprintf(stderr, "usage: tavlora upload FILE...\n");
    return 2;
  }
  std::vector<std::string> skipped;
  std::vector<std::wstring> paths = ExistingFiles(aArguments, skipped);
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  Report report;
  report.DeclareLinks();
  if (!paths.empty()) {
    ComPtr<HtmlDocument> page = MakePage(1, L"about:blank");
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    std::vector<HistoryRow> before = ReadHistoryFromRegistry();
    RunWatch watch;
    std::vector<const PRUnichar*> pointers = Pointers(paths);
    nsresult rv = toolbar->UploadDroppedFilesToTextArea(
        pointers.data(), static_cast<PRUint32>(pointers.size()), textArea->AsNode());
    if (NS_FAILED(rv)) {
      std::fprintf(stderr, "tavlora: the upload did not start (0x%08x)\n",
                   static_cast<unsigned>(rv));
      return 1;
    }
    watch.Wait();
    std::string pasted = WideToUtf8(textArea->value());
    if (!Cli().json) {
      // The paste text as the text area holds it, separators included.
      if (!pasted.empty()) report.AddLink(pasted);
    } else {
      size_t start = 0;
      for (size_t end; (end = pasted.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) report.AddLink(pasted.substr(start, end - start));
      if (start < pasted.size()) report.AddLink(pasted.substr(start));
    }
    std::vector<HistoryRow> added = NewHistoryEntries(before);
    report.Set("history", std::to_string(ReadHistoryFromRegistry().size()));
    return Finish(paths, added, skipped, report);
  }
  report.Set("history", std::to_string(ReadHistoryFromRegistry().size()));
  return Finish(paths, {}, skipped, report);
}

int RunDropCommand(const std::vector<std::string>& aArguments) {
  if (aArguments.empty()) {
    std::fprintf(stderr, "usage: tavlora drop FILE...\n");
    return 2;
  }
  std::vector<std::string> skipped;
  std::vector<std::wstring> paths = ExistingFiles(aArguments, skipped);
  if (paths.empty()) {
    Report report;
    return Finish(paths, {}, skipped, report);
  }
  return RunToolbarTargetCommand(paths, skipped, [](nsIToolbarService* aToolbar,
                                                    const std::vector<std::wstring>& aPaths) {
    std::vector<const PRUnichar*> pointers = Pointers(aPaths);
    return aToolbar->UploadDroppedFiles(pointers.data(), static_cast<PRUint32>(pointers.size()));
  });
}

int RunChooseCommand(const std::vector<std::string>& aArguments) {
  if (!aArguments.empty()) {
    std::fprintf(stderr, "usage: tavlora choose\n");
    return 2;
  }
  // The files come from the Open dialog; what was uploaded shows in the
  // history and in the page the run opens.
  return RunToolbarTargetCommand({}, {}, [](nsIToolbarService* aToolbar,
                                            const std::vector<std::wstring>&) {
    return aToolbar->ChooseAndUploadFiles();
  });
}

int RunPasteCommand(const std::vector<std::string>& aArguments) {
  char* end = nullptr;
  unsigned long index =
      aArguments.size() == 1 ? std::strtoul(aArguments[0].c_str(), &end, 10) : 0;
  if (aArguments.size() != 1 || aArguments[0].empty() || *end) {
    std::fprintf(stderr, "usage: tavlora paste INDEX\n");
    return 2;
  }
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ComPtr<HtmlDocument> page = MakePage(2, L"about:blank");
  nsresult rv = toolbar->PasteHistoryItem(static_cast<nsIDOMHTMLDocument*>(page.Get()),
                                          static_cast<PRUint32>(index));
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: no history entry %lu (0x%08x)\n", index,
                 static_cast<unsigned>(rv));
    return 1;
  }
  Report report;
  report.DeclareLinks();
  for (const ComPtr<HtmlTextAreaElement>& textArea : page->TextAreas())
    report.AddLink(WideToUtf8(textArea->value()));
  report.Print(Cli().json);
  return 0;
}
