// The upload history of the toolbar service: loaded once from the registry at
// construction, then grown by uploaders through nsIUploadHistorySink. The
// registry entry numbers equal the array indexes; the oldest entry is dropped
// when the history is full.
#include <new>

#include "shell/TavloraCom.h"

namespace {

// "pasteMax" below 1 keeps no entries.
PRUint32 HistoryLimit(const CToolbarSettings& aSettings) {
  PRInt32 limit = aSettings.readIntPref(TAVLORA_PREF_PASTE_MAX, kDefaultPasteMax);
  return limit < 1 ? 0 : static_cast<PRUint32>(limit);
}

}  // namespace

void TavloraCom::LoadHistory() {
  mHistory.clear();
  try {
    PRUint32 limit = HistoryLimit(*mSettings);
    // Entries 0 .. limit - 1, up to the first one without an image link.
    for (PRUint32 n = 0; n < limit; ++n) {
      CImageInfo record = mSettings->readHistoryEntry(n);
      if (!record.imageLink) break;
      mHistory.push_back(std::move(record));
    }
  } catch (...) {
    // Out of memory: keep what was read.
  }
}

NS_IMETHODIMP TavloraCom::AddHistoryEntry(CImageInfo* aRecord) {
  if (!aRecord) return NS_ERROR_NULL_POINTER;
  try {
    CImageInfo copy(*aRecord);
    CRecursiveLockGuard guard(mHistoryLock);
    CToolbarSettings settings;
    PRUint32 limit = HistoryLimit(settings);
    if (limit == 0) return NS_OK;  // no history is kept
    // Room for the append first, so nothing below fails half-way.
    mHistory.reserve(mHistory.size() + 1);
    if (static_cast<PRUint32>(mHistory.size()) < limit) {
      PRInt32 current = settings.readIntPref(TAVLORA_PREF_PASTE_CUR_SIZE, kDefaultPasteCurSize);
      settings.writeIntPref(TAVLORA_PREF_PASTE_CUR_SIZE, current + 1);
    } else {
      // Full: drop the oldest entry; "pasteCurSize" keeps its value.
      mHistory.erase(mHistory.begin());
      settings.removeHistoryEntry(0);
    }
    PRUint32 index = static_cast<PRUint32>(mHistory.size());
    mHistory.push_back(std::move(copy));
    settings.writeHistoryEntry(index, mHistory.back());
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
  return NS_OK;
}
