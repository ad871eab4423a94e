/*
 * Builds and alters random test strings from one seeded generator. Because every choice draws on
 * that shared state, the same seed repeats a text only if the same calls come in the same order.
 * The narrow and wide forms share one template and differ in character type and highest random
 * unit.
 */
#include "tests/fuzz/RandomText.h"

template <class Text>
Text RandomText::Compose(const Text& aAlphabet, const std::vector<Text>& aPieces,
                         size_t aMaxLength, size_t aHighestUnit) {
  Text text;
  const size_t length = Between(0, aMaxLength);
  while (text.size() < length) {
    const size_t kind = Between(0, 9);
    // Kinds 0 to 9 give about 2 pieces, 7 alphabet characters and 1 arbitrary unit in ten; with no
    // pieces, kinds 0 and 1 fall to the alphabet.
    if (kind < 2 && !aPieces.empty())
      text += aPieces[Between(0, aPieces.size() - 1)];
    else if (kind < 9)
      text += aAlphabet[Between(0, aAlphabet.size() - 1)];
    else
      text += static_cast<typename Text::value_type>(Between(1, aHighestUnit));
  }
  return text;
}

std::string RandomText::Narrow(const std::string& aAlphabet,
                               const std::vector<std::string>& aPieces, size_t aMaxLength) {
  return Compose(aAlphabet, aPieces, aMaxLength, 0xFF);
}

std::wstring RandomText::Wide(const std::wstring& aAlphabet,
                              const std::vector<std::wstring>& aPieces, size_t aMaxLength) {
  return Compose(aAlphabet, aPieces, aMaxLength, 0xFFFF);
}

std::string RandomText::Mutate(std::string aText, const std::vector<std::string>& aPieces) {
  const size_t changes = Between(1, 4);
  for (size_t n = 0; n < changes; ++n) {
    // Drawn anew each round, since the last change may have altered the length; for an empty text
    // size() - 1 would wrap around.
    const size_t at = aText.empty() ? 0 : Between(0, aText.size() - 1);
    switch (Between(0, 5)) {
      case 0:
        if (!aText.empty()) aText[at] = static_cast<char>(aText[at] ^ (1 << Between(0, 7)));
        break;
      case 1:
        aText.insert(at, 1, static_cast<char>(Between(0, 255)));
        break;
      case 2:
        if (!aText.empty()) aText.erase(at, Between(1, 8));
        break;
      case 3:
        if (!aText.empty()) aText.insert(at, aText.substr(at, Between(1, 40)));
        break;
      case 4:
        if (!aPieces.empty()) aText.insert(at, aPieces[Between(0, aPieces.size() - 1)]);
        break;
      default:
        aText.resize(at);
        break;
    }
  }
  return aText;
}
