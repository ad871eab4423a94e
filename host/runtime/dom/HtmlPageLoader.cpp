#include "host/runtime/dom/HtmlPageLoader.h"

#include <windows.h>

#include "host/runtime/Host.h"
#include "host/runtime/Utf8.h"
#include "host/runtime/dom/HtmlPageParser.h"
#include "host/runtime/dom/PageUrl.h"
#include "host/runtime/dom/PictureDecoder.h"
#include "host/runtime/dom/ReadStream.h"
#include "host/runtime/net/IoService.h"
#include "platform/nsIChannel.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIURI.h"
#include "platform/nsStringAPI.h"
#include "win/ScopedHandle.h"

namespace {

// Larger files are not read: no page or picture of a test is near it.
constexpr LONGLONG kLargestFile = 64LL * 1024 * 1024;

// Compares the exact text, so other spellings of these names do not count as local.
bool IsLocalHost(const std::wstring& aHost) {
  return aHost == L"127.0.0.1" || aHost == L"localhost";
}

// The whole file, or an error text.
bool ReadFileBytes(const std::wstring& aPath, std::string& aBytes, std::string& aError) {
  // Others may read the file meanwhile but not write to it, so the size taken below still holds
  // when the bytes are read.
  win::ScopedHandle file(CreateFileW(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    aError = "cannot open " + WideToUtf8(aPath) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestFile) {
    aError = WideToUtf8(aPath) + " is larger than 64 MiB";
    return false;
  }
  // The size limit keeps this cast and the one to DWORD lossless: 64 MiB is 67,108,864.
  aBytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file has nothing to read and succeeds; a read that returns fewer bytes than the size
  // counts as a failure.
  if (!aBytes.empty() &&
      (!ReadFile(file.Get(), &aBytes[0], static_cast<DWORD>(aBytes.size()), &read, nullptr) ||
       read != aBytes.size())) {
    aError = "cannot read " + WideToUtf8(aPath);
    return false;
  }
  return true;
}

// A blocking GET through the host's IO service.
bool FetchBytes(const std::wstring& aUrl, std::string& aBytes, std::string& aError) {
  ComponentManager* components = Host::components();
  ComPtr<nsIIOService> io;
  if (!components || NS_FAILED(components->GetServiceByContractID(
                         NS_IO_SERVICE_CONTRACTID, nsIIOService::GetIID(), io.ReceiveVoid()))) {
    aError = "the host's network is not running";
    return false;
  }
  ComPtr<nsIURI> uri;
  ComPtr<nsIChannel> channel;
  if (NS_FAILED(io->NewURI(nsCStringContainer(WideToUtf8(aUrl)), nullptr, nullptr,
                           uri.Receive())) ||
      NS_FAILED(io->NewChannelFromURI(uri.Get(), channel.Receive()))) {
    aError = "not an address the host can fetch";
    return false;
  }
  ComPtr<nsIInputStream> body;
  const nsresult rv = channel->Open(body.Receive());
  if (NS_FAILED(rv) || !body) {
    // "0x", eight digits and the ending null take 11 of the 16 characters.
    char code[16];
    wsprintfA(code, "0x%08x", static_cast<unsigned>(rv));
    aError = std::string("the fetch failed (") + code + ")";
    return false;
  }
  ComPtr<nsIHttpChannel> http;
  // A channel that is not HTTP keeps this preset and passes the check below. For HTTP, other
  // success codes such as 204 are refused too.
  PRUint32 status = 200;
  if (NS_SUCCEEDED(http.QueryFrom(channel.Get())) && http) http->GetResponseStatus(&status);
  if (status != 200) {
    aError = "the server answered " + std::to_string(status);
    return false;
  }
  if (NS_FAILED(ReadWholeStream(body.Get(), aBytes))) {
    aError = "the answer could not be read";
    return false;
  }
  return true;
}

// The bytes at an http address that stays on this machine.
bool FetchLocalBytes(const std::wstring& aUrl, std::string& aBytes, std::string& aWhy) {
  if (!FetchStaysLocal(aUrl)) {
    aWhy = "not fetched: only addresses on 127.0.0.1 are, or any while the proxy is there";
    return false;
  }
  return FetchBytes(aUrl, aBytes, aWhy);
}

// The picture of an image at the absolute aUrl on a page that is a local
// file (aLocalPage) or not, or why there is none.
bool PictureOf(const std::wstring& aUrl, bool aLocalPage, ImagePixels& aPicture,
               std::string& aWhy) {
  std::string bytes;
  const std::wstring scheme = SchemeOf(aUrl);
  if (scheme == L"file") {
    if (!aLocalPage) {
      aWhy = "not shown: a page from an address shows no files of the computer";
      return false;
    }
    if (!ReadFileBytes(PathOfFileUrl(aUrl), bytes, aWhy)) return false;
  } else if (IsPageAddress(aUrl)) {
    if (!FetchLocalBytes(aUrl, bytes, aWhy)) return false;
  } else {
    aWhy = "no picture for this kind of address";
    return false;
  }
  if (!DecodePicture(bytes, aPicture)) {
    aWhy = "not a picture";
    return false;
  }
  return true;
}

// The text of the file: UTF-8 with or without its byte order mark.
std::wstring PageText(const std::string& aBytes) {
  // A file shorter than three bytes simply does not match, so it needs no check of its own.
  if (aBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Utf8ToWide(aBytes.substr(3));
  return Utf8ToWide(aBytes);
}

}  // namespace

bool FetchStaysLocal(const std::wstring& aUrl) {
  if (IsLocalHost(HostOf(aUrl))) return true;
  const std::wstring proxy = ProxyFromPreferences(Host::prefs());
  const size_t colon = proxy.rfind(L':');
  return colon != std::wstring::npos && IsLocalHost(proxy.substr(0, colon));
}

bool IsPageAddress(const std::wstring& aPlace) {
  const std::wstring scheme = SchemeOf(aPlace);
  return scheme == L"http" || scheme == L"https";
}

HtmlPageLoad LoadHtmlPage(const std::wstring& aPlace) {
  HtmlPageLoad load;
  std::string bytes;
  std::wstring address;
  if (IsPageAddress(aPlace)) {
    std::string why;
    if (!FetchLocalBytes(aPlace, bytes, why)) {
      load.error = "cannot load " + WideToUtf8(aPlace) + ": " + why;
      return load;
    }
    address = aPlace;
  } else {
    wchar_t full[MAX_PATH * 2] = L"";
    const DWORD length = GetFullPathNameW(aPlace.c_str(), MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2) {
      load.error = "not a path: " + WideToUtf8(aPlace);
      return load;
    }
    if (!ReadFileBytes(full, bytes, load.error)) return load;
    address = FileUrlOfPath(full);
  }
  const bool localPage = SchemeOf(address) == L"file";

  const HtmlPageScan scan = ScanHtmlPage(PageText(bytes));
  const std::wstring base =
      scan.baseHref.empty() ? address : ResolvePageUrl(address, scan.baseHref);
  load.page = ComPtr<HtmlDocument>(new HtmlDocument(address));
  size_t imageNumber = 0;
  for (const HtmlPagePart& part : scan.parts) {
    if (part.kind == HtmlPagePart::Kind::kTextArea) {
      load.page->AppendTextArea(part.text);
      continue;
    }
    ++imageNumber;
    const std::wstring src = ResolvePageUrl(base, part.text);
    ImagePixels picture;
    std::string why = "no src";
    if (!src.empty() && !PictureOf(src, localPage, picture, why)) picture = ImagePixels();
    if (src.empty() || picture.rgb.empty())
      load.warnings.push_back("image " + std::to_string(imageNumber) + " (" + WideToUtf8(src) +
                              "): " + why);
    load.page->AppendImage(src, std::move(picture));
  }
  return load;
}
