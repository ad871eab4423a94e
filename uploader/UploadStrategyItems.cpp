// The items and options of a run: construction from the preferences, the
// item and tag lists, the resize choice and the public flag.
#include "uploader/UploadStrategy.h"

#include <stdexcept>

#include "formats/AnsiText.h"
#include "platform/PlatformMemory.h"
#include "shell/ResizeLabels.h"
#include "shell/ToolbarSettings.h"
#include "uploader/BstrList.h"

namespace {

// The "resize" value that an unreadable preference counts as.
constexpr PRInt32 kUnreadableResize = 3;

// "W" "x" "H": digits and exactly one x or X, which is not the last character.
bool IsSizeSpec(const std::string& aSpec) {
  // Must come first: back() below is undefined on an empty string.
  if (aSpec.empty()) return false;
  int letters = 0;
  for (char c : aSpec) {
    if (c == 'x' || c == 'X')
      ++letters;
    else if (c < '0' || c > '9')
      return false;
  }
  const char last = aSpec.back();
  // "640x480" passes; "640" has no letter and "640x" ends in one, so both fail.
  return letters == 1 && last != 'x' && last != 'X';
}

}  // namespace

// Sets the defaults that Init later overrides, and installs a null task so that mPostTask can be
// used before SetPostTask is called.
CUploadStrategy::CUploadStrategy(CUploadOwner* aOwner)
    : mOwner(aOwner), mPostTask(std::make_unique<CNullPostUploadTask>()) {
  const CToolbarSettings settings = CToolbarSettings::PreferencesOnly();
  nsIPrefBranch* branch = settings.prefBranch();
  PRInt32 resize = kUnreadableResize;
  if (!branch || NS_FAILED(branch->GetIntPref(TAVLORA_PREF_RESIZE, &resize)))
    resize = kUnreadableResize;
  mResizeOn = resize != 0;
  if (mResizeOn) {
    // The preference counts from 1 and the labels from 0, so choice 1 takes label 0. An unreadable
    // or out-of-range choice ends with resizing off.
    PRInt32 choice = 0;
    if (branch && NS_SUCCEEDED(branch->GetIntPref(TAVLORA_PREF_RESIZE, &choice)) && choice >= 1 &&
        choice <= static_cast<PRInt32>(kResizeLabelCount))
      SetResizeSpec(ResizeLabelA(static_cast<size_t>(choice - 1)));
    else
      mResizeOn = false;
  }
  mIsPublic = settings.readPublicStatus();
}

CUploadStrategy::~CUploadStrategy() {
  // The run's bodies are gone: the allocator need not keep a block for the
  // next one.
  MinimizePlatformMemory();
}

// Throws on a bad index; PostCurrentItem calls this inside its try block and turns the exception
// into a failure code.
const std::string& CUploadStrategy::GetItem(int aIndex) const {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= mItems.size())
    throw std::invalid_argument("item index out of range");
  return mItems[static_cast<std::size_t>(aIndex)];
}

const std::string& CUploadStrategy::GetCurrentItem() const { return GetItem(mCurrentIndex); }

std::string CUploadStrategy::GetItemTags(int aIndex) const {
  // Unlike GetItem, a missing entry is no error: mTags stays empty when no tags were given, and
  // FillForm then leaves the field out.
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= mTags.size()) return std::string();
  return mTags[static_cast<std::size_t>(aIndex)];
}

std::string CUploadStrategy::GetCurrentTags() const { return GetItemTags(mCurrentIndex); }

int CUploadStrategy::GetItemCount() const { return static_cast<int>(mItems.size()); }

// The base form accepts every item; a nonzero answer from an override makes AdvanceToNextItem skip
// the item.
int CUploadStrategy::IsItemRejected(const std::string&) { return 0; }

int CUploadStrategy::IsCurrentItemRejected() { return IsItemRejected(GetCurrentItem()); }

void CUploadStrategy::SetResize(const VARIANT& aResize) {
  const std::optional<BSTR> text = VariantBstr(aResize);
  // A null BSTR turns resizing off, even when the preference had turned it on.
  mResizeOn = text && *text;
  if (mResizeOn) SetResizeSpec(BstrToAnsi(*text));
}

void CUploadStrategy::SetResizeSpec(const std::string& aChoice) {
  // The resize text holds at most 127 characters: longer texts are cut first.
  std::string size = aChoice.substr(0, kMaxResizeSpecLength);
  // Cuts a trailing note off a label: "640x480 (small)" becomes "640x480". Text that is still no
  // size falls back to kResampleSpec.
  const std::size_t note = MbFind(size, std::string(" ("));
  if (note != std::string::npos) size.resize(note);
  mResizeSpec = IsSizeSpec(size) ? size : std::string(kResampleSpec);
}

nsresult CUploadStrategy::Init(const VARIANT& aItems, const VARIANT& aResize,
                               VARIANT_BOOL aIsPublic, const VARIANT& aTags) {
  // Items go first because SetTags sizes its list by mItems; a failure here leaves the other
  // options as they were.
  const nsresult r = SetItems(aItems);
  if (r != 0) return r;
  SetPublic(aIsPublic);
  SetResize(aResize);
  SetTags(aTags);
  return 0;
}

nsresult CUploadStrategy::SetItems(const VARIANT& aItems) {
  if (const std::optional<SAFEARRAY*> array = VariantBstrArray(aItems)) {
    if (!ReadBstrArray(*array, mItems)) return NS_ERROR_ILLEGAL_VALUE;
    return 0;
  }
  if (const std::optional<BSTR> text = VariantBstr(aItems)) {
    // Appends to the items already held rather than replacing them.
    mItems.push_back(BstrToAnsi(*text));
    return 0;
  }
  return NS_ERROR_ILLEGAL_VALUE;  // E_INVALIDARG
}

bool CUploadStrategy::IsResizeOn() const { return mResizeOn; }

// Only VARIANT_TRUE, which is -1, means public; a plain 1 counts as private.
void CUploadStrategy::SetPublic(VARIANT_BOOL aIsPublic) { mIsPublic = aIsPublic == VARIANT_TRUE; }

void CUploadStrategy::SetTags(const VARIANT& aTags) {
  if (const std::optional<SAFEARRAY*> array = VariantBstrArray(aTags)) {
    // Read into a local list so that a failed read leaves the earlier tags in place.
    std::vector<std::string> tags;
    if (!ReadBstrArray(*array, tags)) return;
    // Keeps one entry per item: with three items and two tags the third gets empty tags, and
    // surplus tags are dropped.
    tags.resize(mItems.size());
    mTags = std::move(tags);
    return;
  }
  if (const std::optional<BSTR> text = VariantBstr(aTags)) {
    if (!*text) return;
    // A single text applies to every item.
    mTags.assign(mItems.size(), BstrToAnsi(*text));
  }
}

void CUploadStrategy::SetPostTask(std::unique_ptr<CPostUploadTask> aTask) {
  // The old task is destroyed before the new one is installed; a null argument becomes the null
  // task.
  mPostTask.reset();
  mPostTask = aTask ? std::move(aTask) : std::make_unique<CNullPostUploadTask>();
}
