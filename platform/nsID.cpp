/*
 * Converts identifiers between text and their 16 bytes. Parse moves one cursor through the text
 * with ReadHex and Expect, which advance it past what they accept, and ToProvidedString prints the
 * fields back in the same grouping.
 */
#include "platform/nsID.h"

#include <cstdio>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads aDigits hex digits from aText into aValue; false on a non-hex char.
bool ReadHex(const char*& aText, int aDigits, PRUint32& aValue) {
  aValue = 0;
  for (int i = 0; i < aDigits; ++i) {
    int v = HexValue(*aText);
    if (v < 0) return false;
    // Each digit shifts the earlier ones up by 4 bits: "1f" gives 1, then 1 * 16 + 15 = 31.
    aValue = (aValue << 4) | static_cast<PRUint32>(v);
    ++aText;
  }
  return true;
}

bool Expect(const char*& aText, char aChar) {
  if (*aText != aChar) return false;
  ++aText;
  return true;
}

}  // namespace

bool nsID::Parse(const char* aText) {
  if (!aText) return false;
  bool braced = *aText == '{';
  if (braced) ++aText;
  PRUint32 v;
  if (!ReadHex(aText, 8, v)) return false;
  // Fields are stored as they are read, so a failed Parse can leave the ID partly changed.
  m0 = v;
  if (!Expect(aText, '-') || !ReadHex(aText, 4, v)) return false;
  m1 = static_cast<PRUint16>(v);
  if (!Expect(aText, '-') || !ReadHex(aText, 4, v)) return false;
  m2 = static_cast<PRUint16>(v);
  if (!Expect(aText, '-')) return false;
  for (int i = 0; i < 8; ++i) {
    if (i == 2 && !Expect(aText, '-')) return false;
    if (!ReadHex(aText, 2, v)) return false;
    m3[i] = static_cast<PRUint8>(v);
  }
  if (braced && !Expect(aText, '}')) return false;
  // Trailing text, including a closing brace without an opening one, is rejected.
  return *aText == '\0';
}

void nsID::ToProvidedString(char (&aBuffer)[39]) const {
  // The 38 characters and the terminator exactly fill the 39 bytes.
  std::snprintf(aBuffer, sizeof(aBuffer),
                "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                static_cast<unsigned>(m0), m1, m2, m3[0], m3[1], m3[2], m3[3],
                m3[4], m3[5], m3[6], m3[7]);
}
