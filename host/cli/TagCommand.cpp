#include "host/cli/TagCommand.h"

#include <windows.h>

#include <cstdio>
#include <set>

#include "host/cli/CliContext.h"
#include "host/cli/UploaderRun.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Utf8.h"
#include "win/ScopedHandle.h"

namespace {

// The tag queue's folder beside the module (main fills in the default).
std::wstring QueueFolder() {
  const std::wstring module = Utf8ToWide(Cli().options.module);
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

}  // namespace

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
    if (!CliQuiet())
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
    if (!CliQuiet()) std::fprintf(stderr, "tavlora: the running tag upload sent the item\n");
    return static_cast<nsresult>(NS_OK);
  });
}
