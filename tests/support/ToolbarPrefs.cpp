/*
 * Reads and writes preferences by names relative to the toolbar's branch. Each call fetches the
 * branch anew through ToolbarBranch, so no pointer is kept while a test restarts its host. Readers
 * turn a missing branch or a failed read into nullopt; writers do nothing without a branch and do
 * not report a failed write.
 */
#include "tests/support/ToolbarPrefs.h"

#include "platform/Services.h"
#include "platform/nsIPrefService.h"

ComPtr<nsIPrefBranch> ToolbarBranch() {
  ComPtr<nsIPrefService> prefs;
  ComPtr<nsIPrefBranch> branch;
  if (NS_SUCCEEDED(GetServiceByContractID("@mozilla.org/preferences-service;1", prefs)))
    prefs->GetBranch("extensions.tavloratoolbar.", branch.Receive());
  return branch;
}

std::optional<PRInt32> IntPref(const char* aName) {
  ComPtr<nsIPrefBranch> branch = ToolbarBranch();
  PRInt32 value = 0;
  if (!branch || NS_FAILED(branch->GetIntPref(aName, &value))) return std::nullopt;
  return value;
}

std::optional<bool> BoolPref(const char* aName) {
  ComPtr<nsIPrefBranch> branch = ToolbarBranch();
  PRBool value = PR_FALSE;
  if (!branch || NS_FAILED(branch->GetBoolPref(aName, &value))) return std::nullopt;
  // PRBool is an integer type, so any nonzero value counts as true.
  return value != PR_FALSE;
}

void SetIntPref(const char* aName, PRInt32 aValue) {
  if (ComPtr<nsIPrefBranch> branch = ToolbarBranch()) branch->SetIntPref(aName, aValue);
}

void SetBoolPref(const char* aName, bool aValue) {
  if (ComPtr<nsIPrefBranch> branch = ToolbarBranch()) branch->SetBoolPref(aName, aValue);
}

void SetCharPref(const char* aName, const char* aValue) {
  if (ComPtr<nsIPrefBranch> branch = ToolbarBranch()) branch->SetCharPref(aName, aValue);
}

void ClearPref(const char* aName) {
  if (ComPtr<nsIPrefBranch> branch = ToolbarBranch()) branch->ClearUserPref(aName);
}
