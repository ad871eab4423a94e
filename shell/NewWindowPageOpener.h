// The page opener of the toolbar's prompts: each page goes to a new browser
// window through a browser window task of its own.
#pragma once

#include "shell/BrowserWindowTask.h"
#include "ui/PageOpener.h"

class CNewWindowPageOpener final : public CPageOpener {
 public:
  void OpenPage(const wchar_t* aUrl) override {
    // Lives until the page has been handed to the new window.
    CBrowserWindowTask task(nullptr);
    task.OpenPage(aUrl);
  }
};
