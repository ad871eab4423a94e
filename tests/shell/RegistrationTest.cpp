// The module as the host registers it: the start-up entry, and the three
// factories' refusals (aggregation, unknown interfaces).
#include <windows.h>

#include <gtest/gtest.h>

#include "base/LiveComponents.h"
#include "host/runtime/Host.h"
#include "module/ModuleTable.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIFactory.h"
#include "platform/nsIFile.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"

namespace {

// Each test runs between two calls of ClearToolbarRegistry and with a host of its own, so a
// registration made or removed by one test is not carried into the next.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start());
  }
  void TearDown() override {
    // The host quits before the registry is cleared, so that nothing it writes on the way down is
    // left behind.
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // Gives the matching entries themselves, not just whether there is one, so that a double
  // registration shows up as a size of 2.
  static std::vector<CategoryManager::Entry> ToolbarStartupEntries() {
    std::vector<CategoryManager::Entry> found;
    for (const CategoryManager::Entry& entry : Host::categories()->Entries("xpcom-startup"))
      if (entry.name == "TavloraCom") found.push_back(entry);
    return found;
  }

  // Checks with EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  // If the file object cannot be made the result is null, and the caller has to test it.
  static ComPtr<nsIFile> ModuleFile() {
    ComPtr<nsILocalFile> file;
    EXPECT_EQ(NS_OK, CreateInstanceByContractID("@mozilla.org/file/local;1", file));
    if (file) {
      nsStringContainer path(TestHost::ModulePath());
      file->InitWithPath(path);
    }
    return ComPtr<nsIFile>(file.Get());
  }

  TestHost mHost;
};

const char* const kContracts[] = {TOOLBAR_CONTRACTID, UPLOADER_CONTRACTID,
                                  REQUESTOR_CONTRACTID};

TEST_F(RegistrationTest, StartupEntryIsWrittenOnceAndRemovedByUnregistration) {
  // The start above created the service: it listens for the preferences.
  EXPECT_EQ(1u, Host::observers()->CountObservers("prefservice:before-read-userprefs"));

  ComPtr<nsIComponentRegistrar> registrar;
  ASSERT_EQ(NS_OK, glue::GetComponentRegistrar(registrar.Receive()));
  ComPtr<nsIFile> module = ModuleFile();
  ASSERT_TRUE(module);
  EXPECT_EQ(NS_OK, registrar->AutoRegister(module.Get()));
  // Registering again must succeed and replace the first entry: had it been appended, the size
  // below would be 2.
  EXPECT_EQ(NS_OK, registrar->AutoRegister(module.Get()));
  std::vector<CategoryManager::Entry> entries = ToolbarStartupEntries();
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(TOOLBAR_CONTRACTID, entries[0].value);
  EXPECT_TRUE(entries[0].persistent);

  EXPECT_EQ(NS_OK, registrar->AutoUnregister(module.Get()));
  EXPECT_EQ(0u, ToolbarStartupEntries().size());
  // Both references belong to the running host, so they are dropped before the restart ends it.
  registrar.Reset();
  module.Reset();

  // A host started afterwards on the same profile no longer makes the service.
  ASSERT_EQ(NS_OK, mHost.Restart(false));
  EXPECT_EQ(0u, ToolbarStartupEntries().size());
  EXPECT_EQ(0u, Host::observers()->CountObservers("prefservice:before-read-userprefs"));
  EXPECT_EQ(0u, Host::documentLoader()->CountListeners());
  // Starts out true, so the false seen below must have been written by the call.
  PRBool registered = PR_TRUE;
  EXPECT_EQ(NS_OK, Host::components()->IsContractIDRegistered(TOOLBAR_CONTRACTID, &registered));
  EXPECT_FALSE(registered);
}

TEST_F(RegistrationTest, FactoriesRefuseAggregation) {
  // Any live object will do as the outer one, since a non-null outer pointer is what asks for
  // aggregation.
  ComPtr<nsISupports> outer = CreateComponent(REQUESTOR_CONTRACTID);
  ASSERT_TRUE(outer);
  for (const char* contract : kContracts) {
    SCOPED_TRACE(contract);
    ComPtr<nsIFactory> factory;
    ASSERT_EQ(NS_OK, Host::components()->GetClassObjectByContractID(
                         contract, nsIFactory::GetIID(), factory.ReceiveVoid()));
    void* result = &factory;  // must be cleared
    // The number is CLASS_E_NOAGGREGATION, written out so that the value a COM caller sees is
    // fixed too.
    EXPECT_EQ(0x80040110u, factory->CreateInstance(outer.Get(), nsISupports::GetIID(), &result));
    EXPECT_EQ(nullptr, result);
  }
}

TEST_F(RegistrationTest, FactoriesRefuseUnknownInterfaces) {
  for (const char* contract : kContracts) {
    SCOPED_TRACE(contract);
    ComPtr<nsIFactory> factory;
    ASSERT_EQ(NS_OK, Host::components()->GetClassObjectByContractID(
                         contract, nsIFactory::GetIID(), factory.ReceiveVoid()));
    void* result = &factory;
    // The outer pointer is null here, so the refusal can only come from the interface. The number
    // is E_NOINTERFACE.
    EXPECT_EQ(0x80004002u, factory->CreateInstance(nullptr, UnknownIID(), &result));
    EXPECT_EQ(nullptr, result);
  }
}

// The module's own constructors, counted: a refused interface destroys the
// new object again; an accepted one leaves the caller the only reference.
TEST_F(RegistrationTest, ConstructorsLeaveNoLiveObjectBehindARefusal) {
  // Later counts are compared with this one and not with zero, because components may already be
  // alive when the test begins.
  const long before = LiveComponentCount();
  for (PRUint32 i = 0; i < kTavloraModuleInfo.mCount; ++i) {
    const nsModuleComponentInfo& component = kTavloraModuleInfo.mComponents[i];
    SCOPED_TRACE(component.mDescription);
    // Points at itself just to be non-null, which makes the null check after the call meaningful.
    void* result = &result;
    EXPECT_EQ(NS_NOINTERFACE, component.mConstructor(nullptr, UnknownIID(), &result));
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(before, LiveComponentCount());

    EXPECT_EQ(NS_ERROR_NO_AGGREGATION,
              component.mConstructor(static_cast<nsIComponentManager*>(Host::components()),
                                     nsISupports::GetIID(), &result));
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(before, LiveComponentCount());

    ASSERT_EQ(NS_OK, component.mConstructor(nullptr, nsISupports::GetIID(), &result));
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(before + 1, LiveComponentCount());
    nsISupports* object = static_cast<nsISupports*>(result);
    // Raw: the counts themselves are what is checked.
    EXPECT_EQ(2u, object->AddRef());
    // The count goes 1, 2, 1, 0: the AddRef answering 2 shows that the constructor left one
    // reference, and the second Release here destroys the object, which brings the live count back
    // to where it began.
    EXPECT_EQ(1u, object->Release());
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(before, LiveComponentCount());
  }
}

}  // namespace
