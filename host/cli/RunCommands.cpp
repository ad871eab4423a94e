// The commands that run uploads and pastes through the toolbar service, as
// the toolbar's scripts would: a scratch page or the scripts stand-in takes
// the results, which are printed when the run is over.
#include "host/cli/RunCommands.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <set>

#include "host/cli/CliContext.h"
#include "host/cli/HistoryReader.h"
#include "host/cli/Interrupt.h"
#include "host/cli/PageDialogDriver.h"
#include "host/cli/Report.h"
#include "host/cli/RunMonitor.h"
#include "host/cli/RunOutcome.h"
#include "host/cli/RunTiming.h"
#include "host/cli/ToolbarScripts.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HtmlDocument.h"
#include "host/runtime/dom/HtmlTextAreaElement.h"
#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "platform/ComPtr.h"
#include "win/ScopedHandle.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"

namespace {

// The longest path the module can open (it opens files by ANSI paths).
constexpr size_t kLongestPath = MAX_PATH - 1;

// The service's nsIToolbarService face from the typelib; the run functions
// keep it under its C++ name and call it only through the script bridge.
ComPtr<nsIToolbarService> ToolbarService() {
  ComPtr<nsISupports> toolbar = ScriptableToolbarService();
  return ComPtr<nsIToolbarService>(static_cast<nsIToolbarService*>(toolbar.Get()));
}

using xpt::ScriptValue;

std::wstring FullPath(const std::wstring& aPath) {
  DWORD size = GetFullPathNameW(aPath.c_str(), 0, nullptr, nullptr);
  if (size == 0) return aPath;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(aPath.c_str(), size, &full[0], nullptr);
  full.resize(size);
  return full;
}

// Whether aCodePage can write aText exactly.
bool CodePageCanHold(UINT aCodePage, const std::wstring& aText) {
  BOOL lossy = FALSE;
  const int size = WideCharToMultiByte(aCodePage, WC_NO_BEST_FIT_CHARS, aText.c_str(),
                                       static_cast<int>(aText.size()), nullptr, 0, nullptr,
                                       &lossy);
  return size > 0 && !lossy;
}

// The module turns paths into the thread's ANSI code page and opens them by
// those bytes, which Windows reads in the system's.
bool AnsiCanHold(const std::wstring& aText) {
  return CodePageCanHold(CP_THREAD_ACP, aText) && CodePageCanHold(CP_ACP, aText);
}

void RefuseNow(RunOutcome& aOutcome, const std::string& aTyped, const std::string& aReason) {
  std::fprintf(stderr, "tavlora: refused %s: %s\n", aTyped.c_str(), aReason.c_str());
  aOutcome.AddNotHandedOver(aTyped, aReason);
}

// aPath, the absolute Windows path of the file aTyped names, when the
// module can open it; empty (and the reason reported) otherwise.
std::wstring CheckedPath(const std::string& aTyped, const std::wstring& aPath,
                         RunOutcome& aOutcome) {
  if (aPath.size() > kLongestPath) {
    RefuseNow(aOutcome, aTyped,
              "the path is longer than the Windows limit of " + std::to_string(kLongestPath) +
                  " characters");
    return std::wstring();
  }
  const DWORD attributes = GetFileAttributesW(aPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    std::fprintf(stderr, "tavlora: no such file: %s\n", aTyped.c_str());
    aOutcome.AddNotHandedOver(aTyped, "no such file");
    return std::wstring();
  }
  if (!AnsiCanHold(aPath)) {
    RefuseNow(aOutcome, aTyped,
              "its path cannot be written in the Windows code page " + std::to_string(GetACP()) +
                  ", by which the module opens files");
    return std::wstring();
  }
  return aPath;
}

// The files of the command as absolute Windows paths. Each file is an item
// of the outcome; those the module could not open are reported now and
// left out.
std::vector<std::wstring> PrepareFiles(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome) {
  std::vector<std::wstring> paths;
  for (const std::string& typed : aArguments) {
    const std::wstring path = CheckedPath(typed, FullPath(Utf8ToWide(typed)), aOutcome);
    if (path.empty()) continue;
    aOutcome.Add(typed, WideToUtf8(path));
    paths.push_back(path);
  }
  return paths;
}

// Prints the report with the files that were not uploaded; 0 when every
// file was and the run did all it had to, 1 otherwise.
int Finish(const RunOutcome& aOutcome, const std::string& aCancelReason, Report& aReport) {
  aOutcome.PrintSkipped();
  aReport.DeclareSkipped();
  for (const std::string& name : aOutcome.NotUploaded()) aReport.AddSkipped(name);
  aReport.Print(Cli().options.json);
  return aOutcome.Succeeded() && aCancelReason.empty() ? 0 : 1;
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
        std::fprintf(stderr, "tavlora: the page %s did not load (0x%08x)\n", page.url.c_str(),
                     static_cast<unsigned>(load.status));
      aReport.AddPage(std::move(page));
    }
  }
  return pictures;
}

}  // namespace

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
    return Finish(aOutcome, cancelReason, report);
  }
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ToolbarScripts scripts;
  if (NS_FAILED(scripts.Install())) return 1;
  {
    RunMonitor monitor(aOutcome);
    nsresult rv = aStart(toolbar.Get(), aPaths);
    if (NS_FAILED(rv)) {
      std::fprintf(stderr, "tavlora: the command failed (0x%08x)\n", static_cast<unsigned>(rv));
      return 1;
    }
    monitor.Wait();
    cancelReason = monitor.cancelReason();
    aOutcome.Settle(false, cancelReason, monitor.cancelledAt());
  }
  scripts.WaitForLoads(15000);
  const int pictures = ReportPages(scripts, report);
  int code = Finish(aOutcome, cancelReason, report);
  // When the files were chosen inside the module, only its failures are
  // known here, so the page's count has nothing to be checked against.
  if (pictures >= 0 && !aOutcome.LearnsFromBoxes() &&
      static_cast<size_t>(pictures) != aOutcome.UploadedCount()) {
    std::fprintf(stderr, "tavlora: the page shows %d pictures for %u files that were sent\n",
                 pictures, static_cast<unsigned>(aOutcome.UploadedCount()));
    code = 1;
  }
  return code;
}

int RunUploadCommand(const std::vector<std::string>& aArguments) {
  RunOutcome outcome;
  std::vector<std::wstring> paths = PrepareFiles(aArguments, outcome);
  Report report;
  report.DeclareLinks();
  std::string cancelReason;
  if (!paths.empty() && Interrupt::Requested()) {
    cancelReason = "interrupted";
    outcome.Settle(true, cancelReason, 0);
  } else if (!paths.empty()) {
    ComPtr<nsIToolbarService> toolbar = ToolbarService();
    if (!toolbar) return 1;
    ComPtr<HtmlDocument> page = MakePage(1, L"about:blank");
    ComPtr<HtmlTextAreaElement> textArea = page->TextAreas()[0];
    {
      RunMonitor monitor(outcome);
      monitor.WatchPastes(textArea.Get());
      RunTiming timing;
      nsresult rv = CallToolbar(toolbar.Get(), "uploadDroppedFilesToTextArea",
                                {WideStringList(paths), ScriptValue::Number(paths.size()),
                                 ScriptValue::Object(textArea->AsNode())});
      if (NS_FAILED(rv)) {
        std::fprintf(stderr, "tavlora: the upload did not start (0x%08x)\n",
                     static_cast<unsigned>(rv));
        return 1;
      }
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
      size_t start = 0;
      for (size_t end; (end = pasted.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) report.AddLink(pasted.substr(start, end - start));
      if (start < pasted.size()) report.AddLink(pasted.substr(start));
    }
  }
  report.SetNumber("history", static_cast<long>(ReadHistoryFromRegistry().size()));
  return Finish(outcome, cancelReason, report);
}

int RunDropCommand(const std::vector<std::string>& aArguments) {
  RunOutcome outcome;
  std::vector<std::wstring> paths = PrepareFiles(aArguments, outcome);
  if (paths.empty()) {
    Report report;
    return Finish(outcome, std::string(), report);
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
    return Finish(outcome, std::string(), report);
  }
  PageDialogDriver driver(Cli().options.page, Cli().options.tags, Cli().options.display);
  const int code = RunToolbarTargetCommand(
      paths, outcome, [](nsIToolbarService* aToolbar, const std::vector<std::wstring>& aPaths) {
        return CallToolbar(aToolbar, "createSlideshowFromFiles",
                           {WideStringList(aPaths), ScriptValue::Number(aPaths.size())});
      });
  if (driver.stopReason().empty()) return code;
  std::fprintf(stderr, "tavlora: nothing was uploaded: %s\n", driver.stopReason().c_str());
  return 1;
}

int RunChooseCommand(const std::vector<std::string>&) {
  // The files come from the Open dialog; the boxes name those that fail.
  RunOutcome outcome;
  outcome.LearnFromBoxes();
  return RunToolbarTargetCommand({}, outcome, [](nsIToolbarService* aToolbar,
                                                 const std::vector<std::wstring>&) {
    return CallToolbar(aToolbar, "chooseAndUploadFiles", {});
  });
}

int RunPasteCommand(const std::vector<std::string>& aArguments) {
  const unsigned long index = std::strtoul(aArguments.at(0).c_str(), nullptr, 10);
  ComPtr<nsIToolbarService> toolbar = ToolbarService();
  if (!toolbar) return 1;
  ComPtr<HtmlDocument> page = MakePage(2, L"about:blank");
  nsresult rv = CallToolbar(
      toolbar.Get(), "pasteHistoryItem",
      {ScriptValue::Object(static_cast<nsIDOMHTMLDocument*>(page.Get())),
       ScriptValue::Number(static_cast<int64_t>(index))});
  if (NS_FAILED(rv)) {
    std::fprintf(stderr, "tavlora: no history entry %lu (0x%08x)\n", index,
                 static_cast<unsigned>(rv));
    return 1;
  }
  Report report;
  report.DeclareLinks();
  for (const ComPtr<HtmlTextAreaElement>& textArea : page->TextAreas())
    report.AddLink(WideToUtf8(textArea->value()));
  report.Print(Cli().options.json);
  return 0;
}

// ---- the uploader's run methods, called as the toolbar's scripts call them ----

namespace {

bool StartsWithNoCase(const std::string& aText, const char* aPrefix) {
  for (size_t i = 0; aPrefix[i]; ++i) {
    if (i >= aText.size() || std::tolower(static_cast<unsigned char>(aText[i])) !=
                                 std::tolower(static_cast<unsigned char>(aPrefix[i])))
      return false;
  }
  return true;
}

// "file:///C:/dir/my%20photo.png" for C:\dir\my photo.png, as a browser
// writes a local file's address; empty when the path holds a "%", which
// the module would read back as an escape.
std::wstring FileUrl(const std::wstring& aPath) {
  if (aPath.find(L'%') != std::wstring::npos) return std::wstring();
  std::wstring url = L"file:///";
  for (wchar_t c : aPath) {
    if (c == L'\\')
      url += L'/';
    else if (c == L' ')
      url += L"%20";
    else
      url += c;
  }
  return url;
}

// The file URL of a local file (aPath, its absolute Windows path) that the
// module can open; empty (and the reason reported) otherwise.
std::wstring LocalFileItem(const std::string& aTyped, const std::wstring& aPath,
                           RunOutcome& aOutcome) {
  const std::wstring path = CheckedPath(aTyped, aPath, aOutcome);
  if (path.empty()) return path;
  const std::wstring item = FileUrl(path);
  if (item.empty())
    RefuseNow(aOutcome, aTyped, "a \"%\" in its path cannot be written as a file address");
  return item;
}

// The items of the command: image addresses as they are, local files as
// file URLs of their full Windows paths (a file URL of a Unix path names
// the file the host sees there). Each is an item of the outcome, named as
// the module's boxes name it.
std::vector<std::wstring> PrepareItems(const std::vector<std::string>& aArguments,
                                       RunOutcome& aOutcome) {
  std::vector<std::wstring> items;
  for (const std::string& typed : aArguments) {
    std::wstring item;
    if (const std::optional<std::string> unixPath = UnixPathOfFileUrl(typed)) {
      item = LocalFileItem(typed, WindowsPathOf(*unixPath), aOutcome);
      if (item.empty()) continue;
    } else if (StartsWithNoCase(typed, "http://") || StartsWithNoCase(typed, "https://") ||
               StartsWithNoCase(typed, "ftp://") || StartsWithNoCase(typed, "file:///")) {
      item = Utf8ToWide(typed);
      if (!AnsiCanHold(item)) {
        RefuseNow(aOutcome, typed, "it cannot be written in the Windows code page " +
                                       std::to_string(GetACP()));
        continue;
      }
    } else {
      item = LocalFileItem(typed, FullPath(Utf8ToWide(typed)), aOutcome);
      if (item.empty()) continue;
    }
    aOutcome.Add(typed, WideToUtf8(item));
    items.push_back(item);
  }
  return items;
}

// A VT_ARRAY | VT_BSTR vector, lower bound 0.
win::ScopedVariant TextListVariant(const std::vector<std::wstring>& aTexts) {
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(aTexts.size())));
  if (!array) throw std::bad_alloc();
  {
    win::ScopedSafeArrayLock data(array.Get());
    if (FAILED(data.Result())) throw std::bad_alloc();
    BSTR* elements = data.DataAs<BSTR>();
    for (size_t i = 0; i < aTexts.size(); ++i) {
      elements[i] = SysAllocStringLen(aTexts[i].data(), static_cast<UINT>(aTexts[i].size()));
      if (!elements[i]) throw std::bad_alloc();
    }
  }
  return win::ScopedVariant::FromArray(array.Take(), VT_BSTR);
}

win::ScopedVariant TextOrEmpty(const std::string& aText) {
  return aText.empty() ? win::ScopedVariant() : win::ScopedVariant::FromText(Utf8ToWide(aText));
}

// A new uploader whose results go to the toolbar service (its history and
// browser windows), as the scripts make one; null when none can be made.
ComPtr<nsIFileUploader> MakeUploader(nsIToolbarService* aToolbar) {
  ComPtr<nsIFileUploader> uploader;
  Host::components()->CreateInstanceByContractID("@TavloraCorp/nsFileUploader;1", nullptr,
                                                 nsIFileUploader::GetIID(),
                                                 uploader.ReceiveVoid());
  if (uploader) uploader->SetTarget(aToolbar);
  return uploader;
}

VARIANT_BOOL PublicStatus(nsIToolbarService* aToolbar) {
  const xpt::CallResult isPublic =
      GetScriptAttribute(aToolbar, kToolbarServiceInterface, "publicStatus");
  return !isPublic.ok() || isPublic.value.boolean ? VARIANT_TRUE : VARIANT_FALSE;
}

// The tag queue's folder beside the module.
std::wstring QueueFolder() {
  const std::wstring module = Cli().options.module.empty()
                                  ? Host::ExecutableDir() + L"\\tavlora.dll"
                                  : Utf8ToWide(Cli().options.module);
  return module.substr(0, module.find_last_of(L'\\') + 1) + L"upload\\";
}

// The queue files beside the module, by name.
std::set<std::wstring> QueueFiles() {
  const std::wstring folder = QueueFolder();
  std::set<std::wstring> files;
  WIN32_FIND_DATAW found;
  const win::ScopedFindHandle search(FindFirstFileW((folder + L"tag*.tmp").c_str(), &found));
  if (!search.IsValid()) return files;
  do files.insert(folder + found.cFileName);
  while (FindNextFileW(search.Get(), &found));
  return files;
}

// An uploader call that starts a run for the items.
using UploaderCall = nsresult (*)(nsIFileUploader*, nsIToolbarService*,
                                  const std::vector<std::wstring>&);

int RunUploaderCommand(const std::vector<std::string>& aArguments, UploaderCall aCall) {
  RunOutcome outcome;
  std::vector<std::wstring> items = PrepareItems(aArguments, outcome);
  if (items.empty()) {
    Report report;
    return Finish(outcome, std::string(), report);
  }
  return RunToolbarTargetCommand(items, outcome, [aCall](nsIToolbarService* aToolbar,
                                                         const std::vector<std::wstring>& aItems) {
    ComPtr<nsIFileUploader> uploader = MakeUploader(aToolbar);
    if (!uploader) return static_cast<nsresult>(NS_ERROR_FAILURE);
    try {
      return aCall(uploader.Get(), aToolbar, aItems);
    } catch (const std::bad_alloc&) {
      return static_cast<nsresult>(NS_ERROR_OUT_OF_MEMORY);
    }
  });
}

}  // namespace

int RunTransloadCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    return aUploader->TransloadUrls(TextListVariant(aItems).Get(), win::ScopedVariant().Get(),
                                    PublicStatus(aToolbar), win::ScopedVariant().Get(),
                                    win::ScopedVariant().Get());
  });
}

int RunSlideshowCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    const CliOptions& options = Cli().options;
    return aUploader->CreateSlideshow(
        TextListVariant(aItems).Get(), TextOrEmpty(options.size).Get(), PublicStatus(aToolbar),
        win::ScopedVariant().Get(), TextOrEmpty(options.effect).Get(),
        TextOrEmpty(options.background).Get());
  });
}

int RunBlogCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    return aUploader->PostToBlog(win::ScopedVariant::FromText(aItems.at(0)).Get(),
                                 win::ScopedVariant().Get(), PublicStatus(aToolbar),
                                 win::ScopedVariant().Get(), win::ScopedVariant().Get());
  });
}

int RunTagCommand(const std::vector<std::string>& aArguments) {
  return RunUploaderCommand(aArguments, [](nsIFileUploader* aUploader, nsIToolbarService* aToolbar,
                                           const std::vector<std::wstring>& aItems) {
    const std::set<std::wstring> before = QueueFiles();
    const nsresult rv = aUploader->UploadTaggedFiles(
        win::ScopedVariant::FromText(aItems.at(0)).Get(),
        win::ScopedVariant::FromText(Utf8ToWide(Cli().options.tags)).Get(),
        win::ScopedVariant::FromBool(PublicStatus(aToolbar) == VARIANT_TRUE).Get(),
        win::ScopedVariant().Get(), win::ScopedVariant().Get());
    if (NS_SUCCEEDED(rv)) return rv;
    // A tag upload of another uploader runs: the item waits in the queue
    // for it, and is sent once that one's own items are done.
    std::vector<std::wstring> queued;
    for (const std::wstring& file : QueueFiles())
      if (!before.count(file)) queued.push_back(file);
    if (queued.empty()) {
      // The running one's event is still there: the item was for its queue,
      // which could not take it.
      const win::ScopedHandle running(OpenEventW(SYNCHRONIZE, FALSE, L"TavloraTagUploadQueueEvent"));
      if (running.IsValid())
        std::fprintf(stderr,
                     "tavlora: another tag upload is running and the item cannot be written to "
                     "its queue folder %s: nothing was queued or sent\n",
                     WideToUtf8(QueueFolder()).c_str());
      return rv;
    }
    std::fprintf(stderr, "tavlora: another tag upload is running; the item waits in its queue\n");
    const bool sent = MessageLoop::RunUntil(
        [&queued] {
          for (const std::wstring& file : queued)
            if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
          return true;
        },
        Cli().options.stallSeconds * 1000u);
    if (!sent) {
      std::fprintf(stderr, "tavlora: the item is still queued after %u s\n",
                   Cli().options.stallSeconds);
      return static_cast<nsresult>(NS_ERROR_FAILURE);
    }
    std::fprintf(stderr, "tavlora: the running tag upload sent the item\n");
    return static_cast<nsresult>(NS_OK);
  });
}
