/*
 * Handles the OK button by handing the images page to a browser window task and ending the modal
 * run; other messages go to the layered popup base.
 */
#include "ui/RegisterPrompt.h"

#include <string>

#include "base/ModuleResources.h"
#include "resources/resource.h"
#include "resources/ui_ids.h"
#include "shell/BrowserWindowTask.h"

CRegisterPrompt::CRegisterPrompt(int aX, int aY)
    : CLayeredPopupDialog(IDD_REGISTER_PROMPT, aX, aY) {}

INT_PTR CRegisterPrompt::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  if (aMessage == WM_COMMAND && LOWORD(aWParam) == IDOK) {
    const std::wstring page = LoadModuleStringW(IDS_IMAGES_PAGE_URL);
    {
      // Lives until the page has been handed to the new window.
      CBrowserWindowTask task(nullptr);
      // An empty page string opens nothing, yet the run still ends with IDOK.
      if (!page.empty()) task.OpenPage(page.c_str());
    }
    EndModal(IDOK);
    return TRUE;
  }
  return CLayeredPopupDialog::OnMessage(aMessage, aWParam, aLParam);
}
