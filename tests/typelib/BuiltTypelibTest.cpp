// The build's components/tavlora.xpt read back by the host's reader, as the
// host reads it at start, against a table written from idl/*.idl: interface
// for interface, method for method, param for param. Then the real module's
// toolbar service through the script bridge and that typelib: every
// attribute read and written back, each call's words taken by the DLL's
// own methods.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/runtime/Host.h"
#include "host/runtime/xpt/InterfaceInfo.h"
#include "host/runtime/xpt/ScriptObject.h"
#include "platform/ComPtr.h"
#include "tests/support/TestHost.h"

namespace {

// A param as the IDL spells it: direction, then the type, with an array's
// size and length params and the interface a type names.
std::string Spelled(const xpt::InterfaceInfo& aOwner, const xpt::Param& aParam) {
  // A retval is spelled "out retval " without asking for out(); the in-and-out case needs both
  // bits and so replaces the text afterwards.
  std::string text = aParam.retval() ? "out retval " : aParam.out() ? "out " : "in ";
  if (aParam.in() && aParam.out()) text = "inout ";
  // Bits outside the three direction bits should be clear; any that are set become part of the
  // text, so the comparison with the table fails and shows them.
  if (aParam.flags & 0x1F) text += "(flags " + std::to_string(aParam.flags & 0x1F) + ") ";
  const xpt::Type& type = aParam.type;
  auto spell = [&aOwner](const xpt::Type& aType) -> std::string {
    // Flags and tag share one byte in the typelib and are joined again here: flags 0x80 with tag
    // 0x11 make 0x91, a wstring. A known tag with unexpected flags misses its case and falls to
    // the default.
    const unsigned prefix = aType.flags | static_cast<unsigned>(aType.tag);
    switch (prefix) {
      case 0x02: return "long";
      case 0x06: return "unsigned long";
      case 0x0A: return "boolean";
      case 0x90: return "string";
      case 0x91: return "wstring";
      case 0x8D: return "void*";
      case 0x92: return aOwner.ReferenceOf(aType).name;
      default: return "type 0x" + std::to_string(prefix);
    }
  };
  // The size and length numbers are zero-based positions in the method's param list: "size_is 1"
  // points at the second param, the count that follows the list.
  if (type.tag == xpt::Tag::kArray && type.flags == 0x80)
    return text + spell(type.element.at(0)) + "[size_is " + std::to_string(type.argument) +
           ", length_is " + std::to_string(type.lengthArgument) + "]";
  return text + spell(type);
}

std::string Spelled(const xpt::InterfaceInfo& aOwner, const xpt::Method& aMethod) {
  std::string text = aMethod.getter() ? "get " : aMethod.setter() ? "set " : "";
  // The mask leaves out the getter and setter bits, which the text already tells as "get " or "set
  // ".
  if (aMethod.flags & 0x3F) text += "(flags " + std::to_string(aMethod.flags) + ") ";
  text += aMethod.name + "(";
  for (size_t i = 0; i < aMethod.params.size(); ++i)
    text += (i ? ", " : "") + Spelled(aOwner, aMethod.params[i]);
  text += ")";
  // Every method of these interfaces answers an nsresult.
  if (aMethod.result.flags != 0 || aMethod.result.type.tag != xpt::Tag::kUint32 ||
      aMethod.result.type.flags != 0)
    text += " with another result";
  return text;
}

// What the IDL says of one interface. The methods stand in slot order, as the test compares the
// whole list and a swapped pair counts as a mismatch.
struct IdlInterface {
  const char* name;
  const char* iid;
  bool scriptable;
  std::vector<std::string> methods;
};

const char kArray[] = "in wstring[size_is 1, length_is 1]";
const std::string kFive = "in void*, in void*, in void*, in void*, in void*";

std::vector<IdlInterface> IdlTable() {
  const std::string toolbar[] = {"imageOptions long", "linkStyle long", "publicStatus boolean",
                                 "resize long", "sizeOnThumb boolean", "sessionFlag boolean"};
  IdlInterface service{"nsIToolbarService", "{052cb7ac-8896-416c-910b-5a21a30aee91}", true,
      {"chooseAndUploadFiles()",
       "chooseFilesForSlideshow()",
       "pasteHistoryItem(in nsISupports, in unsigned long)",
       "tagImage(in string, in long, in long, in nsISupports, in nsISupports, in nsISupports)",
       "transloadImage(in string, in nsISupports, in nsISupports, in nsISupports)",
       "postImageToBlog(in string, in nsISupports, in nsISupports, in nsISupports)",
       "uploadPageImages(in nsISupports, in nsISupports, in nsISupports)",
       std::string("uploadDroppedFiles(") + kArray + ", in unsigned long)",
       std::string("uploadDroppedFilesToTextArea(") + kArray + ", in unsigned long, in nsISupports)",
       std::string("createSlideshowFromFiles(") + kArray + ", in unsigned long)",
       "traceMessage(in wstring)"}};
  for (const std::string& attribute : toolbar) {
    const std::string name = attribute.substr(0, attribute.find(' '));
    const std::string type = attribute.substr(attribute.find(' ') + 1);
    // An attribute takes two slots, getter first: "linkStyle long" gives "get linkStyle(out retval
    // long)" and then "set linkStyle(in long)".
    service.methods.push_back("get " + name + "(out retval " + type + ")");
    service.methods.push_back("set " + name + "(in " + type + ")");
  }
  // A read-only attribute has a getter slot alone, so it stays out of the loop.
  service.methods.push_back("get hasHistory(out retval boolean)");
  return {
      service,
      {"nsIWebNavRequestor", "{0d947057-21f9-4033-8f66-a0325eb488d6}", true,
       {"loadPageWithPost(in wstring, in nsISupports, in nsISupports)", "loadPage(in wstring)",
        "get webNavigation(out retval nsISupports)", "set webNavigation(in nsISupports)"}},
      {"nsIFileUploader", "{1858f61c-81b9-4e7d-9ef1-14bb4863b415}", false,
       {"uploadFiles(" + kFive + ")", "transloadUrls(" + kFive + ")",
        "createSlideshow(" + kFive + ", in void*)", "postToBlog(" + kFive + ")",
        "uploadTaggedFiles(" + kFive + ")", "getTarget(out retval nsISupports)",
        "setTarget(in nsISupports)", "getCallback(out retval nsIUploadHistorySink)",
        "setCallback(in nsISupports)"}},
  };
}

// Works in both directions: each table entry must be found by the reader, and each name the reader
// took from the file must be struck off by the table.
TEST(BuiltTypelibTest, TheReaderFindsEveryInterfaceMethodAndParamOfTheIdl) {
  xpt::InterfaceInfoService service;
  service.LoadFolder(Host::ExecutableDir() + L"\\components");
  ASSERT_EQ(1u, service.files().size()) << "components\\tavlora.xpt is missing";
  for (const std::string& message : service.messages()) ADD_FAILURE() << message;
  std::set<std::string> described;
  // Interfaces the reader knows by itself are left out; the rest came from the loaded file.
  for (const xpt::InterfaceInfo* info : service.Interfaces())
    if (!info->builtIn()) described.insert(info->name());
  for (const IdlInterface& idl : IdlTable()) {
    SCOPED_TRACE(idl.name);
    const xpt::InterfaceInfo* info = service.Find(idl.name);
    ASSERT_NE(nullptr, info);
    described.erase(idl.name);
    EXPECT_EQ(idl.iid, xpt::IIDText(info->iid()));
    EXPECT_EQ(idl.scriptable ? xpt::kInterfaceScriptable : 0, info->flags());
    // The parent is nsISupports by its real IID, so the chain resolves.
    ASSERT_NE(nullptr, info->parent());
    EXPECT_EQ("nsISupports", info->parent()->name());
    EXPECT_TRUE(info->problem().empty()) << info->problem();
    // Slots 0 to 2 belong to nsISupports, so the interface's own methods begin at 3.
    EXPECT_EQ(3u, info->methodBase());
    EXPECT_TRUE(info->constants().empty());
    std::vector<std::string> methods;
    for (const xpt::Method& method : info->methods()) methods.push_back(Spelled(*info, method));
    EXPECT_EQ(idl.methods, methods);
  }
  // The history sink may be described too; nothing else is.
  described.erase("nsIUploadHistorySink");
  // The message is evaluated on failure alone, when the set holds at least one name to show.
  EXPECT_TRUE(described.empty()) << *described.begin();
}

// The module's toolbar service as the scripts reach it.
class ToolbarThroughTypelibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NS_OK, mHost.Start(true));
    const xpt::InterfaceInfo* info = Host::interfaceInfo()->Find("nsIToolbarService");
    ASSERT_NE(nullptr, info);
    ComPtr<nsISupports> toolbar;
    // Asking with the typelib's IID makes this fail too when the module knows the interface under
    // another IID.
    ASSERT_EQ(NS_OK, Host::components()->GetServiceByContractID(
                         "@TavloraCorp/TavloraCom;1", info->iid(), toolbar.ReceiveVoid()));
    std::string error;
    ASSERT_TRUE(xpt::ScriptObject::Wrap(toolbar.Get(), *info, mToolbar, error)) << error;
  }

  // The order matters: members are destroyed in reverse, so mToolbar goes before mHost quits the
  // host that loaded the module.
  TestHost mHost;
  xpt::ScriptObject mToolbar;
};

// Each value is written through the setter's slot and read back through the getter's, so a typelib
// whose slots are shifted against the DLL can show as a wrong value, a wrong kind or a failed
// call.
TEST_F(ToolbarThroughTypelibTest, EveryAttributeIsReadAndWrittenBackThroughItsSlots) {
  using xpt::ScriptValue;
  struct Case {
    const char* name;
    ScriptValue value;
  } cases[] = {
      {"imageOptions", ScriptValue::Number(3)},  {"linkStyle", ScriptValue::Number(2)},
      {"publicStatus", ScriptValue::Bool(false)}, {"resize", ScriptValue::Number(640)},
      {"sizeOnThumb", ScriptValue::Bool(false)},  {"sessionFlag", ScriptValue::Bool(true)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const xpt::CallResult set = mToolbar.Set(test.name, test.value);
    ASSERT_TRUE(set.ok()) << set.error << " " << set.rv;
    const xpt::CallResult got = mToolbar.Get(test.name);
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(test.value.kind, got.value.kind);
    EXPECT_EQ(test.value.number, got.value.number);
    EXPECT_EQ(test.value.boolean, got.value.boolean);
  }
  // The answer depends on a history that the test does not set up, so its kind is checked and not
  // its value.
  const xpt::CallResult history = mToolbar.Get("hasHistory");
  ASSERT_TRUE(history.ok()) << history.error;
  EXPECT_EQ(xpt::ScriptValue::Kind::kBool, history.value.kind);
  EXPECT_NE(std::string::npos,
            mToolbar.Set("hasHistory", ScriptValue::Bool(true)).error.find("read-only"));
  // A result that is ok() also tells that the DLL's method took as many bytes off the stack as the
  // typelib lays out.
  const xpt::CallResult trace = mToolbar.Call("traceMessage", {ScriptValue::WString(L"bridge")});
  EXPECT_TRUE(trace.ok()) << trace.error;
}

}  // namespace
