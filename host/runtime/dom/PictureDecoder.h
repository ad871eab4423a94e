// The pictures of a page's images: the bytes of an image file (PNG, JPEG,
// GIF, BMP, TIFF) decoded with GDI+ into the pixels the host's image
// elements show.
#pragma once

#include <string>

#include "host/runtime/dom/HtmlImageElement.h"

// False when the bytes are no picture GDI+ can read; aPicture is left alone then.
bool DecodePicture(const std::string& aBytes, ImagePixels& aPicture);
