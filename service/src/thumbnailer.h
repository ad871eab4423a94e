// Makes thumbnails with ImageMagick, run as a separate program.
#pragma once

#include <optional>
#include <string>

#include "image_format.h"

namespace tavlora {

class Thumbnailer {
 public:
  Thumbnailer(std::string program, int size) : program_(std::move(program)), size_(size) {}

  // Writes a thumbnail of `source` (whose bytes have the given format)
  // whose longer side is the configured size. Returns the thumbnail's
  // format, or nullopt when the program failed or made no usable image.
  std::optional<ImageFormat> Make(const std::string& source, const ImageFormat& format,
                                  const std::string& target) const;

  int size() const { return size_; }

 private:
  std::string program_;
  int size_;
};

}  // namespace tavlora
