/*
 * Builds a multipart body that is complete after each added part. The constructor lays down the
 * closing delimiter; each part then turns that delimiter into an opening one, writes its headers
 * and content, and appends a new closing delimiter. The header text and the array copy both
 * reflect the body at the time of the call, so they belong after the last part.
 */
#include "formats/MultipartForm.h"

#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/AnsiText.h"
#include "formats/DiskFile.h"
#include "win/ScopedSafeArray.h"

namespace {

const char kCrlf[] = "\r\n";
// The two bytes of CRLF and the "--" that end the closing delimiter.
constexpr std::size_t kClosingTail = 4;

std::string MakeBoundary() {
  // rand first, the tick count second; the tick count is printed first.
  const unsigned random = static_cast<unsigned>(std::rand());
  const unsigned ticks = GetTickCount();
  // At most 15 characters of prefix, two numbers of 10 digits and the terminator: 36 bytes.
  char text[64];
  std::snprintf(text, sizeof(text), "B-O-U-N-D-A-R-Y%u%u", ticks, random);
  return text;
}

}  // namespace

CMultipartForm::CMultipartForm() : mBoundary(MakeBoundary()) {
  // Built here and not in the initializer list, because mBoundary is declared last and so is
  // initialized after the other members.
  mHeader = "Content-type: multipart/form-data, boundary=" + mBoundary + kCrlf +
            "Content-length: ";
  mClosing = "--" + mBoundary + "--" + kCrlf;
  mBody.Clear();
  mBody.Append(mClosing.data(), mClosing.size());
}

void CMultipartForm::BeginPart() {
  // Cutting 4 bytes turns "--B--" CRLF into "--B", and the CRLF added next makes it the opening
  // delimiter of the new part. This relies on the body ending with mClosing.
  mBody.Truncate(mBody.length() >= kClosingTail ? mBody.length() - kClosingTail : 0);
  mBody.AppendText(kCrlf);
}

CMultipartForm& CMultipartForm::AddField(const std::string& aName, const std::string& aValue) {
  BeginPart();
  mBody.AppendText("Content-Disposition: form-data; name=\"");
  mBody.Append(aName.data(), aName.size());
  mBody.AppendText("\"");
  mBody.AppendText("\r\n\r\n");
  mBody.Append(aValue.data(), aValue.size());
  mBody.AppendText(kCrlf);
  mBody.Append(mClosing.data(), mClosing.size());
  return *this;
}

CMultipartForm& CMultipartForm::AddFile(const std::string& aFieldName, CDiskFile& aFile,
                                        const char* aContentType) {
  const std::string& path = aFile.path();
  // Searched by character, so a trail byte equal to a backslash does not split the file name.
  const std::size_t slash = MbFindLast(path, '\\');
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);

  BeginPart();
  mBody.AppendText("Content-Disposition: form-data; name=\"");
  mBody.Append(aFieldName.data(), aFieldName.size());
  mBody.AppendText("\"");
  // A path that is empty or ends in a backslash gives a part without file name and type lines;
  // aContentType is then unused.
  if (!fileName.empty()) {
    mBody.AppendText("; filename=\"");
    mBody.Append(fileName.data(), fileName.size());
    mBody.AppendText("\"\r\n");
    mBody.AppendText("Content-Type: ");
    mBody.AppendText(aContentType ? aContentType : "application/octet-stream");
    mBody.AppendText(kCrlf);
    mBody.AppendText("Content-Transfer-Encoding: binary");
  }
  // Ends the last header line, whichever branch wrote it, and adds the blank line before the
  // content.
  mBody.AppendText("\r\n\r\n");
  // A failed read leaves the length unchanged, so the lines below still close the part properly.
  mBody.AppendFile(aFile);
  mBody.AppendText(kCrlf);
  mBody.Append(mClosing.data(), mClosing.size());
  return *this;
}

std::string CMultipartForm::GetHeaderText() const {
  char length[32];
  std::snprintf(length, sizeof(length), "%lu", static_cast<unsigned long>(mBody.length()));
  return mHeader + length + kCrlf;
}

HRESULT CMultipartForm::GetBodyArray(VARIANT* aBody) const {
  if (!aBody) return E_POINTER;
  win::ScopedSafeArray array(SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(mBody.length())));
  if (!array) return E_OUTOFMEMORY;
  win::ScopedSafeArrayLock data(array.Get());
  if (FAILED(data.Result())) return data.Result();
  if (mBody.length()) std::memcpy(data.Data(), mBody.data(), mBody.length());
  // Unlocked before the hand-over, as a locked array cannot be destroyed by its receiver.
  const HRESULT result = data.Unlock();
  if (FAILED(result)) return result;
  V_VT(aBody) = VT_ARRAY | VT_UI1;
  V_ARRAY(aBody) = array.Take();
  return result;
}
