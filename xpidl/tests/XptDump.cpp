#include "XptDump.h"

#include <cstdio>
#include <stdexcept>

namespace {

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& aBytes) : mBytes(aBytes), mUsed(aBytes.size(), 0) {}

  uint8_t U8(size_t& aAt) {
    if (aAt >= mBytes.size()) throw std::out_of_range("read past the end at " + std::to_string(aAt));
    ++mUsed[aAt];
    return mBytes[aAt++];
  }
  uint16_t U16(size_t& aAt) {
    const uint16_t high = U8(aAt);
    return static_cast<uint16_t>(high << 8 | U8(aAt));
  }
  uint32_t U32(size_t& aAt) {
    const uint32_t high = U16(aAt);
    return high << 16 | U16(aAt);
  }
  std::string CString(size_t aAt) {
    std::string text;
    for (uint8_t c; (c = U8(aAt)) != 0;) text += static_cast<char>(c);
    return text;
  }
  const std::vector<int>& Used() const { return mUsed; }

 private:
  const std::vector<uint8_t>& mBytes;
  std::vector<int> mUsed;
};

std::string Hex(unsigned aValue, int aDigits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", aDigits, aValue);
  return text;
}

class Dumper {
 public:
  explicit Dumper(const std::vector<uint8_t>& aBytes) : mBytes(aBytes), mReader(aBytes) {}

  XptDump Dump() {
    try {
      Walk();
    } catch (const std::exception& error) {
      mDump.faults.push_back(error.what());
    }
    const std::vector<int>& used = mReader.Used();
    for (size_t i = 0; i < used.size(); ++i)
      if (used[i] != 1)
        mDump.faults.push_back("byte " + std::to_string(i) + " read " + std::to_string(used[i]) +
                               " times");
    return mDump;
  }

 private:
  void Fault(const std::string& aText) { mDump.faults.push_back(aText); }

  void Walk() {
    static const char kMagic[] = "XPCOM\nTypeLib\r\n\x1a";
    size_t at = 0;
    for (int i = 0; i < 16; ++i)
      if (mReader.U8(at) != static_cast<uint8_t>(kMagic[i])) Fault("magic");
    const unsigned major = mReader.U8(at), minor = mReader.U8(at);
    if (major != 1 || minor != 2) Fault("version " + std::to_string(major) + "." + std::to_string(minor));
    mCount = mReader.U16(at);
    const uint32_t length = mReader.U32(at);
    const uint32_t directory = mReader.U32(at);
    mPool = mReader.U32(at);
    if (length != mBytes.size()) Fault("file_length " + std::to_string(length));
    if (mReader.U8(at) != 0x80) Fault("not one empty annotation");
    if (directory != at + 1) Fault("interface_directory " + std::to_string(directory));
    if (mPool != at + 28 * mCount) Fault("data_pool " + std::to_string(mPool));
    // The directory first, for the names that types refer to.
    struct Entry {
      std::string iid;
      uint32_t name, nameSpace, descriptor;
    };
    std::vector<Entry> entries;
    for (unsigned i = 0; i < mCount; ++i) {
      Entry entry;
      for (int b = 0; b < 16; ++b) {
        entry.iid += Hex(mReader.U8(at), 2);
        if (b == 3 || b == 5 || b == 7 || b == 9) entry.iid += '-';
      }
      entry.name = mReader.U32(at);
      entry.nameSpace = mReader.U32(at);
      entry.descriptor = mReader.U32(at);
      if (entry.nameSpace) Fault("a namespace");
      mNames.push_back(mReader.CString(PoolAt(entry.name)));
      entries.push_back(entry);
    }
    for (size_t i = 1; i < entries.size(); ++i)
      if (std::make_pair(entries[i - 1].iid, mNames[i - 1]) >= std::make_pair(entries[i].iid, mNames[i]))
        Fault("directory not sorted at entry " + std::to_string(i + 1));
    for (unsigned i = 0; i < mCount; ++i) {
      const Entry& entry = entries[i];
      std::string line = "entry " + mNames[i] + " {" + entry.iid + "}";
      if (!entry.descriptor) {
        mDump.lines.push_back(line + " unresolved");
        continue;
      }
      size_t d = PoolAt(entry.descriptor);
      const uint16_t parent = mReader.U16(d);
      const uint16_t methods = mReader.U16(d);
      std::vector<std::string> methodLines;
      for (unsigned m = 0; m < methods; ++m) methodLines.push_back(Method(d));
      if (mReader.U16(d) != 0) Fault("constants in " + mNames[i]);
      const uint8_t flags = mReader.U8(d);
      mDump.lines.push_back(line + " parent " + (parent ? Name(parent) : "(none)") + " flags " +
                            Hex(flags, 2));
      mDump.lines.insert(mDump.lines.end(), methodLines.begin(), methodLines.end());
    }
  }

  size_t PoolAt(uint32_t aOffset) {
    if (aOffset == 0) throw std::out_of_range("a zero pool offset");
    return mPool + aOffset - 1;
  }

  std::string Name(uint16_t aIndex) {
    if (aIndex == 0 || aIndex > mNames.size()) throw std::out_of_range("interface index " + std::to_string(aIndex));
    return mNames[aIndex - 1];
  }

  // "  80 name(80:91, 60:92<nsISupports>) -> 00:06"
  std::string Method(size_t& aAt) {
    const uint8_t flags = mReader.U8(aAt);
    const std::string name = mReader.CString(PoolAt(mReader.U32(aAt)));
    const unsigned args = mReader.U8(aAt);
    std::string line = "  " + Hex(flags, 2) + " " + name + "(";
    for (unsigned a = 0; a < args; ++a) line += (a ? ", " : "") + Param(aAt);
    return line + ") -> " + Param(aAt);
  }

  std::string Param(size_t& aAt) {
    const uint8_t flags = mReader.U8(aAt);
    return Hex(flags, 2) + ":" + Type(aAt);
  }

  std::string Type(size_t& aAt) {
    const uint8_t prefix = mReader.U8(aAt);
    std::string text = Hex(prefix, 2);
    switch (prefix & 0x1F) {
      case 18:
        return text + "<" + Name(mReader.U16(aAt)) + ">";
      case 20: {
        const unsigned size = mReader.U8(aAt), length = mReader.U8(aAt);
        text += "[" + std::to_string(size) + "," + std::to_string(length) + "]";
        return text + Type(aAt);
      }
      default:
        return text;
    }
  }

  const std::vector<uint8_t>& mBytes;
  Reader mReader;
  XptDump mDump;
  unsigned mCount = 0;
  uint32_t mPool = 0;
  std::vector<std::string> mNames;
};

}  // namespace

XptDump DumpXpt(const std::vector<uint8_t>& aBytes) { return Dumper(aBytes).Dump(); }
