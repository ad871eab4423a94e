// Reading the service's answer to an upload into an upload item record.
#pragma once

#include "formats/ImageInfo.h"
#include "platform/nsIInputStream.h"

// Parses the XML answer on aStream. False, with aInfo unchanged, when it is
// not a document; otherwise fills imageLink, adLink, donePage, thumbLink
// (only when thumb_exists is exactly "yes") and shortLink, and returns true,
// also when image_link is missing (the caller checks imageLink).
bool ReadUploadAnswer(CImageInfo& aInfo, nsIInputStream* aStream);
