// "status": what the host knows of the module, the toolbar's settings as
// its scriptable interface reports them, and the size of the upload history.
#include "host/cli/StatusCommand.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "ServiceConfig.h"
#include "host/cli/CliContext.h"
#include "host/cli/ExitCodes.h"
#include "host/cli/Report.h"
#include "host/cli/ToolbarScripts.h"
#include "host/runtime/Host.h"
#include "host/runtime/HostObject.h"
#include "host/runtime/MessageLoop.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIChannel.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIStreamListener.h"
#include "platform/nsIURI.h"
#include "win/ScopedRegKey.h"

namespace {

// Hears the end of the status request.
class StopListener final : public HostObject<nsIStreamListener> {
 public:
  NS_IMETHOD OnStartRequest(nsIRequest*, nsISupports*) override { return NS_OK; }
  NS_IMETHOD OnDataAvailable(nsIRequest*, nsISupports*, nsIInputStream*, PRUint32,
                             PRUint32) override {
    return NS_OK;
  }
  // A request that failed ends here as well, and its result is not kept: ServiceStatus goes by the
  // response status it can read afterwards.
  NS_IMETHOD OnStopRequest(nsIRequest*, nsISupports*, nsresult) override {
    stopped = true;
    return NS_OK;
  }
  // Polled by the loop condition in ServiceStatus. It is set once and not set back, so a listener
  // serves one request.
  bool stopped = false;

 private:
  // nsIStreamListener extends nsIRequestObserver, so a query for that base has to be answered here
  // with this same object.
  void* FindInterface(const nsIID& aIID) override {
    if (aIID.Equals(nsIRequestObserver::GetIID())) return static_cast<nsIRequestObserver*>(this);
    return nullptr;
  }
};

// Asks the service for its image-list page through the host's network
// stack, as the module's own requests go, for --timeout seconds at most;
// the HTTP status, or 0 when nothing answered.
PRUint32 ServiceStatus() {
  ComPtr<nsIIOService> io;
  if (NS_FAILED(GetServiceByContractID("@mozilla.org/network/io-service;1", io))) return 0;
  ComPtr<nsIURI> uri;
  if (NS_FAILED(io->NewURI(nsCStringContainer(TAVLORA_IMAGES_PAGE_URL), nullptr, nullptr,
                           uri.Receive())))
    return 0;
  ComPtr<nsIChannel> channel;
  if (NS_FAILED(io->NewChannelFromURI(uri.Get(), channel.Receive()))) return 0;
  ComPtr<StopListener> listener(new StopListener());
  if (NS_FAILED(channel->AsyncOpen(listener.Get(), nullptr))) return 0;
  // The listener variable keeps the object alive until the function returns, so the loop condition
  // can hold a plain pointer.
  StopListener* heard = listener.Get();
  // The request is asynchronous, and its end is heard while the loop runs. The option is in
  // seconds and the loop takes milliseconds: 30 becomes 30000.
  if (!MessageLoop::RunUntil([heard] { return heard->stopped; },
                             Cli().options.stallSeconds * 1000u)) {
    // The time ran out with the request still open; it is cancelled so that it does not go on
    // behind the rest of the command.
    channel->Cancel(NS_BINDING_ABORTED);
    return 0;
  }
  ComPtr<nsIHttpChannel> http;
  // Stays 0 unless the channel has an HTTP face that gives a status. An error page is still an
  // answer: a 404 is returned as 404 and counts as answering.
  PRUint32 status = 0;
  if (NS_SUCCEEDED(http.QueryFrom(channel.Get()))) http->GetResponseStatus(&status);
  return status;
}

// Every attribute the typelib publishes for the toolbar service that reads
// as a boolean or a number, with its value read through the script bridge:
// its name and its text ("true", "1"), which JSON takes as it is.
std::vector<std::pair<std::string, std::string>> ReadSettings(const xpt::ScriptObject& aToolbar) {
  std::vector<std::pair<std::string, std::string>> settings;
  for (const xpt::Method& method : aToolbar.info()->methods()) {
    // Plain methods are not called, and an attribute for which HiddenReason gives a reason is
    // passed over before its getter is tried.
    if (!method.getter() || !xpt::HiddenReason(method).empty()) continue;
    const xpt::CallResult value = aToolbar.Get(method.name);
    // An attribute whose getter fails is left out of the list without a message.
    if (!value.ok()) continue;
    std::string text;
    // The text goes into the JSON without quotes, so a value of another kind, such as a string, is
    // skipped.
    if (value.value.kind == xpt::ScriptValue::Kind::kBool)
      text = value.value.boolean ? "true" : "false";
    else if (value.value.kind == xpt::ScriptValue::Kind::kNumber)
      text = std::to_string(value.value.number);
    else
      continue;
    settings.emplace_back(method.name, text);
  }
  return settings;
}

// Entries 0, 1, ... of the upload history that have an image link, read
// straight from the registry (without creating anything there).
unsigned CountHistoryEntries() {
  win::ScopedRegKey key;
  if (key.Open(HKEY_CURRENT_USER, L"Software\\GeckoTavloraToolbar\\History", KEY_QUERY_VALUE) !=
      ERROR_SUCCESS)
    return 0;
  unsigned count = 0;
  // The count is also the index being tried, so the first gap ends it: with links 0, 1 and 3 the
  // result is 2.
  for (;; ++count) {
    std::wstring name = L"history(" + std::to_wstring(count) + L").image_link";
    // With null for type, data and size the call only tests that the value exists, so an empty
    // link counts too.
    if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
  }
  return count;
}

}  // namespace

// Everything is gathered before anything is printed, so both output forms show the same values,
// and standard output stays empty while the service request runs. The arguments are ignored.
int RunStatusCommand(const std::vector<std::string>&) {
  struct Component {
    std::string name, cid, contractID;
  };
  std::vector<Component> components;
  for (const ComponentManager::Component& component : Host::components()->Components()) {
    // A class ID in braces takes 38 characters (32 digits, 4 hyphens, 2 braces), and the closing
    // null makes 39.
    char cid[39];
    component.cid.ToProvidedString(cid);
    components.push_back({component.name, cid, component.contractID});
  }
  const std::vector<CategoryManager::Entry> startup = Host::categories()->Entries("xpcom-startup");
  const unsigned entries = CountHistoryEntries();
  const PRUint32 status = ServiceStatus();
  ComPtr<nsISupports> toolbar = ScriptableToolbarService();
  xpt::ScriptObject face;
  // The order matters: ScriptFace is asked only about a toolbar that exists, and face may be used
  // only when this is true.
  const bool reachable = toolbar && ScriptFace(toolbar.Get(), kToolbarServiceInterface, face);
  const std::vector<std::pair<std::string, std::string>> settings =
      reachable ? ReadSettings(face) : std::vector<std::pair<std::string, std::string>>();
  const std::string& service = Cli().options.service;

  if (Cli().options.json) {
    // The JSON is put together by hand: each list writes its comma before every item but the
    // first, and names and other free text go through JsonQuote.
    std::string out = "{\"components\": [";
    for (size_t i = 0; i < components.size(); ++i)
      out += std::string(i ? ", " : "") + "{\"name\": " + JsonQuote(components[i].name) +
             ", \"cid\": " + JsonQuote(components[i].cid) + ", \"contract_id\": " +
             JsonQuote(components[i].contractID) + "}";
    out += "], \"xpcom_startup\": {";
    for (size_t i = 0; i < startup.size(); ++i)
      out += std::string(i ? ", " : "") + JsonQuote(startup[i].name) + ": " +
             JsonQuote(startup[i].value);
    // A status of 0 becomes "answers": false with a null http_status; 404 becomes true with 404.
    // An empty address is written as null.
    out += "}, \"history\": " + std::to_string(entries) + ", \"service\": {\"address\": " +
           (service.empty() ? "null" : JsonQuote(service)) +
           ", \"answers\": " + (status ? "true" : "false") + ", \"http_status\": " +
           (status ? std::to_string(status) : "null") + "}, \"settings\": ";
    // Null says that the toolbar could not be reached; an empty object says that it was reached
    // but gave no readable setting.
    if (reachable) {
      out += "{";
      for (size_t i = 0; i < settings.size(); ++i)
        out += std::string(i ? ", " : "") + JsonQuote(settings[i].first) + ": " +
               settings[i].second;
      out += "}";
    } else {
      out += "null";
    }
    std::printf("%s}\n", out.c_str());
  } else {
    std::printf("components:\n");
    for (const Component& component : components)
      std::printf("  %-18s %s %s\n", component.name.c_str(), component.cid.c_str(),
                  component.contractID.c_str());
    std::printf("xpcom-startup:\n");
    for (const CategoryManager::Entry& entry : startup)
      std::printf("  %s = %s\n", entry.name.c_str(), entry.value.c_str());
    std::printf("history:\n  %-13s %u\n", "entries", entries);
    // The string built for the answer is a temporary that lives until the end of the whole
    // statement, so its c_str() is still valid while printf reads it.
    std::printf("service:\n  %-13s %s\n", service.c_str(),
                status ? ("answers (HTTP " + std::to_string(status) + ")").c_str()
                       : "does not answer");
    if (reachable) {
      std::printf("settings:\n");
      for (const auto& setting : settings)
        std::printf("  %-13s %s\n", setting.first.c_str(), setting.second.c_str());
    } else {
      std::printf("toolbar service: not reachable by the scripts\n");
    }
  }
  // What the scripts cannot reach was said on stderr when they looked.
  if (!reachable) return exit_code::kNotAllDone;
  // Tested after the toolbar, so when both fail the exit code is kNotAllDone and this message is
  // not printed. It goes to stderr, which keeps the JSON on standard output intact.
  if (!status) {
    std::fprintf(stderr, "tavlora: the service at %s does not answer\n", service.c_str());
    return exit_code::kUnreachable;
  }
  return exit_code::kDone;
}
