// Helpers of the component shell tests: the toolbar's preference branch,
// the history values in the real registry, the module's components.
#pragma once

#include <optional>
#include <string>

#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"
#include "platform/nsISupports.h"

#define TOOLBAR_CONTRACTID "@TavloraCorp/TavloraCom;1"
#define UPLOADER_CONTRACTID "@TavloraCorp/nsFileUploader;1"
#define REQUESTOR_CONTRACTID "@TavloraCorp/nsWebNavRequestor;1"

// An interface ID no component answers.
const nsIID& UnknownIID();

// "extensions.tavloratoolbar." of the running host.
ComPtr<nsIPrefBranch> ToolbarBranch();
// The integer or boolean preference, or nullopt when it cannot be read.
std::optional<PRInt32> IntPref(const char* aName);
std::optional<bool> BoolPref(const char* aName);
void SetIntPref(const char* aName, PRInt32 aValue);
void SetBoolPref(const char* aName, bool aValue);
void ClearPref(const char* aName);

// The toolbar service of the running host, as interface T.
template <class T>
ComPtr<T> ToolbarService();
// A new instance of a component of the DLL, created through the host.
ComPtr<nsISupports> CreateComponent(const char* aContractID);

// A registry value of history entry aIndex (field "image_link" etc.).
struct RegistryText {
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring text;
};
std::optional<RegistryText> ReadHistoryValue(unsigned aIndex, const wchar_t* aField);
void WriteHistoryValue(unsigned aIndex, const wchar_t* aField, const std::wstring& aText);
void DeleteHistoryValue(unsigned aIndex, const wchar_t* aField);
// The image link of entry aIndex, or nullopt.
std::optional<std::wstring> HistoryLink(unsigned aIndex);
// Writes entries aFirst .. aFirst + aCount - 1 with name, image, thumb and ad
// links made from aTag and the entry number ("E3" ...).
void SeedHistory(unsigned aFirst, unsigned aCount, const std::wstring& aTag = L"E");
// The image link SeedHistory writes for entry n with tag aTag.
std::wstring SeededLink(unsigned aIndex, const std::wstring& aTag = L"E");
// True when none of the four values of entry aIndex exists.
bool HistoryEntryGone(unsigned aIndex);

#include "tests/shell/ShellTestSupport.inl"
