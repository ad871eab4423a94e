// The settings attributes of nsIToolbarService: cached members of the
// service, written through to the preference branch. The setters ignore the
// results of the preference calls; a boolean setter stores true only for 1.
#include "shell/TavloraCom.h"

// Accepts any message, null included, and drops it, so callers get success without side effects.
NS_IMETHODIMP TavloraCom::TraceMessage(const PRUnichar*) { return NS_OK; }

NS_IMETHODIMP TavloraCom::GetImageOptions(PRInt32* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mImageOptions;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetImageOptions(PRInt32 aValue) {
  mImageOptions = aValue;
  // The member is set first and the write reports nothing back, so the getter returns the new
  // value even when the preference could not be stored.
  mSettings->writeIntPref(TAVLORA_PREF_IMAGE_OPTIONS, aValue);
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::GetLinkStyle(PRInt32* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mLinkStyle;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetLinkStyle(PRInt32 aValue) {
  mLinkStyle = aValue;
  mSettings->writeIntPref(TAVLORA_PREF_LINK_STYLE, aValue);
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::GetPublicStatus(PRBool* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mPublicStatus ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetPublicStatus(PRBool aValue) {
  mPublicStatus = aValue == 1;
  // Writes the normalised member rather than aValue, so that member and preference agree: an
  // incoming 2 makes both false.
  mSettings->writeBoolPref(TAVLORA_PREF_PUBLIC_STATUS, mPublicStatus);
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::GetResize(PRInt32* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mResize;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetResize(PRInt32 aValue) {
  mResize = aValue;
  // This flag is derived from the same value and has to change together with mResize: 0 gives
  // false, while 3 or -1 gives true; the number itself is kept as given.
  mResizeEnabled = aValue != 0;
  mSettings->writeIntPref(TAVLORA_PREF_RESIZE, aValue);
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::GetSizeOnThumb(PRBool* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mSizeOnThumb ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetSizeOnThumb(PRBool aValue) {
  mSizeOnThumb = aValue == 1;
  mSettings->writeBoolPref(TAVLORA_PREF_SIZE_ON_THUMB, mSizeOnThumb);
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::GetSessionFlag(PRBool* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mSessionFlag ? PR_TRUE : PR_FALSE;
  return NS_OK;
}

NS_IMETHODIMP TavloraCom::SetSessionFlag(PRBool aValue) {
  mSessionFlag = aValue == 1;  // kept in memory only
  return NS_OK;
}

// Asks mHistory itself at each call, so no separate flag has to be kept in step with it.
NS_IMETHODIMP TavloraCom::GetHasHistory(PRBool* aValue) {
  if (!aValue) return NS_ERROR_NULL_POINTER;
  *aValue = mHistory.empty() ? PR_FALSE : PR_TRUE;
  return NS_OK;
}
