// A multipart/form-data request body built in memory. The body is complete
// after every operation: it ends with the closing delimiter and each new part
// is put in front of it.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "formats/ByteBuffer.h"

class CDiskFile;

class CMultipartForm {
 public:
  // Picks the boundary ("B-O-U-N-D-A-R-Y", the tick count, then the next
  // value of the run-time library's rand) and starts with the closing
  // delimiter alone.
  CMultipartForm();
  CMultipartForm(const CMultipartForm&) = delete;
  CMultipartForm& operator=(const CMultipartForm&) = delete;

  // A text field part; names and values are copied byte for byte.
  CMultipartForm& AddField(const std::string& aName, const std::string& aValue);
  // A file part with the whole content of aFile, named by the text of its
  // path after the last backslash. aContentType null: application/octet-stream.
  // A file that cannot be positioned or read gives the part without content;
  // aFile.bytesLastRead() then tells how much was read.
  CMultipartForm& AddFile(const std::string& aFieldName, CDiskFile& aFile,
                          const char* aContentType);

  // "Content-type: multipart/form-data, boundary=" B CRLF "Content-length: "
  // followed by the body's length now and CRLF.
  std::string GetHeaderText() const;
  // Fills aBody (whose old content is not freed) with a copy of the body as
  // a VT_ARRAY | VT_UI1 array with lower bound 0. On failure aBody is left
  // as it was.
  HRESULT GetBodyArray(VARIANT* aBody) const;

  const std::string& boundary() const { return mBoundary; }
  const CByteBuffer& body() const { return mBody; }

 private:
  // Opens the space for a part: cuts "--" CRLF off the closing delimiter and
  // starts the next line.
  void BeginPart();

  std::string mHeader;
  CByteBuffer mBody;
  std::string mClosing;
  std::string mBoundary;
};
