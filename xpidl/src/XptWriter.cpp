/*
 * Serialises a Typelib into the bytes of an .xpt file. Layout sorts a copy of the entries and
 * numbers them, then Write fills the data pool, and only after that puts header, annotation and
 * directory in front of it, because these hold the pool's offsets and size. Interface references
 * are written as directory numbers, so the sort must come before any descriptor is written.
 */
#include "XptWriter.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace xpidl {

namespace {

constexpr uint8_t kMagic[16] = {'X', 'P', 'C', 'O', 'M', '\n', 'T', 'y',
                                'p', 'e', 'L', 'i', 'b', '\r', '\n', 0x1A};
constexpr uint32_t kHeaderSize = 32;
constexpr uint8_t kEmptyLastAnnotation = 0x80;
constexpr uint32_t kEntrySize = 28;

class Bytes {
 public:
  void U8(uint8_t aValue) { mBytes.push_back(aValue); }
  // Numbers are stored high byte first: 0x0102 gives 01 02. U32 builds on this and PatchU32 has to
  // keep the same order.
  void U16(uint16_t aValue) {
    U8(static_cast<uint8_t>(aValue >> 8));
    U8(static_cast<uint8_t>(aValue));
  }
  void U32(uint32_t aValue) {
    U16(static_cast<uint16_t>(aValue >> 16));
    U16(static_cast<uint16_t>(aValue));
  }
  // Overwrites four bytes that are already there; aAt + 3 must lie inside the buffer.
  void PatchU32(size_t aAt, uint32_t aValue) {
    for (int i = 0; i < 4; ++i) mBytes[aAt + i] = static_cast<uint8_t>(aValue >> (24 - 8 * i));
  }
  void Append(const uint8_t* aData, size_t aSize) { mBytes.insert(mBytes.end(), aData, aData + aSize); }
  void CString(const std::string& aText) {
    mBytes.insert(mBytes.end(), aText.begin(), aText.end());
    U8(0);
  }
  size_t Size() const { return mBytes.size(); }
  std::vector<uint8_t>& Data() { return mBytes; }

 private:
  std::vector<uint8_t> mBytes;
};

class Layout {
 public:
  explicit Layout(const Typelib& aTypelib) : mEntries(aTypelib.entries) {
    std::sort(mEntries.begin(), mEntries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
      if (a.iid != b.iid) return a.iid < b.iid;  // unsigned bytes in file order
      return a.name < b.name;                    // no namespaces: ties by name
    });
    if (mEntries.size() > 0xFFFF) throw std::length_error("too many interfaces for one typelib");
    // Numbers start at 1, as 0 in a descriptor means no parent. The limit above keeps the last one
    // within 16 bits.
    for (size_t i = 0; i < mEntries.size(); ++i) mIndex[mEntries[i].name] = static_cast<uint16_t>(i + 1);
  }

  std::vector<uint8_t> Write() {
    // The pool first: the directory holds offsets into it.
    std::vector<uint32_t> names, descriptors;
    for (const DirectoryEntry& entry : mEntries) {
      names.push_back(PoolOffset());
      mPool.CString(entry.name);
      // Taken after the name is written, so it points just past it. An unresolved entry has no
      // descriptor and stores 0, which no real offset can be.
      descriptors.push_back(entry.resolved ? PoolOffset() : 0);
      if (entry.resolved) Descriptor(entry.descriptor);
    }
    const uint32_t directory = kHeaderSize + 1;
    // With two entries the directory starts at 32 + 1 = 33 and the pool at 33 + 2 * 28 = 89. An
    // entry's 28 bytes are the 16 of its IID and three 32-bit fields.
    const uint32_t pool = directory + kEntrySize * static_cast<uint32_t>(mEntries.size());
    Bytes file;
    file.Append(kMagic, sizeof kMagic);
    file.U8(1);
    file.U8(2);
    file.U16(static_cast<uint16_t>(mEntries.size()));
    file.U32(pool + static_cast<uint32_t>(mPool.Size()));
    file.U32(directory + 1);  // 1-based
    file.U32(pool);           // 0-based
    file.U8(kEmptyLastAnnotation);
    for (size_t i = 0; i < mEntries.size(); ++i) {
      file.Append(mEntries[i].iid.data(), mEntries[i].iid.size());
      file.U32(names[i]);
      file.U32(0);  // no namespace
      file.U32(descriptors[i]);
    }
    file.Append(mPool.Data().data(), mPool.Size());
    return std::move(file.Data());
  }

 private:
  // The offset the next byte will have, counted from 1.
  uint32_t PoolOffset() const { return static_cast<uint32_t>(mPool.Size()) + 1; }

  uint16_t IndexOf(const std::string& aName) const {
    auto it = mIndex.find(aName);
    // The builder adds an entry for each interface it refers to, so this signals an inconsistent
    // Typelib and not a fault in the IDL.
    if (it == mIndex.end()) throw std::logic_error("interface " + aName + " is not in the directory");
    return it->second;
  }

  // The descriptor, then its method names, whose offsets it holds.
  void Descriptor(const InterfaceDesc& aDescriptor) {
    mPool.U16(aDescriptor.parent.empty() ? 0 : IndexOf(aDescriptor.parent));
    mPool.U16(static_cast<uint16_t>(aDescriptor.methods.size()));
    std::vector<size_t> nameFields;
    for (const MethodDesc& method : aDescriptor.methods) {
      mPool.U8(method.flags);
      nameFields.push_back(mPool.Size());
      // Holds the place of the name's offset, which is unknown until all methods are written; the
      // loop at the end fills it in.
      mPool.U32(0);
      mPool.U8(static_cast<uint8_t>(method.params.size()));
      for (const ParamDesc& param : method.params) Param(param);
      Param(method.result);
    }
    mPool.U16(0);  // no constants
    mPool.U8(aDescriptor.flags);
    for (size_t i = 0; i < aDescriptor.methods.size(); ++i) {
      mPool.PatchU32(nameFields[i], PoolOffset());
      mPool.CString(aDescriptor.methods[i].name);
    }
  }

  void Param(const ParamDesc& aParam) {
    mPool.U8(aParam.flags);
    Type(aParam.type);
  }

  void Type(const TypeDesc& aType) {
    mPool.U8(aType.prefix);
    if (aType.Tag() == xpt::kTagInterface) {
      mPool.U16(IndexOf(aType.interfaceName));
    } else if (aType.Tag() == xpt::kTagArray) {
      if (aType.element.size() != 1) throw std::logic_error("an array needs one element type");
      mPool.U8(aType.sizeIs);
      mPool.U8(aType.lengthIs);
      // The element follows the two argument numbers as a full type of its own, so an array of
      // interfaces ends with the directory number of its element.
      Type(aType.element[0]);
    }
  }

  std::vector<DirectoryEntry> mEntries;
  std::map<std::string, uint16_t> mIndex;
  Bytes mPool;
};

}  // namespace

std::vector<uint8_t> WriteXpt(const Typelib& aTypelib) { return Layout(aTypelib).Write(); }

}  // namespace xpidl
