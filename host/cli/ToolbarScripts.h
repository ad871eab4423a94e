// A stand-in for the toolbar's scripts, the part of the chrome that answers
// the module's notifications: on "Tavlora_AddWindow" it opens a browser
// window (a WebNavigation) and hands the window's web navigation to the
// requestor that came as the subject; "Tavlora_AddPaste" is counted.
// The module's requestor waits for the web navigation by sleeping on the
// user-interface thread, so only an answer given inside the notification
// reaches it in time; a later answer (a message-loop timer) comes after the
// wait, as with a window that opens too slowly.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host/runtime/dom/WebNavigation.h"
#include "idl/nsIWebNavRequestor.h"
#include "platform/ComPtr.h"

class nsIObserver;
class nsIObserverService;

struct OpenedWindow {
  // The subject of the notification.
  ComPtr<nsIWebNavRequestor> requestor;
  // The window's web navigation; its loads() are the window's page loads.
  ComPtr<WebNavigation> navigation;
  // Whether it has been given to the requestor yet.
  bool handedOver = false;
};

class ToolbarScripts {
 public:
  enum class Answer {
    kImmediately,  // SetWebNavigation inside the notification
    kLater,        // SetWebNavigation from a message-loop timer after a delay
    kNever,        // the window opens, its web navigation is never handed over
  };

  ToolbarScripts();
  ~ToolbarScripts();
  ToolbarScripts(const ToolbarScripts&) = delete;
  ToolbarScripts& operator=(const ToolbarScripts&) = delete;

  // Observes both topics with the running host's observer service (held
  // strongly there until Uninstall or the destructor).
  nsresult Install();
  void Uninstall();

  // How later notifications are answered (aDelayMs for kLater).
  void SetAnswer(Answer aAnswer, DWORD aDelayMs = 0);

  // Windows opened so far, in order; a subject that is no requestor opens none.
  const std::vector<OpenedWindow>& windows() const;
  size_t windowNotifications() const;
  size_t pasteNotifications() const;

  // Runs the message loop until every opened window's loads have finished.
  bool WaitForLoads(DWORD aTimeoutMs);

  struct State;

 private:
  std::shared_ptr<State> mState;
  ComPtr<nsIObserver> mObserver;
  ComPtr<nsIObserverService> mObserverService;
};
