// Opens an HTML page as a page of the reference host, from a local file or
// from an address on this machine: its text areas and its images in document
// order, each image with its absolute src and the picture it shows, read
// from the file it names or fetched through the host's network stack. Only
// fetches that stay on this machine are made: an address on 127.0.0.1, or
// any address while the host's proxy is there. As a browser does, a page
// fetched from an address shows no pictures of the computer's files.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/dom/HtmlDocument.h"
#include "platform/ComPtr.h"

struct HtmlPageLoad {
  // Null when the page cannot be read.
  ComPtr<HtmlDocument> page;
  // Why the page could not be read.
  std::string error;
  // One line for each image that shows no picture, saying why
  // ("image 2 (http://x/a.png): not fetched, ...").
  std::vector<std::string> warnings;
};

// The page in aPlace (UTF-8 text; a UTF-8 byte order mark is skipped): a
// path, and the page's address is its file URL, or an http address that
// stays on this machine (see FetchStaysLocal), which is the page's address.
// Runs on the host's thread with the host started when the page or its
// images must be fetched.
HtmlPageLoad LoadHtmlPage(const std::wstring& aPlace);

// Whether aPlace is an http or https address rather than a path.
bool IsPageAddress(const std::wstring& aPlace);

// Whether a request for aUrl reaches 127.0.0.1: its host is 127.0.0.1 or
// localhost, or the host's proxy preference names one of them.
bool FetchStaysLocal(const std::wstring& aUrl);
