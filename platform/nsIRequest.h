// A running or finished request (a page load, an HTTP exchange).
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

// Controls one request and reports on its progress. Load flags are set before the request is
// opened, Suspend and Resume calls are paired while it runs, and Cancel takes the failure code
// that becomes its status.
class nsILoadGroup;

typedef PRUint32 nsLoadFlags;

class nsIRequest : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xef6bfbd2, 0xfd46, 0x48d8, {0x96, 0xb7, 0x9f, 0x8f, 0x0f, 0xd3, 0x87, 0xfe}})

  enum {
    // Zero sets no bit, so it cannot be tested with &.
    LOAD_NORMAL = 0,
    LOAD_BACKGROUND = 1 << 0,
    // Flags combine with |: INHIBIT_CACHING | LOAD_BYPASS_CACHE is 128 + 512 = 640.
    INHIBIT_CACHING = 1 << 7,
    INHIBIT_PERSISTENT_CACHING = 1 << 8,
    LOAD_BYPASS_CACHE = 1 << 9,
    LOAD_FROM_CACHE = 1 << 10,
    VALIDATE_ALWAYS = 1 << 11,
    VALIDATE_NEVER = 1 << 12,
    VALIDATE_ONCE_PER_SESSION = 1 << 13,
  };

  // The request's name; for network requests its URL.
  NS_IMETHOD GetName(nsACString& aName) = 0;
  NS_IMETHOD IsPending(PRBool* aResult) = 0;
  NS_IMETHOD GetStatus(nsresult* aStatus) = 0;
  NS_IMETHOD Cancel(nsresult aStatus) = 0;
  NS_IMETHOD Suspend() = 0;
  NS_IMETHOD Resume() = 0;
  NS_IMETHOD GetLoadGroup(nsILoadGroup** aLoadGroup) = 0;
  NS_IMETHOD SetLoadGroup(nsILoadGroup* aLoadGroup) = 0;
  NS_IMETHOD GetLoadFlags(nsLoadFlags* aLoadFlags) = 0;
  NS_IMETHOD SetLoadFlags(nsLoadFlags aLoadFlags) = 0;
};
