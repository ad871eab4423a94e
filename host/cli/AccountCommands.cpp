#include "host/cli/AccountCommands.h"

#include <windows.h>

#include <cstdio>

#include "ServiceConfig.h"
#include "host/cli/CliContext.h"
#include "host/cli/ExitCodes.h"
#include "host/cli/Interrupt.h"
#include "host/cli/Report.h"
#include "host/cli/ShownName.h"
#include "host/cli/TagCommand.h"
#include "host/cli/UnixPath.h"
#include "host/runtime/Host.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/WebNavigation.h"
#include "host/runtime/net/IoService.h"
#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsICookie.h"
#include "platform/nsICookieManager.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsISimpleEnumerator.h"

namespace {

// A cookie of the service whose name holds this is a sign-in, as the
// module reads it; the service's holds the user's name.
const char kSignInMark[] = "vazizive";

std::string QueryEscape(const std::string& aText) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : aText) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

void ReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
  for (size_t at = aText.find(aFrom); at != std::string::npos;
       at = aText.find(aFrom, at + aTo.size()))
    aText.replace(at, aFrom.size(), aTo);
}

// The words of the first aTag element of an HTML page: its text without
// markup, entities read, each run of spaces, line breaks and other control
// characters one space, so that it makes one line of stderr.
std::string ElementWords(const std::string& aHtml, const std::string& aTag) {
  const size_t open = aHtml.find("<" + aTag);
  if (open == std::string::npos) return std::string();
  const size_t start = aHtml.find('>', open);
  const size_t close = aHtml.find("</" + aTag + ">", start);
  if (start == std::string::npos || close == std::string::npos) return std::string();
  std::string words;
  bool inTag = false;
  for (size_t i = start + 1; i < close; ++i) {
    const unsigned char c = static_cast<unsigned char>(aHtml[i]);
    if (c == '<' || c == '>') {
      inTag = c == '<';
    } else if (inTag) {
      continue;
    } else if (c > ' ' && c != 0x7F) {
      words += static_cast<char>(c);
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"},
      {"&amp;", "&"}};
  for (const auto& entity : kEntities) ReplaceAll(words, entity.first, entity.second);
  return words;
}

// Why the service refused: what its page says, else its HTTP status.
std::string RefusalReason(const PageLoad& aPage) {
  std::string reason = ElementWords(aPage.response, "p");
  if (reason.empty()) reason = ElementWords(aPage.response, "title");
  if (reason.empty()) reason = "HTTP " + std::to_string(aPage.httpStatus);
  return reason;
}

std::string NetworkFailure(nsresult aStatus) {
  if (aStatus == NS_ERROR_CONNECTION_REFUSED || aStatus == NS_ERROR_NET_TIMEOUT)
    return ResultText(aStatus, Cli().options.verbose);
  return "network failure: " + ResultText(aStatus, Cli().options.verbose);
}

// Loads the image-list page with aQuery into a browser window of its own,
// as the register prompt's window loads the service's page: through the
// host's network stack, its cookies into the host's jar, the location
// change heard by the toolbar. The exit code when no answer came.
std::optional<int> LoadAccountPage(const std::string& aQuery, PageLoad& aPage) {
  ComPtr<WebNavigation> window(new WebNavigation());
  const std::wstring url = Utf8ToWide(std::string(TAVLORA_IMAGES_PAGE_URL) + "?" + aQuery);
  window->LoadURI(url.c_str(), 0, nullptr, nullptr, nullptr);
  const WebNavigation* loading = window.Get();
  auto finished = [loading] { return loading->loads().back().finished; };
  MessageLoop::RunUntil([&finished] { return finished() || Interrupt::Requested(); },
                        Cli().options.stallSeconds * 1000u);
  if (!finished()) {
    if (Interrupt::Requested()) return exit_code::kInterrupted;
    std::fprintf(stderr, "tavlora: the service did not answer within %u s\n",
                 Cli().options.stallSeconds);
    return exit_code::kTimedOut;
  }
  aPage = window->loads().back();
  if (NS_FAILED(aPage.status)) {
    std::fprintf(stderr, "tavlora: the service could not be reached (%s)\n",
                 NetworkFailure(aPage.status).c_str());
    return exit_code::kUnreachable;
  }
  return std::nullopt;
}

// The toolbar takes every page under the image list for a sign-in, the
// sign-out and a refused name among them; after one of those pages it is
// told what the cookie jar holds, as its own account check reads the jar.
void TellToolbar(bool aSignedIn) {
  ComPtr<nsIPrefBranch> branch;
  if (NS_SUCCEEDED(Host::prefs()->GetBranch("extensions.tavloratoolbar.", branch.Receive())))
    branch->SetBoolPref("logged", aSignedIn ? PR_TRUE : PR_FALSE);
}

// Whether the profile's cookie file holds the jar as it is; if not, says why.
bool CookiesKept() {
  ComPtr<nsIIOService> io;
  if (NS_FAILED(GetServiceByContractID(NS_IO_SERVICE_CONTRACTID, io)) || !io) return false;
  const CookieJar& jar = *static_cast<IoService*>(io.Get())->cookieJar();
  if (jar.keepError() == ERROR_SUCCESS) return true;
  std::fprintf(stderr, "tavlora: the profile's cookie file %s cannot be written: %s\n",
               UnixPathOf(jar.file()).c_str(), SystemErrorText(jar.keepError()).c_str());
  return false;
}

void PrintUser(const std::optional<std::string>& aUser) {
  if (Cli().options.json)
    std::printf("{\"user\": %s}\n", aUser ? JsonQuote(*aUser).c_str() : "null");
  else if (aUser)
    std::printf("signed in as %s\n", aUser->c_str());
  else
    std::printf("signed out\n");
}

bool IsServiceHost(std::string aHost) {
  if (!aHost.empty() && aHost[0] == '.') aHost.erase(0, 1);
  const std::string domain = TAVLORA_SERVICE_DOMAIN;
  return aHost == domain ||
         (aHost.size() > domain.size() &&
          aHost.compare(aHost.size() - domain.size() - 1, std::string::npos, "." + domain) == 0);
}

}  // namespace

std::optional<std::string> SignedInUser() {
  ComPtr<nsICookieManager> cookies;
  if (NS_FAILED(GetServiceByContractID("@mozilla.org/cookiemanager;1", cookies)) || !cookies)
    return std::nullopt;
  ComPtr<nsISimpleEnumerator> all;
  if (NS_FAILED(cookies->GetEnumerator(all.Receive())) || !all) return std::nullopt;
  PRBool more = PR_FALSE;
  while (NS_SUCCEEDED(all->HasMoreElements(&more)) && more) {
    ComPtr<nsISupports> item;
    if (NS_FAILED(all->GetNext(item.Receive()))) break;
    ComPtr<nsICookie> cookie;
    if (NS_FAILED(cookie.QueryFrom(item.Get())) || !cookie) continue;
    nsCStringContainer host, name, value;
    if (NS_FAILED(cookie->GetHost(host)) || NS_FAILED(cookie->GetName(name)) ||
        NS_FAILED(cookie->GetValue(value)))
      continue;
    if (IsServiceHost(host.Str()) && name.Str().find(kSignInMark) != std::string::npos &&
        !value.Str().empty())
      return value.Str();
  }
  return std::nullopt;
}

int RunLoginCommand(const std::vector<std::string>& aArguments) {
  PageLoad page;
  if (std::optional<int> failed = LoadAccountPage("login=" + QueryEscape(aArguments.at(0)), page))
    return *failed;
  const std::optional<std::string> user = SignedInUser();
  TellToolbar(user.has_value());
  if (page.httpStatus != 200) {
    std::fprintf(stderr, "tavlora: the service refused the sign-in: %s\n",
                 RefusalReason(page).c_str());
  } else if (!user) {
    std::fprintf(stderr,
                 "tavlora: the service's page signed no one in (HTTP %u, no sign-in cookie)\n",
                 static_cast<unsigned>(page.httpStatus));
  } else if (!CookiesKept()) {
    std::fprintf(stderr, "tavlora: %s is signed in for this command only\n", user->c_str());
  } else {
    PrintUser(user);
    return exit_code::kDone;
  }
  // A script still learns who is signed in now.
  if (Cli().options.json) PrintUser(user);
  return exit_code::kNotAllDone;
}

int RunLogoutCommand(const std::vector<std::string>&) {
  PageLoad page;
  if (std::optional<int> failed = LoadAccountPage("logout=1", page)) return *failed;
  const std::optional<std::string> user = SignedInUser();
  TellToolbar(user.has_value());
  if (user) {
    std::fprintf(stderr, "tavlora: the service did not sign %s out (HTTP %u)\n", user->c_str(),
                 static_cast<unsigned>(page.httpStatus));
  } else if (CookiesKept()) {
    PrintUser(user);
    return exit_code::kDone;
  } else {
    std::fprintf(stderr, "tavlora: the profile is signed out for this command only\n");
  }
  // A script still learns who is signed in now.
  if (Cli().options.json) PrintUser(user);
  return exit_code::kNotAllDone;
}

int RunSignedInTagCommand(const std::vector<std::string>& aArguments) {
  if (SignedInUser()) return RunTagCommand(aArguments);
  static const char kNeedsAccount[] =
      "tagging needs an account on the service: sign in with ./tavlora login NAME";
  std::fprintf(stderr, "tavlora: %s\n", kNeedsAccount);
  Report report;
  report.DeclareSkipped();
  for (const std::string& item : aArguments) report.AddSkipped(item, kNeedsAccount);
  report.Print(Cli().options.json, Cli().options.quiet);
  return exit_code::kNotAllDone;
}
