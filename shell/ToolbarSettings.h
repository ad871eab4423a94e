// The toolbar's two stores: the preference branch "extensions.tavloratoolbar."
// and the registry key of the upload history. Constructed on the stack for
// one operation, or owned by the toolbar service for its life; each instance
// opens its own keys and branch. Operations that only read or write
// preferences use PreferencesOnly(), which leaves the keys alone.
#pragma once

#include <optional>
#include <string>

#include "formats/ImageInfo.h"
#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "platform/nsIServiceManager.h"
#include "win/ScopedRegKey.h"

#define TAVLORA_PREF_BRANCH "extensions.tavloratoolbar."
#define TAVLORA_TOOLBAR_KEY L"Software\\GeckoTavloraToolbar"
#define TAVLORA_HISTORY_SUBKEY L"History"

// Preference names below the branch.
#define TAVLORA_PREF_IMAGE_OPTIONS "imageOptions"
#define TAVLORA_PREF_LINK_STYLE "linkStyle"
#define TAVLORA_PREF_RESIZE "resize"
#define TAVLORA_PREF_PUBLIC_STATUS "publicStatus"
#define TAVLORA_PREF_SIZE_ON_THUMB "sizeOnThumb"
#define TAVLORA_PREF_THUMB_SEPARATOR "thumbSeparator"
#define TAVLORA_PREF_PASTE_MAX "pasteMax"
#define TAVLORA_PREF_PASTE_CUR_SIZE "pasteCurSize"
#define TAVLORA_PREF_LOGGED "logged"

// Defaults used when a preference cannot be read.
constexpr PRInt32 kDefaultImageOptions = 1;
constexpr PRInt32 kDefaultLinkStyle = 0;
constexpr PRInt32 kDefaultResize = 0;
constexpr bool kDefaultPublicStatus = true;
constexpr bool kDefaultSizeOnThumb = false;
constexpr char kDefaultThumbSeparator[] = "\n";
constexpr PRInt32 kDefaultPasteMax = 10;
constexpr PRInt32 kDefaultPasteCurSize = 0;

class CToolbarSettings {
 public:
  // Creates or opens the toolbar key and its History subkey, and gets the
  // preference branch; whatever fails stays empty.
  CToolbarSettings();
  // Only the preference branch: the registry keys are neither created nor
  // opened, so the history operations of this instance do nothing. For the
  // short uses (one setting per answer or paste) that never touch the history.
  static CToolbarSettings PreferencesOnly() { return CToolbarSettings(Stores::kPreferences); }
  // Releases the branch, the service and the service manager, then closes the
  // history key and the toolbar key (members in reverse order).
  ~CToolbarSettings() = default;
  CToolbarSettings(const CToolbarSettings&) = delete;
  CToolbarSettings& operator=(const CToolbarSettings&) = delete;

  // The branch itself (null without a preference service).
  nsIPrefBranch* prefBranch() const { return mPrefBranch.Get(); }

  PRInt32 readImageOptions() const;
  PRInt32 readLinkStyle() const;
  PRInt32 readResize() const;
  bool readPublicStatus() const;
  bool readSizeOnThumb() const;
  std::string readThumbSeparator() const;
  void writeLogged(bool aLogged) const;

  // Typed access to any preference of the branch; reads give aDefault when
  // the value cannot be read, failed writes are ignored.
  PRInt32 readIntPref(const char* aName, PRInt32 aDefault) const;
  bool readBoolPref(const char* aName, bool aDefault) const;
  void writeIntPref(const char* aName, PRInt32 aValue) const;
  void writeBoolPref(const char* aName, bool aValue) const;

  // History entry aIndex: a missing value gives an absent field, a present
  // empty one an empty field; shortLink is derived again from imageLink.
  CImageInfo readHistoryEntry(PRUint32 aIndex) const;
  // Sets each of the four values whose field is present (even if empty) and
  // deletes those whose field is absent.
  void writeHistoryEntry(PRUint32 aIndex, const CImageInfo& aRecord) const;
  // Moves every later entry down by one, up to the first missing one, and
  // deletes the values of the last entry moved.
  void removeHistoryEntry(PRUint32 aIndex) const;
  // Deletes the values of every stored entry numbered aFirst or more,
  // wherever the numbering has gaps.
  void removeHistoryEntriesFrom(PRUint32 aFirst) const;
  // Values the History key holds (0 when it is not open).
  PRUint32 historyValueCount() const;

  bool isHistoryKeyOpen() const { return mHistoryKey.IsValid(); }
  // For an instance that lives long: opens the keys again when the History
  // key could not be opened or has been deleted since (by another program).
  void reopenHistoryKeyIfGone();

 private:
  enum class Stores { kAll, kPreferences };
  explicit CToolbarSettings(Stores aStores);

  // Creates or opens the toolbar key, then its History subkey.
  void openKeys();
  // aStored, when known, is what entry aIndex holds now: values that read
  // the same already are not written (deleted) again.
  void writeHistoryEntry(PRUint32 aIndex, const CImageInfo& aRecord,
                         const CImageInfo* aStored) const;
  void deleteHistoryEntry(PRUint32 aIndex, const CImageInfo* aStored) const;
  // Entry aIndex when its image link exists (shortLink not derived); one
  // registry read when it does not.
  std::optional<CImageInfo> readExistingHistoryEntry(PRUint32 aIndex) const;

  Stores mStores;
  win::ScopedRegKey mToolbarKey;
  win::ScopedRegKey mHistoryKey;
  ComPtr<nsIServiceManager> mServiceManager;
  ComPtr<nsIPrefService> mPrefService;
  ComPtr<nsIPrefBranch> mPrefBranch;
};

// Names of the four registry values of history entry aIndex.
std::wstring HistoryValueName(PRUint32 aIndex, const wchar_t* aField);
#define TAVLORA_HISTORY_IMAGE_NAME L"image_name"
#define TAVLORA_HISTORY_IMAGE_LINK L"image_link"
#define TAVLORA_HISTORY_THUMB_LINK L"thumb_link"
#define TAVLORA_HISTORY_AD_LINK L"ad_link"
