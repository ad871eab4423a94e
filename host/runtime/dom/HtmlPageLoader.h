// Opens a local HTML file as a page of the reference host: its text areas
// and its images in document order, each image with its absolute src and the
// picture it shows, read from the file it names or fetched through the
// host's network stack. Only fetches that stay on this machine are made:
// an address on 127.0.0.1, or any address while the host's proxy is there.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/dom/HtmlDocument.h"
#include "platform/ComPtr.h"

struct HtmlPageLoad {
  // Null when the file cannot be read.
  ComPtr<HtmlDocument> page;
  // Why the file could not be read.
  std::string error;
  // One line for each image that shows no picture, saying why
  // ("image 2 (http://x/a.png): not fetched, ...").
  std::vector<std::string> warnings;
};

// The page in aPath (UTF-8 text; a UTF-8 byte order mark is skipped), whose
// address is its file URL. Runs on the host's thread with the host started
// when images must be fetched.
HtmlPageLoad LoadHtmlPage(const std::wstring& aPath);

// Whether a request for aUrl reaches 127.0.0.1: its host is 127.0.0.1 or
// localhost, or the host's proxy preference names one of them.
bool FetchStaysLocal(const std::wstring& aUrl);
