// A stream listener that writes down what the host tells it, and on which thread.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/nsIInputStream.h"
#include "platform/nsIRequest.h"
#include "platform/nsIStreamListener.h"

class RecordingListener final : public nsIStreamListener {
 public:
  struct Event {
    std::string name;  // "start", "data", "stop"
    bool hasRequest = false;
    DWORD thread = 0;
    nsresult status = NS_OK;  // stop only
    std::string url;          // the request's name
  };

  NS_IMETHOD QueryInterface(const nsIID& aIID, void** aResult) override {
    if (!aResult) return NS_ERROR_NULL_POINTER;
    *aResult = nullptr;
    if (aIID.Equals(nsIStreamListener::GetIID()) || aIID.Equals(nsIRequestObserver::GetIID()) ||
        aIID.Equals(nsISupports::GetIID()))
      *aResult = static_cast<nsIStreamListener*>(this);
    if (!*aResult) return NS_NOINTERFACE;
    AddRef();
    return NS_OK;
  }
  NS_IMETHOD_(PRUint32) AddRef() override { return ++mRefCount; }
  NS_IMETHOD_(PRUint32) Release() override { return --mRefCount; }  // lives on the stack

  NS_IMETHOD OnStartRequest(nsIRequest* aRequest, nsISupports*) override {
    Add("start", aRequest, NS_OK);
    return startResult;
  }
  NS_IMETHOD OnDataAvailable(nsIRequest* aRequest, nsISupports*, nsIInputStream* aStream,
                             PRUint32 aOffset, PRUint32 aCount) override {
    Add("data", aRequest, NS_OK);
    offset = aOffset;
    count = aCount;
    char buffer[4096];
    PRUint32 read = 0;
    while (NS_SUCCEEDED(aStream->Read(buffer, sizeof(buffer), &read)) && read > 0)
      body.append(buffer, read);
    if (cancelInData && aRequest) aRequest->Cancel(NS_BINDING_ABORTED);
    return dataResult;
  }
  NS_IMETHOD OnStopRequest(nsIRequest* aRequest, nsISupports*, nsresult aStatus) override {
    Add("stop", aRequest, aStatus);
    if (aRequest) {
      nsCStringContainer name;
      aRequest->GetName(name);
      requestName = name.Str();
      PRBool pending = PR_TRUE;
      aRequest->IsPending(&pending);
      pendingAtStop = pending != PR_FALSE;
    }
    return NS_OK;
  }

  // "start data stop" and the like.
  std::string Names() const {
    std::string names;
    for (const Event& event : events) names += (names.empty() ? "" : " ") + event.name;
    return names;
  }
  // The events of the request named aUrl, with the status of its stop.
  std::string NamesFor(const std::string& aUrl) const {
    std::string names;
    for (const Event& event : events) {
      if (event.url != aUrl) continue;
      names += (names.empty() ? "" : " ") + event.name;
      if (event.name == "stop") {
        char status[16];
        std::snprintf(status, sizeof(status), "(%08x)", static_cast<unsigned>(event.status));
        names += status;
      }
    }
    return names;
  }
  size_t StopCount() const {
    size_t stops = 0;
    for (const Event& event : events) stops += event.name == "stop";
    return stops;
  }
  bool Stopped() const { return !events.empty() && events.back().name == "stop"; }
  nsresult StopStatus() const { return Stopped() ? events.back().status : NS_OK; }

  std::vector<Event> events;
  std::string body;
  std::string requestName;
  bool pendingAtStop = true;
  PRUint32 offset = 0, count = 0;
  nsresult startResult = NS_OK;
  nsresult dataResult = NS_OK;
  bool cancelInData = false;
  // Called after each event is written down.
  std::function<void(const Event&)> onEvent;

 private:
  void Add(const char* aName, nsIRequest* aRequest, nsresult aStatus) {
    nsCStringContainer name;
    if (aRequest) aRequest->GetName(name);
    events.push_back(Event{aName, aRequest != nullptr, GetCurrentThreadId(), aStatus, name.Str()});
    if (onEvent) onEvent(events.back());
  }
  PRUint32 mRefCount = 0;
};
