// URLs as the host parses them: scheme, host, port and path.
#pragma once

#include <string>

#include "host/runtime/HostObject.h"
#include "platform/nsIURI.h"

class Uri final : public HostObject<nsIURI> {
 public:
  // NS_ERROR_MALFORMED_URI when aSpec has no scheme.
  static nsresult Create(const std::string& aSpec, nsIURI** aResult);

  NS_IMETHOD GetSpec(nsACString& aSpec) override { return aSpec.Assign(mSpec); }
  NS_IMETHOD SetSpec(const nsACString& aSpec) override;
  NS_IMETHOD GetScheme(nsACString& aScheme) override { return aScheme.Assign(mScheme); }
  NS_IMETHOD GetHost(nsACString& aHost) override { return aHost.Assign(mHost); }
  NS_IMETHOD GetPort(PRInt32* aPort) override;
  NS_IMETHOD GetPath(nsACString& aPath) override { return aPath.Assign(mPath); }

  const std::string& url() const { return mSpec; }
  const std::string& scheme() const { return mScheme; }
  const std::string& host() const { return mHost; }
  PRInt32 port() const { return mPort; }
  const std::string& path() const { return mPath; }

 private:
  bool Parse(const std::string& aSpec);

  std::string mSpec;
  std::string mScheme;
  std::string mHost;
  PRInt32 mPort = -1;
  std::string mPath;
};
