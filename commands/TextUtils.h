// Text utilities of the commands: percent escapes, file names made from image
// addresses, and telling the service's own addresses from foreign ones by
// their host.
// Narrow texts are in the thread's ANSI code page; searches are multibyte
// aware except in MakeSafeFileName.
#pragma once

#include <string>

#include "ServiceConfig.h"

// The service's domain name, in lower case.
inline constexpr const char ServiceDomain[] = TAVLORA_SERVICE_DOMAIN;

// Undoes "%" escapes of two characters, pass after pass (see the .cpp); an
// escape that cannot be read stops the decoding there.
std::string PercentDecode(std::string aText);
// Every byte of "$%-_@~!(){}^#&+=[]" becomes "_"; the length never changes.
std::string MakeSafeFileName(std::string aText);
// True when the address's host is ServiceDomain or one of its subdomains
// ("http://img3.tavlora.test/i/..."); the path, query, user name and port
// play no part.
bool IsServiceUrl(const std::string& aText);
bool IsServiceUrl(const std::wstring& aText);
