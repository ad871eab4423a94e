// The account check: a "vazizive" cookie of the answering host, with "www."
// and "reg." taken off the host, read from the host's cookie jar and written
// to the toolbar's "logged" preference.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ServiceConfig.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/glue.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefService.h"
#include "tests/support/HostFetch.h"
#include "tests/support/StandInServiceSuite.h"
#include "tests/support/TestHost.h"
#include "uploader/AccountState.h"

namespace {

// Checks that CheckAccountState finds the sign-in cookie for a URL's host and records the answer
// in the toolbar's preference. Tests set up the cookie jar by fetching login or logout pages
// through the host, call the function, then compare its return value with what Logged reads back.
// The host must be started before its services are requested, and the interface pointers are
// released before it quits. Registry state is cleared on both sides of a test.
class AccountStateTest : public StandInServiceSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStartError.empty()) << sStartError;
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start(false));
    sService->UseAsProxy();
    ASSERT_EQ(NS_OK, glue::GetServiceManager(mServiceManager.Receive()));
    ComPtr<nsIPrefService> prefs;
    ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/preferences-service;1", prefs));
    ASSERT_EQ(NS_OK, prefs->GetBranch("extensions.tavloratoolbar.", mToolbarPrefs.Receive()));
  }
  void TearDown() override {
    mToolbarPrefs.Reset();
    mServiceManager.Reset();
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // The "logged" preference: -1 unset, else 0 or 1.
  int Logged() const {
    // GetBoolPref fails when the preference has no value, which keeps "never written" apart from a
    // stored false.
    PRBool value = PR_FALSE;
    if (NS_FAILED(mToolbarPrefs->GetBoolPref("logged", &value))) return -1;
    return value ? 1 : 0;
  }

  TestHost mHost;
  ComPtr<nsIServiceManager> mServiceManager;
  ComPtr<nsIPrefBranch> mToolbarPrefs;
};

enum class SignIn { kNone, kServiceDomain, kOtherSite };

TEST_F(AccountStateTest, SignInCookieOfTheAnsweringHost) {
  struct Case {
    const char* name;
    SignIn signIn;
    std::string url;
    bool loggedIn;
  } cases[] = {
      {"domain cookie, www host", SignIn::kServiceDomain, TAVLORA_SLIDESHOW_CREATE_URL, true},
      {"domain cookie, reg host", SignIn::kServiceDomain, TAVLORA_IMAGES_PAGE_URL, true},
      {"domain cookie, main host", SignIn::kServiceDomain, TAVLORA_UPLOAD_URL, true},
      {"domain cookie, blog host keeps its prefix", SignIn::kServiceDomain,
       TAVLORA_BLOG_PAGE_URL "i/x", false},
      {"no cookie", SignIn::kNone, TAVLORA_SLIDESHOW_CREATE_URL, false},
      {"another site's cookie", SignIn::kOtherSite, TAVLORA_SLIDESHOW_CREATE_URL, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The rows share one host and its cookie jar, so each begins by logging out; otherwise an
    // earlier row's cookie could sign in the "no cookie" row.
    ASSERT_NO_FATAL_FAILURE(FetchThroughHost(TAVLORA_IMAGES_PAGE_URL "?logout=1"));
    if (row.signIn == SignIn::kServiceDomain) {
      ASSERT_NO_FATAL_FAILURE(FetchThroughHost(TAVLORA_IMAGES_PAGE_URL "?login=ann"));
    } else if (row.signIn == SignIn::kOtherSite) {
      // Answered directly, the cookie belongs to 127.0.0.1 alone.
      ASSERT_NO_FATAL_FAILURE(FetchThroughHost(sService->DirectUrl("/v_images.php?login=ann")));
    }
    // The opposite value first, so that the write shows.
    mToolbarPrefs->SetBoolPref("logged", !row.loggedIn);
    // The return value and the stored preference are checked separately, since either could be
    // right without the other.
    EXPECT_EQ(row.loggedIn, CheckAccountState(mServiceManager.Get(), row.url));
    EXPECT_EQ(row.loggedIn ? 1 : 0, Logged());
  }
}

TEST_F(AccountStateTest, UnreadableUrlLeavesThePreferenceAlone) {
  // With a valid cookie in the jar and the preference at true, a false written by either call
  // below would show. False is returned both times, yet Logged must stay 1.
  ASSERT_NO_FATAL_FAILURE(FetchThroughHost(TAVLORA_IMAGES_PAGE_URL "?login=ann"));
  mToolbarPrefs->SetBoolPref("logged", PR_TRUE);
  EXPECT_FALSE(CheckAccountState(mServiceManager.Get(), "not a url"));
  EXPECT_EQ(1, Logged());
  // Here the URL is good and only the service manager is missing.
  EXPECT_FALSE(CheckAccountState(nullptr, TAVLORA_UPLOAD_URL));
  EXPECT_EQ(1, Logged());
}

}  // namespace
