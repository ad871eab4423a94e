// Sends the service's requests: an HTTP POST of a multipart body through the
// host's IO service, answered asynchronously to the owner's stream listener
// or read at once as a small XML answer. A plain member of its uploader.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/ComPtr.h"
#include "platform/nsIChannel.h"
#include "platform/nsIComponentManager.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIRequest.h"
#include "platform/nsIServiceManager.h"
#include "platform/nsIStreamListener.h"

// The content type that a form's header text names: the text left of the
// first "Content-length", without the 14 characters of "Content-type: " in
// front and the 2 of the line break behind. Empty when there is no
// "Content-length" or it stands too early.
std::string ContentTypeFromHeaderText(const std::string& aHeaderText);

class CHttpPoster {
 public:
  // aListener (not owned) hears the answers of PostAsync.
  explicit CHttpPoster(nsIStreamListener* aListener);
  CHttpPoster(const CHttpPoster&) = delete;
  CHttpPoster& operator=(const CHttpPoster&) = delete;
  // Releases the current channel, the service manager, the component manager.
  ~CHttpPoster() = default;

  // Starts a POST of aBody (VT_ARRAY | VT_UI1) to aUrl with the content type
  // of aHeaderText (a VARIANT convertible to a string); NS_OK once it runs.
  // The listener hears OnStartRequest (no request) at once, then the host's
  // notifications. Raises std::bad_alloc or std::invalid_argument when the
  // URL or the header text cannot be converted to text.
  nsresult PostAsync(const wchar_t* aUrl, const VARIANT& aBody, const VARIANT& aHeaderText);
  // Posts and waits for the answer, then returns the texts of its "id" and
  // "auth_key" elements (empty when absent) as zero-terminated copies from
  // nsMemory, which the caller frees. Written only on NS_OK. Raises as PostAsync.
  nsresult PostSync(const wchar_t* aUrl, const VARIANT& aBody, const VARIANT& aHeaderText,
                    char** aId, char** aAuthKey);
  // The answer of the current request is in, so the host sends nothing more
  // of its body: closes the request's upload stream, which frees the block
  // it adopted now, whoever still holds the stream (the host keeps the
  // channel, and the channel its stream, while it delivers the answer).
  // Only after an answer: a cancelled or failed request may still be
  // sending, and keeps its body until the host lets it go.
  void ReleaseBody();
  // Marks the poster cancelled and cancels the current request with
  // NS_BINDING_ABORTED. The mark belongs to that request.
  void Cancel();
  // True from a Cancel until the request it cancelled has stopped.
  bool IsCancelled() const { return mCancelled; }
  // True when aRequest is the request of the last post and was not
  // cancelled: the only request whose failure counts.
  bool IsCurrentRequest(nsIRequest* aRequest) const;
  // The listener's word that aRequest has stopped; the stop of the
  // cancelled request clears the cancelled mark.
  void OnRequestStopped(nsIRequest* aRequest);

 private:
  // Everything up to opening the channel; leaves the new channel current.
  nsresult Prepare(const wchar_t* aUrl, const VARIANT& aBody, const VARIANT& aHeaderText);
  nsresult AttachBody(const VARIANT& aBody, const std::string& aContentType);

  ComPtr<nsIComponentManager> mComponentManager;
  ComPtr<nsIServiceManager> mServiceManager;
  ComPtr<nsIChannel> mChannel;
  ComPtr<nsIInputStream> mBody;  // the upload stream of the current request
  bool mCancelled = false;
  ComPtr<nsIChannel> mCancelledChannel;  // the request the mark belongs to
  nsIStreamListener* mListener;
};
