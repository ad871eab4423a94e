// An error in an IDL file, with the place where it was found.
#pragma once

#include <stdexcept>
#include <string>

namespace xpidl {

// Where a declaration or token starts: the file as it was named and a
// 1-based line.
struct SourcePos {
  std::string file;
  int line = 0;

  std::string Text() const { return file + ":" + std::to_string(line); }
};

// Thrown by every stage; what() is "file:line: reason", the form the build
// prints.
class IdlError : public std::runtime_error {
 public:
  IdlError(const SourcePos& aPos, const std::string& aReason)
      : std::runtime_error(aPos.Text() + ": " + aReason), mPos(aPos), mReason(aReason) {}

  const SourcePos& Pos() const { return mPos; }
  const std::string& Reason() const { return mReason; }

 private:
  SourcePos mPos;
  std::string mReason;
};

}  // namespace xpidl
