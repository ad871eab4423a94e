// The one call a script bridge cannot write in C++: a __stdcall function
// called with argument words counted at run time.
#pragma once

#include <cstdint>

extern "C" {
// Pushes aWords[aCount - 1] ... aWords[0] (aWords[0] is the object) and
// calls aFunction; returns its EAX. aPopped receives the bytes the callee
// took off the stack, which for a __stdcall method equals 4 * aCount when
// the words match its declaration.
uint32_t XptCallStdcall(const void* aFunction, const uint32_t* aWords, uint32_t aCount,
                        uint32_t* aPopped);
}
