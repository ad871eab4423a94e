#include "IdlParser.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "IdlLexer.h"

namespace xpidl {

namespace {

bool ReadWholeFile(const std::string& aPath, std::string& aText) {
  std::ifstream file(aPath, std::ios::binary);
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  aText = text.str();
  return true;
}

std::string DirectoryOf(const std::string& aPath) {
  const size_t slash = aPath.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : aPath.substr(0, slash);
}

bool IsIdent(const Token& aToken) { return aToken.kind == Token::Kind::kIdent; }

std::string Describe(const Token& aToken) {
  return aToken.kind == Token::Kind::kEnd ? std::string("the end of the file")
                                          : "'" + aToken.text + "'";
}

// The parser of one file; includes start a parser of their own on the same
// unit.
class FileParser {
 public:
  FileParser(IdlUnit& aUnit, std::set<std::string>& aSeen,
             const std::vector<std::string>& aIncludeDirs, const std::string& aName,
             const std::string& aText, bool aIncluded)
      : mUnit(aUnit),
        mSeen(aSeen),
        mIncludeDirs(aIncludeDirs),
        mLexer(aName, aText),
        mIncluded(aIncluded) {}

  void Parse() {
    for (;;) {
      const Token token = mLexer.Peek();
      if (token.kind == Token::Kind::kEnd) return;
      if (token.kind == Token::Kind::kInclude) {
        mLexer.Next();
        Include(token);
        continue;
      }
      std::vector<IdlAttribute> attributes;
      if (token.Is("[")) attributes = Attributes();
      const Token keyword = mLexer.Next();
      if (keyword.Is("interface")) {
        Interface(keyword, std::move(attributes));
      } else if (keyword.Is("native")) {
        Native(keyword, std::move(attributes));
      } else if (keyword.Is("typedef") || keyword.Is("const") || keyword.Is("struct") ||
                 keyword.Is("enum") || keyword.Is("union") || keyword.Is("module") ||
                 keyword.Is("exception")) {
        throw Error(keyword, "'" + keyword.text + "' declarations are not supported");
      } else {
        throw Error(keyword, "expected 'interface' or 'native', found " + Describe(keyword));
      }
    }
  }

 private:
  IdlError Error(const Token& aToken, const std::string& aReason) const {
    return IdlError(mLexer.PosAt(aToken.line), aReason);
  }

  SourcePos Pos(const Token& aToken) const { return mLexer.PosAt(aToken.line); }

  Token Expect(const char* aText) {
    const Token token = mLexer.Next();
    if (!token.Is(aText))
      throw Error(token, std::string("expected '") + aText + "', found " + Describe(token));
    return token;
  }

  Token ExpectIdent(const char* aWhat) {
    const Token token = mLexer.Next();
    if (!IsIdent(token))
      throw Error(token, std::string("expected ") + aWhat + ", found " + Describe(token));
    return token;
  }

  void Include(const Token& aToken) {
    // The main file's own folder leads aIncludeDirs (ParseIdlFile).
    std::vector<std::string> places;
    if (mIncluded) places.push_back(DirectoryOf(mLexer.File()) + "/" + aToken.text);
    for (const std::string& dir : mIncludeDirs) places.push_back(dir + "/" + aToken.text);
    for (const std::string& path : places) {
      std::string text;
      if (!ReadWholeFile(path, text)) continue;
      // One file reached by two spellings of its path is still one file.
      std::error_code ignored;
      if (!mSeen.insert(std::filesystem::weakly_canonical(path, ignored).string()).second) return;
      FileParser(mUnit, mSeen, mIncludeDirs, path, text, true).Parse();
      return;
    }
    throw Error(aToken, "cannot find the included file '" + aToken.text + "'");
  }

  // [name, name(argument), ...]
  std::vector<IdlAttribute> Attributes() {
    std::vector<IdlAttribute> attributes;
    Expect("[");
    for (;;) {
      const Token name = ExpectIdent("an attribute name");
      IdlAttribute attribute;
      attribute.name = name.text;
      attribute.pos = Pos(name);
      if (mLexer.Peek().Is("(")) {
        mLexer.Next();
        attribute.argument = mLexer.RawUntilCloseParen();
        attribute.hasArgument = true;
        Expect(")");
      }
      attributes.push_back(std::move(attribute));
      const Token next = mLexer.Next();
      if (next.Is("]")) return attributes;
      if (!next.Is(","))
        throw Error(next, "expected ',' or ']' in an attribute list, found " + Describe(next));
    }
  }

  // A type as written: one identifier, or "unsigned long", "long long" ...
  std::string Type() {
    const Token first = ExpectIdent("a type");
    std::string type = first.text;
    if (type == "unsigned") {
      const Token next = ExpectIdent("'short' or 'long' after 'unsigned'");
      if (next.text != "short" && next.text != "long")
        throw Error(next, "expected 'short' or 'long' after 'unsigned', found " + Describe(next));
      type += " " + next.text;
    }
    if ((type == "long" || type == "unsigned long") && mLexer.Peek().Is("long")) {
      mLexer.Next();
      type += " long";
    }
    return type;
  }

  void Interface(const Token& aKeyword, std::vector<IdlAttribute> aAttributes) {
    const Token name = ExpectIdent("an interface name");
    const Token next = mLexer.Next();
    if (next.Is(";")) {
      if (!aAttributes.empty())
        throw Error(aKeyword, "a forward declaration takes no attributes");
      mUnit.forwards.push_back({name.text, mIncluded, Pos(aKeyword)});
      return;
    }
    IdlInterface interface;
    interface.name = name.text;
    interface.attributes = std::move(aAttributes);
    interface.fromInclude = mIncluded;
    interface.pos = Pos(aKeyword);
    Token open = next;
    if (next.Is(":")) {
      interface.parent = ExpectIdent("the parent interface's name").text;
      open = mLexer.Next();
      if (open.Is(","))
        throw Error(open, "an interface has one parent only");
    }
    if (!open.Is("{")) throw Error(open, "expected '{', ':' or ';', found " + Describe(open));
    while (!mLexer.Peek().Is("}")) {
      if (mLexer.Peek().kind == Token::Kind::kEnd)
        throw Error(mLexer.Peek(), "interface '" + interface.name + "' is not closed");
      interface.members.push_back(Member());
    }
    Expect("}");
    Expect(";");
    mUnit.interfaces.push_back(std::move(interface));
  }

  IdlMember Member() {
    IdlMember member;
    member.pos = Pos(mLexer.Peek());
    if (mLexer.Peek().Is("[")) member.attributes = Attributes();
    Token keyword = mLexer.Peek();
    if (keyword.Is("const")) throw Error(keyword, "constants are not supported");
    if (keyword.Is("readonly")) {
      mLexer.Next();
      member.readonly = true;
      keyword = mLexer.Peek();
      if (!keyword.Is("attribute"))
        throw Error(keyword, "expected 'attribute' after 'readonly', found " + Describe(keyword));
    }
    if (keyword.Is("attribute")) {
      mLexer.Next();
      member.kind = IdlMember::Kind::kAttribute;
      member.type = Type();
      member.name = ExpectIdent("the attribute's name").text;
      Expect(";");
      return member;
    }
    member.type = Type();
    member.name = ExpectIdent("the method's name").text;
    Expect("(");
    if (!mLexer.Peek().Is(")")) {
      for (;;) {
        member.params.push_back(Param());
        const Token next = mLexer.Next();
        if (next.Is(")")) break;
        if (!next.Is(","))
          throw Error(next, "expected ',' or ')' after a parameter, found " + Describe(next));
      }
    } else {
      mLexer.Next();
    }
    const Token end = mLexer.Next();
    if (end.Is("raises")) throw Error(end, "'raises' is not supported");
    if (!end.Is(";")) throw Error(end, "expected ';' after the method, found " + Describe(end));
    return member;
  }

  IdlParam Param() {
    IdlParam param;
    param.pos = Pos(mLexer.Peek());
    if (mLexer.Peek().Is("[")) param.attributes = Attributes();
    const Token direction = ExpectIdent("'in', 'out' or 'inout'");
    if (direction.text != "in" && direction.text != "out" && direction.text != "inout")
      throw Error(direction, "expected 'in', 'out' or 'inout', found " + Describe(direction));
    param.direction = direction.text;
    param.type = Type();
    param.name = ExpectIdent("the parameter's name").text;
    return param;
  }

  void Native(const Token& aKeyword, std::vector<IdlAttribute> aAttributes) {
    IdlNative native;
    native.name = ExpectIdent("the native type's name").text;
    native.attributes = std::move(aAttributes);
    native.fromInclude = mIncluded;
    native.pos = Pos(aKeyword);
    Expect("(");
    native.cppType = mLexer.RawUntilCloseParen();
    if (native.cppType.empty()) throw Error(aKeyword, "native '" + native.name + "' names no C++ type");
    Expect(")");
    Expect(";");
    mUnit.natives.push_back(std::move(native));
  }

  IdlUnit& mUnit;
  std::set<std::string>& mSeen;
  const std::vector<std::string>& mIncludeDirs;
  IdlLexer mLexer;
  bool mIncluded;
};

}  // namespace

IdlUnit ParseIdlText(const std::string& aName, const std::string& aText,
                     const std::vector<std::string>& aIncludeDirs) {
  IdlUnit unit;
  unit.mainFile = aName;
  std::error_code ignored;
  std::set<std::string> seen{std::filesystem::weakly_canonical(aName, ignored).string()};
  FileParser(unit, seen, aIncludeDirs, aName, aText, false).Parse();
  return unit;
}

IdlUnit ParseIdlFile(const std::string& aPath, const std::vector<std::string>& aIncludeDirs) {
  std::string text;
  if (!ReadWholeFile(aPath, text)) throw IdlError({aPath, 0}, "cannot read the file");
  std::vector<std::string> dirs{DirectoryOf(aPath)};
  dirs.insert(dirs.end(), aIncludeDirs.begin(), aIncludeDirs.end());
  return ParseIdlText(aPath, text, dirs);
}

}  // namespace xpidl
