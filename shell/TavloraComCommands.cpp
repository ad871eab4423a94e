// The commands of nsIToolbarService (methods 1 to 10).
#include "shell/TavloraCom.h"

// Not built yet: each command answers NS_ERROR_NOT_IMPLEMENTED until it is.
NS_IMETHODIMP TavloraCom::ChooseFilesForSlideshow() { return NS_ERROR_NOT_IMPLEMENTED; }

// The parameters are unnamed because none is read, so null pointers get the same answer as valid
// ones.
NS_IMETHODIMP TavloraCom::TagImage(const char*, PRInt32, PRInt32, nsISupports*, nsISupports*,
                                   nsISupports*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::TransloadImage(const char*, nsISupports*, nsISupports*,
                                         nsISupports*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::PostImageToBlog(const char*, nsISupports*, nsISupports*,
                                          nsISupports*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::UploadPageImages(nsISupports*, nsISupports*, nsISupports*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

// Neither the array nor the count is examined, and the drop wait's timer and paths stay as they
// are.
NS_IMETHODIMP TavloraCom::CreateSlideshowFromFiles(const PRUnichar**, PRUint32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
