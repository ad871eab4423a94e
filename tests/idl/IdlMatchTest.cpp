// The C++ declarations of the scriptable interfaces follow their XPIDL
// files: the same IID, the same methods in the same vtable slots, and the
// parameter types an XPIDL compiler makes of the XPIDL types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "idl/nsIFileUploader.h"
#include "idl/nsIToolbarService.h"
#include "idl/nsIUploadHistorySink.h"
#include "idl/nsIWebNavRequestor.h"
#include "tests/platform/VtableProbe.h"

namespace {

// A file that cannot be opened gives an empty string, not an error; the first test asserts that
// the texts are not empty for this reason.
std::string ReadFile(const std::string& aName) {
  // The source tree as Wine sees it, through drive Z:.
  std::string path = std::string("Z:") + TAVLORA_IDL_DIR + "/" + aName;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string StripComments(const std::string& aText) {
  std::string text = std::regex_replace(aText, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  return std::regex_replace(text, std::regex(R"(//[^\n]*)"), " ");
}

// XPIDL names start with a small letter and their C++ methods with a capital: "tagImage" becomes
// "TagImage". The cast is needed because toupper is undefined for negative char values.
std::string Capitalized(std::string aName) {
  aName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aName[0])));
  return aName;
}

// Strips spaces alone, not tabs or line breaks; CollapsedSpace has turned those into spaces before
// it calls this. Text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& aText) {
  const size_t first = aText.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return aText.substr(first, aText.find_last_not_of(' ') - first + 1);
}

// Brings a declaration spread over lines into one form, "  in\n  long   aCount " to "in long
// aCount". The patterns in ReadIdl expect single spaces and rely on this.
std::string CollapsedSpace(const std::string& aText) {
  return Trimmed(std::regex_replace(aText, std::regex(R"(\s+)"), " "));
}

// ---- what an XPIDL compiler makes of an interface ------------------------------

// A C++ method: its name and the types of its parameters, in order.
using Signature = std::pair<std::string, std::vector<std::string>>;

// The C++ type behind a native declaration. "[ptr] native FooPtr(Foo);" is stored under "FooPtr"
// with type "Foo" and kind "ptr".
struct Native {
  std::string type;
  std::string kind;  // "", "ptr" or "ref"
};

class XpidlTypes {
 public:
  // Collects the native declarations of the whole text, which stand outside the interface's
  // braces. Without a [ptr] or [ref] in front, the first group is unmatched and kind becomes an
  // empty string.
  explicit XpidlTypes(const std::string& aIdl) {
    const std::regex native(R"((?:\[(ptr|ref)\]\s*)?native\s+(\w+)\s*\(([^)]*)\)\s*;)");
    for (std::sregex_iterator it(aIdl.begin(), aIdl.end(), native), end; it != end; ++it)
      mNatives[(*it)[2]] = {CollapsedSpace((*it)[3]), (*it)[1]};
  }

  bool IsNative(const std::string& aType) const { return mNatives.count(aType) != 0; }

  // The C++ type of an "in" parameter of aType.
  std::string In(const std::string& aType) const {
    // The order of the lookups matters: scalars, strings and natives are known by name, and
    // whatever is left is taken for an interface. A misspelt type therefore comes out as a pointer
    // to an interface of that name and shows up as a mismatch with the header.
    if (const char* scalar = Scalar(aType)) return scalar;
    if (aType == "string") return "const char*";
    if (aType == "wstring") return "const PRUnichar*";
    if (aType == "AString" || aType == "DOMString") return "const nsAString&";
    if (aType == "ACString" || aType == "AUTF8String") return "const nsACString&";
    auto native = mNatives.find(aType);
    if (native != mNatives.end()) {
      const Native& n = native->second;
      // For the C++ type Foo: "Foo*" for ptr, "Foo&" for ref and plain "Foo" otherwise.
      return n.type + (n.kind == "ptr" ? "*" : n.kind == "ref" ? "&" : "");
    }
    return aType + "*";  // an interface
  }

  // The C++ type of an "out" parameter (or a result) of aType.
  std::string Out(const std::string& aType) const {
    // Out parameters get one more level of pointer than "in" ones, except for the string classes
    // and ref natives. Those are passed by reference both ways, and the string classes lose just
    // their const.
    if (const char* scalar = Scalar(aType)) return std::string(scalar) + "*";
    if (aType == "string") return "char**";
    if (aType == "wstring") return "PRUnichar**";
    if (aType == "AString" || aType == "DOMString") return "nsAString&";
    if (aType == "ACString" || aType == "AUTF8String") return "nsACString&";
    auto native = mNatives.find(aType);
    if (native != mNatives.end()) {
      const Native& n = native->second;
      return n.type + (n.kind == "ptr" ? "**" : n.kind == "ref" ? "&" : "*");
    }
    return aType + "**";
  }

 private:
  // Returns nullptr for a type that is no scalar, which lets In and Out test and use the result in
  // one step. The keys have single spaces, so "unsigned  long" is found only after CollapsedSpace.
  // XPIDL's long is 32 bits wide whatever the platform's long is.
  static const char* Scalar(const std::string& aType) {
    static const std::map<std::string, const char*> kScalars = {
        {"boolean", "PRBool"},
        {"octet", "PRUint8"},
        {"short", "PRInt16"},
        {"long", "PRInt32"},
        {"long long", "PRInt64"},
        {"unsigned short", "PRUint16"},
        {"unsigned long", "PRUint32"},
        {"unsigned long long", "PRUint64"},
        {"float", "float"},
        {"double", "double"},
        {"char", "char"},
        {"wchar", "PRUnichar"},
    };
    auto it = kScalars.find(aType);
    return it == kScalars.end() ? nullptr : it->second;
  }

  std::map<std::string, Native> mNatives;
};

struct IdlInterface {
  bool scriptable = false;
  // In the order of declaration, which is also the order of the vtable slots; the tests compare by
  // position, so it must not be sorted.
  std::vector<Signature> methods;
  // Native types that the XPIDL compiler refuses in a scriptable interface.
  std::vector<std::string> scriptableNatives;
};

// The C++ methods an interface of XPIDL declares, in order: attributes give
// a getter (and a setter unless read-only), a result becomes a last "out"
// parameter, an "in" array of T a pointer to T's "in" type.
IdlInterface ReadIdl(const std::string& aIdl) {
  const std::string text = StripComments(aIdl);
  const XpidlTypes types(text);
  IdlInterface result;
  // The search starts at "uuid(" to pass over forward declarations: in "interface nsIFile;
  // [scriptable, uuid(...)] interface nsIX" it finds the second one.
  const size_t head = text.find("interface ", text.find("uuid("));
  // Searching backwards from the interface finds the "[" that opens its attribute list, the one
  // place where "scriptable" counts.
  const size_t attributes = text.rfind('[', head);
  result.scriptable =
      attributes != std::string::npos &&
      text.substr(attributes, head - attributes).find("scriptable") != std::string::npos;
  const size_t open = text.find('{', head);
  // The body ends at the last "}" of the file, so the file must hold a single interface and no
  // brace after it.
  const std::string body = text.substr(open + 1, text.rfind('}') - open - 1);

  // The type may be several words and the last word is the name: "attribute unsigned long size"
  // gives the type "unsigned long" and the name "size". The method and parameter patterns split
  // type from name in the same way.
  const std::regex attribute(R"(^(readonly )?attribute ([\w ]+?) (\w+)$)");
  const std::regex method(R"(^([\w ]+?) (\w+)\s*\((.*)\)$)");
  const std::regex parameter(R"(^(\[([^\]]*)\] )?(in|out|inout) ([\w ]+?) (\w+)$)");
  std::stringstream declarations(body);
  std::string declaration;
  // A piece that is neither an attribute nor a method, such as a constant or the blank after the
  // last ";", adds nothing to the result.
  while (std::getline(declarations, declaration, ';')) {
    declaration = CollapsedSpace(declaration);
    bool noscript = false;
    if (declaration.compare(0, 1, "[") == 0) {
      // Works without a test for "not found": npos is greater than any position, so the comparison
      // is then false. A noscript behind the "]" does not count either.
      noscript = declaration.find("noscript") < declaration.find(']');
      declaration = Trimmed(declaration.substr(declaration.find(']') + 1));
    }
    std::vector<std::string> used;
    std::smatch match;
    if (std::regex_match(declaration, match, attribute)) {
      const std::string type = match[2];
      used.push_back(type);
      result.methods.push_back({"Get" + Capitalized(match[3]), {types.Out(type)}});
      // The first group matches only for "readonly ", so a read-only attribute takes one vtable
      // slot and a writable one takes two, getter first.
      if (!match[1].matched)
        result.methods.push_back({"Set" + Capitalized(match[3]), {types.In(type)}});
    } else if (std::regex_match(declaration, match, method)) {
      Signature signature{Capitalized(match[2]), {}};
      std::stringstream parameters(match[3].str());
      std::string piece;
      while (std::getline(parameters, piece, ',')) {
        // Commas inside an attribute list ("[array, size_is(count)]") belong to it.
        while (std::count(piece.begin(), piece.end(), '[') >
               std::count(piece.begin(), piece.end(), ']')) {
          // "[array, size_is(count)] in wstring aFiles" is first cut into "[array" and the rest.
          // The first piece has a "[" without its "]", so the next one is joined on, with the
          // comma that getline removed.
          std::string rest;
          if (!std::getline(parameters, rest, ',')) break;
          piece += "," + rest;
        }
        std::smatch p;
        const std::string trimmed = CollapsedSpace(piece);
        if (!std::regex_match(trimmed, p, parameter)) {
          // Keeps the parameter's place with a text that equals no C++ type, so the comparison
          // with the header fails and shows what was not understood.
          signature.second.push_back("(unreadable: " + trimmed + ")");
          continue;
        }
        const bool array = p[2].str().find("array") != std::string::npos;
        const std::string type = p[4];
        used.push_back(type);
        if (array) {
          // An "in" array of wstring is "const PRUnichar*" with one more star, "const
          // PRUnichar**"; an "out" one is "PRUnichar***".
          signature.second.push_back(p[3] == "in" ? types.In(type) + "*" : types.Out(type) + "*");
        } else {
          signature.second.push_back(p[3] == "in" ? types.In(type) : types.Out(type));
        }
      }
      // The result comes after the written parameters, because XPCOM methods return an nsresult
      // and hand their value back through a last pointer.
      const std::string returned = match[1];
      if (returned != "void") {
        used.push_back(returned);
        signature.second.push_back(types.Out(returned));
      }
      result.methods.push_back(signature);
    }
    // A noscript method may use native types even in a scriptable interface, so its types are not
    // held against it. A type used twice is listed twice.
    if (result.scriptable && !noscript)
      for (const std::string& type : used)
        if (types.IsNative(type)) result.scriptableNatives.push_back(type);
  }
  return result;
}

std::vector<std::string> IdlMethods(const std::string& aIdl) {
  std::vector<std::string> names;
  for (const Signature& method : ReadIdl(aIdl).methods) names.push_back(method.first);
  return names;
}

// ---- what the C++ header declares --------------------------------------------------

std::vector<Signature> HeaderSignatures(const std::string& aHeader) {
  // The parameter list ends at the first ")", so a parameter type must not contain parentheses.
  // The header is searched as it stands, its comments included.
  std::vector<Signature> methods;
  const std::regex method(R"(NS_IMETHOD\s+(\w+)\s*\(([^)]*)\))");
  const std::regex name(R"(\s*\w+\s*$)");
  for (std::sregex_iterator it(aHeader.begin(), aHeader.end(), method), end; it != end; ++it) {
    Signature signature{(*it)[1], {}};
    std::stringstream parameters((*it)[2].str());
    std::string parameter;
    while (std::getline(parameters, parameter, ',')) {
      // Cuts the last word, the parameter's name, off: "const nsAString& aText" leaves "const
      // nsAString&". Parameters must therefore be named; a lone "PRUint32" would be taken for a
      // name and leave nothing.
      std::string type = CollapsedSpace(std::regex_replace(parameter, name, ""));
      // Moves stars and ampersands up to the type, so "nsIFile * *" and "nsIFile**" compare equal.
      // XpidlTypes writes them without spaces.
      type = std::regex_replace(type, std::regex(R"( ([*&]))"), "$1");
      if (!type.empty()) signature.second.push_back(type);
    }
    methods.push_back(signature);
  }
  return methods;
}

std::vector<std::string> HeaderMethods(const std::string& aHeader) {
  std::vector<std::string> names;
  for (const Signature& method : HeaderSignatures(aHeader)) names.push_back(method.first);
  return names;
}

// Adds the braces that IidText's form has. Letter case is kept, so the comparison is
// case-sensitive. The text is held in a local variable because match points into it, and the check
// is EXPECT since ASSERT cannot be used in a function that returns a value; a failed search gives
// an empty string.
std::string IdlUuid(const std::string& aIdl) {
  std::smatch match;
  std::string text = StripComments(aIdl);
  EXPECT_TRUE(std::regex_search(text, match, std::regex(R"(uuid\(([0-9a-fA-F-]+)\))")));
  return match.size() > 1 ? "{" + match[1].str() + "}" : std::string();
}

std::string IidText(const nsIID& aIID) {
  // 32 hex digits, 4 hyphens, 2 braces and the closing zero make 39.
  char text[39];
  aIID.ToProvidedString(text);
  return text;
}

// ---- the interfaces --------------------------------------------------------------

struct MethodProbe {
  const char* name;
  // A function that returns the vtable slot of the method, called when the test runs.
  int (*slot)();
};

// Makes the name and the slot from the same word, so the two cannot disagree, and a method the
// interface lacks does not compile.
#define PROBE(aInterface, aMethod) \
  { #aMethod, &vtable_probe::SlotOf < &aInterface::aMethod> }

// The rows stand in the order of the IDL, an attribute's getter before its setter; a method added
// there needs its row at the same position. A null name ends this table and the ones below.
const MethodProbe kToolbarServiceMethods[] = {
    PROBE(nsIToolbarService, ChooseAndUploadFiles),
    PROBE(nsIToolbarService, ChooseFilesForSlideshow),
    PROBE(nsIToolbarService, PasteHistoryItem),
    PROBE(nsIToolbarService, TagImage),
    PROBE(nsIToolbarService, TransloadImage),
    PROBE(nsIToolbarService, PostImageToBlog),
    PROBE(nsIToolbarService, UploadPageImages),
    PROBE(nsIToolbarService, UploadDroppedFiles),
    PROBE(nsIToolbarService, UploadDroppedFilesToTextArea),
    PROBE(nsIToolbarService, CreateSlideshowFromFiles),
    PROBE(nsIToolbarService, TraceMessage),
    PROBE(nsIToolbarService, GetImageOptions),
    PROBE(nsIToolbarService, SetImageOptions),
    PROBE(nsIToolbarService, GetLinkStyle),
    PROBE(nsIToolbarService, SetLinkStyle),
    PROBE(nsIToolbarService, GetPublicStatus),
    PROBE(nsIToolbarService, SetPublicStatus),
    PROBE(nsIToolbarService, GetResize),
    PROBE(nsIToolbarService, SetResize),
    PROBE(nsIToolbarService, GetSizeOnThumb),
    PROBE(nsIToolbarService, SetSizeOnThumb),
    PROBE(nsIToolbarService, GetSessionFlag),
    PROBE(nsIToolbarService, SetSessionFlag),
    PROBE(nsIToolbarService, GetHasHistory),
    {nullptr, nullptr},
};

// Read along each row and then down: UploadFiles, TransloadUrls, CreateSlideshow and so on.
const MethodProbe kFileUploaderMethods[] = {
    PROBE(nsIFileUploader, UploadFiles),       PROBE(nsIFileUploader, TransloadUrls),
    PROBE(nsIFileUploader, CreateSlideshow),   PROBE(nsIFileUploader, PostToBlog),
    PROBE(nsIFileUploader, UploadTaggedFiles), PROBE(nsIFileUploader, GetTarget),
    PROBE(nsIFileUploader, SetTarget),         PROBE(nsIFileUploader, GetCallback),
    PROBE(nsIFileUploader, SetCallback),       {nullptr, nullptr},
};

const MethodProbe kWebNavRequestorMethods[] = {
    PROBE(nsIWebNavRequestor, LoadPageWithPost),
    PROBE(nsIWebNavRequestor, LoadPage),
    PROBE(nsIWebNavRequestor, GetWebNavigation),
    PROBE(nsIWebNavRequestor, SetWebNavigation),
    {nullptr, nullptr},
};

const MethodProbe kUploadHistorySinkMethods[] = {
    PROBE(nsIUploadHistorySink, AddHistoryEntry),
    {nullptr, nullptr},
};

struct InterfaceCase {
  // Also the stem of the file names: ".idl" and ".h" are added to it to read the two texts.
  const char* name;
  const nsIID& iid;
  const MethodProbe* methods;
};

// The last row ends the loops by its null name. Its IID is not read, but a reference member must
// be bound to something.
const InterfaceCase kCases[] = {
    {"nsIToolbarService", nsIToolbarService::GetIID(), kToolbarServiceMethods},
    {"nsIFileUploader", nsIFileUploader::GetIID(), kFileUploaderMethods},
    {"nsIWebNavRequestor", nsIWebNavRequestor::GetIID(), kWebNavRequestorMethods},
    {"nsIUploadHistorySink", nsIUploadHistorySink::GetIID(), kUploadHistorySinkMethods},
    {nullptr, nsISupports::GetIID(), nullptr},
};

TEST(IdlMatchTest, HeadersDeclareTheIdlMethodsInOrderWithTheSameIid) {
  for (const InterfaceCase* row = kCases; row->name; ++row) {
    SCOPED_TRACE(row->name);
    std::string idl = ReadFile(std::string(row->name) + ".idl");
    std::string header = ReadFile(std::string(row->name) + ".h");
    ASSERT_FALSE(idl.empty());
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(IdlUuid(idl), IidText(row->iid));
    std::vector<std::string> expected = IdlMethods(idl);
    EXPECT_FALSE(expected.empty());
    // Compares names in order, so two methods that changed places fail here even when their
    // parameters are alike.
    EXPECT_EQ(expected, HeaderMethods(header));
  }
}

// Three orders are held together here: the IDL's, the probe table's, and the slots the compiler
// gave the C++ class. TagImage, for instance, has index 3 and must sit in slot 6.
TEST(IdlMatchTest, EachMethodSitsInTheVtableSlotOfItsIdlPosition) {
  for (const InterfaceCase* row = kCases; row->name; ++row) {
    SCOPED_TRACE(row->name);
    const std::vector<std::string> expected = IdlMethods(ReadFile(std::string(row->name) + ".idl"));
    size_t index = 0;
    for (const MethodProbe* method = row->methods; method->name; ++method, ++index) {
      // Stops before expected[index] would be read past its end, when the table has more rows than
      // the IDL has methods.
      ASSERT_LT(index, expected.size()) << method->name;
      EXPECT_EQ(expected[index], method->name);
      // nsISupports holds slots 0 to 2.
      EXPECT_EQ(static_cast<int>(index) + 3, method->slot()) << method->name;
    }
    // Catches the opposite case, an IDL method without a row in the table.
    EXPECT_EQ(expected.size(), index);
  }
}

// Where a header hands out a narrower interface than its IDL publishes: the
// same pointer, typed as what the object really holds. The requestor's
// webNavigation attribute is published as nsISupports, since scripts set it
// to any object, while its getter returns the nsIWebNavigation it kept.
struct NarrowedType {
  const char* method;
  const char* idlType;
  const char* headerType;
};

const NarrowedType kNarrowedTypes[] = {
    {"GetWebNavigation", "nsISupports**", "nsIWebNavigation**"},
    {nullptr, nullptr, nullptr},
};

// Works on its own copy and changes a type only where both the method and the IDL type match the
// row, so any other difference in that method still fails.
Signature AsHeaderDeclaresIt(Signature aSignature) {
  for (const NarrowedType* row = kNarrowedTypes; row->method; ++row)
    if (aSignature.first == row->method)
      for (std::string& type : aSignature.second)
        if (type == row->idlType) type = row->headerType;
  return aSignature;
}

TEST(IdlMatchTest, HeadersUseTheTypesXpidlMakesOfTheIdl) {
  for (const InterfaceCase* row = kCases; row->name; ++row) {
    SCOPED_TRACE(row->name);
    const IdlInterface idl = ReadIdl(ReadFile(std::string(row->name) + ".idl"));
    EXPECT_EQ(std::vector<std::string>(), idl.scriptableNatives)
        << "native types in a scriptable interface";
    const std::vector<Signature> header = HeaderSignatures(ReadFile(std::string(row->name) + ".h"));
    // Fatal, because the loop reads both lists by the same index.
    ASSERT_EQ(idl.methods.size(), header.size());
    for (size_t i = 0; i < header.size(); ++i) {
      SCOPED_TRACE(idl.methods[i].first);
      EXPECT_EQ(AsHeaderDeclaresIt(idl.methods[i]), header[i]);
    }
  }
}

// The other tests pass when a method is added to the IDL, the header and the table alike. This
// number fails then, and has to be changed along with them.
TEST(IdlMatchTest, ToolbarServiceHasItsTwentyFourMethods) {
  EXPECT_EQ(24u, IdlMethods(ReadFile("nsIToolbarService.idl")).size());
}

}  // namespace
