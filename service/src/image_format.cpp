/*
 * Recognises image types from their first bytes and reads the pixel size from the headers, without
 * decoding any picture data. ReadPixelSize first lets SniffImage choose the format and then reads
 * that format's fields through the byte-order helpers. Those helpers check no bounds, so each
 * reader has to prove the length beforehand. MimeForFileName stands apart and goes by the file
 * extension alone.
 */
#include "image_format.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace tavlora {
namespace {

// The casts to unsigned bytes keep values from 0x80 up from being sign-extended where char is
// signed. The bytes 01 2C give 300. The caller must make sure that at + 1 lies inside the data.
std::uint32_t Be16(std::string_view b, std::size_t at) {
  return (static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]);
}
std::uint32_t Be32(std::string_view b, std::size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
std::uint32_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}
// Signed, because a BMP height may be negative, which marks rows stored from top to bottom.
std::int32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::int32_t>(Le16(b, at) | (Le16(b, at + 2) << 16));
}

// Width and height from the first image file directory of a TIFF file: the
// tags ImageWidth (256) and ImageLength (257), each a SHORT or a LONG.
std::optional<PixelSize> TiffPixelSize(std::string_view b) {
  // Reading the first byte before the length check relies on SniffImage having matched a four-byte
  // TIFF signature.
  const bool little = b[0] == 'I';
  auto u16 = [&](std::size_t at) { return little ? Le16(b, at) : Be16(b, at); };
  auto u32 = [&](std::size_t at) {
    return little ? static_cast<std::uint32_t>(Le32(b, at)) : Be32(b, at);
  };
  if (b.size() < 8) return std::nullopt;
  const std::uint32_t directory = u32(4);
  // Comparing first and then subtracting avoids a wrap-around for an offset beyond the end.
  if (directory > b.size() || b.size() - directory < 2) return std::nullopt;
  const std::uint32_t entries = u16(directory);
  PixelSize size;
  for (std::uint32_t i = 0; i < entries; ++i) {
    // A directory is a two-byte entry count followed by entries of 12 bytes: tag, type, count and
    // value. With the directory at 8, the second entry starts at 8 + 2 + 12 = 22.
    const std::size_t at = directory + 2 + static_cast<std::size_t>(i) * 12;
    if (at + 12 > b.size()) return std::nullopt;
    const std::uint32_t tag = u16(at), type = u16(at + 2);
    if (tag != 256 && tag != 257) continue;
    std::uint32_t value = 0;
    // A SHORT fills the first two bytes of the value field in either byte order, so it is read as
    // 16 bits at the same place.
    if (type == 3) value = u16(at + 8);
    else if (type == 4) value = u32(at + 8);
    else return std::nullopt;
    (tag == 256 ? size.width : size.height) = static_cast<int>(value);
  }
  // Catches a missing tag, which leaves 0, and a LONG too large for int, which turns negative.
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}

}  // namespace

std::optional<ImageFormat> SniffImage(std::string_view b) {
  if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return ImageFormat{"image/jpeg", "jpg"};
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ImageFormat{"image/png", "png"};
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return ImageFormat{"image/gif", "gif"};
  // The minimum of 26 bytes is what lets ReadPixelSize read the BMP width at 18 and height at 22
  // without a check of its own.
  if (b.size() >= 26 && b.substr(0, 2) == "BM") return ImageFormat{"image/bmp", "bmp"};
  // The length is given because the signatures contain a zero byte, at which a plain string
  // literal would end.
  if (b.size() >= 4 && (b.substr(0, 4) == std::string_view("II*\0", 4) || b.substr(0, 4) == std::string_view("MM\0*", 4))) {
    return ImageFormat{"image/tiff", "tif"};
  }
  return std::nullopt;
}

std::string MimeForFileName(std::string_view name) {
  static const std::pair<const char*, const char*> kTable[] = {
      {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"jpe", "image/jpeg"},
      {"png", "image/png"},  {"gif", "image/gif"},   {"bmp", "image/bmp"},
      {"tif", "image/tiff"}, {"tiff", "image/tiff"}, {"swf", "application/x-shockwave-flash"},
  };
  // Only the part after the last dot counts, in any case: "a.b.JPG" gives image/jpeg. No dot or an
  // unknown extension gives an empty string.
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, mime] : kTable) {
    if (ext == e) return mime;
  }
  return {};
}

std::optional<PixelSize> ReadPixelSize(std::string_view b) {
  auto format = SniffImage(b);
  if (!format) return std::nullopt;
  if (format->extension == "png") {
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return PixelSize{static_cast<int>(Be32(b, 16)), static_cast<int>(Be32(b, 20))};
  }
  if (format->extension == "gif") {
    if (b.size() < 10) return std::nullopt;
    return PixelSize{static_cast<int>(Le16(b, 6)), static_cast<int>(Le16(b, 8))};
  }
  if (format->extension == "bmp") {
    return PixelSize{std::abs(Le32(b, 18)), std::abs(Le32(b, 22))};
  }
  if (format->extension == "tif") return TiffPixelSize(b);
  if (format->extension == "jpg") {
    // Starts behind the two-byte start marker and hops from segment to segment until a frame
    // header gives the size.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
      if (static_cast<std::uint8_t>(b[i]) != 0xFF) return std::nullopt;
      std::uint8_t marker = static_cast<std::uint8_t>(b[i + 1]);
      // Extra FF bytes may pad a marker, so step one byte and look again.
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      // These markers stand alone; the bytes after them are not a length.
      if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
        i += 2;
        continue;
      }
      std::uint32_t length = Be16(b, i + 2);
      // Frame headers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
      // coding conditions).
      bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        if (i + 9 > b.size()) return std::nullopt;
        // Height comes before width, after the marker, the length and one precision byte.
        return PixelSize{static_cast<int>(Be16(b, i + 7)), static_cast<int>(Be16(b, i + 5))};
      }
      // The length counts its own two bytes, so less than 2 is malformed. A segment of length 16
      // at offset 2 leads to offset 20.
      if (length < 2) return std::nullopt;
      i += 2 + length;
    }
  }
  return std::nullopt;
}

// ReadPixelSize can return 0, or a negative number for a PNG dimension above the int range; both
// are refused here. Only the header is judged, so a truncated picture can still pass.
bool IsReadableImage(std::string_view bytes) {
  auto size = ReadPixelSize(bytes);
  return size && size->width > 0 && size->height > 0;
}

}  // namespace tavlora
