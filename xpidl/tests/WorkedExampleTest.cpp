// The requestor's interface laid out byte for byte: once as the platform's
// own compiler lays out its two-method form (the reference layout), and
// once as our IDL publishes it, with slots 5 and 6 as the attribute
// webNavigation.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TypelibLinker.h"
#include "XptWriter.h"

namespace {

// Bytes written as the layout tables write them: hex pairs, and names that
// stand for their characters and a NUL.
struct Piece {
  const char* hex;
  const char* name;
};

std::vector<uint8_t> Bytes(std::initializer_list<Piece> aPieces) {
  std::vector<uint8_t> bytes;
  for (const Piece& piece : aPieces) {
    if (piece.name) {
      bytes.insert(bytes.end(), piece.name, piece.name + std::char_traits<char>::length(piece.name) + 1);
      continue;
    }
    for (const char* c = piece.hex; *c; ++c) {
      if (*c == ' ') continue;
      bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(c, 2), nullptr, 16)));
      ++c;
    }
  }
  return bytes;
}

Piece H(const char* aHex) { return {aHex, nullptr}; }
Piece N(const char* aName) { return {nullptr, aName}; }

const char kMagic[] = "58 50 43 4F 4D 0A 54 79 70 65 4C 69 62 0D 0A 1A";
const char kSupportsIid[] = "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46";
const char kRequestorIid[] = "0D 94 70 57 21 F9 40 33 8F 66 A0 32 5E B4 88 D6";

std::vector<uint8_t> Compile(const std::string& aPath) {
  return xpidl::WriteXpt(xpidl::CompileIdlFiles({aPath}, {XPIDL_IDL_DIR}));
}

// Prints both as hex with the first difference's offset.
void ExpectSameBytes(const std::vector<uint8_t>& aExpected, const std::vector<uint8_t>& aActual) {
  size_t first = 0;
  while (first < aExpected.size() && first < aActual.size() && aExpected[first] == aActual[first]) ++first;
  EXPECT_EQ(aExpected, aActual) << "first difference at byte " << first << " (0x" << std::hex << first
                                << "); sizes " << std::dec << aExpected.size() << " and "
                                << aActual.size();
}

TEST(WorkedExampleTest, TwoMethodFormMatchesTheReferenceLayout) {
  TempFolder folder;
  const std::string path = folder.Write("nsIWebNavRequestor.idl", R"(
#include "nsISupports.idl"

interface nsIWebNavigation;

[scriptable, uuid(0d947057-21f9-4033-8f66-a0325eb488d6)]
interface nsIWebNavRequestor : nsISupports
{
  void loadPageWithPost(in wstring url, in nsISupports postData,
                        in nsISupports headers);
  void loadPage(in wstring url);
  nsIWebNavigation getWebNavigation();
  void setWebNavigation(in nsISupports webNavigation);
};
)");
  const std::vector<uint8_t> expected = Bytes({
      H(kMagic), H("01 02"), H("00 03"), H("00 00 01 1C"), H("00 00 00 22"), H("00 00 00 75"),
      H("80"),
      // The directory: nsIWebNavigation (zero IID), nsISupports, the requestor.
      H("00000000 00000000 00000000 00000000"), H("00 00 00 01"), H("00 00 00 00"), H("00 00 00 00"),
      H(kSupportsIid), H("00 00 00 12"), H("00 00 00 00"), H("00 00 00 00"),
      H(kRequestorIid), H("00 00 00 1E"), H("00 00 00 00"), H("00 00 00 31"),
      // The pool.
      N("nsIWebNavigation"), N("nsISupports"), N("nsIWebNavRequestor"),
      H("00 02 00 04"),
      H("00 00 00 00 6C 03 80 91 80 92 00 02 80 92 00 02 00 06"),
      H("00 00 00 00 7D 01 80 91 00 06"),
      H("00 00 00 00 86 01 60 92 00 01 00 06"),
      H("00 00 00 00 97 01 80 92 00 02 00 06"),
      H("00 00"), H("80"),
      N("loadPageWithPost"), N("loadPage"), N("getWebNavigation"), N("setWebNavigation"),
  });
  ASSERT_EQ(284u, expected.size());
  ExpectSameBytes(expected, Compile(path));
}

TEST(WorkedExampleTest, OurRequestorPublishesWebNavigationAsAnAttribute) {
  // Slots 5 and 6 as getter (0x80) and setter (0x40) named webNavigation,
  // both of type nsISupports: nsIWebNavigation drops out of the directory,
  // so nsISupports is entry 1 and every offset moves.
  const std::vector<uint8_t> expected = Bytes({
      H(kMagic), H("01 02"), H("00 02"), H("00 00 00 E9"), H("00 00 00 22"), H("00 00 00 59"),
      H("80"),
      H(kSupportsIid), H("00 00 00 01"), H("00 00 00 00"), H("00 00 00 00"),
      H(kRequestorIid), H("00 00 00 0D"), H("00 00 00 00"), H("00 00 00 20"),
      N("nsISupports"), N("nsIWebNavRequestor"),
      H("00 01 00 04"),
      H("00 00 00 00 5B 03 80 91 80 92 00 01 80 92 00 01 00 06"),
      H("00 00 00 00 6C 01 80 91 00 06"),
      H("80 00 00 00 75 01 60 92 00 01 00 06"),
      H("40 00 00 00 83 01 80 92 00 01 00 06"),
      H("00 00"), H("80"),
      N("loadPageWithPost"), N("loadPage"), N("webNavigation"), N("webNavigation"),
  });
  ASSERT_EQ(233u, expected.size());
  ExpectSameBytes(expected, Compile(std::string(XPIDL_IDL_DIR) + "/nsIWebNavRequestor.idl"));
}

}  // namespace
