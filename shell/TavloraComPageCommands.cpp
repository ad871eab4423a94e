// The page insertion commands of the toolbar service: history pastes and
// the uploads of dropped files.
#include "shell/TavloraCom.h"

// Not built yet.
NS_IMETHODIMP TavloraCom::PasteHistoryItem(nsISupports*, PRUint32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::UploadDroppedFiles(const PRUnichar**, PRUint32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}

NS_IMETHODIMP TavloraCom::UploadDroppedFilesToTextArea(const PRUnichar**, PRUint32,
                                                       nsISupports*) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
