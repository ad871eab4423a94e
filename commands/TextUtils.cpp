#include "commands/TextUtils.h"

#include <windows.h>

#include <cstring>

#include "formats/AnsiText.h"

namespace {

int HexDigit(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

bool IsAsciiLetter(char aChar) {
  return (aChar >= 'a' && aChar <= 'z') || (aChar >= 'A' && aChar <= 'Z');
}

bool IsScanSpace(char aChar) {
  return aChar == ' ' || (aChar >= '\t' && aChar <= '\r');
}

// Reads aText as a "%x" conversion of formatted input does: white space
// skipped, an optional sign, then hexadecimal digits. False when no digit.
bool ScanHex(const std::string& aText, int& aValue) {
  std::size_t pos = 0;
  while (pos < aText.size() && IsScanSpace(aText[pos])) ++pos;
  bool negative = false;
  if (pos < aText.size() && (aText[pos] == '+' || aText[pos] == '-')) {
    negative = aText[pos] == '-';
    ++pos;
  }
  int value = 0;
  bool any = false;
  for (; pos < aText.size(); ++pos) {
    const int digit = HexDigit(aText[pos]);
    // Stops without failing once a digit was read, so "4G" gives 4, while "G4" has no digit and
    // fails.
    if (digit < 0) break;
    // For "2f" the value goes from 2 to 2 * 16 + 15 = 47.
    value = value * 16 + digit;
    any = true;
  }
  if (!any) return false;
  aValue = negative ? -value : value;
  return true;
}

// Replaces each occurrence of aFrom that begins on a character boundary.
void ReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  std::size_t pos = MbFind(aText, aFrom, 0);
  while (pos != std::string::npos) {
    // The search resumes behind the inserted text, so aTo is not scanned again in this pass and
    // the loop ends even if aTo contains aFrom.
    aText.replace(pos, aFrom.size(), aTo);
    pos = MbFind(aText, aFrom, pos + aTo.size());
  }
}

// The host of an address "scheme://[user[:password]@]host[:port][/...]" in
// lower case, without a trailing "."; empty for a text without "scheme://".
std::string HostOfUrl(const std::string& aText) {
  // The scheme: a letter, then letters, digits, "+", "-" or ".", then "://".
  const std::size_t schemeEnd = aText.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0 || !IsAsciiLetter(aText[0])) return {};
  for (std::size_t i = 1; i < schemeEnd; ++i)
    if (!IsAsciiLetter(aText[i]) && !(aText[i] >= '0' && aText[i] <= '9') && aText[i] != '+' &&
        aText[i] != '-' && aText[i] != '.')
      return {};
  // The authority runs to the first "/", "?", "#" or back-slash (which
  // browsers read as "/"); a user name and password end at its last "@".
  const std::size_t start = schemeEnd + 3;
  std::size_t end = start;
  std::size_t hostStart = start;
  while (end < aText.size()) {
    const char c = aText[end];
    if (c == '/' || c == '?' || c == '#' || c == '\\') break;
    if (c == '@') hostStart = end + 1;
    end += IsDBCSLeadByteEx(ThreadAnsiCodePage(), static_cast<BYTE>(c)) && end + 1 < aText.size()
               ? 2
               : 1;
  }
  std::string host = aText.substr(hostStart, end - hostStart);
  // A port, digits only after the last ":" (an IPv6 address in brackets
  // keeps its colons and is never the service's).
  const std::size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']') == std::string::npos &&
      host.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    host.erase(colon);
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // "tavlora.test." names the same host as "tavlora.test".
  if (!host.empty() && host.back() == '.') host.pop_back();
  return host;
}

}  // namespace

std::string PercentDecode(std::string aText) {
  for (;;) {
    if (aText.empty()) break;
    const std::size_t percent = MbFind(aText, '%');
    if (percent == std::string::npos) break;
    // Two characters must follow the percent sign; in "ab%4" the sign is at 2 and 2 + 2 reaches
    // the size 4, so decoding stops.
    if (percent + 2 >= aText.size()) break;
    int value = 0;
    if (!ScanHex(aText.substr(percent + 1, 2), value)) break;
    // Keeps the low byte: the signed text "-1" becomes the byte 255.
    const char decoded = static_cast<char>(value & 0xFF);
    const std::string escape = aText.substr(percent, 3);
    // An escape of value 0 is removed instead of putting a zero byte into the text. Each pass
    // shortens the text by at least two bytes, so the outer loop ends.
    ReplaceAll(aText, escape, decoded ? std::string(1, decoded) : std::string());
  }
  return aText;
}

std::string MakeSafeFileName(std::string aText) {
  static const char kUnsafe[] = "$%-_@~!(){}^#&+=[]";
  // The zero byte is excluded because strchr also matches the terminator of kUnsafe.
  for (char& byte : aText)
    if (byte != '\0' && std::strchr(kUnsafe, byte)) byte = '_';
  return aText;
}

bool IsServiceUrl(const std::string& aText) {
  const std::string host = HostOfUrl(aText);
  const std::string domain = ServiceDomain;
  if (host.size() < domain.size()) return false;
  if (host.size() == domain.size()) return host == domain;
  // A subdomain: a name of its own, then "." and the domain.
  return host.size() > domain.size() + 1 &&
         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool IsServiceUrl(const std::wstring& aText) { return IsServiceUrl(WideToAnsi(aText)); }
