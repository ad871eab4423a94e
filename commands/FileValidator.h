// The check of a local file before it is sent: a type the service takes and
// a size below the limit. Reads no file content.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFileValidator {
 public:
  enum Result { kValid = 0, kUnsupportedType = 1, kTooBig = 2 };
  // The largest size that passes: one byte below 128 MiB.
  static constexpr unsigned long kSizeLimit = 0x7FFFFFF;

  // One entry of the enumeration of invalid entries; {-1, 0} ends it.
  struct InvalidEntry {
    int index;
    int code;
  };

  // Walks a list and yields each entry whose code is not 0, in list order.
  class InvalidEntries {
   public:
    InvalidEntries(const CFileValidator& aValidator, const std::vector<std::string>& aList)
        : mValidator(aValidator), mList(aList) {}
    InvalidEntry Next();

   private:
    const CFileValidator& mValidator;
    const std::vector<std::string>& mList;
    std::size_t mNext = 0;
  };

  // 0 valid; 1 no MIME type for the name; 2 an existing file larger than
  // kSizeLimit. A file that cannot be opened passes.
  int Validate(const std::string& aPath) const;
  int CountInvalid(const std::vector<std::string>& aList) const;
  // Removes the entries whose code is not 0, checking each anew from the
  // last to the first; returns the number removed.
  int RemoveInvalid(std::vector<std::string>& aList) const;
  InvalidEntries EnumerateInvalid(const std::vector<std::string>& aList) const {
    return InvalidEntries(*this, aList);
  }
  // The text of a nonzero code from the string table, in the thread's ANSI
  // code page; empty for 0, unknown codes and a missing string.
  static std::string GetResultText(int aCode);
};
