// The IO service ("@mozilla.org/network/io-service;1"): URIs, HTTP channels
// and the cookie jar they share. Channels read the proxy preferences
// "network.proxy.http" and "network.proxy.http_port", and the deadline of an
// exchange, "network.http.exchange_timeout", when they are opened.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "host/runtime/HostObject.h"
#include "host/runtime/NotImplemented.h"
#include "host/runtime/Preferences.h"
#include "host/runtime/net/CookieJar.h"
#include "platform/ComPtr.h"
#include "platform/nsIIOService.h"

#define NS_IO_SERVICE_CONTRACTID "@mozilla.org/network/io-service;1"

class ComponentManager;

class IoService final : public HostObject<nsIIOService> {
 public:
  explicit IoService(PrefService* aPrefs);

  NS_IMETHOD NewURI(const nsACString& aSpec, const char* aOriginCharset, nsIURI* aBaseURI,
                    nsIURI** aResult) override;
  NS_IMETHOD NewChannelFromURI(nsIURI* aURI, nsIChannel** aResult) override;

  const std::shared_ptr<CookieJar>& cookieJar() const { return mCookieJar; }

  // What nothing here calls.
  HOST_NOT_IMPLEMENTED(GetProtocolHandler(const char*, nsIProtocolHandler**))
  HOST_NOT_IMPLEMENTED(GetProtocolFlags(const char*, PRUint32*))
  HOST_NOT_IMPLEMENTED(NewFileURI(nsIFile*, nsIURI**))
  HOST_NOT_IMPLEMENTED(NewChannel(const nsACString&, const char*, nsIURI*, nsIChannel**))
  HOST_NOT_IMPLEMENTED(GetOffline(PRBool*))
  HOST_NOT_IMPLEMENTED(SetOffline(PRBool))
  HOST_NOT_IMPLEMENTED(AllowPort(PRInt32, const char*, PRBool*))
  HOST_NOT_IMPLEMENTED(ExtractScheme(const nsACString&, nsACString&))

 private:
  // Forgets the requests still running and waits for their threads.
  ~IoService() override;

  ComPtr<PrefService> mPrefs;
  std::shared_ptr<CookieJar> mCookieJar;
};

// "host:port" of the HTTP proxy that the preferences name; empty for none.
std::wstring ProxyFromPreferences(PrefService* aPrefs);
// The longest an exchange may take, from "network.http.exchange_timeout"
// (seconds, 1 or more); 90 s when unset.
DWORD ExchangeDeadlineFromPreferences(PrefService* aPrefs);

// The service's constructor for the host's component table.
nsresult CreateIoService(ComponentManager& aManager, nsISupports** aResult);
