// Files for the compiler's tests: a private temporary folder, and reading
// and writing whole files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  // Writes aText to aName inside the folder and returns its path.
  std::string Write(const std::string& aName, const std::string& aText) const;

 private:
  std::string mPath;
};

std::vector<uint8_t> ReadBytes(const std::string& aPath);
std::string ReadText(const std::string& aPath);
