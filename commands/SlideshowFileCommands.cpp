// The commands that make a slideshow of local image files: chosen in the
// Open dialog, or dropped on the toolbar.
#include "shell/TavloraCom.h"

// Not built yet: each command answers NS_ERROR_NOT_IMPLEMENTED until it is.
NS_IMETHODIMP TavloraCom::ChooseFilesForSlideshow() { return NS_ERROR_NOT_IMPLEMENTED; }

NS_IMETHODIMP TavloraCom::CreateSlideshowFromFiles(const PRUnichar**, PRUint32) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
