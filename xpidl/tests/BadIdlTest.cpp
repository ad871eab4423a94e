// IDL the compiler refuses, each with the file and line of the fault and a
// reason a person can act on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IdlError.h"
#include "TestFiles.h"
#include "TypelibLinker.h"

namespace {

// One refused input: the files to write, and the place and reason the error must give. A row
// should hold a single fault, because compiling stops at the first one thrown and a second would
// go untested.
struct BadCase {
  // Names the row in a failure message. The loop takes a null here as the end of the table.
  const char* what;
  const char* main;      // bad.idl, compiled
  const char* second;    // second.idl, compiled after it, or null
  const char* included;  // inc.idl, for bad.idl to include, or null
  const char* file;      // where the fault is reported
  // Counted from 1 in the file named above, with the lines that HEAD and the UUID macros add
  // included.
  int line;
  const char* reason;  // a part of the reason
};

#define HEAD "#include \"nsISupports.idl\"\n"
#define UUID_A "[uuid(11111111-2222-3333-4444-555555555555)]\n"
// For a second interface that must not fail for sharing the first one's uuid. Like UUID_A it adds
// one line.
#define UUID_B "[uuid(66666666-7777-8888-9999-aaaaaaaaaaaa)]\n"

const BadCase kCases[] = {
    {"unknown type", HEAD UUID_A "interface nsIA : nsISupports {\n  void f(in Widget w);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "unknown type 'Widget'"},
    {"a type this compiler does not write",
     HEAD UUID_A "interface nsIA : nsISupports {\n  attribute double d;\n};\n", nullptr, nullptr,
     "bad.idl", 4, "type 'double' is not supported"},
    {"no uuid", HEAD "[scriptable]\ninterface nsIA : nsISupports {\n};\n", nullptr, nullptr,
     "bad.idl", 3, "interface 'nsIA' has no uuid"},
    {"no attributes at all", HEAD "interface nsIA : nsISupports {\n};\n", nullptr, nullptr,
     "bad.idl", 2, "has no uuid"},
    {"malformed uuid", HEAD "[uuid(1111-2222)]\ninterface nsIA : nsISupports {\n};\n", nullptr,
     nullptr, "bad.idl", 2, "malformed uuid '1111-2222'"},
    {"the zero uuid",
     HEAD "[uuid(00000000-0000-0000-0000-000000000000)]\ninterface nsIA : nsISupports {\n};\n",
     nullptr, nullptr, "bad.idl", 2, "has the zero uuid"},
    {"one uuid for two interfaces in a file",
     HEAD UUID_A "interface nsIA : nsISupports {\n};\n" UUID_A "interface nsIB : nsISupports {\n};\n",
     nullptr, nullptr, "bad.idl", 5, "is already the uuid of 'nsIA'"},
    {"one uuid for two interfaces in two files", HEAD UUID_A "interface nsIA : nsISupports {\n};\n",
     HEAD UUID_A "interface nsIB : nsISupports {\n};\n", nullptr, "second.idl", 3,
     "has the uuid of 'nsIA'"},
    {"an interface defined in two files", HEAD UUID_A "interface nsIA : nsISupports {\n};\n",
     HEAD UUID_A "interface nsIA : nsISupports {\n};\n", nullptr, "second.idl", 3,
     "'nsIA' is defined twice"},
    {"an interface defined twice in a file",
     HEAD UUID_A "interface nsIA : nsISupports {\n};\n" UUID_B "interface nsIA : nsISupports {\n};\n",
     nullptr, nullptr, "bad.idl", 6, "'nsIA' is defined twice"},
    {"a native in a scriptable interface",
     HEAD "native Blob(void*);\n[scriptable, uuid(11111111-2222-3333-4444-555555555555)]\n"
          "interface nsIA : nsISupports {\n  void f(in Blob b);\n};\n",
     nullptr, nullptr, "bad.idl", 5, "native type 'Blob' in 'f' of a scriptable interface"},
    {"an array without size_is",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f([array] in wstring s, in unsigned long n);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "needs size_is"},
    {"size_is naming no parameter",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f([array, size_is(count)] in wstring s,\n"
                 "         in unsigned long n);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "size_is(count) names no parameter of 'f'"},
    {"size_is naming a signed count",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f([array, size_is(n)] in wstring s, in long n);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "must name an 'unsigned long' parameter"},
    {"size_is on a plain string (a sized string)",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f([size_is(n)] in string s, in unsigned long n);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "size_is without array"},
    {"an array of a native",
     HEAD "native Blob(void*);\n" UUID_A
          "interface nsIA : nsISupports {\n  void f([array, size_is(n)] in Blob b, in unsigned long n);\n};\n",
     nullptr, nullptr, "bad.idl", 5, "an array of the native type 'Blob'"},
    {"a param attribute the compiler does not know",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f([retval] out long n);\n};\n", nullptr,
     nullptr, "bad.idl", 4, "unsupported attribute 'retval'"},
    {"an interface attribute the compiler does not know",
     HEAD "[function, uuid(11111111-2222-3333-4444-555555555555)]\ninterface nsIA : nsISupports {\n};\n",
     nullptr, nullptr, "bad.idl", 2, "unsupported attribute 'function'"},
    {"a void parameter", HEAD UUID_A "interface nsIA : nsISupports {\n  void f(in void v);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "cannot be void"},
    {"a void attribute", HEAD UUID_A "interface nsIA : nsISupports {\n  attribute void v;\n};\n",
     nullptr, nullptr, "bad.idl", 4, "cannot be void"},
    {"a member declared twice",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f();\n  attribute long f;\n};\n", nullptr,
     nullptr, "bad.idl", 5, "'f' is declared twice"},
    {"a parameter declared twice",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f(in long a,\n         in long a);\n};\n",
     nullptr, nullptr, "bad.idl", 5, "parameter 'a' is declared twice"},
    {"an unknown parent", HEAD UUID_A "interface nsIA : nsIBase {\n};\n", nullptr, nullptr,
     "bad.idl", 3, "unknown parent interface 'nsIBase'"},
    {"a forward-declared parent", HEAD "interface nsIBase;\n" UUID_A "interface nsIA : nsIBase {\n};\n",
     nullptr, nullptr, "bad.idl", 4, "only forward-declared"},
    {"a root other than nsISupports", HEAD UUID_A "interface nsIA {\n};\n", nullptr, nullptr,
     "bad.idl", 3, "has no parent"},
    {"two parents", HEAD UUID_A "interface nsIA : nsISupports, nsIB {\n};\n", nullptr, nullptr,
     "bad.idl", 3, "one parent only"},
    {"a constant", HEAD UUID_A "interface nsIA : nsISupports {\n  const long K = 1;\n};\n", nullptr,
     nullptr, "bad.idl", 4, "constants are not supported"},
    {"a typedef", HEAD "typedef long Count;\n", nullptr, nullptr, "bad.idl", 2,
     "'typedef' declarations are not supported"},
    {"a C++ block", HEAD "%{C++\n#define X 1\n%}\n", nullptr, nullptr, "bad.idl", 2,
     "C++ blocks"},
    {"another directive", "#define X 1\n", nullptr, nullptr, "bad.idl", 1,
     "unsupported preprocessor directive"},
    {"a missing include", "\n#include \"nsIMissing.idl\"\n", nullptr, nullptr, "bad.idl", 2,
     "cannot find the included file 'nsIMissing.idl'"},
    {"a fault inside an included file", HEAD "#include \"inc.idl\"\n",
     nullptr, "\n\n" UUID_B "interface nsIInc : nsISupports {\n  void f(in Gadget g);\n};\n",
     "inc.idl", 5, "unknown type 'Gadget'"},
    {"an included interface without uuid", HEAD "#include \"inc.idl\"\n", nullptr,
     "interface nsIInc : nsISupports {\n};\n", "inc.idl", 1, "has no uuid"},
    {"no ';' after the interface", HEAD UUID_A "interface nsIA : nsISupports {\n}\n", nullptr,
     nullptr, "bad.idl", 5, "expected ';', found the end of the file"},
    {"an interface never closed", HEAD UUID_A "interface nsIA : nsISupports {\n  void f();\n",
     nullptr, nullptr, "bad.idl", 5, "is not closed"},
    {"a method without ';'",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f()\n  void g();\n};\n", nullptr, nullptr,
     "bad.idl", 5, "expected ';' after the method, found 'void'"},
    {"a parameter without direction",
     HEAD UUID_A "interface nsIA : nsISupports {\n  void f(long n);\n};\n", nullptr, nullptr,
     "bad.idl", 4, "expected 'in', 'out' or 'inout', found 'long'"},
    {"an unterminated comment", HEAD "/* left open\n\n", nullptr, nullptr, "bad.idl", 2,
     "unterminated comment"},
    {"raises", HEAD UUID_A "interface nsIA : nsISupports {\n  void f() raises (Oops);\n};\n",
     nullptr, nullptr, "bad.idl", 4, "'raises' is not supported"},
    {"a native declared twice", HEAD "native Blob(void*);\n\nnative Blob(char*);\n", nullptr,
     nullptr, "bad.idl", 4, "native 'Blob' is declared twice"},
    {"a [ref] native", HEAD "[ref] native Blob(void);\n", nullptr, nullptr, "bad.idl", 2,
     "unsupported attribute 'ref'"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr},
};

// Runs the rows one by one and compares file, line and reason separately, so a right message at a
// wrong place fails as well.
TEST(BadIdlTest, EachFaultIsRefusedWithItsFileAndLine) {
  for (const BadCase* row = kCases; row->what; ++row) {
    SCOPED_TRACE(row->what);
    // A new folder for each row, so that an inc.idl or second.idl from an earlier row cannot be
    // picked up.
    TempFolder folder;
    std::vector<std::string> files{folder.Write("bad.idl", row->main)};
    // Goes after bad.idl because the linker reports a clash at the later file, and the rows with
    // two files expect second.idl.
    if (row->second) files.push_back(folder.Write("second.idl", row->second));
    // Written but not added to files: it is reached only when bad.idl includes it, which is what
    // the rows about included files are after.
    if (row->included) folder.Write("inc.idl", row->included);
    try {
      xpidl::CompileIdlFiles(files, {XPIDL_IDL_DIR});
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const xpidl::IdlError& error) {
      const std::string where = folder.Path() + "/" + row->file + ":" + std::to_string(row->line) + ": ";
      // Cutting what() to the length of the expected prefix leaves the reason out of the
      // comparison; the whole message is printed if it differs.
      EXPECT_EQ(where, std::string(error.what()).substr(0, where.size())) << error.what();
      // Looks for the row's text anywhere in the reason, so the rest of the wording may change
      // without touching the table.
      EXPECT_NE(std::string::npos, error.Reason().find(row->reason)) << error.what();
    }
  }
}

// An include reached by two spellings of its path is read once, and a file
// that includes itself back adds nothing twice.
TEST(BadIdlTest, AFileIncludedTwiceIsReadOnce) {
  TempFolder folder;
  // Includes bad.idl, which includes this file in turn, so reading must stop at a file already
  // seen or the two would go round without end.
  folder.Write("inc.idl", HEAD "#include \"bad.idl\"\n" UUID_B "interface nsIInc : nsISupports {\n};\n");
  // The plain name and the one with "./" lead to the same file. Were it read twice, nsIInc would
  // be registered twice and the builder would refuse it as defined twice.
  const std::string path = folder.Write(
      "bad.idl", HEAD "#include \"inc.idl\"\n#include \"./inc.idl\"\n" UUID_A
                      "interface nsIA : nsIInc {\n};\n");
  const xpidl::Typelib typelib = xpidl::CompileIdlFiles({path}, {XPIDL_IDL_DIR});
  // The two are nsIA, resolved, and nsIInc, unresolved because it is defined in an include and
  // mentioned as the parent. nsISupports is absent: only nsIInc names it, and included interfaces
  // add no entries. Passing only bad.idl matters here, as compiling inc.idl too would bring in its
  // mentions.
  ASSERT_EQ(2u, typelib.entries.size());
}

// The same rules accept what they should: the constructs our IDL files use
// and their neighbours (inout, noscript natives, [ptr] natives, interfaces
// defined later in the file).
TEST(BadIdlTest, SoundNeighboursOfTheRefusedCasesAreAccepted) {
  TempFolder folder;
  // Each piece sits just on the accepted side of a rule. Blob is allowed in g because [noscript]
  // hides the method, and Record in take because nsILater is not scriptable. nsILater is used
  // before its definition, and the count n comes after the array it measures. nsILater also has
  // nsIA as parent while nsIA uses it as a parameter type, which works because all names are
  // registered before any member is typed.
  const std::string path = folder.Write("good.idl", HEAD R"(
interface nsILater;
[ptr] native Record(struct Record);
native Blob(void*);

[scriptable, uuid(11111111-2222-3333-4444-555555555555)]
interface nsIA : nsISupports
{
  void f(inout long n, out string s, in boolean b, in nsILater later);
  [noscript] void g(in Blob b);
  readonly attribute unsigned long count;
  void h([array, size_is(n)] out nsISupports items, in unsigned long n);
};

[uuid(66666666-7777-8888-9999-aaaaaaaaaaaa)]
interface nsILater : nsIA
{
  void take(in Record r);
};
)");
  const xpidl::Typelib typelib = xpidl::CompileIdlFiles({path}, {XPIDL_IDL_DIR});
  // Two resolved entries, nsIA and nsILater, and an unresolved one for nsISupports. The latter is
  // mentioned twice, as parent of nsIA and as element type in h, but is added once. The forward
  // declaration of nsILater adds nothing, since the main file defines it.
  EXPECT_EQ(3u, typelib.entries.size());
}

}  // namespace
