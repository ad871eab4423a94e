/*
 * Builds a two-part form by hand, posts it with RawHttp and cuts the image link out of the XML
 * answer.
 */
#include "tests/support/ServiceUpload.h"

#include <fstream>
#include <iterator>

std::string UploadToService(const StandInService& aService, const std::wstring& aFile,
                            const std::string& aName) {
  std::ifstream file(aFile.c_str(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A missing file and an empty one look the same here, and nothing is sent for either.
  if (bytes.empty()) return std::string();
  const std::string boundary = "----ServiceUploadBoundary";
  // Each part starts with two dashes and the boundary, and two more dashes after the last boundary
  // end the form.
  std::string body = "--" + boundary +
                     "\r\nContent-Disposition: form-data; name=\"fileupload\"; filename=\"" +
                     aName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes +
                     "\r\n--" + boundary +
                     "\r\nContent-Disposition: form-data; name=\"xml\"\r\n\r\nyes\r\n--" +
                     boundary + "--\r\n";
  const std::wstring headers =
      L"Content-Type: multipart/form-data, boundary=" +
      std::wstring(boundary.begin(), boundary.end()) + L"\r\n";
  std::string answer;
  if (RawHttp(aService.port(), L"POST", L"/", body, headers, &answer) != 200) return std::string();
  const size_t start = answer.find("<image_link>");
  const size_t end = answer.find("</image_link>");
  if (start == std::string::npos || end == std::string::npos) return std::string();
  // 12 is the length of "<image_link>", so the link runs from just after the opening tag to the
  // closing one.
  return answer.substr(start + 12, end - start - 12);
}
