// Makes thumbnails with ImageMagick, run as a separate program.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "image_format.h"

namespace tavlora {

class Thumbnailer {
 public:
  Thumbnailer(std::string program, int size, bool of_small = true)
      : program_(std::move(program)), size_(size), of_small_(of_small) {}

  // Writes a thumbnail of `source` (whose bytes have the given format)
  // whose longer side is the configured size. Returns the thumbnail's
  // format, or nullopt when the program failed or made no usable image.
  std::optional<ImageFormat> Make(const std::string& source, const ImageFormat& format,
                                  const std::string& target) const;

  int size() const { return size_; }
  // Whether a picture of that many pixels gets a thumbnail.
  bool Wants(int width, int height) const { return of_small_ || std::max(width, height) > size_; }

 private:
  std::string program_;
  int size_;
  bool of_small_;
};

}  // namespace tavlora
