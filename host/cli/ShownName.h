// Names and result codes as the command line shows them to a person.
#pragma once

#include <string>

// aName as typed when it holds no control character; otherwise quoted as a
// shell reads it back, so that it stays on one line: 'a'$'\n''b' for "a",
// a line break and "b" (a quote inside is written \').
std::string ShownName(const std::string& aName);

// What a result code of the host or the module means, in words ("an
// illegal value"); with aByName, its name and number follow
// ("an illegal value (NS_ERROR_ILLEGAL_VALUE 0x80070057)"). A code outside
// the table is its number.
std::string ResultText(unsigned long aCode, bool aByName);
// A result code's name and number ("NS_ERROR_ILLEGAL_VALUE 0x80070057"),
// the number alone outside the table.
std::string ResultCode(unsigned long aCode);

// "1 picture", "2 pictures": a count with its noun (the plural adds "s").
std::string Counted(unsigned long aCount, const std::string& aNoun);
