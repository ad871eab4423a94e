// Every interface the platform layer declares, held against the host
// platform's real layout: its IID, its parent and the vtable slot of each of
// its methods, taken from the compiled vtable by calling through a probe.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/nsICategoryManager.h"
#include "platform/nsIChannel.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIComponentRegistrar.h"
#include "platform/nsIContentViewerEdit.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsIDOMDocument.h"
#include "platform/nsIDOMElement.h"
#include "platform/nsIDOMHTMLCollection.h"
#include "platform/nsIDOMHTMLDocument.h"
#include "platform/nsIDOMHTMLElement.h"
#include "platform/nsIDOMHTMLImageElement.h"
#include "platform/nsIDOMHTMLTextAreaElement.h"
#include "platform/nsIDOMNode.h"
#include "platform/nsIDOMNodeList.h"
#include "platform/nsIDOMParser.h"
#include "platform/nsIDOMXULDocument.h"
#include "platform/nsIFactory.h"
#include "platform/nsIFile.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIMemory.h"
#include "platform/nsIModule.h"
#include "platform/nsIObserver.h"
#include "platform/nsIObserverService.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsIPrefBranch2.h"
#include "platform/nsIPrefService.h"
#include "platform/nsIRequest.h"
#include "platform/nsIRequestObserver.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsISimpleEnumerator.h"
#include "platform/nsIStreamListener.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsISupports.h"
#include "platform/nsISupportsCString.h"
#include "platform/nsISupportsPrimitive.h"
#include "platform/nsITimer.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"
#include "platform/nsIWeakReference.h"
#include "platform/nsIWebNavigation.h"
#include "platform/nsIWebProgress.h"
#include "platform/nsIWebProgressListener.h"
#include "platform/nsStringAPI.h"
#include "tests/platform/VtableProbe.h"

namespace {

// Checks a hand-kept table of interfaces against two other views of the same classes: what the
// compiler built and what the header text says. Macros turn a method name into a row with its
// expected slot, its name and a probe; kInterfaces joins such a list to an IID and a parent name.
// One test walks the table, starting an interface where its parent stops; another reads the
// headers with regular expressions and compares in both directions. The last test pins type sizes.
// A method added to a header therefore needs its row here.
struct MethodRow {
  // Counted over the whole vtable, inherited methods included, so a derived interface does not
  // start again at 0 or 3.
  int slot;
  // Doubles as the end mark: a null name stops the loops, so each list must finish with such a
  // row.
  const char* name;
  int (*probe)();  // the slot the compiled call uses
};

// One interface as the tests expect it. The checks are stored as function pointers, so they run
// inside the test, where SCOPED_TRACE names the interface that fails.
struct InterfaceRow {
  // Must be spelled like the class, because FindRow and the comparison with the headers go by this
  // text. Null ends the table.
  const char* name;
  const char* parent;  // null for the root
  // Lower-case hex with braces and hyphens, the form DeclaredIid returns; the two are compared as
  // text, so even a capital letter would count as a difference.
  const char* iid;
  std::string (*declaredIid)();
  bool (*derivesFromParent)();  // null for the root
  // Holds the interface's own methods and none of the inherited ones; those are covered by the
  // parent's row.
  const MethodRow* methods;
};

// Turns the IID compiled into T into text. As a template it gives a separate plain function per
// interface, which fits the pointer in InterfaceRow.
template <class T>
std::string DeclaredIid() {
  // The text form takes 38 characters: 32 hex digits, 4 hyphens and 2 braces. The last byte is for
  // the terminator.
  char text[39];
  T::GetIID().ToProvidedString(text);
  return text;
}

// Single inheritance from aParent, sharing its vtable pointer.
template <class T, class Parent>
bool DerivesFrom() {
  // The test is made at compile time so that the cast in the other branch is discarded for
  // unrelated types; with a plain if it would have to compile and could not.
  if constexpr (!std::is_base_of_v<Parent, T>) {
    return false;
  } else {
    // No T is ever constructed here. The storage just supplies a suitably aligned address for the
    // pointer conversion.
    alignas(T) static unsigned char storage[sizeof(T)];
    T* object = reinterpret_cast<T*>(storage);
    // Converting to a base adds that base's offset within T. Equal addresses mean offset 0, so
    // parent and child start with the same vtable pointer and the child's slots continue the
    // parent's.
    return static_cast<void*>(static_cast<Parent*>(object)) == static_cast<void*>(object);
  }
}

// Builds one MethodRow. The # operator takes the method name as written, without macro expansion,
// so the text matches the header's spelling even if windows.h defines a macro of that name. The
// member pointer is a template argument, which gives a distinct probe function per method, and a
// name the interface lacks does not compile.
#define SLOT(aSlot, aInterface, aMethod) \
  { aSlot, #aMethod, &vtable_probe::SlotOf<&aInterface::aMethod> }
// The root has neither a parent name nor a derivation check; both stay null, and the test skips
// those steps when it sees the null parent.
#define ROOT_INTERFACE(aInterface, aIid, aMethods) \
  { #aInterface, nullptr, aIid, &DeclaredIid < aInterface>, nullptr, aMethods }
// The parent is used twice, as text for finding its row and as a type for the derivation check, so
// the two cannot drift apart.
#define PLATFORM_INTERFACE(aInterface, aParent, aIid, aMethods)                                   \
  {                                                                                               \
#aInterface, #aParent, aIid, &DeclaredIid < aInterface>, &DerivesFrom < aInterface, aParent>, \
        aMethods                                                                                  \
  }

// The platform's interfaces: each method's slot counts from the start of
// the whole vtable (nsISupports holds 0 to 2).

const MethodRow kSupportsMethods[] = {
    SLOT(0, nsISupports, QueryInterface),
    SLOT(1, nsISupports, AddRef),
    SLOT(2, nsISupports, Release),
    {0, nullptr, nullptr},
};

// The first own slot of an interface directly below nsISupports is 3: LastSlot gives 2 for the
// root, and the test adds 1.
const MethodRow kFactoryMethods[] = {
    SLOT(3, nsIFactory, CreateInstance),
    SLOT(4, nsIFactory, LockFactory),
    {0, nullptr, nullptr},
};

// A host calls a loaded module through these positions and not by name, so exchanging two rows of
// the same shape, such as RegisterSelf and UnregisterSelf, would run the wrong one.
const MethodRow kModuleMethods[] = {
    SLOT(3, nsIModule, GetClassObject),
    SLOT(4, nsIModule, RegisterSelf),
    SLOT(5, nsIModule, UnregisterSelf),
    SLOT(6, nsIModule, CanUnload),
    {0, nullptr, nullptr},
};

// The same method name may sit elsewhere in another interface: CreateInstance is slot 5 here and
// slot 3 in nsIFactory. SLOT names the interface for that reason.
const MethodRow kComponentManagerMethods[] = {
    SLOT(3, nsIComponentManager, GetClassObject),
    SLOT(4, nsIComponentManager, GetClassObjectByContractID),
    SLOT(5, nsIComponentManager, CreateInstance),
    SLOT(6, nsIComponentManager, CreateInstanceByContractID),
    {0, nullptr, nullptr},
};

// Twelve methods, slots 3 to 14. The factory pair at 5 and 6 comes before the location pair at 7
// and 8; the similar names are easy to exchange.
const MethodRow kComponentRegistrarMethods[] = {
    SLOT(3, nsIComponentRegistrar, AutoRegister),
    SLOT(4, nsIComponentRegistrar, AutoUnregister),
    SLOT(5, nsIComponentRegistrar, RegisterFactory),
    SLOT(6, nsIComponentRegistrar, UnregisterFactory),
    SLOT(7, nsIComponentRegistrar, RegisterFactoryLocation),
    SLOT(8, nsIComponentRegistrar, UnregisterFactoryLocation),
    SLOT(9, nsIComponentRegistrar, IsCIDRegistered),
    SLOT(10, nsIComponentRegistrar, IsContractIDRegistered),
    SLOT(11, nsIComponentRegistrar, EnumerateCIDs),
    SLOT(12, nsIComponentRegistrar, EnumerateContractIDs),
    SLOT(13, nsIComponentRegistrar, CIDToContractID),
    SLOT(14, nsIComponentRegistrar, ContractIDToCID),
    {0, nullptr, nullptr},
};

// The lookups by class ID and by contract ID alternate, so 3 and 5 take an ID and 4 and 6 are
// their ByContractID partners.
const MethodRow kServiceManagerMethods[] = {
    SLOT(3, nsIServiceManager, GetService),
    SLOT(4, nsIServiceManager, GetServiceByContractID),
    SLOT(5, nsIServiceManager, IsServiceInstantiated),
    SLOT(6, nsIServiceManager, IsServiceInstantiatedByContractID),
    {0, nullptr, nullptr},
};

// DeleteCategoryEntry at 5 and DeleteCategory at 6 are neighbours with similar names; so are the
// two enumerating methods at 7 and 8.
const MethodRow kCategoryManagerMethods[] = {
    SLOT(3, nsICategoryManager, GetCategoryEntry),
    SLOT(4, nsICategoryManager, AddCategoryEntry),
    SLOT(5, nsICategoryManager, DeleteCategoryEntry),
    SLOT(6, nsICategoryManager, DeleteCategory),
    SLOT(7, nsICategoryManager, EnumerateCategory),
    SLOT(8, nsICategoryManager, EnumerateCategories),
    {0, nullptr, nullptr},
};

// The order follows the way an enumerator is used, the question at 3 and the fetch at 4.
const MethodRow kSimpleEnumeratorMethods[] = {
    SLOT(3, nsISimpleEnumerator, HasMoreElements),
    SLOT(4, nsISimpleEnumerator, GetNext),
    {0, nullptr, nullptr},
};

// With a single method the list is one row and the end mark; LastSlot gives 3.
const MethodRow kObserverMethods[] = {
    SLOT(3, nsIObserver, Observe),
    {0, nullptr, nullptr},
};

// The page tests reach NotifyObservers through slot 5, which on this 32-bit layout is the pointer
// at byte 20 of the vtable.
const MethodRow kObserverServiceMethods[] = {
    SLOT(3, nsIObserverService, AddObserver),
    SLOT(4, nsIObserverService, RemoveObserver),
    SLOT(5, nsIObserverService, NotifyObservers),
    SLOT(6, nsIObserverService, EnumerateObservers),
    {0, nullptr, nullptr},
};

// Six methods, slots 3 to 8. The branch getters at 7 and 8 differ in one word, so a mix-up would
// hand out default values in place of the user's.
const MethodRow kPrefServiceMethods[] = {
    SLOT(3, nsIPrefService, ReadUserPrefs),
    SLOT(4, nsIPrefService, ResetPrefs),
    SLOT(5, nsIPrefService, ResetUserPrefs),
    SLOT(6, nsIPrefService, SavePrefFile),
    SLOT(7, nsIPrefService, GetBranch),
    SLOT(8, nsIPrefService, GetDefaultBranch),
    {0, nullptr, nullptr},
};

// Eighteen methods, slots 3 to 20. Getter and setter stand side by side for the typed values, 5 to
// 12. The last slot decides where nsIPrefBranch2 begins, so a row added here moves that list too.
const MethodRow kPrefBranchMethods[] = {
    SLOT(3, nsIPrefBranch, GetRoot),
    SLOT(4, nsIPrefBranch, GetPrefType),
    SLOT(5, nsIPrefBranch, GetBoolPref),
    SLOT(6, nsIPrefBranch, SetBoolPref),
    SLOT(7, nsIPrefBranch, GetCharPref),
    SLOT(8, nsIPrefBranch, SetCharPref),
    SLOT(9, nsIPrefBranch, GetIntPref),
    SLOT(10, nsIPrefBranch, SetIntPref),
    SLOT(11, nsIPrefBranch, GetComplexValue),
    SLOT(12, nsIPrefBranch, SetComplexValue),
    SLOT(13, nsIPrefBranch, ClearUserPref),
    SLOT(14, nsIPrefBranch, LockPref),
    SLOT(15, nsIPrefBranch, PrefHasUserValue),
    SLOT(16, nsIPrefBranch, PrefIsLocked),
    SLOT(17, nsIPrefBranch, UnlockPref),
    SLOT(18, nsIPrefBranch, DeleteBranch),
    SLOT(19, nsIPrefBranch, GetChildList),
    SLOT(20, nsIPrefBranch, ResetBranch),
    {0, nullptr, nullptr},
};

// Starts at 21 because its parent is nsIPrefBranch, whose last slot is 20. A start at 3 would make
// AddObserver land on GetRoot.
const MethodRow kPrefBranch2Methods[] = {
    SLOT(21, nsIPrefBranch2, AddObserver),
    SLOT(22, nsIPrefBranch2, RemoveObserver),
    {0, nullptr, nullptr},
};

// The reference object itself, with QueryReferent as its one method beyond nsISupports.
const MethodRow kWeakReferenceMethods[] = {
    SLOT(3, nsIWeakReference, QueryReferent),
    {0, nullptr, nullptr},
};

// A separate interface and not a child of nsIWeakReference, so its single method has slot 3 again.
// The two IIDs differ in one digit, bc85 and bc86.
const MethodRow kSupportsWeakReferenceMethods[] = {
    SLOT(3, nsISupportsWeakReference, GetWeakReference),
    {0, nullptr, nullptr},
};

// AddProgressListener at 3 and RemoveProgressListener at 4 are the calls a listener depends on to
// be attached and detached.
const MethodRow kWebProgressMethods[] = {
    SLOT(3, nsIWebProgress, AddProgressListener),
    SLOT(4, nsIWebProgress, RemoveProgressListener),
    SLOT(5, nsIWebProgress, GetDOMWindow),
    SLOT(6, nsIWebProgress, GetIsLoadingDocument),
    {0, nullptr, nullptr},
};

// All five are callbacks, so here the host is the caller and an implementing class is the callee.
// A listener interested in locations alone still has to fill the other slots, or OnLocationChange
// would not be at 5.
const MethodRow kWebProgressListenerMethods[] = {
    SLOT(3, nsIWebProgressListener, OnStateChange),
    SLOT(4, nsIWebProgressListener, OnProgressChange),
    SLOT(5, nsIWebProgressListener, OnLocationChange),
    SLOT(6, nsIWebProgressListener, OnStatusChange),
    SLOT(7, nsIWebProgressListener, OnSecurityChange),
    {0, nullptr, nullptr},
};

// Ten methods, slots 3 to 12. This is the base of the channel chain: nsIChannel goes on at 13 and
// nsIHttpChannel at 29, so one row more or less here moves both.
const MethodRow kRequestMethods[] = {
    SLOT(3, nsIRequest, GetName),
    SLOT(4, nsIRequest, IsPending),
    SLOT(5, nsIRequest, GetStatus),
    SLOT(6, nsIRequest, Cancel),
    SLOT(7, nsIRequest, Suspend),
    SLOT(8, nsIRequest, Resume),
    SLOT(9, nsIRequest, GetLoadGroup),
    SLOT(10, nsIRequest, SetLoadGroup),
    SLOT(11, nsIRequest, GetLoadFlags),
    SLOT(12, nsIRequest, SetLoadFlags),
    {0, nullptr, nullptr},
};

// Sixteen methods from 13 to 28. Most properties take a getter and a setter, but GetURI at 15 and
// GetSecurityInfo at 20 have no setter, so the pairs do not all start on an odd slot.
const MethodRow kChannelMethods[] = {
    SLOT(13, nsIChannel, GetOriginalURI),
    SLOT(14, nsIChannel, SetOriginalURI),
    SLOT(15, nsIChannel, GetURI),
    SLOT(16, nsIChannel, GetOwner),
    SLOT(17, nsIChannel, SetOwner),
    SLOT(18, nsIChannel, GetNotificationCallbacks),
    SLOT(19, nsIChannel, SetNotificationCallbacks),
    SLOT(20, nsIChannel, GetSecurityInfo),
    SLOT(21, nsIChannel, GetContentType),
    SLOT(22, nsIChannel, SetContentType),
    SLOT(23, nsIChannel, GetContentCharset),
    SLOT(24, nsIChannel, SetContentCharset),
    SLOT(25, nsIChannel, GetContentLength),
    SLOT(26, nsIChannel, SetContentLength),
    SLOT(27, nsIChannel, Open),
    SLOT(28, nsIChannel, AsyncOpen),
    {0, nullptr, nullptr},
};

// Two rows share a line, read left to right and then down. The slots run from 29 to 47, the third
// step after nsISupports, 3 to 12 and 13 to 28.
const MethodRow kHttpChannelMethods[] = {
    SLOT(29, nsIHttpChannel, GetRequestMethod),      SLOT(30, nsIHttpChannel, SetRequestMethod),
    SLOT(31, nsIHttpChannel, GetReferrer),           SLOT(32, nsIHttpChannel, SetReferrer),
    SLOT(33, nsIHttpChannel, GetRequestHeader),      SLOT(34, nsIHttpChannel, SetRequestHeader),
    SLOT(35, nsIHttpChannel, VisitRequestHeaders),   SLOT(36, nsIHttpChannel, GetAllowPipelining),
    SLOT(37, nsIHttpChannel, SetAllowPipelining),    SLOT(38, nsIHttpChannel, GetRedirectionLimit),
    SLOT(39, nsIHttpChannel, SetRedirectionLimit),   SLOT(40, nsIHttpChannel, GetResponseStatus),
    SLOT(41, nsIHttpChannel, GetResponseStatusText), SLOT(42, nsIHttpChannel, GetRequestSucceeded),
    SLOT(43, nsIHttpChannel, GetResponseHeader),     SLOT(44, nsIHttpChannel, SetResponseHeader),
    SLOT(45, nsIHttpChannel, VisitResponseHeaders),  SLOT(46, nsIHttpChannel, IsNoStoreResponse),
    SLOT(47, nsIHttpChannel, IsNoCacheResponse),     {0, nullptr, nullptr},
};

// Despite its name this is no child of nsIChannel: it derives from nsISupports and starts at 3. An
// object offering both has a separate vtable pointer for each, reached by QueryInterface.
const MethodRow kUploadChannelMethods[] = {
    SLOT(3, nsIUploadChannel, SetUploadStream),
    SLOT(4, nsIUploadChannel, GetUploadStream),
    {0, nullptr, nullptr},
};

// Ten methods, slots 3 to 12. NewURI at 5 makes the address object, and NewChannelFromURI at 7
// takes one, while NewChannel at 8 starts from text.
const MethodRow kIOServiceMethods[] = {
    SLOT(3, nsIIOService, GetProtocolHandler),
    SLOT(4, nsIIOService, GetProtocolFlags),
    SLOT(5, nsIIOService, NewURI),
    SLOT(6, nsIIOService, NewFileURI),
    SLOT(7, nsIIOService, NewChannelFromURI),
    SLOT(8, nsIIOService, NewChannel),
    SLOT(9, nsIIOService, GetOffline),
    SLOT(10, nsIIOService, SetOffline),
    SLOT(11, nsIIOService, AllowPort),
    SLOT(12, nsIIOService, ExtractScheme),
    {0, nullptr, nullptr},
};

// Twenty-six methods, slots 3 to 28, two to a line. GetPrePath at 5 has no setter, which puts the
// getter of the following pairs on even slots, from GetScheme at 6 to GetPath at 20.
const MethodRow kURIMethods[] = {
    SLOT(3, nsIURI, GetSpec),       SLOT(4, nsIURI, SetSpec),
    SLOT(5, nsIURI, GetPrePath),    SLOT(6, nsIURI, GetScheme),
    SLOT(7, nsIURI, SetScheme),     SLOT(8, nsIURI, GetUserPass),
    SLOT(9, nsIURI, SetUserPass),   SLOT(10, nsIURI, GetUsername),
    SLOT(11, nsIURI, SetUsername),  SLOT(12, nsIURI, GetPassword),
    SLOT(13, nsIURI, SetPassword),  SLOT(14, nsIURI, GetHostPort),
    SLOT(15, nsIURI, SetHostPort),  SLOT(16, nsIURI, GetHost),
    SLOT(17, nsIURI, SetHost),      SLOT(18, nsIURI, GetPort),
    SLOT(19, nsIURI, SetPort),      SLOT(20, nsIURI, GetPath),
    SLOT(21, nsIURI, SetPath),      SLOT(22, nsIURI, Equals),
    SLOT(23, nsIURI, SchemeIs),     SLOT(24, nsIURI, Clone),
    SLOT(25, nsIURI, Resolve),      SLOT(26, nsIURI, GetAsciiSpec),
    SLOT(27, nsIURI, GetAsciiHost), SLOT(28, nsIURI, GetOriginCharset),
    {0, nullptr, nullptr},
};

// Two callbacks at 3 and 4; nsIStreamListener adds its own behind them.
const MethodRow kRequestObserverMethods[] = {
    SLOT(3, nsIRequestObserver, OnStartRequest),
    SLOT(4, nsIRequestObserver, OnStopRequest),
    {0, nullptr, nullptr},
};

// One own method at slot 5, since the start and stop callbacks of nsIRequestObserver occupy 3 and
// 4. A listener can therefore be passed wherever the observer is wanted.
const MethodRow kStreamListenerMethods[] = {
    SLOT(5, nsIStreamListener, OnDataAvailable),
    {0, nullptr, nullptr},
};

// Three rows to the first lines do not matter to the test, which follows array order. The slots
// end at 7, so nsIStringInputStream starts at 8.
const MethodRow kInputStreamMethods[] = {
    SLOT(3, nsIInputStream, Close),         SLOT(4, nsIInputStream, Available),
    SLOT(5, nsIInputStream, Read),          SLOT(6, nsIInputStream, ReadSegments),
    SLOT(7, nsIInputStream, IsNonBlocking), {0, nullptr, nullptr},
};

// The three setters have similar names but different ownership: SetData copies, AdoptData takes
// the block over and ShareData keeps using the caller's. A wrong slot would compile and then free
// or lose memory.
const MethodRow kStringInputStreamMethods[] = {
    SLOT(8, nsIStringInputStream, SetData),
    SLOT(9, nsIStringInputStream, AdoptData),
    SLOT(10, nsIStringInputStream, ShareData),
    {0, nullptr, nullptr},
};

// GetType alone; it takes slot 3 and so pushes the data methods of nsISupportsCString to 4.
const MethodRow kSupportsPrimitiveMethods[] = {
    SLOT(3, nsISupportsPrimitive, GetType),
    {0, nullptr, nullptr},
};

// Starts at 4, after GetType of nsISupportsPrimitive, and not at 3 as a direct child of
// nsISupports would.
const MethodRow kSupportsCStringMethods[] = {
    SLOT(4, nsISupportsCString, GetData),
    SLOT(5, nsISupportsCString, SetData),
    SLOT(6, nsISupportsCString, ToString),
    {0, nullptr, nullptr},
};

// Nine getters, three to a line, slots 3 to 11. There are no setters, so the slots simply follow
// the order of the attributes.
const MethodRow kCookieMethods[] = {
    SLOT(3, nsICookie, GetName),    SLOT(4, nsICookie, GetValue),   SLOT(5, nsICookie, GetIsDomain),
    SLOT(6, nsICookie, GetHost),    SLOT(7, nsICookie, GetPath),    SLOT(8, nsICookie, GetIsSecure),
    SLOT(9, nsICookie, GetExpires), SLOT(10, nsICookie, GetStatus), SLOT(11, nsICookie, GetPolicy),
    {0, nullptr, nullptr},
};

// GetEnumerator at 4 stands between RemoveAll and Remove; a shift by one slot could turn a listing
// into a deletion.
const MethodRow kCookieManagerMethods[] = {
    SLOT(3, nsICookieManager, RemoveAll),
    SLOT(4, nsICookieManager, GetEnumerator),
    SLOT(5, nsICookieManager, Remove),
    {0, nullptr, nullptr},
};

// The callback object handed to InitWithCallback needs just this one method at slot 3.
const MethodRow kTimerCallbackMethods[] = {
    SLOT(3, nsITimerCallback, Notify),
    {0, nullptr, nullptr},
};

// The three ways to start a timer take 3 to 5, with the function-pointer form ahead of the object
// form. Cancel follows at 6, and the properties run from 7 to 12.
const MethodRow kTimerMethods[] = {
    SLOT(3, nsITimer, Init),
    SLOT(4, nsITimer, InitWithFuncCallback),
    SLOT(5, nsITimer, InitWithCallback),
    SLOT(6, nsITimer, Cancel),
    SLOT(7, nsITimer, GetDelay),
    SLOT(8, nsITimer, SetDelay),
    SLOT(9, nsITimer, GetType),
    SLOT(10, nsITimer, SetType),
    SLOT(11, nsITimer, GetClosure),
    SLOT(12, nsITimer, GetCallback),
    {0, nullptr, nullptr},
};

// Forty-five methods, slots 3 to 47. Where a method takes or returns a name, the Unicode form
// comes first and the Native form follows, as with GetPath at 31 and GetNativePath at 32.
// GetFileSizeOfLink at 28 has no setter, unlike the link methods before it, so GetTarget follows
// at once at 29.
const MethodRow kFileMethods[] = {
    SLOT(3, nsIFile, Append),
    SLOT(4, nsIFile, AppendNative),
    SLOT(5, nsIFile, Normalize),
    SLOT(6, nsIFile, Create),
    SLOT(7, nsIFile, GetLeafName),
    SLOT(8, nsIFile, SetLeafName),
    SLOT(9, nsIFile, GetNativeLeafName),
    SLOT(10, nsIFile, SetNativeLeafName),
    SLOT(11, nsIFile, CopyTo),
    SLOT(12, nsIFile, CopyToNative),
    SLOT(13, nsIFile, CopyToFollowingLinks),
    SLOT(14, nsIFile, CopyToFollowingLinksNative),
    SLOT(15, nsIFile, MoveTo),
    SLOT(16, nsIFile, MoveToNative),
    SLOT(17, nsIFile, Remove),
    SLOT(18, nsIFile, GetPermissions),
    SLOT(19, nsIFile, SetPermissions),
    SLOT(20, nsIFile, GetPermissionsOfLink),
    SLOT(21, nsIFile, SetPermissionsOfLink),
    SLOT(22, nsIFile, GetLastModifiedTime),
    SLOT(23, nsIFile, SetLastModifiedTime),
    SLOT(24, nsIFile, GetLastModifiedTimeOfLink),
    SLOT(25, nsIFile, SetLastModifiedTimeOfLink),
    SLOT(26, nsIFile, GetFileSize),
    SLOT(27, nsIFile, SetFileSize),
    SLOT(28, nsIFile, GetFileSizeOfLink),
    SLOT(29, nsIFile, GetTarget),
    SLOT(30, nsIFile, GetNativeTarget),
    SLOT(31, nsIFile, GetPath),
    SLOT(32, nsIFile, GetNativePath),
    SLOT(33, nsIFile, Exists),
    SLOT(34, nsIFile, IsWritable),
    SLOT(35, nsIFile, IsReadable),
    SLOT(36, nsIFile, IsExecutable),
    SLOT(37, nsIFile, IsHidden),
    SLOT(38, nsIFile, IsDirectory),
    SLOT(39, nsIFile, IsFile),
    SLOT(40, nsIFile, IsSymlink),
    SLOT(41, nsIFile, IsSpecial),
    SLOT(42, nsIFile, CreateUnique),
    SLOT(43, nsIFile, Clone),
    SLOT(44, nsIFile, Equals),
    SLOT(45, nsIFile, Contains),
    SLOT(46, nsIFile, GetParent),
    SLOT(47, nsIFile, GetDirectoryEntries),
    {0, nullptr, nullptr},
};

// Seventeen methods from 48 to 64, right behind nsIFile. A file made by the host's library is used
// through both ranges: GetPath is inherited slot 31, and InitWithPath is the first of these.
const MethodRow kLocalFileMethods[] = {
    SLOT(48, nsILocalFile, InitWithPath),
    SLOT(49, nsILocalFile, InitWithNativePath),
    SLOT(50, nsILocalFile, InitWithFile),
    SLOT(51, nsILocalFile, GetFollowLinks),
    SLOT(52, nsILocalFile, SetFollowLinks),
    SLOT(53, nsILocalFile, OpenNSPRFileDesc),
    SLOT(54, nsILocalFile, OpenANSIFileDesc),
    SLOT(55, nsILocalFile, Load),
    SLOT(56, nsILocalFile, GetDiskSpaceAvailable),
    SLOT(57, nsILocalFile, AppendRelativePath),
    SLOT(58, nsILocalFile, AppendRelativeNativePath),
    SLOT(59, nsILocalFile, GetPersistentDescriptor),
    SLOT(60, nsILocalFile, SetPersistentDescriptor),
    SLOT(61, nsILocalFile, Reveal),
    SLOT(62, nsILocalFile, Launch),
    SLOT(63, nsILocalFile, GetRelativeDescriptor),
    SLOT(64, nsILocalFile, SetRelativeDescriptor),
    {0, nullptr, nullptr},
};

// Five methods, slots 3 to 7. The three parsing calls differ in where the text comes from, and the
// base address pair follows.
const MethodRow kDOMParserMethods[] = {
    SLOT(3, nsIDOMParser, ParseFromString), SLOT(4, nsIDOMParser, ParseFromBuffer),
    SLOT(5, nsIDOMParser, ParseFromStream), SLOT(6, nsIDOMParser, GetBaseURI),
    SLOT(7, nsIDOMParser, SetBaseURI),      {0, nullptr, nullptr},
};

// Twenty-five methods, slots 3 to 27. Both nsIDOMDocument and nsIDOMElement build on this list, so
// both start at 28, and a change here moves the whole DOM family below them.
const MethodRow kDOMNodeMethods[] = {
    SLOT(3, nsIDOMNode, GetNodeName),         SLOT(4, nsIDOMNode, GetNodeValue),
    SLOT(5, nsIDOMNode, SetNodeValue),        SLOT(6, nsIDOMNode, GetNodeType),
    SLOT(7, nsIDOMNode, GetParentNode),       SLOT(8, nsIDOMNode, GetChildNodes),
    SLOT(9, nsIDOMNode, GetFirstChild),       SLOT(10, nsIDOMNode, GetLastChild),
    SLOT(11, nsIDOMNode, GetPreviousSibling), SLOT(12, nsIDOMNode, GetNextSibling),
    SLOT(13, nsIDOMNode, GetAttributes),      SLOT(14, nsIDOMNode, GetOwnerDocument),
    SLOT(15, nsIDOMNode, InsertBefore),       SLOT(16, nsIDOMNode, ReplaceChild),
    SLOT(17, nsIDOMNode, RemoveChild),        SLOT(18, nsIDOMNode, AppendChild),
    SLOT(19, nsIDOMNode, HasChildNodes),      SLOT(20, nsIDOMNode, CloneNode),
    SLOT(21, nsIDOMNode, Normalize),          SLOT(22, nsIDOMNode, IsSupported),
    SLOT(23, nsIDOMNode, GetNamespaceURI),    SLOT(24, nsIDOMNode, GetPrefix),
    SLOT(25, nsIDOMNode, SetPrefix),          SLOT(26, nsIDOMNode, GetLocalName),
    SLOT(27, nsIDOMNode, HasAttributes),      {0, nullptr, nullptr},
};

// Slots 28 to 44 on top of nsIDOMNode. nsIDOMElement uses many of the same numbers for other
// methods: GetElementsByTagName is 39 here and 35 there, so a pointer to one cannot stand in for
// the other.
const MethodRow kDOMDocumentMethods[] = {
    SLOT(28, nsIDOMDocument, GetDoctype),
    SLOT(29, nsIDOMDocument, GetImplementation),
    SLOT(30, nsIDOMDocument, GetDocumentElement),
    SLOT(31, nsIDOMDocument, CreateElement),
    SLOT(32, nsIDOMDocument, CreateDocumentFragment),
    SLOT(33, nsIDOMDocument, CreateTextNode),
    SLOT(34, nsIDOMDocument, CreateComment),
    SLOT(35, nsIDOMDocument, CreateCDATASection),
    SLOT(36, nsIDOMDocument, CreateProcessingInstruction),
    SLOT(37, nsIDOMDocument, CreateAttribute),
    SLOT(38, nsIDOMDocument, CreateEntityReference),
    SLOT(39, nsIDOMDocument, GetElementsByTagName),
    SLOT(40, nsIDOMDocument, ImportNode),
    SLOT(41, nsIDOMDocument, CreateElementNS),
    SLOT(42, nsIDOMDocument, CreateAttributeNS),
    SLOT(43, nsIDOMDocument, GetElementsByTagNameNS),
    SLOT(44, nsIDOMDocument, GetElementById),
    {0, nullptr, nullptr},
};

// Item comes first and GetLength second. nsIDOMHTMLCollection has them the other way round, so the
// two lists must not be copied from each other.
const MethodRow kDOMNodeListMethods[] = {
    SLOT(3, nsIDOMNodeList, Item),
    SLOT(4, nsIDOMNodeList, GetLength),
    {0, nullptr, nullptr},
};

// Sixteen methods, slots 28 to 43. The plain attribute methods come first, and the namespace
// forms, ending in NS, start at 36, except HasAttribute at 42 with its NS partner at 43.
const MethodRow kDOMElementMethods[] = {
    SLOT(28, nsIDOMElement, GetTagName),
    SLOT(29, nsIDOMElement, GetAttribute),
    SLOT(30, nsIDOMElement, SetAttribute),
    SLOT(31, nsIDOMElement, RemoveAttribute),
    SLOT(32, nsIDOMElement, GetAttributeNode),
    SLOT(33, nsIDOMElement, SetAttributeNode),
    SLOT(34, nsIDOMElement, RemoveAttributeNode),
    SLOT(35, nsIDOMElement, GetElementsByTagName),
    SLOT(36, nsIDOMElement, GetAttributeNS),
    SLOT(37, nsIDOMElement, SetAttributeNS),
    SLOT(38, nsIDOMElement, RemoveAttributeNS),
    SLOT(39, nsIDOMElement, GetAttributeNodeNS),
    SLOT(40, nsIDOMElement, SetAttributeNodeNS),
    SLOT(41, nsIDOMElement, GetElementsByTagNameNS),
    SLOT(42, nsIDOMElement, HasAttribute),
    SLOT(43, nsIDOMElement, HasAttributeNS),
    {0, nullptr, nullptr},
};

// Starts at 45: 3 slots of nsISupports, 25 of nsIDOMNode and 17 of nsIDOMDocument come before it.
// Its own 19 methods end at 63.
const MethodRow kDOMHTMLDocumentMethods[] = {
    SLOT(45, nsIDOMHTMLDocument, GetTitle),
    SLOT(46, nsIDOMHTMLDocument, SetTitle),
    SLOT(47, nsIDOMHTMLDocument, GetReferrer),
    SLOT(48, nsIDOMHTMLDocument, GetDomain),
    SLOT(49, nsIDOMHTMLDocument, GetURL),
    SLOT(50, nsIDOMHTMLDocument, GetBody),
    SLOT(51, nsIDOMHTMLDocument, SetBody),
    SLOT(52, nsIDOMHTMLDocument, GetImages),
    SLOT(53, nsIDOMHTMLDocument, GetApplets),
    SLOT(54, nsIDOMHTMLDocument, GetLinks),
    SLOT(55, nsIDOMHTMLDocument, GetForms),
    SLOT(56, nsIDOMHTMLDocument, GetAnchors),
    SLOT(57, nsIDOMHTMLDocument, GetCookie),
    SLOT(58, nsIDOMHTMLDocument, SetCookie),
    SLOT(59, nsIDOMHTMLDocument, Open),
    SLOT(60, nsIDOMHTMLDocument, Close),
    SLOT(61, nsIDOMHTMLDocument, Write),
    SLOT(62, nsIDOMHTMLDocument, Writeln),
    SLOT(63, nsIDOMHTMLDocument, GetElementsByName),
    {0, nullptr, nullptr},
};

// Starts at 44, one lower than nsIDOMHTMLDocument, because nsIDOMElement has 16 methods where
// nsIDOMDocument has 17. GetTitle is therefore 46 here and 45 there. The ten methods end at 53.
const MethodRow kDOMHTMLElementMethods[] = {
    SLOT(44, nsIDOMHTMLElement, GetId),
    SLOT(45, nsIDOMHTMLElement, SetId),
    SLOT(46, nsIDOMHTMLElement, GetTitle),
    SLOT(47, nsIDOMHTMLElement, SetTitle),
    SLOT(48, nsIDOMHTMLElement, GetLang),
    SLOT(49, nsIDOMHTMLElement, SetLang),
    SLOT(50, nsIDOMHTMLElement, GetDir),
    SLOT(51, nsIDOMHTMLElement, SetDir),
    SLOT(52, nsIDOMHTMLElement, GetClassName),
    SLOT(53, nsIDOMHTMLElement, SetClassName),
    {0, nullptr, nullptr},
};

// GetLength at 3 and Item at 4, the reverse of nsIDOMNodeList. Calling with the wrong order would
// pass an index where a result pointer is expected.
const MethodRow kDOMHTMLCollectionMethods[] = {
    SLOT(3, nsIDOMHTMLCollection, GetLength),
    SLOT(4, nsIDOMHTMLCollection, Item),
    SLOT(5, nsIDOMHTMLCollection, NamedItem),
    {0, nullptr, nullptr},
};

// Twenty-three methods, slots 54 to 76, after the last slot 53 of nsIDOMHTMLElement. The value
// itself is read at 72 and written at 73; GetDefaultValue at 54 is a different property.
const MethodRow kDOMHTMLTextAreaElementMethods[] = {
    SLOT(54, nsIDOMHTMLTextAreaElement, GetDefaultValue),
    SLOT(55, nsIDOMHTMLTextAreaElement, SetDefaultValue),
    SLOT(56, nsIDOMHTMLTextAreaElement, GetForm),
    SLOT(57, nsIDOMHTMLTextAreaElement, GetAccessKey),
    SLOT(58, nsIDOMHTMLTextAreaElement, SetAccessKey),
    SLOT(59, nsIDOMHTMLTextAreaElement, GetCols),
    SLOT(60, nsIDOMHTMLTextAreaElement, SetCols),
    SLOT(61, nsIDOMHTMLTextAreaElement, GetDisabled),
    SLOT(62, nsIDOMHTMLTextAreaElement, SetDisabled),
    SLOT(63, nsIDOMHTMLTextAreaElement, GetName),
    SLOT(64, nsIDOMHTMLTextAreaElement, SetName),
    SLOT(65, nsIDOMHTMLTextAreaElement, GetReadOnly),
    SLOT(66, nsIDOMHTMLTextAreaElement, SetReadOnly),
    SLOT(67, nsIDOMHTMLTextAreaElement, GetRows),
    SLOT(68, nsIDOMHTMLTextAreaElement, SetRows),
    SLOT(69, nsIDOMHTMLTextAreaElement, GetTabIndex),
    SLOT(70, nsIDOMHTMLTextAreaElement, SetTabIndex),
    SLOT(71, nsIDOMHTMLTextAreaElement, GetType),
    SLOT(72, nsIDOMHTMLTextAreaElement, GetValue),
    SLOT(73, nsIDOMHTMLTextAreaElement, SetValue),
    SLOT(74, nsIDOMHTMLTextAreaElement, Blur),
    SLOT(75, nsIDOMHTMLTextAreaElement, Focus),
    SLOT(76, nsIDOMHTMLTextAreaElement, Select),
    {0, nullptr, nullptr},
};

// Also starts at 54, being a sibling of the text area interface, and runs to 77. The same name has
// different places in the two: GetName is 54 here and 63 there.
const MethodRow kDOMHTMLImageElementMethods[] = {
    SLOT(54, nsIDOMHTMLImageElement, GetName),
    SLOT(55, nsIDOMHTMLImageElement, SetName),
    SLOT(56, nsIDOMHTMLImageElement, GetAlign),
    SLOT(57, nsIDOMHTMLImageElement, SetAlign),
    SLOT(58, nsIDOMHTMLImageElement, GetAlt),
    SLOT(59, nsIDOMHTMLImageElement, SetAlt),
    SLOT(60, nsIDOMHTMLImageElement, GetBorder),
    SLOT(61, nsIDOMHTMLImageElement, SetBorder),
    SLOT(62, nsIDOMHTMLImageElement, GetHeight),
    SLOT(63, nsIDOMHTMLImageElement, SetHeight),
    SLOT(64, nsIDOMHTMLImageElement, GetHspace),
    SLOT(65, nsIDOMHTMLImageElement, SetHspace),
    SLOT(66, nsIDOMHTMLImageElement, GetIsMap),
    SLOT(67, nsIDOMHTMLImageElement, SetIsMap),
    SLOT(68, nsIDOMHTMLImageElement, GetLongDesc),
    SLOT(69, nsIDOMHTMLImageElement, SetLongDesc),
    SLOT(70, nsIDOMHTMLImageElement, GetSrc),
    SLOT(71, nsIDOMHTMLImageElement, SetSrc),
    SLOT(72, nsIDOMHTMLImageElement, GetUseMap),
    SLOT(73, nsIDOMHTMLImageElement, SetUseMap),
    SLOT(74, nsIDOMHTMLImageElement, GetVspace),
    SLOT(75, nsIDOMHTMLImageElement, SetVspace),
    SLOT(76, nsIDOMHTMLImageElement, GetWidth),
    SLOT(77, nsIDOMHTMLImageElement, SetWidth),
    {0, nullptr, nullptr},
};

// Derives from nsISupports and not from a document interface, so it starts at 3. The twelve
// methods run to 14, with GetPopupNode first.
const MethodRow kDOMXULDocumentMethods[] = {
    SLOT(3, nsIDOMXULDocument, GetPopupNode),
    SLOT(4, nsIDOMXULDocument, SetPopupNode),
    SLOT(5, nsIDOMXULDocument, GetTooltipNode),
    SLOT(6, nsIDOMXULDocument, SetTooltipNode),
    SLOT(7, nsIDOMXULDocument, GetCommandDispatcher),
    SLOT(8, nsIDOMXULDocument, GetWidth),
    SLOT(9, nsIDOMXULDocument, GetHeight),
    SLOT(10, nsIDOMXULDocument, GetElementsByAttribute),
    SLOT(11, nsIDOMXULDocument, AddBroadcastListenerFor),
    SLOT(12, nsIDOMXULDocument, RemoveBroadcastListenerFor),
    SLOT(13, nsIDOMXULDocument, Persist),
    SLOT(14, nsIDOMXULDocument, LoadOverlay),
    {0, nullptr, nullptr},
};

// Sixteen methods, slots 3 to 18. An action is mostly followed by the getter that tells whether it
// is possible, such as Paste at 15 and GetPasteable at 16.
const MethodRow kContentViewerEditMethods[] = {
    SLOT(3, nsIContentViewerEdit, Search),
    SLOT(4, nsIContentViewerEdit, GetSearchable),
    SLOT(5, nsIContentViewerEdit, ClearSelection),
    SLOT(6, nsIContentViewerEdit, SelectAll),
    SLOT(7, nsIContentViewerEdit, CopySelection),
    SLOT(8, nsIContentViewerEdit, GetCopyable),
    SLOT(9, nsIContentViewerEdit, CopyLinkLocation),
    SLOT(10, nsIContentViewerEdit, GetInLink),
    SLOT(11, nsIContentViewerEdit, CopyImage),
    SLOT(12, nsIContentViewerEdit, GetInImage),
    SLOT(13, nsIContentViewerEdit, CutSelection),
    SLOT(14, nsIContentViewerEdit, GetCutable),
    SLOT(15, nsIContentViewerEdit, Paste),
    SLOT(16, nsIContentViewerEdit, GetPasteable),
    SLOT(17, nsIContentViewerEdit, GetContents),
    SLOT(18, nsIContentViewerEdit, GetCanGetContents),
    {0, nullptr, nullptr},
};

// LoadURI at 8, byte 32 of the vtable with 4-byte pointers, is the call that the page tests make.
// It stands after the history calls at 3 to 7.
const MethodRow kWebNavigationMethods[] = {
    SLOT(3, nsIWebNavigation, GetCanGoBack),
    SLOT(4, nsIWebNavigation, GetCanGoForward),
    SLOT(5, nsIWebNavigation, GoBack),
    SLOT(6, nsIWebNavigation, GoForward),
    SLOT(7, nsIWebNavigation, GotoIndex),
    SLOT(8, nsIWebNavigation, LoadURI),
    SLOT(9, nsIWebNavigation, Reload),
    SLOT(10, nsIWebNavigation, Stop),
    SLOT(11, nsIWebNavigation, GetDocument),
    SLOT(12, nsIWebNavigation, GetCurrentURI),
    SLOT(13, nsIWebNavigation, GetReferringURI),
    SLOT(14, nsIWebNavigation, GetSessionHistory),
    SLOT(15, nsIWebNavigation, SetSessionHistory),
    {0, nullptr, nullptr},
};

// Alloc, Realloc and Free at 3 to 5 are the calls that let blocks pass between a module and the
// host, since both sides then use one heap.
const MethodRow kMemoryMethods[] = {
    SLOT(3, nsIMemory, Alloc),        SLOT(4, nsIMemory, Realloc),     SLOT(5, nsIMemory, Free),
    SLOT(6, nsIMemory, HeapMinimize), SLOT(7, nsIMemory, IsLowMemory), {0, nullptr, nullptr},
};

// Joins the lists above to their classes. The rows may stand in any order, because a parent is
// found by name, but a parent must have a row of its own or the test stops. A new interface needs
// its method list, its row here and its header; the last row, all null, has to stay at the end.
const InterfaceRow kInterfaces[] = {
    ROOT_INTERFACE(nsISupports, "{00000000-0000-0000-c000-000000000046}", kSupportsMethods),
    PLATFORM_INTERFACE(nsIFactory, nsISupports, "{00000001-0000-0000-c000-000000000046}",
                       kFactoryMethods),
    PLATFORM_INTERFACE(nsIModule, nsISupports, "{7392d032-5371-11d3-994e-00805fd26fee}",
                       kModuleMethods),
    PLATFORM_INTERFACE(nsIComponentManager, nsISupports, "{a88e5a60-205a-4bb1-94e1-2628daf51eae}",
                       kComponentManagerMethods),
    PLATFORM_INTERFACE(nsIComponentRegistrar, nsISupports, "{2417cbfe-65ad-48a6-b4b6-eb84db174392}",
                       kComponentRegistrarMethods),
    PLATFORM_INTERFACE(nsIServiceManager, nsISupports, "{8bb35ed9-e332-462d-9155-4a002ab5c958}",
                       kServiceManagerMethods),
    PLATFORM_INTERFACE(nsICategoryManager, nsISupports, "{3275b2cd-af6d-429a-80d7-f0c5120342ac}",
                       kCategoryManagerMethods),
    PLATFORM_INTERFACE(nsISimpleEnumerator, nsISupports, "{d1899240-f9d2-11d2-bdd6-000064657374}",
                       kSimpleEnumeratorMethods),
    PLATFORM_INTERFACE(nsIObserver, nsISupports, "{db242e01-e4d9-11d2-9dde-000064657374}",
                       kObserverMethods),
    PLATFORM_INTERFACE(nsIObserverService, nsISupports, "{d07f5192-e3d1-11d2-8acd-00105a1b8860}",
                       kObserverServiceMethods),
    PLATFORM_INTERFACE(nsIPrefService, nsISupports, "{decb9cc7-c08f-4ea5-be91-a8fc637ce2d2}",
                       kPrefServiceMethods),
    PLATFORM_INTERFACE(nsIPrefBranch, nsISupports, "{56c35506-f14b-11d3-99d3-ddbfac2ccf65}",
                       kPrefBranchMethods),
    PLATFORM_INTERFACE(nsIPrefBranch2, nsIPrefBranch, "{74567534-eb94-4b1c-8f45-389643bfc555}",
                       kPrefBranch2Methods),
    PLATFORM_INTERFACE(nsIWeakReference, nsISupports, "{9188bc85-f92e-11d2-81ef-0060083a0bcf}",
                       kWeakReferenceMethods),
    PLATFORM_INTERFACE(nsISupportsWeakReference, nsISupports,
                       "{9188bc86-f92e-11d2-81ef-0060083a0bcf}", kSupportsWeakReferenceMethods),
    PLATFORM_INTERFACE(nsIWebProgress, nsISupports, "{570f39d0-efd0-11d3-b093-00a024ffc08c}",
                       kWebProgressMethods),
    PLATFORM_INTERFACE(nsIWebProgressListener, nsISupports,
                       "{570f39d1-efd0-11d3-b093-00a024ffc08c}", kWebProgressListenerMethods),
    PLATFORM_INTERFACE(nsIRequest, nsISupports, "{ef6bfbd2-fd46-48d8-96b7-9f8f0fd387fe}",
                       kRequestMethods),
    PLATFORM_INTERFACE(nsIChannel, nsIRequest, "{c63a055a-a676-4e71-bf3c-6cfa11082018}",
                       kChannelMethods),
    PLATFORM_INTERFACE(nsIHttpChannel, nsIChannel, "{9277fe09-f0cc-4cd9-bbce-581dd94b0260}",
                       kHttpChannelMethods),
    PLATFORM_INTERFACE(nsIUploadChannel, nsISupports, "{ddf633d8-e9a4-439d-ad88-de636fd9bb75}",
                       kUploadChannelMethods),
    PLATFORM_INTERFACE(nsIIOService, nsISupports, "{bddeda3f-9020-4d12-8c70-984ee9f7935e}",
                       kIOServiceMethods),
    PLATFORM_INTERFACE(nsIURI, nsISupports, "{07a22cc0-0ce5-11d3-9331-00104ba0fd40}", kURIMethods),
    PLATFORM_INTERFACE(nsIRequestObserver, nsISupports, "{fd91e2e0-1481-11d3-9333-00104ba0fd40}",
                       kRequestObserverMethods),
    PLATFORM_INTERFACE(nsIStreamListener, nsIRequestObserver,
                       "{1a637020-1482-11d3-9333-00104ba0fd40}", kStreamListenerMethods),
    PLATFORM_INTERFACE(nsIInputStream, nsISupports, "{fa9c7f6c-61b3-11d4-9877-00c04fa0cf4a}",
                       kInputStreamMethods),
    PLATFORM_INTERFACE(nsIStringInputStream, nsIInputStream,
                       "{450cd2d4-f0fd-424d-b365-b1251f80fd53}", kStringInputStreamMethods),
    PLATFORM_INTERFACE(nsISupportsPrimitive, nsISupports, "{d0d4b136-1dd1-11b2-9371-f0727ef827c0}",
                       kSupportsPrimitiveMethods),
    PLATFORM_INTERFACE(nsISupportsCString, nsISupportsPrimitive,
                       "{d65ff270-4a1c-11d3-9890-006008962422}", kSupportsCStringMethods),
    PLATFORM_INTERFACE(nsICookie, nsISupports, "{e9fcb9a4-d376-458f-b720-e65e7df593bc}",
                       kCookieMethods),
    PLATFORM_INTERFACE(nsICookieManager, nsISupports, "{aaab6710-0f2c-11d5-a53b-0010a401eb10}",
                       kCookieManagerMethods),
    PLATFORM_INTERFACE(nsITimerCallback, nsISupports, "{a796816d-7d47-4348-9ab8-c7aeb3216a7d}",
                       kTimerCallbackMethods),
    PLATFORM_INTERFACE(nsITimer, nsISupports, "{436a83fa-b396-11d9-bcfa-00112478d626}",
                       kTimerMethods),
    PLATFORM_INTERFACE(nsIFile, nsISupports, "{c8c0a080-0868-11d3-915f-d9d889d48e3c}",
                       kFileMethods),
    PLATFORM_INTERFACE(nsILocalFile, nsIFile, "{aa610f20-a889-11d3-8c81-000064657374}",
                       kLocalFileMethods),
    PLATFORM_INTERFACE(nsIDOMParser, nsISupports, "{4f45513e-55e5-411c-a844-e899057026c1}",
                       kDOMParserMethods),
    PLATFORM_INTERFACE(nsIDOMNode, nsISupports, "{a6cf907c-15b3-11d2-932e-00805f8add32}",
                       kDOMNodeMethods),
    PLATFORM_INTERFACE(nsIDOMDocument, nsIDOMNode, "{a6cf9075-15b3-11d2-932e-00805f8add32}",
                       kDOMDocumentMethods),
    PLATFORM_INTERFACE(nsIDOMNodeList, nsISupports, "{a6cf907d-15b3-11d2-932e-00805f8add32}",
                       kDOMNodeListMethods),
    PLATFORM_INTERFACE(nsIDOMElement, nsIDOMNode, "{a6cf9078-15b3-11d2-932e-00805f8add32}",
                       kDOMElementMethods),
    PLATFORM_INTERFACE(nsIDOMHTMLDocument, nsIDOMDocument, "{a6cf9084-15b3-11d2-932e-00805f8add32}",
                       kDOMHTMLDocumentMethods),
    PLATFORM_INTERFACE(nsIDOMHTMLElement, nsIDOMElement, "{a6cf9085-15b3-11d2-932e-00805f8add32}",
                       kDOMHTMLElementMethods),
    PLATFORM_INTERFACE(nsIDOMHTMLCollection, nsISupports, "{a6cf9083-15b3-11d2-932e-00805f8add32}",
                       kDOMHTMLCollectionMethods),
    PLATFORM_INTERFACE(nsIDOMHTMLTextAreaElement, nsIDOMHTMLElement,
                       "{a6cf9094-15b3-11d2-932e-00805f8add32}", kDOMHTMLTextAreaElementMethods),
    PLATFORM_INTERFACE(nsIDOMHTMLImageElement, nsIDOMHTMLElement,
                       "{a6cf90ab-15b3-11d2-932e-00805f8add32}", kDOMHTMLImageElementMethods),
    PLATFORM_INTERFACE(nsIDOMXULDocument, nsISupports, "{e64bb081-13ba-430e-ab70-73a9f1d3de58}",
                       kDOMXULDocumentMethods),
    PLATFORM_INTERFACE(nsIContentViewerEdit, nsISupports, "{1691a02f-53b2-4cb8-8769-48e7efc908b8}",
                       kContentViewerEditMethods),
    PLATFORM_INTERFACE(nsIWebNavigation, nsISupports, "{f5d9e7b0-d930-11d3-b057-00a024ffc08c}",
                       kWebNavigationMethods),
    PLATFORM_INTERFACE(nsIMemory, nsISupports, "{59e7e77a-38e4-11d4-8cf5-0060b0fc14a3}",
                       kMemoryMethods),
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Linear search by exact, case-sensitive name. It returns null for an unknown name, so callers
// test the result before they use it.
const InterfaceRow* FindRow(const std::string& aName) {
  for (const InterfaceRow* row = kInterfaces; row->name; ++row)
    if (aName == row->name) return row;
  return nullptr;
}

// Gives the slot of the last row, which is also the highest as long as the list is in order; the
// slot test checks that order separately.
int LastSlot(const InterfaceRow& aRow) {
  // A list without rows gives -1, so adding 1 leads to slot 0, the same start as for the root.
  int last = -1;
  for (const MethodRow* method = aRow.methods; method->name; ++method) last = method->slot;
  return last;
}

TEST(PlatformInterfaceTest, EachInterfaceHasTheRealIidParentAndSlots) {
  for (const InterfaceRow* row = kInterfaces; row->name; ++row) {
    SCOPED_TRACE(row->name);
    // One side is a C string and the other a std::string, so the texts are compared and not the
    // addresses.
    EXPECT_EQ(row->iid, row->declaredIid());
    // The root starts at slot 0. Any other interface replaces this below with the slot after its
    // parent's last one.
    int next = 0;
    if (row->parent) {
      const InterfaceRow* parent = FindRow(row->parent);
      // This has to be a fatal check, because parent is dereferenced two statements later.
      ASSERT_NE(nullptr, parent) << row->parent;
      EXPECT_TRUE(row->derivesFromParent()) << "parent " << row->parent;
      // For nsIChannel the parent nsIRequest ends at 12, so its first row must say 13; for
      // nsIFactory the root ends at 2 and the result is 3.
      next = LastSlot(*parent) + 1;
    }
    // The row and the expected slot advance together, so a skipped or doubled number in a list
    // fails from that row on.
    for (const MethodRow* method = row->methods; method->name; ++method, ++next) {
      // The table itself: an interface's slots follow its parent's, one by one.
      EXPECT_EQ(next, method->slot) << method->name;
      // The earlier check compares the row with plain counting; this one compares it with the
      // compiled class. If just this one fails, the list is consistent and the header's order
      // differs from it.
      EXPECT_EQ(method->slot, method->probe()) << method->name;
    }
  }
}

// ---- the headers declare no more than the table holds ------------------------

std::string ReadSource(const std::string& aPath) {
  // The source tree as Wine sees it, through drive Z:.
  std::ifstream file("Z:" + aPath, std::ios::binary);
  std::stringstream text;
  // A file that could not be opened adds nothing, so the result is an empty string. Its interfaces
  // then show up in the headers test as missing declarations.
  text << file.rdbuf();
  return text.str();
}

// Lists the names of the header files in the platform directory, without their path; the caller
// puts the directory in front again.
std::vector<std::string> PlatformHeaders() {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const std::string pattern = std::string("Z:") + TAVLORA_PLATFORM_DIR + "/*.h";
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  // An invalid handle means nothing was found or the directory is wrong. The empty list leads to
  // an empty map, which the headers test rejects before its loops.
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first entry, so the body runs once before the next
  // one is asked for.
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// Interface name -> its methods in declaration order, for every interface
// class (nsI...) of every header.
std::map<std::string, std::vector<std::string>> DeclaredInterfaces() {
  std::map<std::string, std::vector<std::string>> interfaces;
  // Matches a class that starts a line. The part before the brace may not contain a semicolon,
  // which leaves out forward declarations such as "class nsIFile;". The body is taken lazily up to
  // the first closing brace at the start of a line, and [\s\S] is used because a dot does not
  // match line ends. A class laid out differently, for example indented, would not be seen.
  const std::regex declaration(R"(\nclass (nsI\w+)[^;{]*\{([\s\S]*?)\n\};)");
  // Accepts both forms of the macro, with and without a return type in parentheses, and captures
  // the word before the opening bracket. From "NS_IMETHOD_(nsrefcnt) AddRef(" it takes AddRef.
  const std::regex method(R"(NS_IMETHOD(?:_\([^)]*\))?\s+(\w+)\s*\()");
  for (const std::string& header : PlatformHeaders()) {
    // The text needs a named variable: the regex iterators point into it and would dangle if they
    // were given a temporary.
    const std::string text = ReadSource(std::string(TAVLORA_PLATFORM_DIR) + "/" + header);
    // A default-constructed iterator marks the end of any search, so end serves the inner loop as
    // well.
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
      // Copied into a string of its own for the same reason, as the inner search keeps pointers
      // into it.
      const std::string body = (*it)[2];
      // Indexing creates the entry even if the class declares no methods, so such an interface is
      // still compared. A second declaration of the same name would add to the same list and make
      // it differ from the table.
      std::vector<std::string>& methods = interfaces[(*it)[1]];
      for (std::sregex_iterator m(body.begin(), body.end(), method); m != end; ++m)
        methods.push_back((*m)[1]);
    }
  }
  return interfaces;
}

TEST(PlatformInterfaceTest, TheHeadersDeclareTheTablesInterfacesAndMethodsOnly) {
  const auto declared = DeclaredInterfaces();
  // Without this an unreadable directory would skip the first loop entirely and report nothing but
  // missing interfaces afterwards.
  ASSERT_FALSE(declared.empty());
  for (const auto& entry : declared) {
    SCOPED_TRACE(entry.first);
    const InterfaceRow* row = FindRow(entry.first);
    // Fatal for the same reason as the parent check: row is used right below.
    ASSERT_NE(nullptr, row) << "declared but not in the table";
    std::vector<std::string> expected;
    for (const MethodRow* method = row->methods; method->name; ++method)
      expected.push_back(method->name);
    // Vectors are equal if length, names and order agree, so a method moved within a header is
    // reported here by name as well as by its slot in the other test.
    EXPECT_EQ(expected, entry.second);
  }
  // The other direction. A map holds a name once at most, so count is 1 for a declared interface
  // and 0 for one that exists in the table alone.
  for (const InterfaceRow* row = kInterfaces; row->name; ++row)
    EXPECT_EQ(1u, declared.count(row->name)) << row->name << " in the table but not declared";
}

TEST(PlatformInterfaceTest, StringsHaveTheHostsLayout) {
  // The abstract strings are one opaque pointer; a container is 16 bytes
  // that the host fills with its own string.
  EXPECT_EQ(4u, sizeof(nsAString));
  EXPECT_EQ(4u, sizeof(nsACString));
  // The container is allocated by the module but filled by the library, so its size is part of the
  // binary contract: a smaller one would let the library write past its end.
  EXPECT_EQ(16u, sizeof(nsStringContainer));
  EXPECT_EQ(16u, sizeof(nsCStringContainer));
  // An alignment of 4 goes with the 32-bit pointers; the raw storage in the library tests takes
  // its alignment from the same type.
  EXPECT_EQ(4u, alignof(nsStringContainer));
  EXPECT_EQ(4u, alignof(nsCStringContainer));
  // Two bytes is also the size of wchar_t on Windows, which is what lets the tests use L"..."
  // literals as PRUnichar text.
  EXPECT_EQ(2u, sizeof(PRUnichar));
  // A C++ bool has one byte here, but the interfaces write results through PRBool pointers, so a
  // variable that receives one must have the full four.
  EXPECT_EQ(4u, sizeof(PRBool));
  // An ID is 4 + 2 + 2 + 8 bytes without padding, so it can be shared with the host as it lies in
  // memory.
  EXPECT_EQ(16u, sizeof(nsID));
}

}  // namespace
