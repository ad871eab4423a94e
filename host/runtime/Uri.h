// URLs as the host parses them: scheme, host, port and path.
#pragma once

#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "platform/nsIURI.h"

// Holds one URL as its full text and its parsed parts, which Parse replaces together. The nsIURI
// getters copy the parts into the caller's strings; the lower-case accessors give host code direct
// references to them.
class Uri final : public HostObject<nsIURI> {
 public:
  // NS_ERROR_MALFORMED_URI when aSpec has no scheme.
  static nsresult Create(const std::string& aSpec, nsIURI** aResult);

  // The text as it was given, with its case, user part and fragment unchanged.
  NS_IMETHOD GetSpec(nsACString& aSpec) override { return aSpec.Assign(mSpec); }
  // Replaces the whole URL; when the new text is refused, the old URL stays.
  NS_IMETHOD SetSpec(const nsACString& aSpec) override;
  NS_IMETHOD GetScheme(nsACString& aScheme) override { return aScheme.Assign(mScheme); }
  NS_IMETHOD GetHost(nsACString& aHost) override { return aHost.Assign(mHost); }
  // Gives -1 when the URL names no port; no default for the scheme is filled in.
  NS_IMETHOD GetPort(PRInt32* aPort) override;
  NS_IMETHOD GetPath(nsACString& aPath) override { return aPath.Assign(mPath); }

  // This and the other references last as long as the object, and their text changes with a
  // successful SetSpec.
  const std::string& url() const { return mSpec; }
  const std::string& scheme() const { return mScheme; }
  const std::string& host() const { return mHost; }
  PRInt32 port() const { return mPort; }
  const std::string& path() const { return mPath; }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetPrePath(nsACString&))
  HOST_NOT_IMPLEMENTED(SetScheme(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetUserPass(nsACString&))
  HOST_NOT_IMPLEMENTED(SetUserPass(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetUsername(nsACString&))
  HOST_NOT_IMPLEMENTED(SetUsername(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetPassword(nsACString&))
  HOST_NOT_IMPLEMENTED(SetPassword(const nsACString&))
  HOST_NOT_IMPLEMENTED(GetHostPort(nsACString&))
  HOST_NOT_IMPLEMENTED(SetHostPort(const nsACString&))
  HOST_NOT_IMPLEMENTED(SetHost(const nsACString&))
  HOST_NOT_IMPLEMENTED(SetPort(PRInt32))
  HOST_NOT_IMPLEMENTED(SetPath(const nsACString&))
  HOST_NOT_IMPLEMENTED(Equals(nsIURI*, PRBool*))
  HOST_NOT_IMPLEMENTED(SchemeIs(const char*, PRBool*))
  HOST_NOT_IMPLEMENTED(Clone(nsIURI**))
  HOST_NOT_IMPLEMENTED(Resolve(const nsACString&, nsACString&))
  HOST_NOT_IMPLEMENTED(GetAsciiSpec(nsACString&))
  HOST_NOT_IMPLEMENTED(GetAsciiHost(nsACString&))
  HOST_NOT_IMPLEMENTED(GetOriginCharset(nsACString&))

 private:
  // False for a missing or ill-formed scheme and for a port with characters other than digits.
  bool Parse(const std::string& aSpec);

  std::string mSpec;
  // Lower case, without the colon.
  std::string mScheme;
  // Lower case; empty for a URL without "//".
  std::string mHost;
  PRInt32 mPort = -1;
  // Includes the query and the fragment.
  std::string mPath;
};
