// The commands on images shown in a page: tag, transload or blog one image,
// or upload a choice of a page's images.
#include "shell/TavloraCom.h"

// Not built yet: each command answers NS_ERROR_NOT_IMPLEMENTED until it is.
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
