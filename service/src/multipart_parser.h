// Parser of multipart/form-data bodies as the toolbar module writes them:
// "Content-type: multipart/form-data, boundary=B" (a comma, not a semicolon,
// before boundary=), parts separated by CRLF "--" B, binary file contents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlora {

struct FormPart {
  std::string name;
  // Present when the part's Content-Disposition has a filename parameter.
  std::optional<std::string> filename;
  // The part's Content-Type header, empty when the part has none.
  std::string content_type;
  std::string data;
};

struct MultipartResult {
  bool ok = false;
  std::string error;  // why the body was refused, when !ok
  std::vector<FormPart> parts;
};

// The boundary of a multipart/form-data content type; accepts "," or ";"
// before boundary=, a quoted or plain value. nullopt when the type is not
// multipart/form-data or names no usable boundary.
std::optional<std::string> BoundaryFromContentType(std::string_view content_type);

// Splits a body into its parts. The body must hold the closing delimiter
// "--" B "--"; a preamble before the first delimiter (such as a leading
// CRLF) and an epilogue after the last one are ignored.
MultipartResult ParseMultipart(std::string_view body, std::string_view boundary);

}  // namespace tavlora
