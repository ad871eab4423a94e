#include "TestFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "xpidl-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::Write(const std::string& aName, const std::string& aText) const {
  const std::string path = mPath + "/" + aName;
  std::ofstream(path, std::ios::binary) << aText;
  return path;
}

std::vector<uint8_t> ReadBytes(const std::string& aPath) {
  std::ifstream file(aPath, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& aPath) {
  const std::vector<uint8_t> bytes = ReadBytes(aPath);
  return std::string(bytes.begin(), bytes.end());
}
