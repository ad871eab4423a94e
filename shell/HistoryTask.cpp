/*
 * Passes each image on to the history sink as it arrives, then notifies observers without a
 * subject.
 */
#include "shell/HistoryTask.h"

CHistoryTask::CHistoryTask(nsISupports* aObject) { mHistorySink.QueryFrom(aObject); }

void CHistoryTask::AddItem(const CImageInfo& aItem) {
  // The sink takes a non-const pointer, hence the cast; without a sink the image is skipped
  // silently.
  if (mHistorySink) mHistorySink->AddHistoryEntry(const_cast<CImageInfo*>(&aItem));
}

void CHistoryTask::SetResults(const std::vector<CImageInfo>&) {
  Notify(nullptr, "Tavlora_AddPaste");
}
