/*
 * Loads service pages into a browser window through a requestor object that the toolbar's scripts
 * connect to a window. A plain page needs only its URL, while a form is turned into two streams,
 * body and headers, and loaded as a post. For the slideshow import page, a slideshow is first
 * created by a synchronous request, and its id decides which server receives the form. The window
 * is announced before anything is loaded, and later failures simply end the call.
 */
#include "shell/BrowserWindowTask.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "ServiceConfig.h"
#include "base/ModuleResources.h"
#include "formats/AnsiText.h"
#include "formats/MultipartForm.h"
#include "platform/PlatformMemory.h"
#include "platform/glue.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIStringInputStream.h"
#include "platform/nsMemory.h"
#include "resources/resource.h"
#include "uploader/FormSource.h"
#include "uploader/HttpPoster.h"
#include "win/ScopedVariant.h"

namespace {

const char kRequestorContractID[] = "@TavloraCorp/nsWebNavRequestor;1";
const char kStringStreamContractID[] = "@mozilla.org/io/string-input-stream;1";

}  // namespace

// "img3/abc" gives "img3"; "abc" and "/abc" both give an empty string.
std::string SlideshowServerName(const std::string& aId) {
  const size_t slash = aId.find('/');
  return slash == std::string::npos ? std::string() : aId.substr(0, slash);
}

// Scans the template only, never the inserted text, so a server name that itself contains "www" is
// not replaced again.
std::string ReplaceWwwLabel(const std::string& aTemplate, const std::string& aServerName) {
  std::string result;
  for (size_t i = 0; i < aTemplate.size();) {
    if (aTemplate.compare(i, 3, "www") == 0) {
      result += aServerName;
      i += 3;
    } else {
      result += aTemplate[i++];
    }
  }
  return result;
}

// If any step fails, mRequestor stays null, and the loading methods check for that.
CBrowserWindowTask::CBrowserWindowTask(CHttpPoster* aPoster) : mPoster(aPoster) {
  ComPtr<nsIComponentManager> manager;
  if (NS_SUCCEEDED(glue::GetComponentManager(manager.Receive())))
    manager->CreateInstanceByContractID(kRequestorContractID, nullptr,
                                        nsIWebNavRequestor::GetIID(),
                                        mRequestor.ReceiveVoid());
}

CBrowserWindowTask::~CBrowserWindowTask() { mRequestor.Reset(); }

// The requestor travels as the subject of the notification, which is how the scripts get hold of
// it.
void CBrowserWindowTask::AnnounceWindow() { Notify(mRequestor.Get(), "Tavlora_AddWindow"); }

// The window is announced even when aUrl is null; only the load is skipped.
void CBrowserWindowTask::OpenPage(const wchar_t* aUrl) {
  AnnounceWindow();
  if (mRequestor && aUrl) mRequestor->LoadPage(aUrl);
}

void CBrowserWindowTask::PostFormIntoWindow(const std::wstring& aUrl,
                                            const CMultipartForm& aForm) {
  if (!mServiceManager || !mRequestor) return;
  ComPtr<nsIComponentManager> manager;
  if (NS_FAILED(glue::GetComponentManager(manager.Receive()))) return;
  ComPtr<nsIStringInputStream> postData, headers;
  manager->CreateInstanceByContractID(kStringStreamContractID, nullptr,
                                      nsIStringInputStream::GetIID(), postData.ReceiveVoid());
  manager->CreateInstanceByContractID(kStringStreamContractID, nullptr,
                                      nsIStringInputStream::GetIID(), headers.ReceiveVoid());
  if (!postData || !headers) return;

  // The post data starts with the blank line that ends the headers.
  const CByteBuffer& body = aForm.body();
  std::vector<char> data;
  data.reserve(body.length() + 2);
  data.push_back('\r');
  data.push_back('\n');
  data.insert(data.end(), body.data(), body.data() + body.length());
  if (NS_FAILED(postData->SetData(data.data(), static_cast<PRInt32>(data.size())))) return;

  std::string headerText = aForm.GetHeaderText();
  // The stream takes over this buffer, so it must be a separate heap copy. If AdoptData fails, the
  // holder still frees it; after success, Take() gives it up so that it is not freed twice.
  PlatformMemory copy(nsMemory::CloneString(headerText.c_str()));
  if (!copy) return;
  if (NS_FAILED(headers->AdoptData(copy.Get(), static_cast<PRInt32>(headerText.size())))) return;
  copy.Take();  // the stream adopted it
  mRequestor->LoadPageWithPost(aUrl.c_str(), postData.Get(), headers.Get());
}

// Body and headers are built once and sent again unchanged on each retry. The outputs are written
// only on success.
bool CBrowserWindowTask::CreateSlideshow(std::string& aId, std::string& aAuthKey) {
  if (!mPoster) return false;
  CMultipartForm form;
  form.AddField("xml", "yes");
  win::ScopedVariant body;
  if (FAILED(form.GetBodyArray(body.Receive()))) return false;
  win::ScopedVariant headerText = win::ScopedVariant::FromText(AnsiToWide(form.GetHeaderText()));
  const std::wstring endpoint = AnsiToWide(TAVLORA_SLIDESHOW_CREATE_URL);
  for (;;) {
    // Declared inside the loop so that each try starts with empty holders.
    PlatformMemory id, authKey;
    if (NS_SUCCEEDED(mPoster->PostSync(endpoint.c_str(), body.Get(), headerText.Get(),
                                       id.Receive(), authKey.Receive())) &&
        !SlideshowServerName(id ? id.Get() : "").empty()) {
      aId = id.Get();
      aAuthKey = authKey ? authKey.Get() : "";
      return true;
    }
    // A failure, or an id that names no server, which counts as an answer
    // without an id: its import form would go to no server at all.
    Sleep(500);
    // Only Yes leads to another try, so the loop runs until the service answers or the user
    // declines.
    if (MessageBoxA(nullptr, "Failed to create SlideShow\nRetry?", "Create SlideShow Error",
                    MB_ICONERROR | MB_YESNO) != IDYES)
      return false;  // no import form with an unset id and key
  }
}

void CBrowserWindowTask::OpenPageWithForm(const wchar_t* aUrl, CFormSource& aSource) {
  AnnounceWindow();
  if (!aUrl) return;
  // Any URL containing this path takes the slideshow route; the rest are posted directly.
  if (!std::wcsstr(aUrl, L"slideshow/import.php")) {
    CMultipartForm form;
    if (!aSource.AddFields(form)) return;
    PostFormIntoWindow(aUrl, form);
    return;
  }
  std::string id, authKey;
  if (!CreateSlideshow(id, authKey)) return;
  const std::string serverName = SlideshowServerName(id);
  CMultipartForm form;
  if (!aSource.AddFields(form)) return;
  form.AddField("id", id).AddField("auth_key", authKey).AddField("create", "yes");
  // With the id "img3/abc", each "www" in the template becomes "img3", so the form goes to the
  // server that holds the slideshow. The id field still carries the whole id.
  std::string importUrl =
      ReplaceWwwLabel(LoadModuleStringA(IDS_SLIDESHOW_IMPORT_URL), serverName);
  PostFormIntoWindow(AnsiToWide(importUrl), form);
}
