// The upload history of the toolbar service: loaded once from the registry at
// construction, then grown by uploaders through nsIUploadHistorySink. The
// registry entry numbers equal the array indexes; the oldest entry is dropped
// when the history is full. Appends go through the service's own settings,
// whose keys stay open, rather than opening them again for every image.
#include <cstddef>
#include <new>
#include <vector>

#include "shell/TavloraCom.h"

namespace {

// "pasteMax" below 1 keeps no entries.
PRUint32 HistoryLimit(const CToolbarSettings& aSettings) {
  PRInt32 limit = aSettings.readIntPref(TAVLORA_PREF_PASTE_MAX, kDefaultPasteMax);
  return limit < 1 ? 0 : static_cast<PRUint32>(limit);
}

// The registry values that stand for aHistory: one per present field.
PRUint32 StoredValueCount(const std::vector<CImageInfo>& aHistory) {
  PRUint32 values = 0;
  for (const CImageInfo& record : aHistory)
    values += !!record.name + !!record.imageLink + !!record.thumbLink + !!record.adLink;
  return values;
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
    CToolbarSettings& settings = *mSettings;
    settings.reopenHistoryKeyIfGone();
    PRUint32 limit = HistoryLimit(settings);
    if (limit == 0) return NS_OK;  // no history is kept
    // Room for the append first, so nothing below fails half-way.
    mHistory.reserve(mHistory.size() + 1);
    if (static_cast<PRUint32>(mHistory.size()) < limit) {
      PRInt32 current = settings.readIntPref(TAVLORA_PREF_PASTE_CUR_SIZE, kDefaultPasteCurSize);
      settings.writeIntPref(TAVLORA_PREF_PASTE_CUR_SIZE, current + 1);
    } else {
      // Full: drop the oldest entries, so that the new one is the last the
      // limit keeps (more than one when "pasteMax" was lowered since the
      // history was loaded); "pasteCurSize" keeps its value.
      const size_t dropped = mHistory.size() - limit + 1;
      mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(dropped));
      for (size_t i = 0; i < dropped; ++i) settings.removeHistoryEntry(0);
    }
    PRUint32 index = static_cast<PRUint32>(mHistory.size());
    mHistory.push_back(std::move(copy));
    settings.writeHistoryEntry(index, mHistory.back());
    // Entries stored at or beyond the limit (from a larger "pasteMax") would
    // come back after newer ones once the limit grows again: the stored
    // history stays oldest first. The key holds just the history's own
    // values unless there are such entries (or gaps).
    if (settings.historyValueCount() != StoredValueCount(mHistory))
      settings.removeHistoryEntriesFrom(limit);
  } catch (const std::bad_alloc&) {
    return NS_ERROR_OUT_OF_MEMORY;
  } catch (...) {
    return NS_ERROR_FAILURE;
  }
  return NS_OK;
}
