// The toolbar service of the real DLL as the host runs it: its interfaces,
// the observer protocol, the preference announcement and the "logged" rule.
#include <gtest/gtest.h>

#include <string>

#include "ServiceConfig.h"
#include "host/runtime/Host.h"
#include "idl/nsIToolbarService.h"
#include "idl/nsIUploadHistorySink.h"
#include "platform/ComPtr.h"
#include "platform/nsIObserver.h"
#include "platform/nsIWeakReference.h"
#include "platform/nsIWebProgressListener.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModuleComponents.h"
#include "tests/support/TestHost.h"
#include "tests/support/ToolbarPrefs.h"

namespace {

// The topics whose registrations ExpectObserverCounts checks. "xpcom-startup" is not among them;
// the substring test passes it to Observe directly.
const char* const kServiceTopics[] = {"quit-application-requested",
                                      "prefservice:before-read-userprefs",
                                      "quit-application-granted"};

// Runs each test on a started host and an empty toolbar registry. The clearing comes before Start
// because the stored history is read at start: an entry left by another test would change the
// announced size that several tests expect to be 0.
class ToolbarServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearToolbarRegistry();
    ASSERT_EQ(NS_OK, mHost.Start());
  }
  // The keys go only after the host has quit, so the next test begins without values stored by
  // this one.
  void TearDown() override {
    mHost.Quit();
    ClearToolbarRegistry();
  }

  // Expects the same count for each topic: 1 means the service is registered once, 0 that it has
  // removed itself. The trace names the topic, since a failed EXPECT lets the loop go on.
  static void ExpectObserverCounts(size_t aCount) {
    for (const char* topic : kServiceTopics) {
      SCOPED_TRACE(topic);
      EXPECT_EQ(aCount, Host::observers()->CountObservers(topic));
    }
  }

  TestHost mHost;
};

// Asks for each interface through one nsISupports pointer. The refusal is probed with a single
// unknown interface id.
TEST_F(ToolbarServiceTest, AnswersItsFiveInterfacesAndNothingElse) {
  ComPtr<nsISupports> service = ToolbarService<nsISupports>();
  ASSERT_TRUE(service);
  const nsIID* faces[] = {&nsIObserver::GetIID(), &nsIToolbarService::GetIID(),
                          &nsIUploadHistorySink::GetIID(), &nsIWebProgressListener::GetIID(),
                          &nsISupportsWeakReference::GetIID()};
  for (const nsIID* iid : faces) {
    ComPtr<nsISupports> face;
    EXPECT_EQ(NS_OK, service->QueryInterface(*iid, face.ReceiveVoid()));
    EXPECT_TRUE(face);
  }
  ComPtr<nsIObserver> observer = ToolbarService<nsIObserver>();
  // A class with several interfaces has several nsISupports bases at different addresses, so the
  // identity pointer must come from one fixed base. This pins it to the one under nsIObserver.
  EXPECT_EQ(static_cast<nsISupports*>(observer.Get()), service.Get());

  // Starts as a non-null pointer, so the null check below proves that a refused QueryInterface
  // clears the result.
  void* result = &result;
  EXPECT_EQ(0x80004002u, service->QueryInterface(UnknownIID(), &result));
  EXPECT_EQ(nullptr, result);

  // A weak reference reaches the same service.
  ComPtr<nsISupportsWeakReference> weakSupport = ToolbarService<nsISupportsWeakReference>();
  ComPtr<nsIWeakReference> weak;
  ASSERT_EQ(NS_OK, weakSupport->GetWeakReference(weak.Receive()));
  ComPtr<nsIToolbarService> viaWeak;
  EXPECT_EQ(NS_OK, weak->QueryReferent(nsIToolbarService::GetIID(), viaWeak.ReceiveVoid()));
  // Both sides are nsIToolbarService pointers; pointers to different interfaces of one object
  // could differ and would prove nothing.
  EXPECT_EQ(ToolbarService<nsIToolbarService>().Get(), viaWeak.Get());
}

// Only the observer registrations are undone by the quit topic. The listener count is 1 before and
// after it.
TEST_F(ToolbarServiceTest, QuitGrantedRemovesTheObserversButNotTheLocationListener) {
  ExpectObserverCounts(1);
  EXPECT_EQ(1u, Host::documentLoader()->CountListeners());

  Host::observers()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  ExpectObserverCounts(0);
  EXPECT_EQ(1u, Host::documentLoader()->CountListeners());

  // A later announcement no longer reaches the service.
  SetIntPref("pasteCurSize", 77);
  Host::observers()->NotifyObservers(nullptr, "prefservice:before-read-userprefs", nullptr);
  // 77 is a marker. A service that still listened would have replaced it with the history size,
  // which is 0 here, and a missing preference would read as -1.
  EXPECT_EQ(77, IntPref("pasteCurSize").value_or(-1));
}

// Each combined topic holds two known names, and the side effect shows which one was tested first.
// The order shown is "quit-application-requested", then the preference topic, then
// "quit-application-granted".
TEST_F(ToolbarServiceTest, TopicsAreMatchedBySubstringInAFixedOrder) {
  // This reference lets the test call Observe directly, even while the service has no
  // registrations with the host.
  ComPtr<nsIObserver> observer = ToolbarService<nsIObserver>();
  ASSERT_TRUE(observer);
  // A null topic must be accepted and answered with success.
  EXPECT_EQ(NS_OK, observer->Observe(nullptr, nullptr, nullptr));

  Host::observers()->NotifyObservers(nullptr, "quit-application-granted", nullptr);
  ExpectObserverCounts(0);
  // "xpcom-startup" inside a longer name starts the service again.
  EXPECT_EQ(NS_OK, observer->Observe(nullptr, "app-xpcom-startup-done", nullptr));
  // The count went from 0 back to 1, so the start registers each topic exactly once.
  ExpectObserverCounts(1);

  SetIntPref("pasteCurSize", 77);
  // "quit-application-requested" is tested before the preference topic.
  EXPECT_EQ(NS_OK, observer->Observe(
                       nullptr, "quit-application-requested/prefservice:before-read-userprefs",
                       nullptr));
  // 77 survives because the "requested" branch was taken and the preference branch was not.
  EXPECT_EQ(77, IntPref("pasteCurSize").value_or(-1));
  EXPECT_EQ(NS_OK,
            observer->Observe(nullptr, "x-prefservice:before-read-userprefs-y", nullptr));
  // The preference topic matches with text on both sides of it, and the empty history is written
  // as 0 over the 77.
  EXPECT_EQ(0, IntPref("pasteCurSize").value_or(-1));
  // "prefservice:..." is tested before "quit-application-granted".
  EXPECT_EQ(NS_OK, observer->Observe(
                       nullptr, "quit-application-granted+prefservice:before-read-userprefs",
                       nullptr));
  // Still 1: the preference branch took the combined topic, so the observers were not removed. The
  // next call, without the preference topic, does remove them.
  ExpectObserverCounts(1);
  EXPECT_EQ(NS_OK, observer->Observe(nullptr, "early-quit-application-granted", nullptr));
  ExpectObserverCounts(0);
}

// Follows one service from its defaults to changed preferences, then restarts the host to see a
// stored history counted.
TEST_F(ToolbarServiceTest, AnnouncementWritesTheHistorySizeAndRefreshesTheSettings) {
  // Started with an empty history and no settings: 0 and the defaults.
  EXPECT_EQ(0, IntPref("pasteCurSize").value_or(-1));
  ComPtr<nsIToolbarService> toolbar = ToolbarService<nsIToolbarService>();
  ASSERT_TRUE(toolbar);
  // Both start at -1, which no check below expects, so a getter that returns NS_OK without writing
  // its result is noticed.
  PRInt32 number = -1;
  PRBool flag = -1;
  EXPECT_EQ(NS_OK, toolbar->GetImageOptions(&number));
  EXPECT_EQ(1, number);
  EXPECT_EQ(NS_OK, toolbar->GetLinkStyle(&number));
  EXPECT_EQ(0, number);
  EXPECT_EQ(NS_OK, toolbar->GetResize(&number));
  EXPECT_EQ(0, number);
  EXPECT_EQ(NS_OK, toolbar->GetPublicStatus(&flag));
  EXPECT_EQ(PR_TRUE, flag);
  EXPECT_EQ(NS_OK, toolbar->GetSizeOnThumb(&flag));
  EXPECT_EQ(PR_FALSE, flag);

  SetIntPref("imageOptions", 0);
  SetIntPref("linkStyle", 2);
  SetIntPref("resize", 5);
  SetBoolPref("publicStatus", false);
  SetBoolPref("sizeOnThumb", true);
  // Loading the user preferences brings the announcement on which the service reads its settings
  // again. Each value set above differs from the default checked before, so a stale cached value
  // fails.
  Host::LoadUserPrefs();
  EXPECT_EQ(NS_OK, toolbar->GetImageOptions(&number));
  EXPECT_EQ(0, number);
  EXPECT_EQ(NS_OK, toolbar->GetLinkStyle(&number));
  EXPECT_EQ(2, number);
  EXPECT_EQ(NS_OK, toolbar->GetResize(&number));
  EXPECT_EQ(5, number);
  EXPECT_EQ(NS_OK, toolbar->GetPublicStatus(&flag));
  EXPECT_EQ(PR_FALSE, flag);
  EXPECT_EQ(NS_OK, toolbar->GetSizeOnThumb(&flag));
  EXPECT_EQ(PR_TRUE, flag);
  // The reference is dropped before the restart and fetched anew after it, so the last checks ask
  // the service of the new run.
  toolbar.Reset();

  // Three stored entries: the next start announces 3.
  SeedHistory(0, 3);
  ASSERT_EQ(NS_OK, mHost.Restart());
  EXPECT_EQ(3, IntPref("pasteCurSize").value_or(-1));
  toolbar = ToolbarService<nsIToolbarService>();
  EXPECT_EQ(NS_OK, toolbar->GetHasHistory(&flag));
  EXPECT_EQ(PR_TRUE, flag);
}

// Each row gives the preference before a location change and the value expected after it. All rows
// run in the same host.
TEST_F(ToolbarServiceTest, LocationChangesKeepTheLoggedPreference) {
  const std::string images = TAVLORA_IMAGES_PAGE_URL;
  const std::string registration = TAVLORA_REGISTER_PAGE_URL;
  // Unscoped on purpose of the trace below, which prints the value as a number: 0 for unset, 1 for
  // false, 2 for true.
  enum Before { kUnset, kFalse, kTrue };
  struct Case {
    std::string url;
    Before before;
    // Empty means that the preference must still be absent, which is not the same as false.
    std::optional<bool> after;
  };
  // The images page sets true and the registration page sets false, also when more text follows
  // the address. With both addresses in one URL the result is false in either order. Under chrome:
  // and resource:, in upper or lower case, the preference stays as it was even if such an address
  // follows: false stays false for the images page, true stays true for the registration page.
  const Case cases[] = {
      {images, kFalse, true},
      {images + "?user=1&page=2", kUnset, true},
      {registration, kTrue, false},
      {registration + "&back=" + images, kTrue, false},
      {images + "?next=" + registration, kTrue, false},  // registration page wins
      {"CHROME://browser/content/x.xul?" + images, kFalse, false},
      {"chrome://browser/content/x.xul?" + registration, kTrue, true},
      {"Resource://gre/res/x.html?" + images, kUnset, std::nullopt},
      {"RESOURCE://gre/" + registration, kTrue, true},
      {"http://elsewhere.test/page.html", kTrue, true},
      {"http://elsewhere.test/page.html", kFalse, false},
      {"http://elsewhere.test/page.html", kUnset, std::nullopt},
      {"about:blank", kTrue, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.url + " before " + std::to_string(row.before));
    // Unset has to be made by clearing, because the row before may have left a value.
    if (row.before == kUnset)
      ClearPref("logged");
    else
      SetBoolPref("logged", row.before == kTrue);
    Host::documentLoader()->NotifyLocationChange(row.url.c_str());
    std::optional<bool> after = BoolPref("logged");
    // Presence is compared first. The values are compared only if both exist, so a missing one is
    // reported here and not dereferenced.
    EXPECT_EQ(row.after.has_value(), after.has_value());
    if (row.after && after) {
      EXPECT_EQ(*row.after, *after);
    }
  }
  // A change without a location changes nothing.
  SetBoolPref("logged", true);
  Host::documentLoader()->NotifyLocationChange(nullptr);
  EXPECT_EQ(true, BoolPref("logged").value_or(false));
}

// Reads each stored setting back twice, through the getter and from the preference, so both the
// cached and the saved value are checked.
TEST_F(ToolbarServiceTest, SettersWriteThroughAndBooleansAreTrueOnlyForOne) {
  ComPtr<nsIToolbarService> toolbar = ToolbarService<nsIToolbarService>();
  ASSERT_TRUE(toolbar);
  struct BoolCase {
    PRBool value;
    bool stored;
  };
  // 2 and -1 are non-zero but count as false. The final 1 shows that the flags can be turned on
  // again after false values.
  const BoolCase cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {1, true}};
  for (const BoolCase& row : cases) {
    SCOPED_TRACE(row.value);
    // -7 is neither 0 nor 1, so a getter that leaves it untouched fails.
    PRBool flag = -7;
    EXPECT_EQ(NS_OK, toolbar->SetPublicStatus(row.value));
    EXPECT_EQ(NS_OK, toolbar->GetPublicStatus(&flag));
    EXPECT_EQ(row.stored ? 1 : 0, flag);
    // The fallback is the opposite of the expected value, so an absent preference fails in the
    // true rows and in the false rows.
    EXPECT_EQ(row.stored, BoolPref("publicStatus").value_or(!row.stored));
    EXPECT_EQ(NS_OK, toolbar->SetSizeOnThumb(row.value));
    EXPECT_EQ(NS_OK, toolbar->GetSizeOnThumb(&flag));
    EXPECT_EQ(row.stored ? 1 : 0, flag);
    EXPECT_EQ(row.stored, BoolPref("sizeOnThumb").value_or(!row.stored));
    EXPECT_EQ(NS_OK, toolbar->SetSessionFlag(row.value));
    EXPECT_EQ(NS_OK, toolbar->GetSessionFlag(&flag));
    EXPECT_EQ(row.stored ? 1 : 0, flag);
  }
  EXPECT_FALSE(BoolPref("sessionFlag").has_value());  // never stored

  PRInt32 number = 0;
  // The integer settings are kept as given, with no clamping: 7, -3 and 12 come back unchanged
  // from getter and preference.
  EXPECT_EQ(NS_OK, toolbar->SetImageOptions(7));
  EXPECT_EQ(NS_OK, toolbar->GetImageOptions(&number));
  EXPECT_EQ(7, number);
  EXPECT_EQ(7, IntPref("imageOptions").value_or(-1));
  EXPECT_EQ(NS_OK, toolbar->SetLinkStyle(-3));
  EXPECT_EQ(NS_OK, toolbar->GetLinkStyle(&number));
  EXPECT_EQ(-3, number);
  EXPECT_EQ(-3, IntPref("linkStyle").value_or(-1));
  EXPECT_EQ(NS_OK, toolbar->SetResize(12));
  EXPECT_EQ(NS_OK, toolbar->GetResize(&number));
  EXPECT_EQ(12, number);
  EXPECT_EQ(12, IntPref("resize").value_or(-1));
  EXPECT_EQ(NS_OK, toolbar->TraceMessage(nullptr));
  EXPECT_EQ(NS_OK, toolbar->TraceMessage(L"anything"));

  // Each getter must refuse a null result pointer with an error instead of writing through it.
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetImageOptions(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetLinkStyle(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetPublicStatus(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetResize(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetSizeOnThumb(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetSessionFlag(nullptr));
  EXPECT_EQ(NS_ERROR_NULL_POINTER, toolbar->GetHasHistory(nullptr));
}

}  // namespace
