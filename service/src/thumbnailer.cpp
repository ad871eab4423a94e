#include "thumbnailer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "process.h"

namespace tavlora {
namespace {

// ImageMagick's name of the decoder for a sniffed format. Naming it keeps
// the program from guessing the format from the content (and from ever
// reading vector formats that could refer to other files or hosts).
std::string DecoderFor(const ImageFormat& format) {
  if (format.extension == "jpg") return "jpeg";
  if (format.extension == "tif") return "tiff";
  return format.extension;  // png, gif, bmp
}

}  // namespace

std::optional<ImageFormat> Thumbnailer::Make(const std::string& source, const ImageFormat& format,
                                             const std::string& target) const {
  // Pictures that may be transparent keep that in a PNG thumbnail.
  const bool png = format.extension == "png" || format.extension == "gif";
  const ImageFormat out = png ? ImageFormat{"image/png", "png"} : ImageFormat{"image/jpeg", "jpg"};
  const std::string geometry = std::to_string(size_) + "x" + std::to_string(size_);
  const std::vector<std::string> argv = {
      program_, DecoderFor(format) + ":" + source + "[0]", "-auto-orient", "-thumbnail", geometry, "-strip",
      (png ? "png:" : "jpeg:") + target,
  };
  ProcessResult run = RunProcess(argv, std::chrono::seconds(20));
  if (!run.started || run.timed_out || run.exit_code != 0) {
    std::remove(target.c_str());
    return std::nullopt;
  }
  std::ifstream in(target, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto made = SniffImage(bytes);
  auto pixels = ReadPixelSize(bytes);
  if (!made || made->mime != out.mime || !pixels || std::max(pixels->width, pixels->height) != size_) {
    std::remove(target.c_str());
    return std::nullopt;
  }
  return out;
}

}  // namespace tavlora
