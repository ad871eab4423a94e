/*
 * Checks how a content type yields its multipart boundary and how a body is split into named
 * parts. Well-formed bodies come from ModuleForm, whose body and boundary go straight to
 * ParseMultipart, so builder and parser are tested against each other. Malformed bodies are
 * written out by hand around a fixed boundary. The result's ok flag is asserted before parts are
 * indexed, and a refusal has to carry an error text. A final loop mutates a good body at random to
 * look for inputs that break this contract.
 */
#include <gtest/gtest.h>

#include "multipart_parser.h"
#include "test_support.h"

namespace tavlora {
namespace {

using test::ModuleForm;

// Comma and semicolon both have to work as separator, in any letter case and with or without a
// space. An empty value counts as no boundary, and a near miss such as multipart/form-dataX must
// not pass as a prefix match.
TEST(Boundary, TakenFromTheModuleLayoutAndCommonLayouts) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"multipart/form-data, boundary=B-O-U-N-D-A-R-Y12345", "B-O-U-N-D-A-R-Y12345"},
      {"multipart/form-data; boundary=abc", "abc"},
      {"Multipart/Form-Data;boundary=\"quoted; value\"", "quoted; value"},
      {"multipart/form-data; charset=x; boundary=zz", "zz"},
      {"multipart/form-data, boundary=", std::nullopt},
      {"multipart/form-data", std::nullopt},
      {"multipart/form-data, boundar=abc", std::nullopt},
      {"multipart/mixed; boundary=abc", std::nullopt},
      {"text/plain; boundary=abc", std::nullopt},
      {"multipart/form-dataX; boundary=abc", std::nullopt},
  };
  for (const auto& [type, expected] : cases) {
    EXPECT_EQ(BoundaryFromContentType(type), expected) << type;
  }
}

TEST(Multipart, ParsesTheModuleBodyPartByPart) {
  ModuleForm form;
  form.AddField("toolbar", "FFTavloraToolbar-1.0.0.20").AddField("xml", "yes").AddField("empty", "");
  // The explicit length 6 keeps the NUL and the CR LF after it; built from the bare literal, the
  // string would stop after three bytes. The trailing CR LF is content and must survive next to
  // the CR LF that belongs to the delimiter.
  form.AddFile("fileupload", "a.jpg", "image/jpeg", std::string("\xFF\xD8\xFF\0\r\n", 6));
  // With an empty filename the form writes no filename, so the parsed part must hold nullopt
  // there, not an empty string.
  form.AddFile("nofile", "", "", "raw");
  MultipartResult r = ParseMultipart(form.body(), form.boundary());
  ASSERT_TRUE(r.ok) << r.error;
  // Fatal on purpose: the lines below index the parts and would read past the vector if one were
  // missing.
  ASSERT_EQ(r.parts.size(), 5u);
  EXPECT_EQ(r.parts[0].name, "toolbar");
  EXPECT_EQ(r.parts[0].data, "FFTavloraToolbar-1.0.0.20");
  EXPECT_FALSE(r.parts[0].filename.has_value());
  EXPECT_EQ(r.parts[1].data, "yes");
  EXPECT_EQ(r.parts[2].name, "empty");
  EXPECT_EQ(r.parts[2].data, "");
  EXPECT_EQ(r.parts[3].filename, "a.jpg");
  EXPECT_EQ(r.parts[3].content_type, "image/jpeg");
  EXPECT_EQ(r.parts[3].data, std::string("\xFF\xD8\xFF\0\r\n", 6));
  EXPECT_EQ(r.parts[4].name, "nofile");
  EXPECT_FALSE(r.parts[4].filename.has_value());
  EXPECT_EQ(r.parts[4].data, "raw");
}

TEST(Multipart, EmptyFormIsTheClosingDelimiterAlone) {
  // With no part added the body is just the two dashes, the boundary, two dashes and CR LF.
  ModuleForm form;
  MultipartResult r = ParseMultipart(form.body(), form.boundary());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.parts.empty());
}

TEST(Multipart, BinaryContentWithBoundaryLookalikesStaysWhole) {
  ModuleForm form;
  const std::string b = form.boundary();
  // Each content comes close to a delimiter without being one. The first is the subtle one: the
  // blank line that ends the headers puts CR LF right before it, so a delimiter search that began
  // inside the headers would cut the part at length zero.
  const std::vector<std::string> contents = {
      "--" + b + "--\r\n",                     // at the start, not after CRLF
      "x--" + b + "\r\nContent-Disposition: form-data; name=\"evil\"\r\n\r\n",
      "\r\n--" + b + "X\r\n",                  // a longer token, not the boundary
      "\r\n--" + b.substr(0, b.size() - 1) + "\r\n",  // a shorter one
      std::string("\0\0\r\n\r\n--\r\n", 10),
      "\r\n",
      "\r\n-" + b,
  };
  for (const auto& content : contents) {
    // The form must reuse b, because the lookalikes above were built from it and a default form
    // would pick a new boundary.
    ModuleForm f(b);
    // The field after the file shows that parsing resumes at the real delimiter and does not stop
    // or drift inside the content.
    f.AddField("xml", "yes").AddFile("fileupload", "x.bin", "application/octet-stream", content).AddField("after", "1");
    MultipartResult r = ParseMultipart(f.body(), b);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.parts.size(), 3u);
    EXPECT_EQ(r.parts[1].data, content);
    EXPECT_EQ(r.parts[2].name, "after");
  }
}

TEST(Multipart, AcceptsPreambleAndClosingWithoutFinalCrlf) {
  ModuleForm form;
  form.AddField("xml", "yes");
  std::string body = form.body();
  // A page post carries CR LF in front of the body.
  MultipartResult with_preamble = ParseMultipart("\r\n" + body, form.boundary());
  ASSERT_TRUE(with_preamble.ok) << with_preamble.error;
  ASSERT_EQ(with_preamble.parts.size(), 1u);
  EXPECT_EQ(with_preamble.parts[0].data, "yes");
  // Dropping two bytes removes only the last CR LF; the closing dashes stay, so the body still
  // counts as complete.
  MultipartResult cut = ParseMultipart(body.substr(0, body.size() - 2), form.boundary());
  ASSERT_TRUE(cut.ok) << cut.error;
  EXPECT_EQ(cut.parts.size(), 1u);
}

TEST(Multipart, RefusesMalformedBodies) {
  const std::string b = "BND";
  // Every body breaks one rule, and the first member names it in a failure message. In the
  // "headers without end" case the closing delimiter follows a header line directly, so no blank
  // line ever ends the headers.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no delimiter at all", "just text"},
      {"no closing delimiter", "--BND\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue\r\n"},
      {"cut inside a part", "--BND\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nval"},
      {"headers without end", "--BND\r\nContent-Disposition: form-data; name=\"a\"\r\n--BND--\r\n"},
      {"no disposition", "--BND\r\nContent-Type: text/plain\r\n\r\nv\r\n--BND--\r\n"},
      {"no headers", "--BND\r\n\r\nv\r\n--BND--\r\n"},
      {"no name", "--BND\r\nContent-Disposition: form-data; filename=\"x\"\r\n\r\nv\r\n--BND--\r\n"},
      {"not form-data", "--BND\r\nContent-Disposition: attachment; name=\"a\"\r\n\r\nv\r\n--BND--\r\n"},
      {"open quote", "--BND\r\nContent-Disposition: form-data; name=\"a\r\n\r\nv\r\n--BND--\r\n"},
      {"header without colon", "--BND\r\nContent-Disposition: form-data; name=\"a\"\r\nbroken\r\n\r\nv\r\n--BND--\r\n"},
      {"delimiter without line end", "--BNDxx"},
      {"empty body", ""},
  };
  for (const auto& [what, body] : cases) {
    MultipartResult r = ParseMultipart(body, b);
    EXPECT_FALSE(r.ok) << what;
    EXPECT_FALSE(r.error.empty()) << what;
  }
}

TEST(Multipart, SurvivesRandomBytes) {
  // The fixed seed gives the same 2000 bodies on each run, so a failure can be repeated.
  std::mt19937 random(7);
  ModuleForm form;
  form.AddField("xml", "yes").AddFile("fileupload", "a.bin", "x/y", "data");
  const std::string base = form.body();
  for (int round = 0; round < 2000; ++round) {
    std::string body = base;
    // One to six edits per round, each overwriting a byte, erasing up to eight, or inserting a
    // character that matters to the format: CR, LF, dash or quote.
    int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % body.size();
      switch (random() % 3) {
        case 0: body[at] = static_cast<char>(random()); break;
        // erase stops at the end of the string, so a count reaching past it is fine.
        case 1: body.erase(at, 1 + random() % 8); break;
        default: body.insert(at, 1, "\r\n-\""[random() % 4]);
      }
      // An emptied body would make the next random() % body.size() divide by zero.
      if (body.empty()) body = "x";
    }
    MultipartResult r = ParseMultipart(body, form.boundary());
    if (r.ok) {
      // The base form has two parts, so an accepted mutation may show at most one more.
      EXPECT_LE(r.parts.size(), 3u);
    } else {
      EXPECT_FALSE(r.error.empty());
    }
  }
}

}  // namespace
}  // namespace tavlora
