// Tagged uploads, made durable and serial: every tagged item is first
// written to a queue file in the folder "upload\" beside the module, and
// the file is deleted once its item has been uploaded or skipped. One
// processor at a time, in any process of the user's session, runs the
// queue; the named event marks that one exists. A call that finds one
// running only writes its files: that processor sends them once its own
// items are done, as it loads the folder again until nothing readable is
// left. Apart from the queue an item goes as a transload item goes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "uploader/TransloadStrategy.h"
#include "win/ScopedHandle.h"

// The event whose existence marks a running queue processor.
constexpr char kTagQueueEventName[] = "TavloraTagUploadQueueEvent";
// Held only while the event is checked and files are written, or while a
// processor looks for the last time before it lets the event go: so no
// file is written after that last look without its writer becoming the
// processor.
constexpr char kTagQueueLockName[] = "TavloraTagUploadQueueLock";

class CQueueStrategy : public CTransloadStrategy {
 public:
  // The transload construction; the queue folder is made beside the module.
  explicit CQueueStrategy(CUploadOwner* aOwner);
  ~CQueueStrategy() override;

  // 0: run the items now (this strategy is the processor); 1: nothing to
  // run here (queued for the running processor, or an empty queue);
  // NS_ERROR_FAILURE on an error, also when items that could only be queued
  // cannot all be written to their files (then none is queued).
  nsresult Init(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                const VARIANT& aTags) override;
  void OnItemUploaded() override;
  void OnItemSkipped() override;
  nsresult OnAllItemsDone() override;

  // One queue file per item, named in the queue folder; an item whose file
  // cannot be named or created has none. True when every item has its file.
  bool WriteQueueFiles();
  // Replaces the items with those of the queue folder's files, in listing
  // order; files whose item or tags cannot be read are left out, and stay.
  // Files that were done with but could not be deleted are left out too:
  // those this strategy loaded before, and those any run remembered as sent
  // (each record is sent at most once). The options of the last file read
  // apply to all. True.
  bool LoadQueue();

  const std::string& queueFolder() const { return mQueueFolder; }
  const std::vector<std::string>& queueFiles() const { return mQueueFiles; }
  bool holdsQueueEvent() const { return mQueueEvent.IsValid(); }

 protected:
  // The processor's items are done: the files queued meanwhile become the
  // next items; with none left it lets the event go.
  bool LoadMoreItems() override;

 private:
  nsresult InitLocked(const VARIANT& aItems, const VARIANT& aResize, VARIANT_BOOL aIsPublic,
                      const VARIANT& aTags);
  void DeleteCurrentQueueFile();
  // Deletes the files WriteQueueFiles wrote, for items that are not queued.
  void DeleteQueueFiles();

  win::ScopedHandle mQueueEvent;
  std::string mQueueFolder;
  std::vector<std::string> mQueueFiles;
  // The files this strategy has loaded, with their last write times: one
  // that is still there unchanged when the folder is loaded again (it could
  // not be deleted, or its item could not be posted) is not run twice.
  std::map<std::string, std::uint64_t> mLoaded;
};
