// Recognises image files by their first bytes and reads their pixel size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlora {

struct ImageFormat {
  std::string mime;       // "image/jpeg", ...
  std::string extension;  // "jpg", ...
};

// JPEG, PNG, GIF, BMP or TIFF by signature; nullopt for anything else.
std::optional<ImageFormat> SniffImage(std::string_view bytes);

// The MIME type for a file name's extension (the toolbar's table), or empty.
std::string MimeForFileName(std::string_view name);

struct PixelSize {
  int width = 0;
  int height = 0;
};

// Width and height from a PNG, GIF, BMP, JPEG or TIFF header.
std::optional<PixelSize> ReadPixelSize(std::string_view bytes);

// Whether the bytes are an image the service can read: a known format whose
// header gives it a size.
bool IsReadableImage(std::string_view bytes);

}  // namespace tavlora
