#include "host/runtime/xpt/Typelib.h"

#include <cstdio>
#include <set>

namespace xpt {

namespace {

constexpr uint8_t kMagic[16] = {0x58, 0x50, 0x43, 0x4F, 0x4D, 0x0A, 0x54, 0x79,
                                0x70, 0x65, 0x4C, 0x69, 0x62, 0x0D, 0x0A, 0x1A};
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 28;

// A fault found while reading: what, where.
struct Fault {
  std::string text;
};

// Big-endian reads over the file's bytes; every read checks the end.
class Cursor {
 public:
  Cursor(const uint8_t* aData, size_t aSize, uint64_t aPos) : mData(aData), mSize(aSize), mPos(aPos) {}

  uint8_t U8() {
    Need(1);
    return mData[mPos++];
  }
  uint16_t U16() {
    Need(2);
    const uint16_t value = static_cast<uint16_t>(mData[mPos] << 8 | mData[mPos + 1]);
    mPos += 2;
    return value;
  }
  uint32_t U32() {
    Need(4);
    const uint32_t value = static_cast<uint32_t>(mData[mPos]) << 24 |
                           static_cast<uint32_t>(mData[mPos + 1]) << 16 |
                           static_cast<uint32_t>(mData[mPos + 2]) << 8 | mData[mPos + 3];
    mPos += 4;
    return value;
  }
  nsIID IID() {
    nsIID iid;
    iid.m0 = U32();
    iid.m1 = U16();
    iid.m2 = U16();
    for (PRUint8& byte : iid.m3) byte = U8();
    return iid;
  }
  void Skip(uint64_t aCount) {
    Need(aCount);
    mPos += aCount;
  }
  uint64_t pos() const { return mPos; }

 private:
  void Need(uint64_t aCount) const {
    if (mPos > mSize || aCount > mSize - mPos)
      throw Fault{"the file ends inside a record at byte " + std::to_string(mPos)};
  }

  const uint8_t* mData;
  size_t mSize;
  uint64_t mPos;
};

std::string Quoted(const std::string& aText) { return "'" + aText + "'"; }

class Reader {
 public:
  Reader(const uint8_t* aData, size_t aSize) : mData(aData), mSize(aSize) {}

  void Read(Typelib& aTypelib) {
    if (mSize < kHeaderSize + 1) throw Fault{"too short for a typelib header"};
    for (size_t i = 0; i < sizeof(kMagic); ++i)
      if (mData[i] != kMagic[i]) throw Fault{"not a typelib (wrong magic)"};
    Cursor header(mData, mSize, sizeof(kMagic));
    aTypelib.majorVersion = header.U8();
    aTypelib.minorVersion = header.U8();
    const uint16_t count = header.U16();
    const uint32_t fileLength = header.U32();
    const uint32_t directory = header.U32();
    mPool = header.U32();
    if (fileLength > mSize)
      throw Fault{"the header says " + std::to_string(fileLength) + " bytes, the file has " +
                  std::to_string(mSize)};
    // A later major version is not readable by this runtime: no interfaces.
    if (aTypelib.majorVersion != 1) return;
    ReadAnnotations(header);
    if (count == 0) return;
    if (directory == 0) throw Fault{"the interface directory offset is 0"};
    if (uint64_t(directory) - 1 + uint64_t(count) * kEntrySize > mSize)
      throw Fault{"the interface directory (" + std::to_string(count) +
                  " entries) runs past the end of the file"};
    if (mPool > mSize) throw Fault{"the data pool starts past the end of the file"};
    mCount = count;
    aTypelib.entries.resize(count);
    Cursor entries(mData, mSize, directory - 1);
    std::vector<uint32_t> descriptors(count);
    for (uint16_t i = 0; i < count; ++i) {
      Entry& entry = aTypelib.entries[i];
      mWhere = "directory entry " + std::to_string(i + 1);
      entry.iid = entries.IID();
      const uint32_t name = entries.U32();
      const uint32_t nameSpace = entries.U32();
      descriptors[i] = entries.U32();
      if (name == 0) throw Fault{mWhere + " has no name"};
      entry.name = PoolString(name);
      if (nameSpace) entry.nameSpace = PoolString(nameSpace);
      entry.resolved = descriptors[i] != 0;
    }
    CheckDirectory(aTypelib);
    for (uint16_t i = 0; i < count; ++i) {
      Entry& entry = aTypelib.entries[i];
      if (!entry.resolved) continue;
      mWhere = "interface " + std::to_string(i + 1) + " (" + entry.name + ")";
      Cursor descriptor = PoolCursor(descriptors[i]);
      ReadDescriptor(descriptor, entry.descriptor);
    }
  }

 private:
  void ReadAnnotations(Cursor& aCursor) {
    for (;;) {
      const uint8_t flags = aCursor.U8();
      if (flags & 0x40) {
        aCursor.Skip(aCursor.U16());  // creator
        aCursor.Skip(aCursor.U16());  // private data
      }
      if (flags & 0x80) return;
    }
  }

  Cursor PoolCursor(uint32_t aOffset) const {
    const uint64_t pos = uint64_t(mPool) + aOffset - 1;
    if (aOffset == 0 || pos >= mSize)
      throw Fault{mWhere + ": data pool offset " + std::to_string(aOffset) +
                  " lies outside the file"};
    return Cursor(mData, mSize, pos);
  }

  std::string PoolString(uint32_t aOffset) const {
    Cursor cursor = PoolCursor(aOffset);
    std::string text;
    for (;;) {
      if (cursor.pos() >= mSize) throw Fault{mWhere + ": a name runs past the end of the file"};
      const char c = static_cast<char>(cursor.U8());
      if (c == '\0') break;
      text += c;
    }
    if (text.empty()) throw Fault{mWhere + ": an empty name"};
    return text;
  }

  void CheckDirectory(const Typelib& aTypelib) const {
    std::set<std::string> names;
    std::set<std::string> iids;
    for (size_t i = 0; i < aTypelib.entries.size(); ++i) {
      const Entry& entry = aTypelib.entries[i];
      const std::string where = "directory entry " + std::to_string(i + 1) + " (" + entry.name + ")";
      if (!names.insert(entry.nameSpace + "." + entry.name).second)
        throw Fault{where + ": the name appears twice"};
      if (IsZeroIID(entry.iid)) {
        if (entry.resolved) throw Fault{where + ": a described interface needs an IID"};
      } else if (!iids.insert(IIDText(entry.iid)).second) {
        throw Fault{where + ": the IID " + IIDText(entry.iid) + " appears twice"};
      }
    }
  }

  void ReadDescriptor(Cursor& aCursor, Descriptor& aDescriptor) {
    const uint16_t parent = aCursor.U16();
    if (parent > mCount)
      throw Fault{mWhere + ": parent index " + std::to_string(parent) + " is not in the directory"};
    aDescriptor.parentIndex = static_cast<int>(parent) - 1;
    const uint16_t methods = aCursor.U16();
    for (uint16_t i = 0; i < methods; ++i) {
      Method method;
      const std::string where = mWhere;
      mWhere += ", method " + std::to_string(i + 1);
      ReadMethod(aCursor, method);
      mWhere += " (" + method.name + ")";
      CheckMethod(method, aDescriptor.methods.empty() ? nullptr : &aDescriptor.methods.back());
      aDescriptor.methods.push_back(std::move(method));
      mWhere = where;
    }
    const uint16_t constants = aCursor.U16();
    for (uint16_t i = 0; i < constants; ++i) {
      const std::string where = mWhere;
      mWhere += ", constant " + std::to_string(i + 1);
      Constant constant;
      constant.name = PoolString(aCursor.U32());
      constant.type = ReadType(aCursor, 0, false);
      ReadConstantValue(aCursor, constant);
      aDescriptor.constants.push_back(std::move(constant));
      mWhere = where;
    }
    aDescriptor.flags = aCursor.U8();
  }

  void ReadMethod(Cursor& aCursor, Method& aMethod) {
    aMethod.flags = aCursor.U8();
    aMethod.name = PoolString(aCursor.U32());
    const uint8_t count = aCursor.U8();
    for (uint8_t i = 0; i < count; ++i) {
      Param param;
      param.flags = aCursor.U8();
      param.type = ReadType(aCursor, count, false);
      aMethod.params.push_back(std::move(param));
    }
    aMethod.result.flags = aCursor.U8();
    aMethod.result.type = ReadType(aCursor, count, false);
  }

  // aArguments: the method's param count, which argument numbers must stay below.
  Type ReadType(Cursor& aCursor, uint8_t aArguments, bool aElement) {
    Type type;
    const uint8_t prefix = aCursor.U8();
    type.flags = prefix & 0xE0;
    const uint8_t tag = prefix & 0x1F;
    if (tag > kLastTag) throw Fault{mWhere + ": type tag " + std::to_string(tag) + " is unknown"};
    type.tag = static_cast<Tag>(tag);
    if ((type.flags & (kTypeReference | kTypeUniquePointer)) && !(type.flags & kTypePointer))
      throw Fault{mWhere + ": a reference or unique type that is no pointer"};
    switch (type.tag) {
      case Tag::kInterface: {
        const uint16_t index = aCursor.U16();
        if (index == 0 || index > mCount)
          throw Fault{mWhere + ": interface index " + std::to_string(index) +
                      " is not in the directory"};
        type.interfaceIndex = static_cast<uint16_t>(index - 1);
        break;
      }
      case Tag::kInterfaceIs:
        type.argument = Argument(aCursor.U8(), aArguments);
        break;
      case Tag::kArray:
        if (aElement) throw Fault{mWhere + ": an array of arrays"};
        type.argument = Argument(aCursor.U8(), aArguments);
        type.lengthArgument = Argument(aCursor.U8(), aArguments);
        type.element.push_back(ReadType(aCursor, aArguments, true));
        break;
      case Tag::kStringSized:
      case Tag::kWStringSized:
        type.argument = Argument(aCursor.U8(), aArguments);
        type.lengthArgument = Argument(aCursor.U8(), aArguments);
        break;
      default:
        break;
    }
    return type;
  }

  uint8_t Argument(uint8_t aNumber, uint8_t aArguments) const {
    if (aNumber >= aArguments)
      throw Fault{mWhere + ": argument number " + std::to_string(aNumber) + " names no param"};
    return aNumber;
  }

  void ReadConstantValue(Cursor& aCursor, Constant& aConstant) {
    if (aConstant.type.flags & kTypePointer) throw Fault{mWhere + ": a constant of pointer type"};
    switch (aConstant.type.tag) {
      case Tag::kInt8: aConstant.value = static_cast<int8_t>(aCursor.U8()); break;
      case Tag::kUint8:
      case Tag::kChar: aConstant.value = aCursor.U8(); break;
      case Tag::kInt16: aConstant.value = static_cast<int16_t>(aCursor.U16()); break;
      case Tag::kUint16:
      case Tag::kWChar: aConstant.value = aCursor.U16(); break;
      case Tag::kInt32: aConstant.value = static_cast<int32_t>(aCursor.U32()); break;
      case Tag::kUint32: aConstant.value = aCursor.U32(); break;
      case Tag::kInt64:
      case Tag::kUint64: {
        const uint64_t high = aCursor.U32();
        aConstant.value = static_cast<int64_t>(high << 32 | aCursor.U32());
        break;
      }
      default:
        throw Fault{mWhere + ": a constant of type tag " +
                    std::to_string(static_cast<int>(aConstant.type.tag)) + " cannot be read"};
    }
  }

  // The rules the script bridge relies on when it lays out a call.
  void CheckMethod(const Method& aMethod, const Method* aPrevious) const {
    for (size_t i = 0; i < aMethod.params.size(); ++i) {
      const Param& param = aMethod.params[i];
      if (param.retval() && i + 1 != aMethod.params.size())
        throw Fault{mWhere + ": only the last param may be the result"};
      if (param.retval() && !param.out() && !(param.flags & kParamDipper))
        throw Fault{mWhere + ": a result param that is not out"};
      if (!param.in() && !param.out()) throw Fault{mWhere + ": a param neither in nor out"};
      CheckArguments(aMethod, param.type);
    }
    if (aMethod.getter() && aMethod.setter())
      throw Fault{mWhere + ": both getter and setter"};
    if (aMethod.getter() && (aMethod.params.size() != 1 || !aMethod.params[0].retval()))
      throw Fault{mWhere + ": a getter takes one result param"};
    if (aMethod.setter()) {
      if (aMethod.params.size() != 1 || !aMethod.params[0].in() || aMethod.params[0].out())
        throw Fault{mWhere + ": a setter takes one in param"};
      // The runtime joins a setter to the member made just before it.
      if (!aPrevious || !aPrevious->getter() || aPrevious->name != aMethod.name)
        throw Fault{mWhere + ": the setter does not follow its getter " + Quoted(aMethod.name)};
    }
  }

  void CheckArguments(const Method& aMethod, const Type& aType) const {
    auto isCount = [&](uint8_t aNumber) {
      const Type& count = aMethod.params[aNumber].type;
      return count.tag == Tag::kUint32 && !(count.flags & kTypePointer);
    };
    switch (aType.tag) {
      case Tag::kArray:
      case Tag::kStringSized:
      case Tag::kWStringSized:
        if (!isCount(aType.argument) || !isCount(aType.lengthArgument))
          throw Fault{mWhere + ": a size or length that is no unsigned long param"};
        break;
      case Tag::kInterfaceIs:
        if (aMethod.params[aType.argument].type.tag != Tag::kIID)
          throw Fault{mWhere + ": iid_is names a param that is no IID"};
        break;
      default:
        break;
    }
  }

  const uint8_t* mData;
  size_t mSize;
  uint32_t mPool = 0;
  uint16_t mCount = 0;
  std::string mWhere;
};

}  // namespace

bool ReadTypelib(const uint8_t* aData, size_t aSize, Typelib& aTypelib, std::string& aFault) {
  aTypelib = Typelib();
  try {
    Reader(aData, aSize).Read(aTypelib);
    return true;
  } catch (const Fault& fault) {
    aTypelib = Typelib();
    aFault = fault.text;
    return false;
  }
}

std::string IIDText(const nsIID& aIID) {
  char text[39];
  aIID.ToProvidedString(text);
  return text;
}

bool IsZeroIID(const nsIID& aIID) { return aIID == nsIID{}; }

}  // namespace xpt
