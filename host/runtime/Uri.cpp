/*
 * Splits a URL into scheme, host, port and path by plain text search. Create and SetSpec both go
 * through Parse, which works on local variables and stores them at the end, so a refused URL
 * leaves the object as it was.
 */
#include "host/runtime/Uri.h"

#include <cctype>
#include <new>

#include "platform/ComPtr.h"

nsresult Uri::Create(const std::string& aSpec, nsIURI** aResult) {
  if (!aResult) return NS_ERROR_NULL_POINTER;
  *aResult = nullptr;
  ComPtr<Uri> uri(new (std::nothrow) Uri());
  if (!uri) return NS_ERROR_OUT_OF_MEMORY;
  if (!uri->Parse(aSpec)) return NS_ERROR_MALFORMED_URI;
  *aResult = uri.Take();
  return NS_OK;
}

NS_IMETHODIMP Uri::SetSpec(const nsACString& aSpec) {
  return Parse(aSpec.Str()) ? NS_OK : NS_ERROR_MALFORMED_URI;
}

NS_IMETHODIMP Uri::GetPort(PRInt32* aPort) {
  if (!aPort) return NS_ERROR_NULL_POINTER;
  *aPort = mPort;
  return NS_OK;
}

bool Uri::Parse(const std::string& aSpec) {
  size_t colon = aSpec.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(aSpec[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  std::string scheme = aSpec.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  std::string host, path;
  PRInt32 port = -1;
  std::string rest = aSpec.substr(colon + 1);
  if (rest.compare(0, 2, "//") == 0) {
    // Starts at 2 to step over the slashes that open the authority.
    size_t authorityEnd = rest.find_first_of("/?#", 2);
    std::string authority = rest.substr(2, authorityEnd == std::string::npos
                                               ? std::string::npos
                                               : authorityEnd - 2);
    // The last '@' ends the user part, which is dropped from the host and stays only in mSpec.
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && authority.find(']') == std::string::npos) {
      std::string digits = authority.substr(portColon + 1);
      authority = authority.substr(0, portColon);
      // A colon with nothing after it is accepted and leaves the port at -1.
      if (!digits.empty()) {
        for (char c : digits)
          if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        port = std::stoi(digits);
      }
    }
    host = authority;
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An authority with nothing behind it gets the path "/"; the next line puts a slash before a
    // bare query or fragment.
    path = authorityEnd == std::string::npos ? "/" : rest.substr(authorityEnd);
    if (!path.empty() && path[0] != '/') path = "/" + path;
  } else {
    // Without "//" there is no host, and what follows the colon is the path: "about:blank" gives
    // "blank".
    path = rest;
  }
  mSpec = aSpec;
  mScheme = scheme;
  mHost = host;
  mPort = port;
  mPath = path;
  return true;
}
