// The page insertion commands of the toolbar service: history pastes into
// every text area of a page, and the uploads of dropped files, with the wait
// for a dropped file that is still empty (its writer has not filled it yet).
#include <new>
#include <string>
#include <vector>

#include "commands/UploaderLaunch.h"
#include "formats/LinkFormat.h"
#include "platform/ComPtr.h"
#include "platform/nsIDOMHTMLDocument.h"
#include "platform/nsIDOMHTMLTextAreaElement.h"
#include "platform/nsIDOMNodeList.h"
#include "platform/nsStringAPI.h"
#include "shell/PageTaskBase.h"
#include "shell/TavloraCom.h"
#include "shell/TextAreaPaste.h"

namespace {

const char kTimerContractID[] = "@mozilla.org/timer;1";
const char kLocalFileContractID[] = "@mozilla.org/file/local;1";
constexpr PRUint32 kDropWaitDelayMs = 200;
// Ticks that may find the file empty before the wait gives up: the twelfth
// tick (about 2.4 s after the drop) ends it.
constexpr PRInt32 kDropWaitMaxTicks = 10;

// Shared by every wait of the process.
PRInt32 gDropWaitTicks = 0;

// The size of aFile now; 0 when it cannot be examined.
PRInt64 CurrentSize(nsILocalFile* aFile) {
  PRInt64 size = 0;
  if (NS_FAILED(aFile->GetFileSize(&size))) return 0;
  return size;
}

// Ends the wait that aTimer runs: the timer stops and the service lets it go
// (with the paths it held for it).
void EndDropWait(nsITimer* aTimer, TavloraCom* aService) {
  if (aTimer) aTimer->Cancel();
  gDropWaitTicks = 0;
  if (aService && aService->dropWaitTimer().Get() == aTimer) {
    aService->dropWaitTimer().Reset();
    aService->dropWaitPaths().clear();
  }
}

// The wait's tick (closure: the toolbar service): once the watched file has
// content, uploads every path the wait holds (files still empty then are left
// out by the uploader's checks); gives up silently after kDropWaitMaxTicks
// empty ticks.
void dropWaitTick(nsITimer* aTimer, void* aClosure) {
  TavloraCom* service = static_cast<TavloraCom*>(aClosure);
  try {
    if (gDropWaitTicks > kDropWaitMaxTicks) {
      EndDropWait(aTimer, service);
      return;
    }
    nsILocalFile* file = service ? service->dropWaitFile() : nullptr;
    if (!file) {
      ++gDropWaitTicks;
      return;
    }
    file->InitWithFile(file);  // so that the size is read again
    if (CurrentSize(file) == 0) {
      ++gDropWaitTicks;
      return;
    }
    ComPtr<nsIToolbarService> keepAlive(service);
    std::vector<std::wstring> paths;
    if (service->dropWaitTimer().Get() == aTimer) paths.swap(service->dropWaitPaths());
    EndDropWait(aTimer, service);
    if (paths.empty()) return;
    std::vector<const PRUnichar*> files;
    files.reserve(paths.size());
    for (const std::wstring& path : paths) files.push_back(path.c_str());
    // Straight to the upload: a later path still empty is not waited for again.
    service->UploadFilesNow(files.data(), static_cast<PRUint32>(files.size()));
  } catch (...) {
    // A timer callback reports nothing; the wait simply ends or goes on.
  }
}

}  // namespace

NS_IMETHODIMP TavloraCom::PasteHistoryItem(nsISupports* aDocument, PRUint32 aIndex) {
  // The history is read without the lock: every caller is on the main thread.
  if (aIndex >= static_cast<PRUint32>(mHistory.size())) return NS_ERROR_ILLEGAL_VALUE;
  ComPtr<nsIDOMHTMLDocument> document;
  if (NS_FAILED(document.QueryFrom(aDocument)) || !document) return NS_ERROR_ILLEGAL_VALUE;
  try {
    ComPtr<nsIDOMNodeList> elements;
    if (NS_FAILED(document->GetElementsByTagName(nsStringContainer(L"TEXTAREA"),
                                                 elements.Receive())) ||
        !elements)
      return NS_ERROR_FAILURE;
    PRUint32 length = 0;
    if (NS_FAILED(elements->GetLength(&length))) return NS_OK;
    // Every text area of the page receives the link, not only the focused one.
    for (PRUint32 i = 0; i < length; ++i) {
      ComPtr<nsIDOMNode> node;
      if (NS_FAILED(elements->Item(i, node.Receive())) || !node) continue;
      ComPtr<nsIDOMHTMLTextAreaElement> textArea;
      if (NS_FAILED(textArea.QueryFrom(node.Get())) || !textArea) continue;
      // The flags and the separator as the preferences hold them now.
      AppendLinkToTextArea(textArea.Get(), FormatLink(mHistory[aIndex], ReadLinkFlags()));
    }
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::UploadDroppedFiles(const PRUnichar** aFiles, PRUint32 aCount) {
  if (!mComponentManager) return NS_ERROR_FAILURE;
  if (!aFiles) return NS_ERROR_ILLEGAL_VALUE;
  try {
    // A first file that is still empty (its writer has not filled it yet, or
    // it cannot be examined): wait for it on a repeating timer. The wait
    // keeps every path of the drop; all of them go up together when it ends.
    //
    // While an earlier wait runs, the new first file is examined through a
    // file object of its own, so that a drop with content is uploaded at
    // once and leaves the earlier wait watching its file. A drop whose first
    // file is empty replaces the earlier wait (stopped, so that no two timers
    // watch one file and upload it twice) and takes over its paths, ahead of
    // its own; the new wait gets its full time.
    const bool waiting = static_cast<bool>(mDropWaitTimer);
    ComPtr<nsILocalFile> probe;
    if (!waiting)
      probe = mDropWaitFile;
    else if (mDropWaitFile)
      mComponentManager->CreateInstanceByContractID(kLocalFileContractID, nullptr,
                                                    nsILocalFile::GetIID(), probe.ReceiveVoid());
    // A path the file object refuses (null or empty) is not waited for: the
    // watched file would keep naming an earlier drop.
    if (probe && aCount > 0 && aFiles[0] &&
        NS_SUCCEEDED(probe->InitWithPath(nsStringContainer(aFiles[0]))) &&
        CurrentSize(probe.Get()) == 0) {
      std::vector<std::wstring> paths;
      if (waiting) {
        paths.swap(mDropWaitPaths);
        EndDropWait(mDropWaitTimer.Get(), this);
        mDropWaitFile->InitWithFile(probe.Get());
      }
      for (PRUint32 i = 0; i < aCount; ++i)
        if (aFiles[i]) paths.emplace_back(aFiles[i]);
      mDropWaitTimer.Reset();
      mDropWaitPaths.clear();
      if (NS_SUCCEEDED(mComponentManager->CreateInstanceByContractID(
              kTimerContractID, nullptr, nsITimer::GetIID(), mDropWaitTimer.ReceiveVoid())) &&
          mDropWaitTimer &&
          NS_SUCCEEDED(mDropWaitTimer->InitWithFuncCallback(
              dropWaitTick, this, kDropWaitDelayMs, nsITimer::TYPE_REPEATING_SLACK))) {
        mDropWaitPaths = std::move(paths);
        return NS_OK;
      }
      // No timer: upload at once, the first file still empty; an earlier
      // wait's paths go up with it.
      mDropWaitTimer.Reset();
      std::vector<const PRUnichar*> files;
      for (const std::wstring& path : paths) files.push_back(path.c_str());
      return UploadFilesNow(files.data(), static_cast<PRUint32>(files.size()));
    }
    return UploadFilesNow(aFiles, aCount);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

nsresult TavloraCom::UploadFilesNow(const PRUnichar** aFiles, PRUint32 aCount) {
  try {
    CUploaderArguments args = ArgumentsFromSettings(*this);
    args.items = BstrArrayVariant(aFiles, aCount);
    // The toolbar service as target: the uploader finds the history sink on
    // it and opens the results in a browser window.
    return LaunchUploader(mComponentManager.Get(), CUploaderRun::kUploadFiles,
                          static_cast<nsIToolbarService*>(this), nullptr, std::move(args),
                          CLaunchResult::kRunResult);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}

NS_IMETHODIMP TavloraCom::UploadDroppedFilesToTextArea(const PRUnichar** aFiles, PRUint32 aCount,
                                                       nsISupports* aTextArea) {
  if (!mComponentManager) return NS_ERROR_FAILURE;
  if (!aTextArea) return NS_ERROR_NULL_POINTER;
  ComPtr<nsIDOMHTMLTextAreaElement> textArea;
  nsresult rv = textArea.QueryFrom(aTextArea);
  if (NS_FAILED(rv)) return rv;
  if (!textArea) return NS_ERROR_FAILURE;
  // A null list cannot be read (the sibling command answers the same).
  if (!aFiles) return NS_ERROR_ILLEGAL_VALUE;
  try {
    CUploaderArguments args = ArgumentsFromSettings(*this);
    args.items = BstrArrayVariant(aFiles, aCount);
    // The element as given is the target (the uploader makes its paste task
    // from it); the history hears of each image first, through the callback.
    return LaunchUploader(mComponentManager.Get(), CUploaderRun::kUploadFiles, aTextArea,
                          static_cast<nsIUploadHistorySink*>(this), std::move(args),
                          CLaunchResult::kRunResult);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
}
