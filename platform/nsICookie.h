// One cookie of the browser's cookie jar.
#pragma once

#include "platform/nsISupports.h"
#include "platform/nsStringAPI.h"

typedef PRInt32 nsCookieStatus;
typedef PRInt32 nsCookiePolicy;

class nsICookie : public nsISupports {
 public:
  NS_DECLARE_STATIC_IID_ACCESSOR(
      {0xe9fcb9a4, 0xd376, 0x458f, {0xb7, 0x20, 0xe6, 0x5e, 0x7d, 0xf5, 0x93, 0xbc}})

  enum {
    STATUS_UNKNOWN = 0,
    STATUS_ACCEPTED = 1,
    STATUS_DOWNGRADED = 2,
    STATUS_FLAGGED = 3,
    STATUS_REJECTED = 4,
    POLICY_UNKNOWN = 0,
    POLICY_NONE = 1,
    POLICY_NO_CONSENT = 2,
    POLICY_IMPLICIT_CONSENT = 3,
    POLICY_EXPLICIT_CONSENT = 4,
    POLICY_NO_II = 5,
  };

  NS_IMETHOD GetName(nsACString& aName) = 0;
  NS_IMETHOD GetValue(nsACString& aValue) = 0;
  // PR_TRUE for a cookie of a whole domain.
  NS_IMETHOD GetIsDomain(PRBool* aResult) = 0;
  // The host name; a domain cookie's starts with a dot (".example.test").
  NS_IMETHOD GetHost(nsACString& aHost) = 0;
  NS_IMETHOD GetPath(nsACString& aPath) = 0;
  NS_IMETHOD GetIsSecure(PRBool* aIsSecure) = 0;
  NS_IMETHOD GetExpires(PRUint64* aExpires) = 0;
  NS_IMETHOD GetStatus(nsCookieStatus* aStatus) = 0;
  NS_IMETHOD GetPolicy(nsCookiePolicy* aPolicy) = 0;
};
