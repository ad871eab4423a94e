/*
 * Limits a run to one item and, once that is uploaded, opens a page whose address ends in the
 * item's short link.
 */
#include "uploader/PostToBlogStrategy.h"

#include <oleauto.h>

#include "base/ModuleResources.h"
#include "resources/resource.h"

CPostToBlogStrategy::~CPostToBlogStrategy() = default;

nsresult CPostToBlogStrategy::SetItems(const VARIANT& aItems) {
  if (V_VT(&aItems) & VT_ARRAY) {
    SAFEARRAY* array = (V_VT(&aItems) & VT_BYREF)
                           ? (V_ARRAYREF(&aItems) ? *V_ARRAYREF(&aItems) : nullptr)
                           : V_ARRAY(&aItems);
    // The defaults describe an empty array. Equal bounds mean one element wherever counting
    // starts: 0 to 0 passes, 0 to 1 fails.
    LONG lower = 0;
    LONG upper = -1;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) || lower != upper)
      return NS_ERROR_FAILURE;
  }
  return CUploadStrategy::SetItems(aItems);
}

nsresult CPostToBlogStrategy::OnAllItemsDone() {
  // No page opens when the only item was skipped.
  if (mUploadedCount == 0) return 0;
  std::wstring url = LoadModuleStringW(IDS_BLOG_PAGE_URL);
  if (mCurrentRecord.shortLink) url += *mCurrentRecord.shortLink;
  mPostTask->OpenPage(url.c_str());
  return 0;
}
