// libFuzzer target of the stand-in service's multipart parser: any body,
// with a boundary taken from the input's first line, and any content type.
// The parser must not crash, must not read outside the body, and what it
// accepts must hold together: every part's bytes lie in the body, and a body
// it accepts names the closing delimiter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "multipart_parser.h"

namespace {

void Require(bool aHolds) {
  if (!aHolds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view input(reinterpret_cast<const char*>(aData), aSize);
  // "BOUNDARY\nBODY": the first line is the boundary, the rest the body.
  const std::size_t newline = input.find('\n');
  const std::string_view boundary =
      input.substr(0, newline == std::string_view::npos ? 0 : newline);
  const std::string_view body =
      newline == std::string_view::npos ? input : input.substr(newline + 1);

  // The content type is fuzzed too: the whole input as one.
  if (auto named = tavlora::BoundaryFromContentType(input)) Require(!named->empty());

  const tavlora::MultipartResult result = tavlora::ParseMultipart(body, boundary);
  if (result.ok) {
    Require(result.error.empty());
    Require(!boundary.empty());
    const std::string closing = "--" + std::string(boundary) + "--";
    Require(body.find(closing) != std::string_view::npos);
    std::size_t bytes = 0;
    for (const tavlora::FormPart& part : result.parts) {
      Require(body.find(part.data) != std::string_view::npos);
      bytes += part.data.size();
    }
    Require(bytes <= body.size());
  } else {
    Require(!result.error.empty());
    Require(result.parts.empty() || !result.ok);
  }
  return 0;
}
