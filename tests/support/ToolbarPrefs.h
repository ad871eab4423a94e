// The toolbar's preferences ("extensions.tavloratoolbar.") of the running
// host, read and written as the toolbar's own pane would.
#pragma once

#include <optional>

#include "platform/ComPtr.h"
#include "platform/nsIPrefBranch.h"

// The branch; null when the host has no preference service.
ComPtr<nsIPrefBranch> ToolbarBranch();
// The integer or boolean preference, or nullopt when it cannot be read.
std::optional<PRInt32> IntPref(const char* aName);
std::optional<bool> BoolPref(const char* aName);
void SetIntPref(const char* aName, PRInt32 aValue);
void SetBoolPref(const char* aName, bool aValue);
void SetCharPref(const char* aName, const char* aValue);
void ClearPref(const char* aName);
