// The file check on real files of the prefix: names, the 128 MiB limit on
// sparse files, missing and locked files, lists and the reason texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/FileValidator.h"
#include "formats/AnsiText.h"
#include "tests/support/TestHost.h"
#include "win/ScopedHandle.h"

namespace {

class FileValidatorTest : public ::testing::Test {
 protected:
  // A file of aSize bytes; large sizes stay sparse, nothing is written.
  std::string MakeFile(const std::wstring& aName, LONGLONG aSize) {
    const std::wstring path = mFolder.File(aName);
    win::ScopedHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_NE(INVALID_HANDLE_VALUE, file.Get()) << GetLastError();
    LARGE_INTEGER size;
    size.QuadPart = aSize;
    EXPECT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file.Get())) << GetLastError();
    return WideToAnsi(path);
  }

  TempFolder mFolder;
  CFileValidator mValidator;
};

TEST_F(FileValidatorTest, TypeComesFromTheNameAndMissingFilesPass) {
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {MakeFile(L"PHOTO.JPG", 10), 0},
      {MakeFile(L"photo.jpe", 10), 0},
      {MakeFile(L"photo.jpg.txt", 10), 1},
      {MakeFile(L"README", 10), 1},
      {"C:\\gone.png", 0},
      {"C:\\my.pics\\photo", 1},
      {WideToAnsi(mFolder.File(L"missing.swf")), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(row.code, mValidator.Validate(row.path));
  }
  // A folder whose name has a dot, holding a file without one.
  const std::wstring dotted = mFolder.File(L"my.pics");
  ASSERT_TRUE(CreateDirectoryW(dotted.c_str(), nullptr));
  const std::string inside = MakeFile(L"my.pics\\photo", 10);
  EXPECT_EQ(1, mValidator.Validate(inside)) << inside;
}

TEST_F(FileValidatorTest, SizeLimitIsOneByteBelow128MiB) {
  const struct {
    const wchar_t* name;
    LONGLONG size;
    int code;
  } cases[] = {
      {L"limit.png", 134217727, 0},
      {L"over.png", 134217728, 2},
      {L"empty.gif", 0, 0},
      // The low 32 bits alone would be 10 bytes.
      {L"huge.jpg", 0x100000000LL + 10, 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.size);
    const std::string path = MakeFile(row.name, row.size);
    EXPECT_EQ(row.code, mValidator.Validate(path));
  }
}

TEST_F(FileValidatorTest, FileThatCannotBeOpenedPasses) {
  const std::string path = MakeFile(L"locked.bmp", 134217728);
  // Held without sharing: the check cannot open it and lets the upload report it.
  win::ScopedHandle holder(
      CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(INVALID_HANDLE_VALUE, holder.Get());
  EXPECT_EQ(0, mValidator.Validate(path));
  holder.Reset();
  EXPECT_EQ(2, mValidator.Validate(path));
}

TEST_F(FileValidatorTest, ListsAreCountedWalkedAndWeeded) {
  const std::string a = MakeFile(L"a.png", 1);
  const std::string b = MakeFile(L"b.txt", 1);
  const std::string c = MakeFile(L"c.gif", 1);
  const std::string d = MakeFile(L"d.doc", 1);
  const std::string big = MakeFile(L"big.jpg", 200 * 1024 * 1024);
  std::vector<std::string> list = {a, b, c, big, d};

  EXPECT_EQ(3, mValidator.CountInvalid(list));
  CFileValidator::InvalidEntries entries = mValidator.EnumerateInvalid(list);
  const CFileValidator::InvalidEntry expected[] = {{1, 1}, {3, 2}, {4, 1}, {-1, 0}, {-1, 0}};
  for (const CFileValidator::InvalidEntry& want : expected) {
    const CFileValidator::InvalidEntry got = entries.Next();
    EXPECT_EQ(want.index, got.index);
    EXPECT_EQ(want.code, got.code);
  }

  // Judged anew: the big file has shrunk since it was counted.
  MakeFile(L"big.jpg", 5);
  EXPECT_EQ(2, mValidator.RemoveInvalid(list));
  EXPECT_EQ((std::vector<std::string>{a, c, big}), list);
  EXPECT_EQ(0, mValidator.RemoveInvalid(list));

  std::vector<std::string> empty;
  EXPECT_EQ(0, mValidator.CountInvalid(empty));
  EXPECT_EQ(-1, mValidator.EnumerateInvalid(empty).Next().index);
}

TEST(FileValidatorTextTest, ResultTextsComeFromTheStringTable) {
  EXPECT_EQ("", CFileValidator::GetResultText(0));
  EXPECT_EQ("Unsupported file type", CFileValidator::GetResultText(1));
  EXPECT_EQ("File is too big", CFileValidator::GetResultText(2));
  EXPECT_EQ("", CFileValidator::GetResultText(3));
  EXPECT_EQ("", CFileValidator::GetResultText(-1));
}

}  // namespace
