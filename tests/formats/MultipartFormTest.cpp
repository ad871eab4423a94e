// Multipart bodies byte for byte: the boundary rule, field and file parts,
// the header text, the byte array, and files that cannot be read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "formats/MultipartForm.h"
#include "tests/support/TestHost.h"
#include "win/ScopedHandle.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"

namespace {

// Builds multipart forms and compares their bytes with bodies spelled out around the form's own
// boundary, which differs from run to run. A new form already ends in its closing delimiter and
// each added part goes in front of it, so the body is complete after every call. File content
// comes through a CDiskFile that the test opens beforehand; if it cannot be read, the part is
// still added, without content, and bytesLastRead is 0. The header text reports the length at the
// moment it is asked for, so it belongs after the last part.
const std::string kPrefix = "B-O-U-N-D-A-R-Y";

// The length is passed explicitly because a body may hold zero bytes, at which a C string would
// end.
std::string BodyOf(const CMultipartForm& aForm) {
  return std::string(reinterpret_cast<const char*>(aForm.body().data()), aForm.body().length());
}

// The boundary as the header text names it.
std::string BoundaryFromHeader(const std::string& aHeader) {
  const std::string start = "Content-type: multipart/form-data, boundary=";
  // Any other start gives an empty string, which cannot equal a real boundary, so the caller's
  // comparison fails.
  if (aHeader.compare(0, start.size(), start) != 0) return std::string();
  const std::size_t end = aHeader.find("\r\n");
  return aHeader.substr(start.size(), end - start.size());
}

// Returns the ANSI path that CDiskFile takes. A failed create or write is not reported here; it
// shows when the caller opens the file or compares its content. The file is opened with share mode
// 0, so callers can open it only because the handle is closed on return.
std::string WriteTestFile(const std::wstring& aPath, const std::string& aBytes) {
  win::ScopedHandle file(
      CreateFileW(aPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  if (file.IsValid())
    WriteFile(file.Get(), aBytes.data(), static_cast<DWORD>(aBytes.size()), &written, nullptr);
  return WideToAnsi(aPath);
}

TEST(MultipartFormTest, BoundaryIsTickCountThenTheNextRandValue) {
  // Seeding twice with one number makes rand repeat itself, so the two values drawn here are those
  // the two constructors draw after the second srand. Another rand call in between would shift the
  // sequence.
  std::srand(4242);
  const unsigned expectedRandom = static_cast<unsigned>(std::rand());
  const unsigned nextRandom = static_cast<unsigned>(std::rand());
  std::srand(4242);
  const DWORD before = GetTickCount();
  CMultipartForm first;
  CMultipartForm second;
  const DWORD after = GetTickCount();

  bool matched = false;
  // The exact tick is unknown but lies between the two readings around the constructors, so each
  // value in that range is tried.
  for (DWORD tick = before; tick <= after && !matched; ++tick)
    matched = first.boundary() == kPrefix + std::to_string(tick) + std::to_string(expectedRandom);
  EXPECT_TRUE(matched) << first.boundary() << " ticks " << before << ".." << after
                       << " rand " << expectedRandom;
  // The second form takes the next value of the sequence.
  const std::string suffix = std::to_string(nextRandom);
  // The second form's tick is not pinned, so just the tail of its boundary is compared. The size
  // check comes first because the subtraction below would wrap on a shorter boundary.
  ASSERT_GE(second.boundary().size(), suffix.size());
  EXPECT_EQ(suffix, second.boundary().substr(second.boundary().size() - suffix.size()))
      << second.boundary();
  EXPECT_EQ(first.boundary(), BoundaryFromHeader(first.GetHeaderText()));
}

TEST(MultipartFormTest, NewFormIsTheClosingDelimiterAlone) {
  CMultipartForm form;
  const std::string& b = form.boundary();
  // The delimiter adds two dashes before the boundary, two after it and a line break, so an empty
  // form with a boundary of n characters has a Content-length of n + 6.
  const std::string body = "--" + b + "--\r\n";
  EXPECT_EQ(body, BodyOf(form));
  EXPECT_EQ("Content-type: multipart/form-data, boundary=" + b + "\r\nContent-length: " +
                std::to_string(body.size()) + "\r\n",
            form.GetHeaderText());
}

// The file content has a line break followed by two dashes, the way a delimiter begins, and must
// still go in unchanged. The part names the file a.jpg although it was opened by its full path.
TEST(MultipartFormTest, ExampleBodyWithFieldAndFileIsByteExact) {
  TempFolder folder;
  // Content with a zero byte, a CRLF and a high byte, so nothing is cut or converted.
  const std::string content("\xFF\xD8\x00\r\n--jpeg--\x7F", 12);
  const std::string path = WriteTestFile(folder.File(L"a.jpg"), content);
  CDiskFile file;
  ASSERT_TRUE(file.OpenForReading(path)) << path;

  CMultipartForm form;
  form.AddField("xml", "yes").AddFile("fileupload", file, "image/jpeg");
  const std::string& b = form.boundary();
  const std::string expected =
      "--" + b + "\r\n"
      "Content-Disposition: form-data; name=\"xml\"\r\n"
      "\r\n"
      "yes\r\n"
      "--" + b + "\r\n"
      "Content-Disposition: form-data; name=\"fileupload\"; filename=\"a.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n"
      "Content-Transfer-Encoding: binary\r\n"
      "\r\n" +
      content + "\r\n"
      "--" + b + "--\r\n";
  EXPECT_EQ(expected, BodyOf(form));
  // The count covers the file's content alone, without the part's headers.
  EXPECT_EQ(content.size(), file.bytesLastRead());
  EXPECT_EQ("Content-type: multipart/form-data, boundary=" + b + "\r\nContent-length: " +
                std::to_string(expected.size()) + "\r\n",
            form.GetHeaderText());
}

TEST(MultipartFormTest, EmptyNameAndEmptyValue) {
  CMultipartForm form;
  // Three line breaks in a row are expected: one ends the header line, one is the blank line and
  // one ends the empty value.
  form.AddField("", "");
  const std::string& b = form.boundary();
  EXPECT_EQ("--" + b + "\r\nContent-Disposition: form-data; name=\"\"\r\n\r\n\r\n--" + b +
                "--\r\n",
            BodyOf(form));
}

// A null contentType makes the form write application/octet-stream. An empty expectedHeaders means
// a part with neither file name, type nor encoding, as for the path that ends in a backslash and
// so has no file name.
struct FilePartCase {
  const char* path;
  const char* contentType;
  const char* expectedHeaders;  // between the name's closing quote and the blank line
};

// Files that do not exist: the part keeps its headers and has no content.
const FilePartCase kFilePartCases[] = {
    {"a.jpg", "image/jpeg",
     "; filename=\"a.jpg\"\r\nContent-Type: image/jpeg\r\nContent-Transfer-Encoding: binary"},
    {"C:\\no such dir\\b.png", nullptr,
     "; filename=\"b.png\"\r\nContent-Type: application/octet-stream\r\n"
     "Content-Transfer-Encoding: binary"},
    {"C:/forward/slashes.gif", "image/gif",
     "; filename=\"C:/forward/slashes.gif\"\r\nContent-Type: image/gif\r\n"
     "Content-Transfer-Encoding: binary"},
    {"C:\\no such dir\\", "image/jpeg", ""},
};

// A backslash separates the name from its folder, so C:\no such dir\b.png is sent as b.png, while
// a path with forward slashes is sent whole.
TEST(MultipartFormTest, FilePartHeadersFollowTheFileName) {
  for (const FilePartCase& row : kFilePartCases) {
    SCOPED_TRACE(row.path);
    CDiskFile file;
    // The open has to fail, yet the object keeps the path, from which the form takes the file
    // name. The relative a.jpg therefore must not exist in the working directory.
    EXPECT_FALSE(file.OpenForReading(row.path));
    CMultipartForm form;
    form.AddFile("f", file, row.contentType);
    const std::string& b = form.boundary();
    EXPECT_EQ("--" + b + "\r\nContent-Disposition: form-data; name=\"f\"" +
                  row.expectedHeaders + "\r\n\r\n\r\n--" + b + "--\r\n",
              BodyOf(form));
    EXPECT_EQ(0u, file.bytesLastRead());
  }
}

// The form reads a file through the handle its caller opened: a file
// deleted after that check still gives its bytes.
TEST(MultipartFormTest, FileThatVanishedAfterItsCheckIsReadThroughItsHandle) {
  TempFolder folder;
  const std::string path = WriteTestFile(folder.File(L"gone.png"), "PNGDATA");
  CDiskFile file;
  // FILE_SHARE_DELETE lets DeleteFileA succeed while this handle is open; without it the delete
  // would end in a sharing violation.
  ASSERT_TRUE(file.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(DeleteFileA(path.c_str()));
  CMultipartForm form;
  form.AddFile("fileupload", file, "image/png");
  const std::string body = BodyOf(form);
  EXPECT_NE(std::string::npos,
            body.find("binary\r\n\r\nPNGDATA\r\n--" + form.boundary() + "--\r\n"))
      << body;
  EXPECT_EQ(7u, file.bytesLastRead());
  // The name may last until the last handle is closed, so the attributes are asked for only after
  // this.
  file.Close();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << "the file is gone";
}

// A handle that cannot be positioned or read gives the part's headers and
// no content.
TEST(MultipartFormTest, FileThatCannotBeReadGivesAnEmptyPart) {
  TempFolder folder;
  const std::string path = WriteTestFile(folder.File(L"locked.png"), "PNGDATA");
  struct Case {
    const char* name;
    DWORD access;
    bool closeFirst;
  } cases[] = {
      {"closed before the part", GENERIC_READ, true},
      {"opened without read access", GENERIC_WRITE, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    CDiskFile file;
    // Both rows open the file successfully, so the failure happens later, inside AddFile.
    ASSERT_TRUE(file.Open(path, row.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr));
    if (row.closeFirst) file.Close();
    CMultipartForm form;
    form.AddFile("fileupload", file, "image/png");
    const std::string body = BodyOf(form);
    EXPECT_NE(std::string::npos, body.find("binary\r\n\r\n\r\n--" + form.boundary() + "--\r\n"))
        << body;
    EXPECT_EQ(0u, file.bytesLastRead());
  }
}

TEST(MultipartFormTest, HeaderReportsTheLengthAtTheTimeOfAsking) {
  CMultipartForm form;
  const std::string before = form.GetHeaderText();
  form.AddField("name", "value");
  const std::string after = form.GetHeaderText();
  EXPECT_NE(before, after);
  EXPECT_EQ("Content-length: " + std::to_string(form.body().length()) + "\r\n",
            after.substr(after.find("Content-length: ")));
}

TEST(MultipartFormTest, BodyArrayIsAByteVectorFromZero) {
  CMultipartForm form;
  form.AddField("xml", "yes");
  win::ScopedVariant body;
  ASSERT_EQ(S_OK, form.GetBodyArray(body.Receive()));
  EXPECT_EQ(VT_ARRAY | VT_UI1, body.Type());
  SAFEARRAY* array = V_ARRAY(&body.Get());
  ASSERT_NE(nullptr, array);
  EXPECT_EQ(1u, SafeArrayGetDim(array));
  // Starting at -1 keeps a failed bounds call from passing as the expected 0.
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  EXPECT_EQ(0, lower);
  // The upper bound of a SAFEARRAY is inclusive: n bytes counted from 0 end at n - 1.
  EXPECT_EQ(static_cast<LONG>(form.body().length()) - 1, upper);
  win::ScopedSafeArrayLock data(array);
  ASSERT_EQ(S_OK, data.Result());
  EXPECT_EQ(BodyOf(form), std::string(data.DataAs<const char>(), form.body().length()));
}

TEST(MultipartFormTest, LargeFileIsReadOnceStraightIntoTheBody) {
  TempFolder folder;
  std::string content(3 * 1024 * 1024 + 17, '\0');
  // Multiplying by the odd number 7 runs through all 256 byte values before repeating, so a
  // shifted or lost block shows unless its size is a multiple of 256.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  const std::string path = WriteTestFile(folder.File(L"big.bmp"), content);
  CDiskFile file;
  ASSERT_TRUE(file.OpenForReading(path));
  CMultipartForm form;
  form.AddField("xml", "yes");
  // The counter adds up over the life of the body, so the difference isolates what AddFile moved.
  // A second copy of the content would add another 3145745 bytes, far above the 4096 allowed.
  const unsigned long long movedBefore = form.body().bytesMoved();
  form.AddFile("fileupload", file, "image/bmp");
  const unsigned long long moved = form.body().bytesMoved() - movedBefore;
  EXPECT_EQ(content.size(), file.bytesLastRead());
  // The content once, the small headers and one copy of the parts before it.
  EXPECT_LT(moved, content.size() + 4096) << moved;
  const std::string body = BodyOf(form);
  EXPECT_NE(std::string::npos, body.find("binary\r\n\r\n" + content + "\r\n--"));
}

TEST(MultipartFormTest, FileNameSearchDoesNotSplitADoubleByteCharacter) {
  const LCID previous = GetThreadLocale();
  // The locale belongs to the thread and outlives the test, so both the skip and the normal path
  // put the previous one back.
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT));
  if (ThreadAnsiCodePage() != 932) {
    SetThreadLocale(previous);
    GTEST_SKIP() << "the thread locale does not change the code page here";
  }
  // 0x95 0x5C is one character whose trail byte is a backslash.
  CDiskFile file;
  // The file does not exist and the result does not matter; the form needs just the path. A search
  // byte by byte would take 0x5C for the last backslash and send .jpg alone.
  file.OpenForReading("C:\\no such dir\\\x95\x5C.jpg");
  CMultipartForm form;
  form.AddFile("f", file, "image/jpeg");
  SetThreadLocale(previous);
  const std::string body = BodyOf(form);
  EXPECT_NE(std::string::npos, body.find("filename=\"\x95\x5C.jpg\"")) << body;
}

}  // namespace
