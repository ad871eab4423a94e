// The uploader component's identity and its target and callback attributes.
#include <gtest/gtest.h>

#include "idl/nsIFileUploader.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserver.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"

namespace {

// Each test gets a fresh component in a fresh host. The toolbar's registry entries are cleared
// before and after, so no settings pass between tests.
class UploaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start());
    // The created component is a temporary owner; QueryFrom takes its own reference before that
    // one goes.
    mUploader.QueryFrom(CreateComponent(UPLOADER_CONTRACTID).Get());
    ASSERT_TRUE(mUploader);
  }
  void TearDown() override {
    // The component is let go while the host still runs, before Quit ends what it may depend on.
    mUploader.Reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }
  TestHost mHost;
  ComPtr<nsIFileUploader> mUploader;
};

TEST_F(UploaderTest, AnswersItsInterfaceAsItsIdentity) {
  ComPtr<nsISupports> identity;
  EXPECT_EQ(NS_OK, identity.QueryFrom(mUploader.Get()));
  EXPECT_EQ(static_cast<nsISupports*>(mUploader.Get()), identity.Get());
  // Starts as a non-null pointer, so the null found afterwards must have been written by the
  // refused QueryInterface. 0x80004002 is NS_NOINTERFACE.
  void* result = &result;
  EXPECT_EQ(0x80004002u, mUploader->QueryInterface(UnknownIID(), &result));
  EXPECT_EQ(nullptr, result);
}

TEST_F(UploaderTest, TargetIsWriteOnlyAndCallbackKeepsItsHistoryFace) {
  ComPtr<nsISupports> toolbar = ToolbarService<nsISupports>();
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(NS_OK, mUploader->SetTarget(toolbar.Get()));
  ComPtr<nsISupports> target;
  EXPECT_EQ(NS_ERROR_NOT_IMPLEMENTED, mUploader->GetTarget(target.Receive()));
  EXPECT_EQ(nullptr, target.Get());
  // The null check comes before the answer that the getter is not implemented.
  EXPECT_EQ(NS_ERROR_NULL_POINTER, mUploader->GetTarget(nullptr));

  ComPtr<nsIUploadHistorySink> callback;
  EXPECT_EQ(NS_OK, mUploader->GetCallback(callback.Receive()));
  EXPECT_EQ(nullptr, callback.Get());
  EXPECT_EQ(NS_ERROR_NULL_POINTER, mUploader->GetCallback(nullptr));

  EXPECT_EQ(NS_OK, mUploader->SetCallback(toolbar.Get()));
  EXPECT_EQ(NS_OK, mUploader->GetCallback(callback.Receive()));
  // SetCallback takes any object and asks it for its history interface; the getter hands out that
  // pointer.
  EXPECT_EQ(ToolbarService<nsIUploadHistorySink>().Get(), callback.Get());

  // An object without a history face stores none; so does null.
  EXPECT_EQ(NS_OK, mUploader->SetCallback(mUploader.Get()));
  EXPECT_EQ(NS_OK, mUploader->GetCallback(callback.Receive()));
  EXPECT_EQ(nullptr, callback.Get());
  // Stores a callback again first, so that the null below has something to clear.
  EXPECT_EQ(NS_OK, mUploader->SetCallback(toolbar.Get()));
  EXPECT_EQ(NS_OK, mUploader->SetCallback(nullptr));
  EXPECT_EQ(NS_OK, mUploader->GetCallback(callback.Receive()));
  EXPECT_EQ(nullptr, callback.Get());
}

}  // namespace
