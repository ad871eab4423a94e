// UTF-8 text on the host side: profile files, URLs, command-line output.
#pragma once

#include <string>

std::string WideToUtf8(const std::wstring& aText);
std::wstring Utf8ToWide(const std::string& aText);
