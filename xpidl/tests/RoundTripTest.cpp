// The module's typelib read back by the tests' own reader: a sound layout
// (header, directory order, offsets, no byte unused), and every interface,
// method and param as the IDL declares them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TypelibLinker.h"
#include "XptDump.h"
#include "XptWriter.h"

namespace {

const char* const kModuleIdl[] = {"nsIToolbarService.idl", "nsIWebNavRequestor.idl",
                                  "nsIFileUploader.idl", "nsIUploadHistorySink.idl", nullptr};

xpidl::Typelib ModuleTypelib() {
  std::vector<std::string> files;
  for (const char* const* name = kModuleIdl; *name; ++name)
    files.push_back(std::string(XPIDL_IDL_DIR) + "/" + *name);
  return xpidl::CompileIdlFiles(files, {});
}

// What the IDL files say, in the reader's words: flags in hex, then
// param:type pairs (0x80 in, 0x40 out, 0x60 out-retval; 0x02 long, 0x06
// unsigned long, 0x0a boolean, 0x8d void*, 0x90 string, 0x91 wstring,
// 0x92 interface, 0x94 array [size_is,length_is]).
const char* const kModuleDump[] = {
    "entry nsISupports {00000000-0000-0000-c000-000000000046} unresolved",
    "entry nsIToolbarService {052cb7ac-8896-416c-910b-5a21a30aee91} parent nsISupports flags 80",
    "  00 chooseAndUploadFiles() -> 00:06",
    "  00 chooseFilesForSlideshow() -> 00:06",
    "  00 pasteHistoryItem(80:92<nsISupports>, 80:06) -> 00:06",
    "  00 tagImage(80:90, 80:02, 80:02, 80:92<nsISupports>, 80:92<nsISupports>, 80:92<nsISupports>) -> 00:06",
    "  00 transloadImage(80:90, 80:92<nsISupports>, 80:92<nsISupports>, 80:92<nsISupports>) -> 00:06",
    "  00 postImageToBlog(80:90, 80:92<nsISupports>, 80:92<nsISupports>, 80:92<nsISupports>) -> 00:06",
    "  00 uploadPageImages(80:92<nsISupports>, 80:92<nsISupports>, 80:92<nsISupports>) -> 00:06",
    "  00 uploadDroppedFiles(80:94[1,1]91, 80:06) -> 00:06",
    "  00 uploadDroppedFilesToTextArea(80:94[1,1]91, 80:06, 80:92<nsISupports>) -> 00:06",
    "  00 createSlideshowFromFiles(80:94[1,1]91, 80:06) -> 00:06",
    "  00 traceMessage(80:91) -> 00:06",
    "  80 imageOptions(60:02) -> 00:06",
    "  40 imageOptions(80:02) -> 00:06",
    "  80 linkStyle(60:02) -> 00:06",
    "  40 linkStyle(80:02) -> 00:06",
    "  80 publicStatus(60:0a) -> 00:06",
    "  40 publicStatus(80:0a) -> 00:06",
    "  80 resize(60:02) -> 00:06",
    "  40 resize(80:02) -> 00:06",
    "  80 sizeOnThumb(60:0a) -> 00:06",
    "  40 sizeOnThumb(80:0a) -> 00:06",
    "  80 sessionFlag(60:0a) -> 00:06",
    "  40 sessionFlag(80:0a) -> 00:06",
    "  80 hasHistory(60:0a) -> 00:06",
    "entry nsIWebNavRequestor {0d947057-21f9-4033-8f66-a0325eb488d6} parent nsISupports flags 80",
    "  00 loadPageWithPost(80:91, 80:92<nsISupports>, 80:92<nsISupports>) -> 00:06",
    "  00 loadPage(80:91) -> 00:06",
    "  80 webNavigation(60:92<nsISupports>) -> 00:06",
    "  40 webNavigation(80:92<nsISupports>) -> 00:06",
    "entry nsIFileUploader {1858f61c-81b9-4e7d-9ef1-14bb4863b415} parent nsISupports flags 00",
    "  00 uploadFiles(80:8d, 80:8d, 80:8d, 80:8d, 80:8d) -> 00:06",
    "  00 transloadUrls(80:8d, 80:8d, 80:8d, 80:8d, 80:8d) -> 00:06",
    "  00 createSlideshow(80:8d, 80:8d, 80:8d, 80:8d, 80:8d, 80:8d) -> 00:06",
    "  00 postToBlog(80:8d, 80:8d, 80:8d, 80:8d, 80:8d) -> 00:06",
    "  00 uploadTaggedFiles(80:8d, 80:8d, 80:8d, 80:8d, 80:8d) -> 00:06",
    "  00 getTarget(60:92<nsISupports>) -> 00:06",
    "  00 setTarget(80:92<nsISupports>) -> 00:06",
    "  00 getCallback(60:92<nsIUploadHistorySink>) -> 00:06",
    "  00 setCallback(80:92<nsISupports>) -> 00:06",
    "entry nsIUploadHistorySink {259ad247-7374-40e0-9ed8-933305593d7c} parent nsISupports flags 00",
    "  00 addHistoryEntry(80:8d) -> 00:06",
    nullptr,
};

TEST(RoundTripTest, ModuleTypelibReadsBackAsItsIdl) {
  const XptDump dump = DumpXpt(xpidl::WriteXpt(ModuleTypelib()));
  EXPECT_EQ(std::vector<std::string>(), dump.faults);
  std::vector<std::string> expected;
  for (const char* const* line = kModuleDump; *line; ++line) expected.push_back(*line);
  EXPECT_EQ(expected, dump.lines);
}

// Whatever the entries, the layout holds: directory sorted by IID then
// name, each offset inside the pool, no byte unused.
TEST(RoundTripTest, LayoutHoldsForEachFileAlone) {
  for (const char* const* name = kModuleIdl; *name; ++name) {
    SCOPED_TRACE(*name);
    const xpidl::Typelib typelib =
        xpidl::CompileIdlFiles({std::string(XPIDL_IDL_DIR) + "/" + *name}, {});
    const XptDump dump = DumpXpt(xpidl::WriteXpt(typelib));
    EXPECT_EQ(std::vector<std::string>(), dump.faults);
    EXPECT_EQ(typelib.entries.size() + [&] {
      size_t methods = 0;
      for (const xpidl::DirectoryEntry& entry : typelib.entries) methods += entry.descriptor.methods.size();
      return methods;
    }(), dump.lines.size());
  }
}

// A forward-declared interface that another file defines is one entry,
// resolved, with the definition's IID (nsIFileUploader's callback type).
TEST(RoundTripTest, LinkingResolvesAForwardDeclarationByName) {
  const xpidl::Typelib uploaderAlone =
      xpidl::CompileIdlFiles({std::string(XPIDL_IDL_DIR) + "/nsIFileUploader.idl"}, {});
  const XptDump alone = DumpXpt(xpidl::WriteXpt(uploaderAlone));
  ASSERT_FALSE(alone.lines.empty());
  EXPECT_EQ("entry nsIUploadHistorySink {00000000-0000-0000-0000-000000000000} unresolved", alone.lines[0]);
  const XptDump linked = DumpXpt(xpidl::WriteXpt(ModuleTypelib()));
  size_t sinks = 0;
  for (const std::string& line : linked.lines) sinks += line.rfind("entry nsIUploadHistorySink ", 0) == 0;
  EXPECT_EQ(1u, sinks);
}

}  // namespace
