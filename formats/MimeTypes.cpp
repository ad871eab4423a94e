/*
 * Finds a content type by taking the text after the last dot and comparing it with a fixed table,
 * row by row, until a match or the closing null row.
 */
#include "formats/MimeTypes.h"

#include "formats/AnsiText.h"

namespace {

struct MimeRow {
  const char* extension;
  const char* type;
};

// Searched in this order.
const MimeRow kMimeTable[] = {
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"swf", "application/x-shockwave-flash"},
    {nullptr, nullptr},
};

}  // namespace

const char* GetMimeTypeForFile(const std::string& aFileName) {
  const std::size_t dot = MbFindLast(aFileName, '.');
  if (dot == std::string::npos) return nullptr;
  // A name ending in a dot gives an empty extension, which equals no row and so ends in null.
  const std::string extension = aFileName.substr(dot + 1);
  for (const MimeRow* row = kMimeTable; row->extension; ++row)
    if (EqualsNoCase(extension, row->extension)) return row->type;
  return nullptr;
}
