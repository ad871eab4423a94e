// The compiler as the build runs it: a typelib for sound IDL, and for a
// fault the line "file:line: reason", exit code 1 and the old output kept.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TestFiles.h"

namespace {

int RunCompiler(const std::string& aArguments, const std::string& aStderr) {
  const int status = std::system((std::string(XPIDL_EXE) + " " + aArguments + " 2>" + aStderr).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineTest, WritesTheTypelibOfSoundFiles) {
  TempFolder folder;
  const std::string out = folder.Path() + "/tavlora.xpt";
  EXPECT_EQ(0, RunCompiler("-o " + out + " " XPIDL_IDL_DIR "/nsIWebNavRequestor.idl",
                           folder.Path() + "/err"));
  EXPECT_EQ("", ReadText(folder.Path() + "/err"));
  EXPECT_EQ(233u, ReadBytes(out).size());
}

TEST(CommandLineTest, AFaultNamesItsPlaceAndKeepsTheOldOutput) {
  TempFolder folder;
  const std::string out = folder.Write("tavlora.xpt", "old");
  const std::string bad = folder.Write("bad.idl",
                                       "#include \"nsISupports.idl\"\n"
                                       "[uuid(11111111-2222-3333-4444-555555555555)]\n"
                                       "interface nsIA : nsISupports {\n  void f(in Widget w);\n};\n");
  EXPECT_EQ(1, RunCompiler("-I " XPIDL_IDL_DIR " -o " + out + " " + bad, folder.Path() + "/err"));
  EXPECT_EQ(bad + ":4: unknown type 'Widget'\n", ReadText(folder.Path() + "/err"));
  EXPECT_EQ("old", ReadText(out));
  EXPECT_EQ(2, RunCompiler(bad, folder.Path() + "/err")) << "no -o";
}

}  // namespace
