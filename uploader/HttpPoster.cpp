#include "uploader/HttpPoster.h"

#include <oleauto.h>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "formats/AnsiText.h"
#include "formats/XmlDocument.h"
#include "platform/PlatformMemory.h"
#include "platform/glue.h"
#include "platform/nsIHttpChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsIURI.h"
#include "platform/nsIUploadChannel.h"
#include "platform/nsMemory.h"
#include "platform/nsStringAPI.h"
#include "win/ScopedSafeArray.h"
#include "win/ScopedVariant.h"

namespace {

const char kIoServiceContractID[] = "@mozilla.org/network/io-service;1";
const char kStringStreamContractID[] = "@mozilla.org/io/string-input-stream;1";

// The header VARIANT as narrow text in the thread's ANSI code page.
std::string HeaderTextOf(const VARIANT& aHeaderText) {
  // The conversion goes into a fresh variant, so the caller's stays as it was; the const_cast is
  // there only because the API takes a non-const source.
  win::ScopedVariant text;
  if (FAILED(VariantChangeType(text.Receive(), const_cast<VARIANT*>(&aHeaderText), 0, VT_BSTR)))
    throw std::invalid_argument("the header text is not convertible to a string");
  // A null BSTR is a valid empty string, so it is tested before the wstring is built.
  const BSTR converted = V_BSTR(&text.Get());
  return WideToAnsi(converted ? std::wstring(converted, SysStringLen(converted)) : std::wstring());
}

// Whether two interface pointers are faces of one object (their nsISupports
// faces are equal); false when either is null.
bool SameObject(nsISupports* aFirst, nsISupports* aSecond) {
  if (!aFirst || !aSecond) return false;
  if (aFirst == aSecond) return true;
  // One object may show different addresses for nsIRequest and nsIChannel, so the pointers as
  // passed cannot settle the question; COM identity rests on the nsISupports pointer.
  ComPtr<nsISupports> first, second;
  aFirst->QueryInterface(nsISupports::GetIID(), first.ReceiveVoid());
  aSecond->QueryInterface(nsISupports::GetIID(), second.ReceiveVoid());
  return first && first.Get() == second.Get();
}

PlatformMemory CloneText(const std::string& aText) {
  PlatformMemory copy(static_cast<char*>(nsMemory::Alloc(aText.size() + 1)));
  if (copy) std::memcpy(copy.Get(), aText.c_str(), aText.size() + 1);
  return copy;
}

}  // namespace

// Works by lengths alone and does not check the label. For "Content-type: text/plain", CRLF,
// "Content-length: 5" the position is 26; cutting 14 characters in front leaves 12, and cutting
// the CRLF leaves the 10 of "text/plain". The lengths are signed so that a short text gives a
// negative number and an empty result, not a huge unsigned count.
std::string ContentTypeFromHeaderText(const std::string& aHeaderText) {
  const size_t found = aHeaderText.find("Content-length");
  const long position = found == std::string::npos ? -1 : static_cast<long>(found);
  std::string type = position > 0 ? aHeaderText.substr(0, position) : std::string();
  const long afterLabel = static_cast<long>(type.size()) - 14;  // "Content-type: "
  type = afterLabel > 0 ? type.substr(14) : std::string();
  const long beforeBreak = static_cast<long>(type.size()) - 2;  // CRLF
  return beforeBreak > 0 ? type.substr(0, beforeBreak) : std::string();
}

// A manager that cannot be had stays null here; Prepare tests both before each post.
CHttpPoster::CHttpPoster(nsIStreamListener* aListener) : mListener(aListener) {
  glue::GetComponentManager(mComponentManager.Receive());
  glue::GetServiceManager(mServiceManager.Receive());
}

nsresult CHttpPoster::Prepare(const wchar_t* aUrl, const VARIANT& aBody,
                              const VARIANT& aHeaderText) {
  if (!mComponentManager || !mServiceManager) return NS_ERROR_FAILURE;
  const std::string url = WideToAnsi(aUrl ? std::wstring(aUrl) : std::wstring());
  const std::string contentType = ContentTypeFromHeaderText(HeaderTextOf(aHeaderText));

  ComPtr<nsIIOService> io;
  nsresult rv = mServiceManager->GetServiceByContractID(kIoServiceContractID,
                                                        nsIIOService::GetIID(), io.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  if (!io) return NS_ERROR_FAILURE;
  ComPtr<nsIURI> uri;
  rv = io->NewURI(nsCStringContainer(url), nullptr, nullptr, uri.Receive());
  if (NS_FAILED(rv)) return rv;
  if (!uri) return NS_ERROR_FAILURE;

  // The previous request's stream is the host's from here on.
  mChannel.Reset();
  mBody.Reset();
  rv = io->NewChannelFromURI(uri.Get(), mChannel.Receive());
  if (NS_FAILED(rv)) return rv;
  if (!mChannel) return NS_ERROR_FAILURE;

  rv = AttachBody(aBody, contentType);
  if (NS_FAILED(rv)) return rv;

  ComPtr<nsIHttpChannel> http;
  if (NS_FAILED(http.QueryFrom(mChannel.Get())) || !http) return NS_ERROR_FAILURE;
  // After the upload stream, which sets a method of its own.
  return http->SetRequestMethod(nsCStringContainer(std::string("POST")));
}

nsresult CHttpPoster::AttachBody(const VARIANT& aBody, const std::string& aContentType) {
  ComPtr<nsIStringInputStream> stream;
  nsresult rv = mComponentManager->CreateInstanceByContractID(
      kStringStreamContractID, nullptr, nsIStringInputStream::GetIID(), stream.ReceiveVoid());
  if (NS_FAILED(rv)) return rv;
  if (!stream) return NS_ERROR_FAILURE;

  if (aBody.vt != (VT_ARRAY | VT_UI1) || !aBody.parray || SafeArrayGetDim(aBody.parray) != 1)
    return NS_ERROR_ILLEGAL_VALUE;
  const ULONG count = aBody.parray->rgsabound[0].cElements;
  if (count > 0x7FFFFFFFu) return NS_ERROR_ILLEGAL_VALUE;
  {
    win::ScopedSafeArrayLock data(aBody.parray);
    if (FAILED(data.Result())) return NS_ERROR_FAILURE;
    // The one copy of the body: the stream adopts the block and frees it.
    PlatformMemory block(static_cast<char*>(nsMemory::Alloc(count ? count : 1)));
    if (!block) return NS_ERROR_OUT_OF_MEMORY;
    if (count) std::memcpy(block.Get(), data.Data(), count);
    rv = stream->AdoptData(block.Get(), static_cast<PRInt32>(count));
    if (NS_FAILED(rv)) return rv;
    block.Take();
  }

  ComPtr<nsIUploadChannel> upload;
  if (NS_FAILED(upload.QueryFrom(mChannel.Get())) || !upload) return NS_ERROR_FAILURE;
  upload->SetUploadStream(stream.Get(), nsCStringContainer(aContentType), -1);
  mBody = ComPtr<nsIInputStream>(stream.Get());
  return NS_OK;
}

nsresult CHttpPoster::PostAsync(const wchar_t* aUrl, const VARIANT& aBody,
                                const VARIANT& aHeaderText) {
  nsresult rv = Prepare(aUrl, aBody, aHeaderText);
  if (NS_FAILED(rv)) return rv;
  // Opened before the listener is told, so a post that cannot start does not move the progress.
  if (NS_FAILED(mChannel->AsyncOpen(mListener, nullptr))) return NS_ERROR_FAILURE;
  // The owner moves its progress before any answer comes.
  if (mListener) mListener->OnStartRequest(nullptr, nullptr);
  return NS_OK;
}

nsresult CHttpPoster::PostSync(const wchar_t* aUrl, const VARIANT& aBody,
                               const VARIANT& aHeaderText, char** aId, char** aAuthKey) {
  if (!aId || !aAuthKey) return NS_ERROR_NULL_POINTER;
  nsresult rv = Prepare(aUrl, aBody, aHeaderText);
  if (NS_FAILED(rv)) return rv;
  ComPtr<nsIInputStream> answer;
  if (NS_FAILED(mChannel->Open(answer.Receive())) || !answer) return NS_ERROR_FAILURE;
  ReleaseBody();
  PRUint32 available = 0;
  if (NS_FAILED(answer->Available(&available)) || available == 0) return NS_ERROR_FAILURE;

  CXmlDocument document(answer.Get());
  if (!document.IsLoaded()) return NS_ERROR_FAILURE;
  const std::string id = WideToAnsi(document.GetElementText(L"id").value_or(std::wstring()));
  const std::string authKey =
      WideToAnsi(document.GetElementText(L"auth_key").value_or(std::wstring()));
  PlatformMemory idCopy = CloneText(id);
  PlatformMemory authKeyCopy = CloneText(authKey);
  if (!idCopy || !authKeyCopy) return NS_ERROR_OUT_OF_MEMORY;
  *aId = idCopy.Take();
  *aAuthKey = authKeyCopy.Take();
  return NS_OK;
}

void CHttpPoster::ReleaseBody() {
  if (!mBody) return;
  mBody->Close();
  mBody.Reset();
}

void CHttpPoster::Cancel() {
  // The mark and its channel are recorded before the channel is cancelled, so a stop reported from
  // within that call would already find them.
  mCancelled = true;
  mCancelledChannel = mChannel;
  if (mChannel) mChannel->Cancel(NS_BINDING_ABORTED);
}

bool CHttpPoster::IsCurrentRequest(nsIRequest* aRequest) const {
  // If request A is cancelled and B posted, A fails this first test because B is now the channel.
  // B passes the second although the mark is still set, because the mark belongs to A.
  if (!SameObject(aRequest, mChannel.Get())) return false;
  return !(mCancelled && SameObject(aRequest, mCancelledChannel.Get()));
}

void CHttpPoster::OnRequestStopped(nsIRequest* aRequest) {
  // The stop of any other request leaves the mark alone, so a newer post that ends first does not
  // clear it.
  if (!mCancelled || !SameObject(aRequest, mCancelledChannel.Get())) return;
  mCancelled = false;
  mCancelledChannel.Reset();
}
