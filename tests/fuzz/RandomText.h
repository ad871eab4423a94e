// Seeded random texts for the bad-input runs: drawn from alphabets that
// hold the characters each function treats specially, with lengths that
// reach the edge cases (empty, one character, escapes cut short).
#pragma once

#include <random>
#include <string>
#include <vector>

class RandomText {
 public:
  explicit RandomText(unsigned aSeed) : mRandom(aSeed) {}

  // A number from aLow to aHigh, both included.
  size_t Between(size_t aLow, size_t aHigh) {
    return std::uniform_int_distribution<size_t>(aLow, aHigh)(mRandom);
  }
  bool OneIn(size_t aN) { return Between(1, aN) == 1; }

  // Up to aMaxLength bytes: pieces of aPieces (each a whole piece) mixed
  // with single bytes of aAlphabet (not empty) and, now and then, any byte
  // at all.
  std::string Narrow(const std::string& aAlphabet, const std::vector<std::string>& aPieces,
                     size_t aMaxLength);
  // The same for wide texts; "any" includes code units beyond 0xFF.
  std::wstring Wide(const std::wstring& aAlphabet, const std::vector<std::wstring>& aPieces,
                    size_t aMaxLength);
  // aText changed a few times: a byte flipped, inserted, removed, a slice
  // repeated, one of aPieces put in, or the text cut short.
  std::string Mutate(std::string aText, const std::vector<std::string>& aPieces);

 private:
  template <class Text>
  Text Compose(const Text& aAlphabet, const std::vector<Text>& aPieces, size_t aMaxLength,
               size_t aHighestUnit);

  std::mt19937 mRandom;
};
