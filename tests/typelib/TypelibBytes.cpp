/*
 * Builds XPCOM typelib images in memory, as input for the reader's tests. The small Put helpers
 * append numbers high byte first, IIDs field by field and zero-terminated names. One builder
 * spells the worked example out with fixed offsets, while the other takes a list of interfaces and
 * computes the offsets itself. Both lay out a 33-byte header, a directory of 28-byte entries and
 * then a pool of names and descriptors. Offsets into the pool count from 1, so 0 is free to mean
 * that there is no descriptor.
 */
#include "tests/typelib/TypelibBytes.h"

namespace {

// Writes the low 16 bits, high byte first, and drops any higher ones: 278 (0x0116) becomes 01 16.
void Put16(Bytes& aBytes, uint32_t aValue) {
  aBytes.push_back(static_cast<uint8_t>(aValue >> 8));
  aBytes.push_back(static_cast<uint8_t>(aValue));
}

void Put32(Bytes& aBytes, uint32_t aValue) {
  Put16(aBytes, aValue >> 16);
  Put16(aBytes, aValue & 0xFFFF);
}

// Adds 16 bytes: 4 + 2 + 2 for the numeric fields, high byte first, then the eight of m3 in stored
// order.
void PutIID(Bytes& aBytes, const nsIID& aIID) {
  Put32(aBytes, aIID.m0);
  Put16(aBytes, aIID.m1);
  Put16(aBytes, aIID.m2);
  for (PRUint8 byte : aIID.m3) aBytes.push_back(byte);
}

// Takes one byte more than the text for the closing zero, which is why "nsISupports" at pool 18
// puts the next name at 18 + 12 = 30.
void PutText(Bytes& aBytes, const std::string& aText) {
  aBytes.insert(aBytes.end(), aText.begin(), aText.end());
  aBytes.push_back(0);
}

}  // namespace

// The offsets here are literals, so a change to the length of a name or of the descriptor moves
// everything after it, and they must be recounted along with the constants in
// TypelibReaderTest.cpp.
Bytes WebNavRequestorTypelib() {
  Bytes bytes = {0x58, 0x50, 0x43, 0x4F, 0x4D, 0x0A, 0x54, 0x79, 0x70, 0x65, 0x4C, 0x69, 0x62,
                 0x0D, 0x0A, 0x1A, 0x01, 0x02, 0x00, 0x03};
  Put32(bytes, 278);   // file length (the two accessor names are shorter)
  Put32(bytes, 34);    // directory at byte 33
  Put32(bytes, 117);   // data pool
  bytes.push_back(0x80);
  // 1: nsIWebNavigation, forward-declared: zero IID, unresolved.
  PutIID(bytes, nsIID{});
  // After the IID come three words: the name's pool offset, a zero, and the descriptor's pool
  // offset, which is 0 for an unresolved interface.
  Put32(bytes, 1);
  Put32(bytes, 0);
  Put32(bytes, 0);
  // 2: nsISupports, unresolved.
  PutIID(bytes, nsIID{0, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}});
  Put32(bytes, 18);
  Put32(bytes, 0);
  Put32(bytes, 0);
  // 3: nsIWebNavRequestor, its descriptor at pool 49.
  PutIID(bytes, nsIID{0x0d947057, 0x21f9, 0x4033, {0x8f, 0x66, 0xa0, 0x32, 0x5e, 0xb4, 0x88, 0xd6}});
  Put32(bytes, 30);
  Put32(bytes, 0);
  Put32(bytes, 49);
  PutText(bytes, "nsIWebNavigation");    // pool 1
  PutText(bytes, "nsISupports");         // pool 18
  PutText(bytes, "nsIWebNavRequestor");  // pool 30
  // Starts with parent 2 (nsISupports) and 4 methods. Each method is a flags byte, a four-byte
  // name offset, a param count, the params and the result. The 59 bytes from pool 49 put the first
  // method name at 108.
  const Bytes descriptor = {
      0x00, 0x02, 0x00, 0x04,
      // loadPageWithPost(in wstring, in nsISupports, in nsISupports), name at pool 108
      0x00, 0x00, 0x00, 0x00, 0x6C, 0x03, 0x80, 0x91, 0x80, 0x92, 0x00, 0x02, 0x80, 0x92, 0x00,
      0x02, 0x00, 0x06,
      // loadPage(in wstring), pool 125
      0x00, 0x00, 0x00, 0x00, 0x7D, 0x01, 0x80, 0x91, 0x00, 0x06,
      // getter webNavigation: out retval nsIWebNavigation, pool 134
      0x80, 0x00, 0x00, 0x00, 0x86, 0x01, 0x60, 0x92, 0x00, 0x01, 0x00, 0x06,
      // setter webNavigation(in nsISupports), pool 148
      0x40, 0x00, 0x00, 0x00, 0x94, 0x01, 0x80, 0x92, 0x00, 0x02, 0x00, 0x06,
      0x00, 0x00,  // no constants
      0x80,        // scriptable
  };
  bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
  PutText(bytes, "loadPageWithPost");  // pool 108
  PutText(bytes, "loadPage");          // pool 125
  PutText(bytes, "webNavigation");     // pool 134
  // Ends the pool at 148 + 14 - 1 = 161 bytes, and 117 + 161 gives the 278 in the header.
  PutText(bytes, "webNavigation");     // pool 148
  return bytes;
}

// Placed first in a directory, it is what a parent of 1 refers to.
WrittenInterface SupportsEntry() {
  WrittenInterface supports;
  supports.name = "nsISupports";
  supports.iid = nsIID{0, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
  supports.resolved = false;
  return supports;
}

Bytes WriteTypelib(const std::vector<WrittenInterface>& aInterfaces) {
  // The pool: every name first, then the descriptors.
  Bytes pool;
  std::vector<uint32_t> names;
  // Parallel to aInterfaces and each entry's methods: the descriptors written later look their
  // name offsets up here.
  std::vector<std::vector<uint32_t>> methodNames;
  for (const WrittenInterface& entry : aInterfaces) {
    names.push_back(static_cast<uint32_t>(pool.size() + 1));
    PutText(pool, entry.name);
    methodNames.emplace_back();
    for (const WrittenMethod& method : entry.methods) {
      methodNames.back().push_back(static_cast<uint32_t>(pool.size() + 1));
      PutText(pool, method.name);
    }
  }
  std::vector<uint32_t> descriptors;
  for (size_t i = 0; i < aInterfaces.size(); ++i) {
    const WrittenInterface& entry = aInterfaces[i];
    if (!entry.resolved) {
      // Keeps descriptors in step with aInterfaces, since the directory loop indexes both with the
      // same i.
      descriptors.push_back(0);
      continue;
    }
    descriptors.push_back(static_cast<uint32_t>(pool.size() + 1));
    Put16(pool, entry.parent);
    Put16(pool, static_cast<uint32_t>(entry.methods.size()));
    for (size_t m = 0; m < entry.methods.size(); ++m) {
      const WrittenMethod& method = entry.methods[m];
      pool.push_back(method.flags);
      Put32(pool, methodNames[i][m]);
      pool.push_back(static_cast<uint8_t>(method.params.size()));
      for (const Bytes& param : method.params) pool.insert(pool.end(), param.begin(), param.end());
      pool.insert(pool.end(), method.result.begin(), method.result.end());
    }
    Put16(pool, 0);
    pool.push_back(entry.flags);
  }
  Bytes bytes = {0x58, 0x50, 0x43, 0x4F, 0x4D, 0x0A, 0x54, 0x79,
                 0x70, 0x65, 0x4C, 0x69, 0x62, 0x0D, 0x0A, 0x1A, 0x01, 0x02};
  // The pool's first byte, counted from 0: two interfaces give 33 + 56 = 89. An item at pool
  // offset n then lies at byte poolStart + n - 1.
  const uint32_t poolStart = static_cast<uint32_t>(33 + 28 * aInterfaces.size());
  Put16(bytes, static_cast<uint32_t>(aInterfaces.size()));
  Put32(bytes, static_cast<uint32_t>(poolStart + pool.size()));
  Put32(bytes, 34);
  Put32(bytes, poolStart);
  bytes.push_back(0x80);
  for (size_t i = 0; i < aInterfaces.size(); ++i) {
    PutIID(bytes, aInterfaces[i].iid);
    Put32(bytes, names[i]);
    Put32(bytes, 0);
    Put32(bytes, descriptors[i]);
  }
  bytes.insert(bytes.end(), pool.begin(), pool.end());
  return bytes;
}
