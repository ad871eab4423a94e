#include "IdlLexer.h"

#include <cctype>
#include <utility>

namespace xpidl {

namespace {

bool IsIdentStart(char aChar) {
  return std::isalpha(static_cast<unsigned char>(aChar)) || aChar == '_';
}

bool IsIdentChar(char aChar) {
  return std::isalnum(static_cast<unsigned char>(aChar)) || aChar == '_';
}

std::string Trimmed(const std::string& aText) {
  const size_t first = aText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return aText.substr(first, aText.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

IdlLexer::IdlLexer(std::string aFile, std::string aText)
    : mFile(std::move(aFile)), mText(std::move(aText)) {}

Token IdlLexer::Next() {
  if (mHasPeeked) {
    mHasPeeked = false;
    return mPeeked;
  }
  return Read();
}

Token IdlLexer::Peek() {
  if (!mHasPeeked) {
    mPeeked = Read();
    mHasPeeked = true;
  }
  return mPeeked;
}

void IdlLexer::SkipSpaceAndComments() {
  while (mAt < mText.size()) {
    const char c = mText[mAt];
    if (c == '\n') {
      ++mLine;
      ++mAt;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++mAt;
    } else if (mText.compare(mAt, 2, "/*") == 0) {
      const int startLine = mLine;
      const size_t end = mText.find("*/", mAt + 2);
      if (end == std::string::npos) throw IdlError(PosAt(startLine), "unterminated comment");
      for (size_t i = mAt; i < end; ++i)
        if (mText[i] == '\n') ++mLine;
      mAt = end + 2;
    } else if (mText.compare(mAt, 2, "//") == 0) {
      mAt = mText.find('\n', mAt);
      if (mAt == std::string::npos) mAt = mText.size();
    } else {
      return;
    }
  }
}

Token IdlLexer::Read() {
  SkipSpaceAndComments();
  Token token;
  token.line = mLine;
  if (mAt >= mText.size()) return token;
  const char c = mText[mAt];
  if (IsIdentStart(c)) {
    const size_t start = mAt;
    while (mAt < mText.size() && IsIdentChar(mText[mAt])) ++mAt;
    token.kind = Token::Kind::kIdent;
    token.text = mText.substr(start, mAt - start);
    return token;
  }
  if (std::string("[](){};:,").find(c) != std::string::npos) {
    ++mAt;
    token.kind = Token::Kind::kPunct;
    token.text = std::string(1, c);
    return token;
  }
  if (c == '#') {
    const size_t end = mText.find('\n', mAt);
    const std::string line = Trimmed(mText.substr(mAt, end == std::string::npos ? end : end - mAt));
    mAt = end == std::string::npos ? mText.size() : end;
    const std::string directive = "#include";
    if (line.compare(0, directive.size(), directive) != 0)
      throw IdlError(PosAt(token.line), "unsupported preprocessor directive '" + line + "'");
    const std::string rest = Trimmed(line.substr(directive.size()));
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"' ||
        rest.find('"', 1) != rest.size() - 1)
      throw IdlError(PosAt(token.line), "#include takes a name in double quotes");
    token.kind = Token::Kind::kInclude;
    token.text = rest.substr(1, rest.size() - 2);
    return token;
  }
  if (mText.compare(mAt, 2, "%{") == 0)
    throw IdlError(PosAt(token.line), "C++ blocks (%{ ... %}) are not supported");
  throw IdlError(PosAt(token.line), std::string("unexpected character '") + c + "'");
}

std::string IdlLexer::RawUntilCloseParen() {
  if (mHasPeeked) throw IdlError(PosAt(mLine), "internal: raw text after a peek");
  const int startLine = mLine;
  const size_t end = mText.find_first_of(")\n", mAt);
  if (end == std::string::npos || mText[end] != ')')
    throw IdlError(PosAt(startLine), "missing ')' on the same line");
  std::string raw = Trimmed(mText.substr(mAt, end - mAt));
  if (raw.find("/*") != std::string::npos || raw.find("//") != std::string::npos)
    throw IdlError(PosAt(startLine), "comments are not allowed inside parentheses here");
  mAt = end;
  return raw;
}

}  // namespace xpidl
