/*
 * Builds one slideshow form out of images that arrive in two ways. An item already on the service
 * is rejected for posting and recorded by AddHostedItem, while the others go through the parent's
 * upload; OnAllItemsDone then opens the import page with a form built from mResults. When all
 * items are hosted, this happens inside SetItems, so effect, background, resize and the public
 * flag must be set before that call.
 */
#include "uploader/SlideShowStrategy.h"

#include <algorithm>

#include "base/ModuleResources.h"
#include "commands/FileUrls.h"
#include "commands/TextUtils.h"
#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "resources/resource.h"
#include "uploader/BstrList.h"

namespace {

constexpr wchar_t kEffectOption[] = L"effect";
constexpr wchar_t kBackgroundOption[] = L"background";
// Characters an effect or background text keeps at most.
constexpr std::size_t kMaxOptionTextLength = 127;

constexpr char kMediumSize[] = "426x320";
constexpr char kSmallSize[] = "320x240";
constexpr char kBigSize[] = "640x480";

// Stores a BSTR option in aTarget: 0, or NS_ERROR_FAILURE for a value that
// is no text. An empty VARIANT changes nothing.
nsresult StoreTextOption(const VARIANT& aValue, std::string& aTarget) {
  if (V_VT(&aValue) == VT_EMPTY) return 0;
  const std::optional<BSTR> text = VariantBstr(aValue);
  if (!text) return NS_ERROR_FAILURE;
  // The cut applies after conversion and counts bytes of the ANSI text: 200 bytes keep their first
  // 127.
  aTarget = BstrToAnsi(*text).substr(0, kMaxOptionTextLength);
  return 0;
}

}  // namespace

CSlideShowStrategy::CSlideShowStrategy(CUploadOwner* aOwner) : CTransloadStrategy(aOwner) {
  std::wstring url = LoadModuleStringW(IDS_SLIDESHOW_IMPORT_URL);
  if (!url.empty()) mImportUrl = std::move(url);
}

CSlideShowStrategy::~CSlideShowStrategy() = default;

nsresult CSlideShowStrategy::Init(const VARIANT& aItems, const VARIANT& aResize,
                                  VARIANT_BOOL aIsPublic, const VARIANT& aTags) {
  SetPublic(aIsPublic);
  SetResize(aResize);
  return CTransloadStrategy::Init(aItems, aResize, aIsPublic, aTags);
}

nsresult CSlideShowStrategy::SetOption(const wchar_t* aName, const VARIANT& aValue) {
  if (aName && std::wstring(aName) == kEffectOption) {
    if (NS_FAILED(StoreTextOption(aValue, mEffect))) return NS_ERROR_FAILURE;
  } else if (aName && std::wstring(aName) == kBackgroundOption) {
    if (NS_FAILED(StoreTextOption(aValue, mBackground))) return NS_ERROR_FAILURE;
  }
  // The parent sees every option that did not fail above, including effect and background.
  return CTransloadStrategy::SetOption(aName, aValue);
}

nsresult CSlideShowStrategy::SetItems(const VARIANT& aItems) {
  const nsresult r = CUploadStrategy::SetItems(aItems);
  if (r != 0) return r;
  // all_of also holds for an empty list; if the base accepts one, nothing is recorded,
  // OnAllItemsDone opens no page and the result is still 1.
  if (!std::all_of(mItems.begin(), mItems.end(), IsHosted)) return 0;
  // Every image is on the service already: no upload run at all.
  for (const std::string& item : mItems) AddHostedItem(item);
  OnAllItemsDone();
  // A positive result makes CUploadRun::Start return before it creates the progress window or
  // posts anything.
  return 1;
}

int CSlideShowStrategy::IsItemRejected(const std::string& aItem) { return IsHosted(aItem) ? 1 : 0; }

void CSlideShowStrategy::OnItemSkipped() {
  if (IsHosted(GetCurrentItem()))
    AddHostedItem(GetCurrentItem());
  else
    DeleteTempCapture();
}

nsresult CSlideShowStrategy::FillForm(CMultipartForm& aForm) {
  const nsresult r = CTransloadStrategy::FillForm(aForm);
  if (r != 0) return r;
  aForm.AddField("class", "s");
  return 0;
}

// Only the upload is affected: mResizeOn and mResizeSpec keep the user's choice, which
// GetSlideshowSize turns into the size of the show.
bool CSlideShowStrategy::IsResizeOn() const { return false; }

nsresult CSlideShowStrategy::OnAllItemsDone() {
  if (mUploadedCount == 0) return 0;
  CSlideshowFormSource form(*this);
  mPostTask->OpenPageWithForm(mImportUrl ? mImportUrl->c_str() : L"", form);
  return 0;
}

void CSlideShowStrategy::AddHostedItem(const std::string& aItem) {
  const std::wstring link = AnsiToWide(aItem);
  // Nothing of an earlier answer stays in the record of this image.
  mCurrentRecord.ClearLinks();
  mCurrentRecord.SetNameFromPath(link.c_str());
  mCurrentRecord.SetImageLink(link.c_str());
  // push_back stores a copy, so mCurrentRecord can be reused for the next image.
  mResults.push_back(mCurrentRecord);
  // Hosted images count as uploaded; otherwise a show made only of them would stop at the zero
  // check in OnAllItemsDone.
  ++mUploadedCount;
}

// Reduces the resize choice to one of three sizes: no choice or "resample" gives 426x320, "100x75"
// gives 320x240, and an unlisted size such as "800x600" gives 640x480.
std::string CSlideShowStrategy::GetSlideshowSize() const {
  if (!mResizeOn) return kMediumSize;
  if (EqualsNoCase(mResizeSpec, kResampleSpec) || EqualsNoCase(mResizeSpec, kMediumSize))
    return kMediumSize;
  if (mResizeSpec == "100x75" || mResizeSpec == "150x112" || mResizeSpec == kSmallSize)
    return kSmallSize;
  return kBigSize;
}

bool CSlideShowStrategy::IsHosted(const std::string& aItem) {
  return !IsFileUrl(aItem) && IsServiceUrl(aItem);
}

// Sends one "url[]" per record in mResults order; a record without a short link still sends an
// empty one, so the entries match the records in number.
bool CSlideShowStrategy::CSlideshowFormSource::AddFields(CMultipartForm& aForm) {
  for (const CImageInfo& record : mStrategy.results())
    aForm.AddField("url[]", record.shortLink ? WideToAnsi(*record.shortLink) : std::string());
  aForm.AddField("public", mStrategy.isPublic() ? "yes" : "no");
  // "yes" from two images upwards; a single image sends "no".
  aForm.AddField("finalize", mStrategy.results().size() > 1 ? "yes" : "no");
  aForm.AddField("optsize", mStrategy.GetSlideshowSize());
  if (!mStrategy.effect().empty()) aForm.AddField("fadein", mStrategy.effect());
  if (!mStrategy.background().empty()) aForm.AddField("background", mStrategy.background());
  return true;
}
