// The module's own resources: its instance handle and its string table.
#pragma once

#include <windows.h>

#include <string>

// The module that holds this code (the DLL, or the executable a test links
// the code into).
HINSTANCE ModuleInstance();

// Text of string table entry aId; empty when the entry cannot be found.
std::wstring LoadModuleStringW(UINT aId);
// The same, in the ANSI code page of the current thread.
std::string LoadModuleStringA(UINT aId);
