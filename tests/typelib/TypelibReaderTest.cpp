// The host's typelib reader on hand-made files: the worked example of
// nsIWebNavRequestor read field by field, a table of damaged copies each
// refused with its fault, every cut of the file refused, and the
// interface-information service resolving parents across files.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/Typelib.h"
#include "tests/support/EndToEndTest.h"
#include "tests/support/TestHost.h"
#include "tests/typelib/TypelibBytes.h"

namespace {

using xpt::Tag;

// File offsets in the worked example.
constexpr size_t kFileLength = 0x14;
// These constants count from 0, but the header's directory offset counts from 1, so its 34 is byte
// 0x21 here.
constexpr size_t kEntry1 = 0x21;
// Two entries of 28 bytes further on: 33 + 56 = 89.
constexpr size_t kEntry3 = 0x59;
// The pool starts at byte 0x75 (117), and its offset 49 counts from 1, hence 48.
constexpr size_t kDescriptor = 0x75 + 48;     // pool 49
// Skips the two-byte parent index and the two-byte method count.
constexpr size_t kMethod1 = kDescriptor + 4;  // loadPageWithPost
// Passes loadPageWithPost (18 bytes: 6 of flags, name and count, 10 of params, 2 of result) and
// loadPage (10 bytes).
constexpr size_t kMethod3 = kMethod1 + 28;    // the getter
constexpr size_t kMethod4 = kMethod3 + 12;    // the setter

// Overwrites four bytes in place, high byte first, without growing the vector, so aAt + 4 must not
// exceed its size.
void Set32(Bytes& aBytes, size_t aAt, uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aBytes[aAt + i] = static_cast<uint8_t>(aValue >> (24 - 8 * i));
}

bool Read(const Bytes& aBytes, xpt::Typelib& aTypelib, std::string& aFault) {
  return xpt::ReadTypelib(aBytes.data(), aBytes.size(), aTypelib, aFault);
}

TEST(TypelibReaderTest, ReadsTheWorkedExampleFieldByField) {
  const Bytes bytes = WebNavRequestorTypelib();
  // The literal offsets above and in the builder hold only for this length, so the test stops here
  // if it differs.
  ASSERT_EQ(278u, bytes.size());
  xpt::Typelib typelib;
  std::string fault;
  ASSERT_TRUE(Read(bytes, typelib, fault)) << fault;
  EXPECT_EQ(1, typelib.majorVersion);
  EXPECT_EQ(2, typelib.minorVersion);
  ASSERT_EQ(3u, typelib.entries.size());
  EXPECT_EQ("nsIWebNavigation", typelib.entries[0].name);
  EXPECT_TRUE(xpt::IsZeroIID(typelib.entries[0].iid));
  EXPECT_FALSE(typelib.entries[0].resolved);
  EXPECT_EQ("nsISupports", typelib.entries[1].name);
  EXPECT_EQ("{00000000-0000-0000-c000-000000000046}", xpt::IIDText(typelib.entries[1].iid));
  EXPECT_FALSE(typelib.entries[1].resolved);
  const xpt::Entry& requestor = typelib.entries[2];
  EXPECT_EQ("nsIWebNavRequestor", requestor.name);
  EXPECT_EQ("{0d947057-21f9-4033-8f66-a0325eb488d6}", xpt::IIDText(requestor.iid));
  ASSERT_TRUE(requestor.resolved);
  // The file stores parent 2, counted from 1, and the reader hands it out counted from 0, so 1 is
  // entries[1], nsISupports.
  EXPECT_EQ(1, requestor.descriptor.parentIndex);
  EXPECT_EQ(xpt::kInterfaceScriptable, requestor.descriptor.flags);
  EXPECT_TRUE(requestor.descriptor.constants.empty());
  const std::vector<xpt::Method>& methods = requestor.descriptor.methods;
  ASSERT_EQ(4u, methods.size());

  EXPECT_EQ("loadPageWithPost", methods[0].name);
  EXPECT_EQ(0, methods[0].flags);
  ASSERT_EQ(3u, methods[0].params.size());
  EXPECT_EQ(xpt::kParamIn, methods[0].params[0].flags);
  // The type byte 0x91 carries both values: the pointer flag 0x80 and the tag 0x11.
  EXPECT_EQ(Tag::kWString, methods[0].params[0].type.tag);
  EXPECT_EQ(xpt::kTypePointer, methods[0].params[0].type.flags);
  for (int i : {1, 2}) {
    EXPECT_EQ(Tag::kInterface, methods[0].params[i].type.tag);
    // Interface indexes shift like the parent: the stored 2 is read as 1.
    EXPECT_EQ(1, methods[0].params[i].type.interfaceIndex);
  }
  EXPECT_EQ(Tag::kUint32, methods[0].result.type.tag);
  EXPECT_EQ(0, methods[0].result.flags);

  EXPECT_EQ("loadPage", methods[1].name);
  ASSERT_EQ(1u, methods[1].params.size());

  EXPECT_EQ("webNavigation", methods[2].name);
  EXPECT_TRUE(methods[2].getter());
  ASSERT_EQ(1u, methods[2].params.size());
  // The param's flags byte 0x60 combines the out and retval bits.
  EXPECT_EQ(xpt::kParamOut | xpt::kParamRetval, methods[2].params[0].flags);
  EXPECT_EQ(0, methods[2].params[0].type.interfaceIndex);

  EXPECT_EQ("webNavigation", methods[3].name);
  EXPECT_TRUE(methods[3].setter());
  EXPECT_EQ(xpt::kParamIn, methods[3].params[0].flags);
}

// One damage done to the worked example, and what the reader must say.
struct Damage {
  const char* what;
  // Gets a fresh copy of the example, so the damages never add up, and may use the fixed offsets
  // above.
  std::function<void(Bytes&)> apply;
  const char* fault;  // a part of the refusal
};

TEST(TypelibReaderTest, RefusesEachDamagedCopyWithItsFault) {
  // In a directory entry, + 16 is the name offset and + 24 the descriptor offset. In a method, + 1
  // is the name offset, + 6 the first param's flags and + 7 its type byte. kMethod1 + 11 is the
  // low byte of the second param's interface index. A count of 40 methods fails at method 5
  // because the four real ones still read well: the bytes after them, 00 00 80 6C 6F, give a name
  // offset of 0x00806C6F, far outside the file.
  const Damage damages[] = {
      {"a wrong magic", [](Bytes& b) { b[3] = 'X'; }, "wrong magic"},
      {"a length past the end", [](Bytes& b) { Set32(b, kFileLength, 279); }, "the header says 279"},
      {"a directory past the end", [](Bytes& b) { b[0x12] = 0x7F; }, "runs past the end"},
      {"a directory offset of 0", [](Bytes& b) { Set32(b, 0x18, 0); }, "directory offset is 0"},
      {"a private annotation running off the end",
       [](Bytes& b) {
         // Replaces the 0x80 that ends the header. The bytes right after it belong to entry 1's
         // IID in the intact file, and they are overwritten too.
         b[0x20] = 0x40;
         Set32(b, kEntry1, 0xFFFF0000);
       },
       "ends inside a record"},
      {"an entry without a name", [](Bytes& b) { Set32(b, kEntry1 + 16, 0); }, "has no name"},
      {"a name outside the file", [](Bytes& b) { Set32(b, kEntry1 + 16, 5000); },
       "lies outside the file"},
      {"a descriptor outside the file", [](Bytes& b) { Set32(b, kEntry3 + 24, 0x7FFFFFFF); },
       "lies outside the file"},
      {"a described interface without IID",
       [](Bytes& b) { std::fill(b.begin() + kEntry3, b.begin() + kEntry3 + 16, 0); },
       "needs an IID"},
      {"a name twice", [](Bytes& b) { Set32(b, kEntry1 + 16, 18); }, "appears twice"},
      {"an IID twice",
       [](Bytes& b) { std::copy(b.begin() + kEntry3, b.begin() + kEntry3 + 16, b.begin() + kEntry1); },
       "appears twice"},
      {"a parent past the directory", [](Bytes& b) { b[kDescriptor + 1] = 4; }, "parent index 4"},
      {"more methods than the file holds", [](Bytes& b) { b[kDescriptor + 3] = 40; },
       "method 5"},
      {"an interface index of 0", [](Bytes& b) { b[kMethod1 + 11] = 0; }, "interface index 0"},
      {"an interface index past the directory", [](Bytes& b) { b[kMethod1 + 11] = 9; },
       "interface index 9"},
      {"an unknown type tag", [](Bytes& b) { b[kMethod1 + 7] = 0x80 | 27; }, "type tag 27"},
      {"a reference that is no pointer", [](Bytes& b) { b[kMethod1 + 7] = 0x20 | 17; },
       "no pointer"},
      {"a result param before the last", [](Bytes& b) { b[kMethod1 + 6] = 0x60; },
       "only the last param"},
      {"a param neither in nor out", [](Bytes& b) { b[kMethod1 + 6] = 0x00; }, "neither in nor out"},
      {"a setter after a plain method", [](Bytes& b) { b[kMethod3] = 0x00; },
       "does not follow its getter"},
      {"a setter of another name", [](Bytes& b) { Set32(b, kMethod4 + 1, 125); },
       "does not follow its getter"},
      {"a getter with an in param", [](Bytes& b) { b[kMethod3 + 6] = 0x80; },
       "getter takes one result"},
      {"a method both getter and setter", [](Bytes& b) { b[kMethod3] = 0xC0; },
       "both getter and setter"},
  };
  for (const Damage& damage : damages) {
    Bytes bytes = WebNavRequestorTypelib();
    damage.apply(bytes);
    xpt::Typelib typelib;
    std::string fault;
    EXPECT_FALSE(Read(bytes, typelib, fault)) << damage.what;
    EXPECT_NE(std::string::npos, fault.find(damage.fault)) << damage.what << ": " << fault;
    // A refused file must leave no entries behind, even when the fault lies in the last method and
    // the earlier records were read.
    EXPECT_TRUE(typelib.entries.empty()) << damage.what;
  }
}

TEST(TypelibReaderTest, RefusesEveryCutOfTheFileAndEveryCutItsHeaderAdmits) {
  const Bytes whole = WebNavRequestorTypelib();
  // Runs from the empty file to 277 bytes, where only the closing zero of the last name is gone.
  for (size_t size = 0; size < whole.size(); ++size) {
    Bytes cut(whole.begin(), whole.begin() + size);
    xpt::Typelib typelib;
    std::string fault;
    EXPECT_FALSE(Read(cut, typelib, fault)) << "cut at " << size;
    // With a header that agrees with the cut, the records themselves end early.
    if (size < 0x18) continue;
    // The length field fills bytes 0x14 to 0x17, so a cut must keep at least 0x18 bytes before it
    // can be rewritten.
    Set32(cut, kFileLength, static_cast<uint32_t>(size));
    EXPECT_FALSE(Read(cut, typelib, fault)) << "cut at " << size << " with its length";
    EXPECT_FALSE(fault.empty());
  }
}

TEST(TypelibReaderTest, ALaterMajorVersionReadsAsNoInterfacesAndALaterMinorIsRead) {
  Bytes later = WebNavRequestorTypelib();
  // Byte 0x10 is the major version and 0x11 the minor. A later major version is no failure: the
  // read succeeds but gives no entries.
  later[0x10] = 2;
  xpt::Typelib typelib;
  std::string fault;
  ASSERT_TRUE(Read(later, typelib, fault)) << fault;
  EXPECT_TRUE(typelib.entries.empty());
  Bytes minor = WebNavRequestorTypelib();
  minor[0x11] = 9;
  ASSERT_TRUE(Read(minor, typelib, fault)) << fault;
  EXPECT_EQ(3u, typelib.entries.size());
}

// The size_is and iid_is rules need params of their own.
TEST(TypelibReaderTest, RefusesSizesAndIIDsThatNameTheWrongParam) {
  // In a param, the first byte holds the flags and the second the type. After 0x94, an array, come
  // two param indexes and the element type; after 0x93 comes the index of the param holding the
  // IID. These indexes count from 0: with two params, 1 names the second and 2 is already past the
  // end. The array of arrays has 0x94 again as its element type.
  struct Case {
    const char* what;
    std::vector<Bytes> params;
    const char* fault;
  } cases[] = {
      {"size_is naming a long", {{0x80, 0x94, 1, 1, 0x91}, {0x80, 0x02}}, "no unsigned long"},
      {"size_is past the params", {{0x80, 0x94, 2, 2, 0x91}, {0x80, 0x06}}, "names no param"},
      {"an array of arrays", {{0x80, 0x94, 1, 1, 0x94, 1, 1, 0x91}, {0x80, 0x06}}, "array of arrays"},
      {"iid_is naming a string", {{0x80, 0x90}, {0x60, 0x93, 0}}, "iid_is names"},
  };
  for (const Case& test : cases) {
    WrittenInterface probe;
    probe.name = "nsIProbe";
    probe.iid = nsIID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    probe.parent = 1;
    // The result is left at its default, 00 06, so that the params are the one thing wrong with
    // the file.
    probe.methods.push_back({0, "call", test.params});
    const Bytes bytes = WriteTypelib({SupportsEntry(), probe});
    xpt::Typelib typelib;
    std::string fault;
    EXPECT_FALSE(Read(bytes, typelib, fault)) << test.what;
    EXPECT_NE(std::string::npos, fault.find(test.fault)) << test.what << ": " << fault;
  }
}

// ---- the interface-information service -------------------------------------

WrittenInterface Interface(const char* aName, uint32_t aIID, uint16_t aParent, int aMethods) {
  WrittenInterface entry;
  entry.name = aName;
  entry.iid = nsIID{aIID, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  entry.parent = aParent;
  for (int i = 0; i < aMethods; ++i)
    entry.methods.push_back({0, std::string(aName) + "Method" + std::to_string(i), {}});
  return entry;
}

// Works on a copy, so the caller can still write the full description to another file. The methods
// are cleared because WriteTypelib puts method names into the pool even for an unresolved entry.
WrittenInterface Unresolved(WrittenInterface aEntry) {
  aEntry.resolved = false;
  aEntry.methods.clear();
  return aEntry;
}

TEST(InterfaceInfoTest, SlotsCountTheMethodsOfEveryAncestorAcrossFiles) {
  xpt::InterfaceInfoService service;
  const Bytes requestor = WebNavRequestorTypelib();
  ASSERT_TRUE(service.AddTypelib("requestor.xpt", requestor.data(), requestor.size()));
  // nsIBase (2 methods) in one file, nsIDerived (1) in another that names
  // nsIBase by IID, and nsIThird by name only (a forward declaration).
  const WrittenInterface base = Interface("nsIBase", 0xB, 1, 2);
  const Bytes first = WriteTypelib({SupportsEntry(), base});
  WrittenInterface forward = Unresolved(Interface("nsIElsewhere", 0, 0, 0));
  // Interface() fills the other IID fields even when aIID is 0, so the IID has to be zeroed as a
  // whole.
  forward.iid = nsIID{};
  const Bytes second = WriteTypelib(
      {forward, Unresolved(base), Interface("nsIDerived", 0xD, 2, 1), Interface("nsIThird", 0xE, 1, 1)});
  ASSERT_TRUE(service.AddTypelib("first.xpt", first.data(), first.size()));
  ASSERT_TRUE(service.AddTypelib("second.xpt", second.data(), second.size()));
  // Comes after all the files are added, because nsIDerived in second.xpt needs the description of
  // nsIBase from first.xpt.
  service.Resolve();

  const xpt::InterfaceInfo* requestorInfo = service.Find("nsIWebNavRequestor");
  ASSERT_NE(nullptr, requestorInfo);
  // The three methods of nsISupports come first, although none of the added files describes it.
  EXPECT_EQ(3u, requestorInfo->methodBase());
  EXPECT_TRUE(requestorInfo->problem().empty()) << requestorInfo->problem();
  EXPECT_EQ("nsISupports", requestorInfo->parent()->name());
  EXPECT_EQ(requestorInfo, service.Find(requestorInfo->iid()));

  const xpt::InterfaceInfo* derived = service.Find("nsIDerived");
  ASSERT_NE(nullptr, derived);
  EXPECT_EQ("nsIBase", derived->parent()->name());
  // 3 from nsISupports and 2 from nsIBase, so nsIDerived's own method gets slot 5.
  EXPECT_EQ(5u, derived->methodBase());
  EXPECT_EQ("second.xpt", derived->file());
  // nsIThird's parent is entry 1, nsIElsewhere, which nobody describes.
  const xpt::InterfaceInfo* orphan = service.Find("nsIThird");
  ASSERT_NE(nullptr, orphan);
  EXPECT_NE(std::string::npos, orphan->problem().find("nsIElsewhere")) << orphan->problem();

  // A parent that can't be found is noted as a problem of the interface itself and adds no message
  // to the service.
  EXPECT_TRUE(service.messages().empty());
}

TEST(InterfaceInfoTest, ASecondDescriptionIsIgnoredAndParentsInACircleAreUnusable) {
  xpt::InterfaceInfoService service;
  const Bytes requestor = WebNavRequestorTypelib();
  ASSERT_TRUE(service.AddTypelib("a.xpt", requestor.data(), requestor.size()));
  ASSERT_TRUE(service.AddTypelib("b.xpt", requestor.data(), requestor.size()));
  // nsIOne's parent is nsITwo and nsITwo's is nsIOne.
  const Bytes circle =
      WriteTypelib({Interface("nsIOne", 0x10, 2, 1), Interface("nsITwo", 0x20, 1, 1)});
  // The file is accepted because each parent index lies inside the directory; the circle is
  // reported only on the interfaces, once they are resolved.
  ASSERT_TRUE(service.AddTypelib("circle.xpt", circle.data(), circle.size()));
  service.Resolve();
  EXPECT_EQ("a.xpt", service.Find("nsIWebNavRequestor")->file());
  // The one message is about the second copy from b.xpt, so the circle adds none.
  ASSERT_EQ(1u, service.messages().size());
  EXPECT_NE(std::string::npos, service.messages()[0].find("b.xpt: nsIWebNavRequestor"));
  EXPECT_NE(std::string::npos, service.Find("nsIOne")->problem().find("circle"));
  EXPECT_NE(std::string::npos, service.Find("nsITwo")->problem().find("circle"));
}

TEST(InterfaceInfoTest, AFolderIsReadFileByFileAndABadFileStopsNoGoodOne) {
  TempFolder folder;
  // A failed ASSERT_TRUE in here leaves only the lambda; the failure is recorded and the test goes
  // on.
  auto write = [&](const wchar_t* aName, const Bytes& aBytes) {
    ASSERT_TRUE(WriteFileBytes(folder.path() + L"\\" + aName, aBytes.data(),
                               static_cast<DWORD>(aBytes.size())));
  };
  Bytes broken = WebNavRequestorTypelib();
  // The header still says 278 bytes, which is the fault expected in the message below.
  broken.resize(100);
  write(L"a-broken.xpt", broken);
  // The upper-case extension must be accepted as well.
  write(L"b-good.XPT", WebNavRequestorTypelib());
  // Holds the broken bytes on purpose: if the folder scan picked it up, there would be a third
  // file and a second message.
  write(L"c-not-a-typelib.txt", broken);
  xpt::InterfaceInfoService service;
  service.LoadFolder(folder.path());
  // The broken file counts as well, since files() lists both .xpt files and not just those that
  // were read.
  ASSERT_EQ(2u, service.files().size());
  ASSERT_EQ(1u, service.messages().size());
  const std::string& message = service.messages()[0];
  EXPECT_NE(std::string::npos, message.find("a-broken.xpt: the header says 278 bytes")) << message;
  const xpt::InterfaceInfo* requestor = service.Find("nsIWebNavRequestor");
  ASSERT_NE(nullptr, requestor);
  EXPECT_NE(std::string::npos, requestor->file().find("b-good.XPT"));
  EXPECT_TRUE(requestor->problem().empty());
}

}  // namespace
