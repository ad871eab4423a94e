// Splits the text of one IDL file into tokens, on demand: the parser asks
// for the next token, or for the raw text up to a closing parenthesis (the
// contents of uuid(...) and native X(...)).
#pragma once

#include <string>

#include "IdlError.h"

namespace xpidl {

struct Token {
  enum class Kind {
    kEnd,
    kIdent,    // identifiers and keywords
    kPunct,    // one of [ ] ( ) { } ; : ,
    kInclude,  // #include "name": text is the name
  };
  Kind kind = Kind::kEnd;
  std::string text;
  int line = 0;

  bool Is(const char* aText) const {
    return (kind == Kind::kIdent || kind == Kind::kPunct) && text == aText;
  }
};

class IdlLexer {
 public:
  IdlLexer(std::string aFile, std::string aText);

  Token Next();
  Token Peek();
  // The text up to (not including) the next ')', spaces trimmed; the ')' is
  // left for Next(). Comments are not allowed inside.
  std::string RawUntilCloseParen();

  const std::string& File() const { return mFile; }
  int Line() const { return mLine; }
  SourcePos PosAt(int aLine) const { return {mFile, aLine}; }

 private:
  void SkipSpaceAndComments();
  Token Read();

  std::string mFile;
  std::string mText;
  size_t mAt = 0;
  int mLine = 1;
  bool mHasPeeked = false;
  Token mPeeked;
};

}  // namespace xpidl
