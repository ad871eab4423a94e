// The toolbar's Upload command: the Open dialog with its resize panel, then
// an upload run of the chosen files.
#include "shell/TavloraCom.h"

// Not built yet.
NS_IMETHODIMP TavloraCom::ChooseAndUploadFiles() { return NS_ERROR_NOT_IMPLEMENTED; }
