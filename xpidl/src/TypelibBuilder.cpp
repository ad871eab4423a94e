/*
 * Turns one parsed IDL unit into a Typelib and throws IdlError at the first rule a declaration
 * breaks. UnitBuilder first registers natives, interfaces and forwards by name, so a definition
 * may use an interface that stands further down; then it walks the interfaces in unit order and
 * types their members. MapType resolves the type names and calls Mention, which adds an unresolved
 * entry for an interface that the main file uses but does not define. Interfaces from includes
 * pass through the same code with mEmitting off, so they are checked yet add no entries.
 */
#include "TypelibBuilder.h"

#include <cctype>
#include <map>
#include <set>

namespace xpidl {

namespace {

// IDL types this compiler knows but does not write.
const char* const kUnsupportedTypes[] = {
    "short",  "unsigned short", "long long", "unsigned long long", "octet",     "float",
    "double", "char",           "wchar",     "AString",            "DOMString", "ACString",
    "AUTF8String", "nsIID",     "nsIIDRef",  "nsIIDPtr",           "nsCIDRef",  "nsQIResult",
    nullptr,
};

// Only picks the wording of the error in MapType, since a type that gets this far is refused
// either way. The scan stops at the null that ends the table, so a new name must go before it.
bool IsUnsupportedType(const std::string& aType) {
  for (const char* const* type = kUnsupportedTypes; *type; ++type)
    if (aType == *type) return true;
  return false;
}

// Gives 0 to 15, or -1 for any other character, which ParseUuid takes as malformed.
int HexValue(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, and a plain char may be negative.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(aChar)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// "00112233-4455-6677-8899-aabbccddeeff" in file order.
bool ParseUuid(const std::string& aText, Iid& aIid) {
  // Digits in each group: 32 in all, so a full match fills exactly 16 bytes. "1111-2222" fails
  // inside the first group, where the fifth character is a dash and not a digit.
  static const size_t kGroups[] = {8, 4, 4, 4, 12};
  size_t at = 0, byte = 0;
  for (size_t group = 0; group < 5; ++group) {
    if (group > 0) {
      if (at >= aText.size() || aText[at] != '-') return false;
      ++at;
    }
    for (size_t i = 0; i < kGroups[group]; i += 2, at += 2) {
      if (at + 1 >= aText.size()) return false;
      const int high = HexValue(aText[at]), low = HexValue(aText[at + 1]);
      if (high < 0 || low < 0) return false;
      // Two digits make a byte, high one first: "a7" gives 10 * 16 + 7 = 167. After a failure
      // further on, aIid keeps the bytes already stored, so callers must not use it when the
      // result is false.
      aIid[byte++] = static_cast<uint8_t>(high * 16 + low);
    }
  }
  // Refuses text left over after the last group.
  return at == aText.size();
}

std::string UuidText(const Iid& aIid) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < aIid.size(); ++i) {
    // The dash goes in before bytes 4, 6, 8 and 10, which yields the same 8-4-4-4-12 digits that
    // ParseUuid reads. Digits come out in lower case whatever the source used.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[aIid[i] >> 4];
    text += kHex[aIid[i] & 15];
  }
  return text;
}

// The attributes of one declaration, each allowed name at most once.
class AttributeSet {
 public:
  // All checks run here, so building a set and dropping it at once still enforces them. The map
  // keeps pointers into aAttributes, which must therefore outlive the set.
  AttributeSet(const std::vector<IdlAttribute>& aAttributes, const std::set<std::string>& aAllowed,
               const std::string& aWhere) {
    for (const IdlAttribute& attribute : aAttributes) {
      if (!aAllowed.count(attribute.name))
        throw IdlError(attribute.pos, "unsupported attribute '" + attribute.name + "' on " + aWhere);
      if (!mFound.emplace(attribute.name, &attribute).second)
        throw IdlError(attribute.pos, "attribute '" + attribute.name + "' given twice on " + aWhere);
      // These two names must come with an argument and the others must come without one, so Find's
      // callers can read the argument of a uuid or size_is unchecked.
      const bool takesArgument = attribute.name == "uuid" || attribute.name == "size_is";
      if (takesArgument != attribute.hasArgument)
        throw IdlError(attribute.pos, "attribute '" + attribute.name + "' " +
                                          (takesArgument ? "needs" : "takes no") + " argument");
    }
  }

  const IdlAttribute* Find(const char* aName) const {
    auto it = mFound.find(aName);
    return it == mFound.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, const IdlAttribute*> mFound;
};

// Good for one Build, since the tables and mTypelib are never cleared. The tables point into the
// IdlUnit, which has to stay alive and unchanged meanwhile.
class UnitBuilder {
 public:
  explicit UnitBuilder(const IdlUnit& aUnit) : mUnit(aUnit) {}

  Typelib Build() {
    // Natives go first because both other steps look for clashes with them, and all three must be
    // done before AddResolved looks up any name.
    RegisterNatives();
    RegisterInterfaces();
    RegisterForwards();
    // Included interfaces are checked as strictly but contribute only the
    // entries that this file's interfaces mention.
    for (const IdlInterface& interface : mUnit.interfaces) {
      mEmitting = !interface.fromInclude;
      AddResolved(interface);
    }
    return mTypelib;
  }

 private:
  void RegisterNatives() {
    for (const IdlNative& native : mUnit.natives) {
      // A temporary, built for its checks alone. [ptr] is accepted but changes nothing: MapType
      // turns every native into a pointer to void.
      AttributeSet(native.attributes, {"ptr"}, "native '" + native.name + "'");
      // A failed emplace leaves the first declaration in the map, so the message can tell where
      // that one stands.
      if (!mNatives.emplace(native.name, &native).second)
        throw IdlError(native.pos, "native '" + native.name + "' is declared twice (first at " +
                                       mNatives[native.name]->pos.Text() + ")");
    }
  }

  void RegisterInterfaces() {
    std::map<Iid, const IdlInterface*> byIid;
    for (const IdlInterface& interface : mUnit.interfaces) {
      const std::string where = "interface '" + interface.name + "'";
      // MapType looks for natives before interfaces, so a shared name would hide the interface.
      if (mNatives.count(interface.name))
        throw IdlError(interface.pos, interface.name + " is already a native type");
      if (!mDefined.emplace(interface.name, &interface).second)
        throw IdlError(interface.pos, where + " is defined twice (first at " +
                                          mDefined[interface.name]->pos.Text() + ")");
      const AttributeSet attributes(interface.attributes, {"scriptable", "uuid"}, where);
      const IdlAttribute* uuid = attributes.Find("uuid");
      if (!uuid) throw IdlError(interface.pos, where + " has no uuid");
      Iid iid{};
      if (!ParseUuid(uuid->argument, iid))
        throw IdlError(uuid->pos, "malformed uuid '" + uuid->argument + "'");
      // The zero IID stands for an interface whose uuid is not known, which is how the linker
      // reads it, so no definition may claim it.
      if (IsZeroIid(iid)) throw IdlError(uuid->pos, where + " has the zero uuid");
      // When the IID is taken, emplace returns the element already there, so other is the
      // interface that had it first.
      auto [other, added] = byIid.emplace(iid, &interface);
      if (!added)
        throw IdlError(uuid->pos, "uuid " + UuidText(iid) + " is already the uuid of '" +
                                      other->second->name + "' (" + other->second->pos.Text() + ")");
      mIids[interface.name] = iid;
    }
  }

  // A forward may be repeated or may name an interface that is also defined; the set absorbs
  // repeats, and the lookups that need a definition ask mDefined first.
  void RegisterForwards() {
    for (const IdlForward& forward : mUnit.forwards) {
      if (mNatives.count(forward.name))
        throw IdlError(forward.pos, forward.name + " is already a native type");
      mForwards.insert(forward.name);
    }
  }

  bool IsInterface(const std::string& aName) const {
    return mDefined.count(aName) || mForwards.count(aName);
  }

  // An interface used by this unit's definitions: an unresolved entry unless
  // the main file defines it.
  void Mention(const std::string& aName, const SourcePos& aPos) {
    if (!mEmitting) return;
    auto defined = mDefined.find(aName);
    // The main file's own interfaces get their resolved entry from AddResolved, so adding one here
    // would list the name twice.
    if (defined != mDefined.end() && !defined->second->fromInclude) return;
    // The first mention adds the entry and gives it its position; later ones find the name taken.
    if (!mMentioned.insert(aName).second) return;
    DirectoryEntry entry;
    entry.name = aName;
    if (defined != mDefined.end()) entry.iid = mIids[aName];
    entry.pos = aPos;
    mTypelib.entries.push_back(entry);
  }

  // Checks one interface whole and appends its entry last, after those its parent and members
  // mention. The order of entries is free, because Layout sorts them.
  void AddResolved(const IdlInterface& aInterface) {
    const std::string where = "interface '" + aInterface.name + "'";
    DirectoryEntry entry;
    entry.name = aInterface.name;
    entry.iid = mIids[aInterface.name];
    entry.resolved = true;
    entry.pos = aInterface.pos;
    const AttributeSet attributes(aInterface.attributes, {"scriptable", "uuid"}, where);
    const bool scriptable = attributes.Find("scriptable") != nullptr;
    entry.descriptor.flags = scriptable ? xpt::kScriptable : 0;
    if (aInterface.parent.empty()) {
      // nsISupports alone may stand without a parent.
      if (aInterface.name != "nsISupports")
        throw IdlError(aInterface.pos, where + " has no parent (only nsISupports is a root)");
    } else if (mDefined.count(aInterface.parent)) {
      if (aInterface.parent == aInterface.name)
        throw IdlError(aInterface.pos, where + " cannot be its own parent");
      entry.descriptor.parent = aInterface.parent;
      // The writer stores a parent as an index into the directory, so a parent from an include
      // needs an entry too.
      Mention(aInterface.parent, aInterface.pos);
    } else if (mForwards.count(aInterface.parent)) {
      throw IdlError(aInterface.pos, "parent '" + aInterface.parent + "' of " + where +
                                         " is only forward-declared");
    } else {
      throw IdlError(aInterface.pos, "unknown parent interface '" + aInterface.parent + "'");
    }
    // Methods and attributes share one set of names, so "void f();" and "attribute long f;" in one
    // interface clash.
    std::set<std::string> names;
    for (const IdlMember& member : aInterface.members) {
      if (!names.insert(member.name).second)
        throw IdlError(member.pos, "'" + member.name + "' is declared twice in " + where);
      AddMember(member, scriptable, entry.descriptor);
    }
    // Counts descriptors and not members: a writable attribute adds two, so 40000 of them make
    // 80000 and are refused. The writer has 16 bits for this number.
    if (entry.descriptor.methods.size() > 0xFFFF)
      throw IdlError(aInterface.pos, where + " has more methods than the format can count");
    if (mEmitting) mTypelib.entries.push_back(entry);
  }

  // Adds one descriptor for a method or a readonly attribute and two for a writable one. A result
  // other than void becomes a last out parameter: "long f(in string s)" gets the params s and an
  // out retval of type int32, while the descriptor's own result stays the uint32 of the nsresult.
  void AddMember(const IdlMember& aMember, bool aScriptable, InterfaceDesc& aDescriptor) {
    const std::string where = "'" + aMember.name + "'";
    const AttributeSet attributes(aMember.attributes, {"noscript"}, where);
    const uint8_t hidden = attributes.Find("noscript") ? xpt::kHidden : 0;
    // A scriptable interface describes what scripts can call: a native
    // (a void* to the format) would make the method unusable to them.
    const bool checkNatives = aScriptable && !hidden;
    MethodDesc method;
    method.name = aMember.name;
    method.result.type.prefix = xpt::kTagUint32;  // the nsresult
    if (aMember.kind == IdlMember::Kind::kAttribute) {
      if (aMember.type == "void") throw IdlError(aMember.pos, "attribute " + where + " cannot be void");
      const TypeDesc type = MapType(aMember.type, aMember.pos, checkNatives, where);
      method.flags = xpt::kGetter | hidden;
      method.params.push_back({static_cast<uint8_t>(xpt::kOut | xpt::kRetval), type});
      aDescriptor.methods.push_back(method);
      if (!aMember.readonly) {
        // The getter is already copied into the list, so the same object is turned into the
        // setter: name and result stay, flags and params are replaced.
        method.flags = xpt::kSetter | hidden;
        method.params = {{xpt::kIn, type}};
        aDescriptor.methods.push_back(method);
      }
      return;
    }
    method.flags = hidden;
    // Unique names also let size_is point at one parameter without doubt.
    std::set<std::string> names;
    for (const IdlParam& param : aMember.params) {
      if (!names.insert(param.name).second)
        throw IdlError(param.pos, "parameter '" + param.name + "' is declared twice in " + where);
      method.params.push_back(MapParam(param, aMember, checkNatives));
    }
    // The result goes after the declared parameters, so the positions that size_is stored for them
    // stay right.
    if (aMember.type != "void")
      method.params.push_back({static_cast<uint8_t>(xpt::kOut | xpt::kRetval),
                               MapType(aMember.type, aMember.pos, checkNatives, where)});
    // The result counts as well: 255 parameters and a long result make 256 and are refused. This
    // also stops a method in which MapParam cut a size_is index above 255 down to eight bits.
    if (method.params.size() > 0xFF)
      throw IdlError(aMember.pos, where + " has more parameters than the format can count");
    aDescriptor.methods.push_back(method);
  }

  ParamDesc MapParam(const IdlParam& aParam, const IdlMember& aMember, bool aCheckNatives) {
    const std::string where = "parameter '" + aParam.name + "' of '" + aMember.name + "'";
    const AttributeSet attributes(aParam.attributes, {"array", "size_is"}, where);
    ParamDesc desc;
    // Any direction other than "in" and "out" is taken as inout and sets both flags.
    desc.flags = aParam.direction == "in"    ? xpt::kIn
                 : aParam.direction == "out" ? xpt::kOut
                                             : static_cast<uint8_t>(xpt::kIn | xpt::kOut);
    if (aParam.type == "void") throw IdlError(aParam.pos, where + " cannot be void");
    const TypeDesc type = MapType(aParam.type, aParam.pos, aCheckNatives, "'" + aMember.name + "'");
    const IdlAttribute* sizeIs = attributes.Find("size_is");
    if (!attributes.Find("array")) {
      if (sizeIs)
        throw IdlError(sizeIs->pos, "size_is without array on " + where +
                                        " (sized strings are not supported)");
      desc.type = type;
      return desc;
    }
    if (!sizeIs) throw IdlError(aParam.pos, "[array] " + where + " needs size_is");
    // MapType gives the void tag to natives only, so this test singles them out.
    if (type.Tag() == xpt::kTagVoid)
      throw IdlError(aParam.pos, "an array of the native type '" + aParam.type + "' (" + where +
                                     ") cannot be expressed");
    // Finds the position of the count, which may stand before or after the array. For h([array,
    // size_is(n)] out nsISupports items, in unsigned long n) the index is 1.
    size_t index = 0;
    while (index < aMember.params.size() && aMember.params[index].name != sizeIs->argument) ++index;
    if (index == aMember.params.size())
      throw IdlError(sizeIs->pos, "size_is(" + sizeIs->argument + ") names no parameter of '" +
                                      aMember.name + "'");
    if (aMember.params[index].type != "unsigned long")
      throw IdlError(sizeIs->pos, "size_is(" + sizeIs->argument +
                                      ") must name an 'unsigned long' parameter");
    desc.type.prefix = xpt::kPointer | xpt::kTagArray;
    // Size and length name the same parameter, as the IDL accepted here has no separate length
    // attribute.
    desc.type.sizeIs = desc.type.lengthIs = static_cast<uint8_t>(index);
    desc.type.element.push_back(type);
    return desc;
  }

  // The order of the branches decides: built-in names win over natives, natives over interfaces,
  // and the table of unsupported names is asked only when none of them matched.
  TypeDesc MapType(const std::string& aType, const SourcePos& aPos, bool aCheckNatives,
                   const std::string& aWhere) {
    TypeDesc type;
    if (aType == "boolean") {
      type.prefix = xpt::kTagBool;
    } else if (aType == "long") {
      type.prefix = xpt::kTagInt32;
    } else if (aType == "unsigned long") {
      type.prefix = xpt::kTagUint32;
    } else if (aType == "string") {
      type.prefix = xpt::kPointer | xpt::kTagString;
    } else if (aType == "wstring") {
      type.prefix = xpt::kPointer | xpt::kTagWString;
    } else if (mNatives.count(aType)) {
      if (aCheckNatives)
        throw IdlError(aPos, "native type '" + aType + "' in " + aWhere +
                                 " of a scriptable interface (mark it [noscript])");
      type.prefix = xpt::kPointer | xpt::kTagVoid;
    } else if (IsInterface(aType)) {
      type.prefix = xpt::kPointer | xpt::kTagInterface;
      type.interfaceName = aType;
      // Has to happen for each interface type, or the writer would find no directory index for it.
      Mention(aType, aPos);
    } else if (aType == "void") {
      throw IdlError(aPos, "'void' is only a method's result");
    } else if (IsUnsupportedType(aType)) {
      throw IdlError(aPos, "type '" + aType + "' is not supported by this compiler");
    } else {
      throw IdlError(aPos, "unknown type '" + aType + "'");
    }
    return type;
  }

  const IdlUnit& mUnit;
  std::map<std::string, const IdlNative*> mNatives;
  std::map<std::string, const IdlInterface*> mDefined;
  std::map<std::string, Iid> mIids;
  std::set<std::string> mForwards;
  std::set<std::string> mMentioned;
  // Set by Build before each AddResolved; while false, neither Mention nor AddResolved adds an
  // entry.
  bool mEmitting = true;
  Typelib mTypelib;
};

}  // namespace

Typelib BuildTypelib(const IdlUnit& aUnit) { return UnitBuilder(aUnit).Build(); }

}  // namespace xpidl
