#include "uploader/QueueStrategy.h"

#include <windows.h>

#include "base/ModuleResources.h"
#include "uploader/QueueFile.h"
#include "uploader/QueueSentFiles.h"

namespace {

constexpr char kQueueSubfolder[] = "upload\\";
constexpr char kQueueFilePrefix[] = "tag";
// Must match the names GetTempFileNameA makes: the prefix, hexadecimal digits and ".tmp".
constexpr char kQueueFilePattern[] = "tag*.tmp";
// Opens of a locked queue file before it is left out.
constexpr int kOpenAttempts = 6;
// Longest wait for the queue lock; a holder keeps it only for a few file
// operations, so a longer wait means a holder that hangs.
constexpr DWORD kLockWaitMs = 10000;

std::string ModuleFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(ModuleInstance(), path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short, so it is not used.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string folder(path, length);
  const std::size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// The named queue lock for the life of the object (not taken when it
// cannot be made or waited for: the queue then works as without it).
class CQueueLock {
 public:
  CQueueLock() : mMutex(CreateMutexA(nullptr, FALSE, kTagQueueLockName)) {
    if (!mMutex.IsValid()) return;
    const DWORD wait = WaitForSingleObject(mMutex.Get(), kLockWaitMs);
    // An abandoned mutex also belongs to the waiter, because its last holder ended without
    // releasing it. After a timeout nothing is owned and nothing may be released.
    mOwned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~CQueueLock() {
    if (mOwned) ReleaseMutex(mMutex.Get());
  }
  CQueueLock(const CQueueLock&) = delete;
  CQueueLock& operator=(const CQueueLock&) = delete;

 private:
  win::ScopedHandle mMutex;
  bool mOwned = false;
};

}  // namespace

CQueueStrategy::CQueueStrategy(CUploadOwner* aOwner)
    : CTransloadStrategy(aOwner), mQueueFolder(ModuleFolder() + kQueueSubfolder) {
  CreateDirectoryA(mQueueFolder.c_str(), nullptr);  // an existing folder is fine
}

CQueueStrategy::~CQueueStrategy() = default;

nsresult CQueueStrategy::Init(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                              const VARIANT& aTags) {
  nsresult result;
  {
    // Held until the event is either kept or let go, so that another instance does not see it in
    // between and hand items to a processor that will not run.
    CQueueLock lock;
    result = InitLocked(aItems, aResize, aIsPublic, aTags);
    // A strategy that runs nothing lets the event go at once, so that the
    // next tagged upload can become the processor.
    if (result != 0) mQueueEvent.Reset();
  }
  return result;
}

nsresult CQueueStrategy::InitLocked(const VARIANT& aItems, const VARIANT& aResize,
                                    VARIANT_BOOL aIsPublic, const VARIANT& aTags) {
  SetLastError(ERROR_SUCCESS);
  mQueueEvent.Reset(CreateEventA(nullptr, TRUE, FALSE, kTagQueueEventName));
  const bool processorRuns = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!mQueueEvent.IsValid()) return NS_ERROR_FAILURE;

  const bool noItems = V_VT(&aItems) == VT_EMPTY;
  if (processorRuns) {
    // The files carry the options read from the preferences, and the
    // uploader's remove-size-bar option.
    if (noItems) return 1;
    if (V_VT(&aTags) == VT_EMPTY) return NS_ERROR_FAILURE;
    if (NS_FAILED(SetItems(aItems))) return NS_ERROR_FAILURE;
    SetTags(aTags);
    // Queued items are in their files only: an item without one would be
    // lost, so none is queued and the call fails.
    if (WriteQueueFiles()) return 1;
    DeleteQueueFiles();
    return NS_ERROR_FAILURE;
  }
  if (noItems) {
    if (!LoadQueue()) return NS_ERROR_FAILURE;
    return mItems.empty() ? 1 : 0;
  }
  const nsresult r = CUploadStrategy::Init(aItems, aResize, aIsPublic, aTags);
  if (r != 0) return r;
  WriteQueueFiles();
  return 0;
}

void CQueueStrategy::OnItemUploaded() {
  // The file goes only after the base class has dealt with the upload, so an exception there
  // leaves the item queued.
  CTransloadStrategy::OnItemUploaded();
  DeleteCurrentQueueFile();
}

void CQueueStrategy::OnItemSkipped() {
  DeleteTempCapture();
  DeleteCurrentQueueFile();
}

nsresult CQueueStrategy::OnAllItemsDone() {
  // Let go before the results are handed over, so that an upload started meanwhile can become the
  // processor.
  mQueueEvent.Reset();
  mPostTask->SetResults(mResults);
  return 0;
}

bool CQueueStrategy::WriteQueueFiles() {
  mQueueFiles.resize(mItems.size());
  for (std::size_t i = 0; i < mItems.size(); ++i) {
    char name[MAX_PATH];
    if (!GetTempFileNameA(mQueueFolder.c_str(), kQueueFilePrefix, 0, name)) continue;
    QueueRecord record;
    record.item = mItems[i];
    record.tags = GetItemTags(static_cast<int>(i));
    record.isPublic = mIsPublic;
    record.resizeOn = mResizeOn;
    record.resizeSpec = mResizeSpec;
    record.removeSizeBar = mRemoveSizeBar;
    bool written = false;
    try {
      written = WriteQueueFile(name, record);
    } catch (...) {
      written = false;
    }
    if (!written) {
      DeleteFileA(name);  // GetTempFileNameA made it empty
      continue;
    }
    mQueueFiles[i] = name;
  }
  for (const std::string& file : mQueueFiles)
    if (file.empty()) return false;
  return true;
}

void CQueueStrategy::DeleteQueueFiles() {
  for (std::string& file : mQueueFiles) {
    if (!file.empty()) DeleteFileA(file.c_str());
    file.clear();
  }
}

bool CQueueStrategy::LoadQueue() {
  mQueueFiles.clear();
  std::vector<std::uint64_t> writeTimes;
  // Files that were done with but could not be deleted, in any run.
  const std::map<std::string, QueueFileStamp> sent = LoadSentQueueFiles();
  WIN32_FIND_DATAA found;
  {
    const win::ScopedFindHandle search(
        FindFirstFileA((mQueueFolder + kQueueFilePattern).c_str(), &found));
    if (search.IsValid()) {
      do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = mQueueFolder + found.cFileName;
        const std::uint64_t written = (std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) |
                                      found.ftLastWriteTime.dwLowDateTime;
        const auto loaded = mLoaded.find(path);
        if (loaded != mLoaded.end() && loaded->second == written) continue;
        const auto done = sent.find(path);
        if (done != sent.end() &&
            done->second == QueueFileStamp{(std::uint64_t{found.nFileSizeHigh} << 32) |
                                               found.nFileSizeLow,
                                           written})
          continue;
        mQueueFiles.push_back(path);
        writeTimes.push_back(written);
      } while (FindNextFileA(search.Get(), &found));
    }
  }

  mItems.assign(mQueueFiles.size(), std::string());
  mTags.assign(mQueueFiles.size(), std::string());
  for (std::size_t i = 0; i < mQueueFiles.size(); ++i) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadQueueFile(mQueueFiles[i], kOpenAttempts);
    if (!bytes) continue;
    // A record cut short still gives its item and tags; an option it does
    // not reach keeps the value the strategy has.
    QueueRecordFields record = ReadQueueRecordFields(*bytes);
    mItems[i] = std::move(record.item);
    mTags[i] = std::move(record.tags);
    if (record.isPublic) mIsPublic = *record.isPublic;
    if (record.resizeOn) mResizeOn = *record.resizeOn;
    if (record.resizeSpec) mResizeSpec = std::move(*record.resizeSpec);
    if (record.removeSizeBar) mRemoveSizeBar = *record.removeSizeBar;
  }

  for (std::size_t i = mQueueFiles.size(); i-- > 0;) {
    if (!mItems[i].empty() && !mTags[i].empty()) continue;
    const auto at = static_cast<std::ptrdiff_t>(i);
    mQueueFiles.erase(mQueueFiles.begin() + at);
    writeTimes.erase(writeTimes.begin() + at);
    mItems.erase(mItems.begin() + at);
    mTags.erase(mTags.begin() + at);
  }
  for (std::size_t i = 0; i < mQueueFiles.size(); ++i) mLoaded[mQueueFiles[i]] = writeTimes[i];
  return true;
}

bool CQueueStrategy::LoadMoreItems() {
  if (!mQueueEvent.IsValid()) return false;
  CQueueLock lock;
  LoadQueue();
  if (!mItems.empty()) {
    // One before the first item, so that stepping on by 1 gives index 0.
    mCurrentIndex = -1;
    return true;
  }
  // Released while the lock is held: a file written before was found by the search, and an
  // instance that comes later finds no event and becomes the processor.
  mQueueEvent.Reset();
  return false;
}

void CQueueStrategy::DeleteCurrentQueueFile() {
  if (mCurrentIndex < 0 || static_cast<std::size_t>(mCurrentIndex) >= mQueueFiles.size()) return;
  const std::string& file = mQueueFiles[static_cast<std::size_t>(mCurrentIndex)];
  if (file.empty()) return;
  if (DeleteFileA(file.c_str()) || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES)
    return;
  // It stays (read-only, or held open elsewhere): remembered, so that no
  // later run sends its item again.
  CQueueLock lock;
  RememberSentQueueFile(file);
}
