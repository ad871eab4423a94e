/*
 * Fits the prompt to its texts before the base shapes it, and answers the Register button by
 * asking the opener for a page.
 */
#include "ui/RegisterPrompt.h"

#include <string>

#include "base/ModuleResources.h"
#include "resources/resource.h"
#include "resources/ui_ids.h"
#include "ui/StaticTextFit.h"

CRegisterPrompt::CRegisterPrompt(int aX, int aY, CPageOpener& aOpener)
    : CLayeredPopupDialog(IDD_REGISTER_PROMPT, aX, aY), mOpener(aOpener) {}

INT_PTR CRegisterPrompt::OnMessage(UINT aMessage, WPARAM aWParam, LPARAM aLParam) {
  // The region the base makes follows the window's size: fitted first.
  if (aMessage == WM_INITDIALOG) FitStaticTexts(GetHwnd());
  if (aMessage == WM_COMMAND && LOWORD(aWParam) == IDOK) {
    const std::wstring page = LoadModuleStringW(IDS_IMAGES_PAGE_URL);
    if (!page.empty()) mOpener.OpenPage(page.c_str());
    // The prompt ends with IDOK even when the address string is empty and no page was requested.
    EndModal(IDOK);
    return TRUE;
  }
  return CLayeredPopupDialog::OnMessage(aMessage, aWParam, aLParam);
}
